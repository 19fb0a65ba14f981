// Bessel functions of real order and real argument (J, Y, I of real order,
// K of integer order), the Airy functions and the Struve function.
// Failures are reported through mtherr; a NaN argument gives NaN without a
// report, an infinite order NaN with a domain error.
#pragma once

#include <cstdint>

namespace kestrum::kernels {

// J of order n at x.  Integer orders take any x; a non-integer order with
// x < 0 is a domain error (0).  A negative non-integer order of magnitude
// 5000 or more is refused with "total loss of precision" (0) unless x is
// small enough for the power series: jvreal() says beforehand which
// orders and arguments are served.  Values beyond the double range report
// an overflow (code 3) and return +-MAXNUM.
double jv(double n, double x);
// Y of order v at x > 0.
double yv(double v, double x);
// I of order v at x (x < 0 only for integer orders).
double iv(double v, double x);
// K of integer order nn at x > 0, |nn| <= 31.
double kn(std::int32_t nn, double x);
// Ai, Ai', Bi, Bi' at x.  Returns 0, or -1 for x > 103.892, where the
// values are not computed: Ai = Ai' = 0 and Bi = Bi' = MAXNUM are stored.
int airy(double x, double* ai, double* aip, double* bi, double* bip);
// Struve function H of order v at x.
double struve(double v, double x);

// True when jv(n, x) computes J rather than refusing it: every order and
// argument except negative non-integer orders n <= -5000 at x beyond the
// reach of the power series (x > 1 and x >= 3.6 sqrt(-n); there the kernel
// reports code 5 and returns 0, and a caller takes the complex algorithm
// instead).
bool jvreal(double n, double x);

// Bessel functions of integer order (x >= 0 for _j0 and _j1, x > 0 for
// _yn): below 32 from fitted pieces (kernels/bessel_j01.h), beyond from the
// C library, with Y of order 2 and up there by Hankel's expansion of Y0, Y1.
double _j0(double x);
double _j1(double x);
double _yn(std::int32_t n, double x);

} // namespace kestrum::kernels
