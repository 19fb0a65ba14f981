/*
 * Holds the latest delivered error code in one process-wide cell; a later report overwrites an
 * earlier one.
 */
#include "kernels/error_model.h"

namespace kestrum {

std::int32_t merror = NO_ERROR;
std::int32_t maskploss = 1;

void mtherr(const char* /*name*/, std::int32_t code) {
    if (maskploss == 0 && code == KERR_PLOSS) return;
    if (code < KERR_DOMAIN || code > KERR_PLOSS) code = KERR_UNKNOWN;
    merror = code;
}

} // namespace kestrum
