// The Riemann zeta function and Hurwitz's zeta function of real arguments.
// Failures are reported through mtherr.
#pragma once

namespace kestrum::kernels {

// Hurwitz's zeta sum_{k>=0} (k + q)^-x, x > 1.
double zeta(double x, double q);

// zeta(x) - 1 for the Riemann zeta function.
double zetac(double x);

// zeta(x) itself.  For x < 0 it is formed directly, not as 1 + zetac(x),
// which would lose the digits of the small values near the trivial zeros.
double rzeta(double x);

} // namespace kestrum::kernels
