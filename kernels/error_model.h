// The kernels' process-wide error cell and the partial-loss switch.
#pragma once

#include <cstdint>

namespace kestrum {

// Kernel error codes.
enum KernelError : std::int32_t {
    NO_ERROR = -1,
    KERR_UNKNOWN = 0,
    KERR_DOMAIN = 1,
    KERR_SING = 2,
    KERR_OVERFLOW = 3,
    KERR_UNDERFLOW = 4,
    KERR_TLOSS = 5,
    KERR_PLOSS = 6,
};

// -1 when no error is pending, else the last kernel code reported.
extern std::int32_t merror;
// 1: partial-loss reports are delivered; 0: they are suppressed.
extern std::int32_t maskploss;

// Report a kernel failure.  The name is for the reader of the code only.
void mtherr(const char* name, std::int32_t code);

} // namespace kestrum
