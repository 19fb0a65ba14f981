// Struve function H of real order: the ascending series 1F2 and, for large
// x, the asymptotic 3F0 added to Y, whichever estimates the smaller error.
#include <cmath>
#include <limits>

#include "functions/error_model.h"
#include "kernels/bessel.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/hypergeometric.h"

namespace kestrum::kernels {

namespace {

constexpr double SQRTPI = 1.7724538509055160;

// f * (x/2)^p / Gamma(g) for x > 0, in logarithms where the power or the
// gamma function would leave the double range on their own.
double scaled(double f, double x, double p, double g) {
    const double h = std::pow(0.5 * x, p);
    if (g < 170.0 && std::isfinite(h) && h != 0.0) {
        const double gg = gamma(g);
        if (std::isfinite(gg) && gg != 0.0) return f * h / gg;
    }
    if (f == 0.0) return 0.0;
    const double t = p * std::log(0.5 * x) - lgam(g) + std::log(std::fabs(f));
    const double sign = (f < 0.0 ? -1.0 : 1.0) * sgngam;
    if (t > MAXLOG) {
        mtherr("struve", KERR_OVERFLOW);
        return sign * MAXNUM;
    }
    return sign * std::exp(t);
}

// int_0^inf e^-u (1 + u^2/x^2)^(v - 1/2) du by the trapezoidal rule after
// u = exp(s - e^-s), which makes the positive integrand decay doubly
// exponentially at both ends.
double struveIntegral(double v, double x) {
    constexpr double h = 1.0 / 16.0;
    const double p = v - 0.5;
    double sum = 0.0, prev = 0.0;
    for (int j = -64;; ++j) {
        const double s = j * h;
        const double es = std::exp(-s);
        const double u = std::exp(s - es);
        const double r = u / x;
        const double term = std::exp(p * std::log1p(r * r) - u) * u * (1.0 + es);
        sum += term;
        // Past the peak and negligible.
        if (s > 0.0 && term < prev && term < 1e-18 * sum) break;
        prev = term;
    }
    return h * sum;
}

} // namespace

double struve(double v, double x) {
    if (std::isnan(v) || std::isnan(x)) return std::numeric_limits<double>::quiet_NaN();
    if (std::isinf(v)) {
        mtherr("struve", KERR_DOMAIN);
        return std::numeric_limits<double>::quiet_NaN();
    }
    // H of order -(k + 1/2) is (-1)^k J of order k + 1/2.
    if (v < 0.0 && v - std::floor(v) == 0.5) {
        const double y = jv(-v, x);
        const double k = 1.0 - std::floor(v);
        return std::fmod(k, 2.0) == 1.0 ? -y : y;
    }
    if (x < 0.0) {
        // H of integer order n is (-1)^(n+1) H(n, -x); other orders are not
        // real there.
        if (std::floor(v) != v) {
            mtherr("struve", KERR_DOMAIN);
            return 0.0;
        }
        const double y = struve(v, -x);
        return std::fabs(std::fmod(v, 2.0)) == 1.0 ? y : -y;
    }

    // Beyond the order: H = Y + (2 (x/2)^v/(sqrt(pi) Gamma(v + 1/2)))
    // int_0^inf e^(-x t) (1 + t^2)^(v - 1/2) dt, a positive integral, where
    // the series cancels and the asymptotic sum is cut short.
    if (x >= 3.0 && x >= std::fabs(v)) {
        const double m = scaled(struveIntegral(v, x) / SQRTPI, x, v - 1.0, v + 0.5);
        return yv(v, x) + m;
    }

    const double t = 0.25 * x * x;
    const double f = x;
    const double g = 1.5 * std::fabs(v);
    double y = 0.0, err = 1.0e38;
    if (!(f > 30.0 && f > g)) y = onef2(1.0, 1.5, 1.5 + v, -t, &err);
    double ya = 0.0, erra = 1.0e38;
    if (f >= 18.0) ya = threef0(1.0, 0.5, 0.5 - v, -1.0 / t, &erra);

    if (err <= erra) {
        // y (x/2)^(v+1) / (Gamma(3/2) Gamma(v + 3/2))
        return scaled(y / (0.5 * SQRTPI), x, v + 1.0, v + 1.5);
    }
    // ya (x/2)^(v-1) / (sqrt(pi) Gamma(v + 1/2)) + Y
    const double h = scaled(ya / SQRTPI, x, v - 1.0, v + 0.5);
    return h + yv(v, x);
}

} // namespace kestrum::kernels
