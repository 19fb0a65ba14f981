// Kernels behind iv and kn (kernels/bessel.cpp): K0 and K1 of real
// argument, and the power series of I of non-negative order.
#pragma once

namespace kestrum::kernels {

// K0 and K1 at finite x > 0: the power series below x = 1, beyond the
// fitted pieces of sqrt(x) e^x K(x) in 1/x (kernels/bessel_k01_tables.h).
// K1 is +infinity where 1/x is beyond the range; both underflow as e^-x
// does for x above about 708.
void k01(double x, double* k0, double* k1);

// sum_k (x^2/4)^k / (k! (v + 1)_k), v >= 0, |x| <= IV_SERIES_MAX_X: the
// power series of I(v, x) without its factor (x/2)^v / Gamma(v + 1).
// All terms are positive, so the sum keeps its accuracy.
inline constexpr double IV_SERIES_MAX_X = 30.0;
double ivSeries(double v, double x);

} // namespace kestrum::kernels
