// Incomplete gamma and beta integrals, their inverses, and the inverse of the
// standard normal distribution function.  Failures are reported through
// mtherr.
#pragma once

namespace kestrum::kernels {

// P(a, x), the regularised lower incomplete gamma integral.
double igam(double a, double x);
// Q(a, x) = 1 - P(a, x).
double igamc(double a, double x);
// x with Q(a, x) = y0.
double igami(double a, double y0);
// I_x(a, b), the regularised incomplete beta integral.
double incbet(double aa, double bb, double xx);
// x with I_x(aa, bb) = yy0.
double incbi(double aa, double bb, double yy0);
// ln Gamma(a) - ((a - 1/2) ln a - a + ln sqrt(2 pi)), the remainder of
// Stirling's formula, for a >= 10.
double lgamCorrection(double a);
// ln Gamma(p) - ln Gamma(q) for p, q >= 10, with pq = p - q (passed apart
// where it is known more exactly than the difference of the rounded p and
// q): the large parts of Stirling's formula cancel exactly.
double lgamDifference(double p, double q, double pq);
// x with Phi(x) = y0, Phi the standard normal distribution function.
double ndtri(double y0);

} // namespace kestrum::kernels
