// Integrals of real argument: Fresnel, Dawson, the exponential integrals
// E_n, the sine and cosine integrals, their hyperbolic counterparts, and
// Spence's integral (the dilogarithm).  Failures are reported through mtherr.
#pragma once

#include <cstdint>

namespace kestrum::kernels {

// S(x) = int_0^x sin(pi t^2/2) dt into *ssa, C(x) with cos into *cca.
std::int32_t fresnl(double xxa, double* ssa, double* cca);

// Dawson's integral exp(-x^2) int_0^x exp(t^2) dt.
double dawsn(double xx);

// E_n(x) = int_1^inf exp(-x t) t^-n dt for n >= 0, x >= 0.
double expn(std::int32_t n, double x);
// E_n(x) for n > 5000 by the asymptotic expansion in n; n is any real
// beyond that, so that orders outside 32 bits can be served as well.
double expnbig(double n, double x);

// Shi(x) into *si and Chi(x) into *ci.
std::int32_t shichi(double x, double* si, double* ci);

// Si(x) into *si and Ci(x) into *ci; either may be null where that value is
// not wanted, and its work is then left out.
std::int32_t sici(double x, double* si, double* ci);

// Spence's integral -int_1^x ln t/(t - 1) dt = Li2(1 - x), x >= 0.
double spence(double x);

} // namespace kestrum::kernels
