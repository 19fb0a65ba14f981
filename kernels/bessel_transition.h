// Parts of the real Bessel kernels for large orders near the transition
// x ~ n, where their cost grows with the order.
#pragma once

#include <cmath>

namespace kestrum::kernels {

// The backward recurrence J(k - 1) = (2k/x) J(k) - J(k + 1) from *hi and
// *lo at the orders *k + 1 and *k, one step at least, until the order
// reached is at most kf + 0.5: on return *k is that order, *lo the value
// there and *hi the value at *k + 1.
void besselDown(double* k, double kf, double x, double* hi, double* lo);

// 2v/x for the order v = k + mu (an integer k >= 1 and |mu| <= 1/2, kept
// apart: k + mu rounded would shift the orders of a whole recurrence the
// same way) as *c + *cl to about 2^-106: 2k + 2mu is split exactly, and its
// remainder after c x is exact by fma.
inline void besselRatio(double k, double mu, double x, double* c, double* cl) {
    const double a = k + k, b = mu + mu;
    const double t = a + b, te = (a - t) + b;
    *c = t / x;
    *cl = (std::fma(-*c, x, t) + te) / x;
}

// One step of the three-term recurrence f(v -+ 1) = (2v/x) f(v) - f(v +- 1)
// at v = k + mu, rounded twice.
inline double besselStep(double k, double mu, double x, double f, double g) {
    double c, cl;
    besselRatio(k, mu, x, &c, &cl);
    return std::fma(c, f, std::fma(cl, f, -g));
}

// J and Y at the orders mu and mu + 1, |mu| <= 1/2, x >= 20, by Hankel's
// expansion summed until its terms fall below 2^-60 (which they do before
// their smallest from x = 20 on), with the phase carried to about 2^-100.
// Null pointers are skipped.
void hankelPair(double mu, double x, double* j0, double* j1, double* y0, double* y1);

// J and Y at the orders mu and mu + 1, |mu| <= 1/2, 2 < x < 20, by Steed's
// method: the backward recurrence from order 1.2x + 25 (in double-double
// below x) for the ratio of J, the continued fraction for H'/H (H = J + iY)
// and the Wronskian for the scale.  Null pointers are skipped.
void steedPair(double mu, double x, double* j0, double* j1, double* y0, double* y1);

// J of order n > 0 at 2 < x, n <= x, upwards from the orders mu and mu + 1
// of the same fractional part (Hankel's expansion from x = 20, Steed's
// method below), by the three-term recurrence (stable for orders below x),
// scaled so that one fma links one order to the next, with the rounding
// errors of its steps carried beside it.
double jvUpward(double n, double x);

// J of order n > 20 at n/2 <= x < n: J(n)/J(n-1) by the continued fraction,
// down by the three-term recurrence to the order m = n - ceil(n - x) of the
// same fractional part, and J(m) by jvUpward.
double jvBelowOrder(double n, double x, double m);

// J of half-integer order 0 < n <= x (n <= 60 in jv) upwards from the closed forms
// J(1/2) = sqrt(2/(pi x)) sin x and J(3/2) = sqrt(2/(pi x)) (sin x/x - cos x),
// by the steps of besselStep.
double jvHalfUpward(double n, double x);

} // namespace kestrum::kernels
