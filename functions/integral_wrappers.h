// Integral, dilogarithm and zeta user functions.
#pragma once

#include <cstdint>

#include "bridge/records.h"

namespace kestrum::functions {

using S = tagCOMPLEXSCALAR;

// A nonzero imaginary part returns MUST_BE_REAL before the kernel runs; c->imag is left unwritten.
std::int32_t DawsonFunction(S* c, const S* x);
std::int32_t FresnelCFunction(S* c, const S* x);
std::int32_t FresnelSFunction(S* c, const S* x);
std::int32_t dilogFunction(S* c, const S* x);
std::int32_t RiezetaFunction(S* c, const S* x);
std::int32_t Riezeta2Function(S* c, const S* x, const S* q);
// n must be a finite integer; one outside 32 bits, such as 3e9, goes to expnbig instead of expn.
std::int32_t expintFunction(S* c, const S* n, const S* x);
std::int32_t sinintFunction(S* c, const S* x);
std::int32_t cosintFunction(S* c, const S* x);
std::int32_t sinhintFunction(S* c, const S* x);
std::int32_t coshintFunction(S* c, const S* x);

} // namespace kestrum::functions
