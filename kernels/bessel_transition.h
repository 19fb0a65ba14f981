// Parts of the real Bessel kernels for large orders near the transition
// x ~ n, where their cost grows with the order.
#pragma once

namespace kestrum::kernels {

// The backward recurrence J(k - 1) = (2k/x) J(k) - J(k + 1) from *hi and
// *lo at the orders *k + 1 and *k, one step at least, until the order
// reached is at most kf + 0.5: on return *k is that order, *lo the value
// there and *hi the value at *k + 1.
void besselDown(double* k, double kf, double x, double* hi, double* lo);

} // namespace kestrum::kernels
