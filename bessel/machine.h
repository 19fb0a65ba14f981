// Machine parameters of IEEE double and single precision and 32-bit
// integers, queried by index, and ln Gamma for positive arguments.  Shared by
// the complex Bessel routines and the extended-range Legendre arithmetic.
#pragma once

#include <cstdint>

namespace kestrum::bessel {

// 1: 2^-1022, 2: DBL_MAX, 3: 2^-53, 4: 2^-52, 5: log10(2).
double d1mach_(const std::int32_t* i);
// Integer and floating-point model parameters, indices 1 to 16.
std::int32_t i1mach_(const std::int32_t* i);
// The single-precision counterparts of d1mach_, widened to double.
double r1mach_(const std::int32_t* i);
// ln Gamma(z) for z > 0; ierr = 1 and NaN for z <= 0.
double dgamln_(const double* z, std::int32_t* ierr);

} // namespace kestrum::bessel
