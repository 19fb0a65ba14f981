/*
 * Hands out a pending kernel error once, clearing merror for the next call.
 */
#include "functions/error_model.h"

namespace kestrum {

std::int32_t takeError() {
    if (merror == NO_ERROR) return 0;
    const std::int32_t code = resultCode(1, merror + 4);
    merror = NO_ERROR;
    return code;
}

} // namespace kestrum
