// J0, J1, Y0, Y1 on 0 < x < 32 by fitted pieces, accurate in relative terms
// up to the zeros, and Y of integer order there by the upward recurrence.
#pragma once

#include <cstdint>

namespace kestrum::kernels {

// Below this x the pieces serve; beyond it the callers take their own way.
inline constexpr double J01_TABLE_LIMIT = 32.0;

// 0 <= x < J01_TABLE_LIMIT.
double j0Table(double x);
double j1Table(double x);
// 0 < x < J01_TABLE_LIMIT.
double y0Table(double x);
double y1Table(double x);
// Y of order n >= 2 from Y0 and Y1 upwards (Y(k+1) = (2k/x) Y(k) - Y(k-1)),
// stopping at -infinity; 0 < x < J01_TABLE_LIMIT.
double ynTable(std::int32_t n, double x);
// The same for 32 <= x < 2^30 from Y0 and Y1 by Hankel's expansion, with one
// sine and cosine of x for both (kernels/bessel_j01_hankel.h).
double ynHankel(std::int32_t n, double x);

// J of order 2 <= n <= 20 at n < x < J01_TABLE_LIMIT from J0 and J1 upwards
// (J(k+1) = (2k/x) J(k) - J(k-1)), stable below x, into *j.  True when *j
// serves: |J(n)| is at least half the largest |J(k)| passed, of
// whose size the rounding errors of the steps are, so that they stay within
// a few units of J(n); false next to a zero of J(n).
bool jnUpward(std::int32_t n, double x, double* j);
// J of order 2 <= n <= 20 at 1 < x <= n by Miller's backward recurrence
// from an order where J has fallen by about 2^-63 beneath J(n), scaled by
// the larger of J0 and J1.  (Above the order, where the recurrence
// oscillates, the start would have to depend on J(n) itself.)
double jnMiller(std::int32_t n, double x);

} // namespace kestrum::kernels
