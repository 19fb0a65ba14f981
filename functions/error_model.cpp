#include "functions/error_model.h"

namespace kestrum {

std::int32_t merror = NO_ERROR;
std::int32_t maskploss = 1;

void mtherr(const char* /*name*/, std::int32_t code) {
    if (maskploss == 0 && code == KERR_PLOSS) return;
    if (code < KERR_DOMAIN || code > KERR_PLOSS) code = KERR_UNKNOWN;
    merror = code;
}

std::int32_t takeError() {
    if (merror == NO_ERROR) return 0;
    const std::int32_t code = resultCode(1, merror + 4);
    merror = NO_ERROR;
    return code;
}

} // namespace kestrum
