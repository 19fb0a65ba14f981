// Struve function H of real order: the ascending series 1F2 and, for large
// x, the asymptotic 3F0 added to Y, whichever estimates the smaller error.
#include <cmath>
#include <limits>

#include "kernels/error_model.h"
#include "kernels/bessel.h"
#include "kernels/double_double.h"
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
        if (std::isfinite(gg) && gg != 0.0) {
            const double r = f * h / gg;
            if (std::isfinite(r)) return r;  // else in logarithms below
        }
    }
    if (f == 0.0) return 0.0;
    // Gamma(g) = 2^(g-1) Gamma(g/2) Gamma(g/2 + 1/2)/sqrt(pi) keeps pow and
    // gamma in range up to g = 340, where one exp of the logarithm would
    // carry an error of about its exponent in units.
    if (g >= 170.0 && g < 340.0) {
        const double h2 = std::pow(0.5 * x, 0.5 * p);
        const double g1 = gamma(0.5 * g), g2 = gamma(0.5 * g + 0.5);
        if (std::isfinite(h2) && h2 != 0.0 && std::isfinite(g1) && std::isfinite(g2)) {
            const double r = std::ldexp(f * (h2 / g1), static_cast<int>(std::floor(1.0 - g)));
            // The fractional part of 1 - g in the power of two.
            const double r2 = r * std::exp2((1.0 - g) - std::floor(1.0 - g)) * SQRTPI * (h2 / g2);
            if (std::isfinite(r2) && std::fabs(r2) > 1e-290) return r2;
        }
    }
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

// 1F2(1; 3/2, v + 3/2; -x^2/4) = sum_k (-x^2/4)^k / ((3/2)_k (v + 3/2)_k),
// summed in double-double; *cancel receives max |term| / |sum|, MAXNUM when
// the series has not converged within its terms.
double struveSeries(double v, double x, double* cancel) {
    const double xx = x * x;
    const DD t = {0.25 * xx, 0.25 * std::fma(x, x, -xx)};  // x^2/4 exactly
    const DD mt = {-t.hi, -t.lo};
    DD term = {1.0, 0.0}, sum = {1.0, 0.0};
    double max = 1.0;
    bool converged = false;
    for (int k = 1; k < 5000; ++k) {
        const double kh = k + 0.5;
        const DD d = ddMul({kh, 0.0}, ddTwoSum(v, kh));  // (k + 1/2)(v + k + 1/2)
        term = ddDiv(ddMul(term, mt), d);
        sum = ddAdd(sum, term);
        const double a = std::fabs(term.hi);
        if (a > max) max = a;
        // Past the largest terms and negligible.
        if (a < 1e-34 * std::fabs(sum.hi) && k > 0.25 * x) {
            converged = true;
            break;
        }
    }
    *cancel = converged && std::isfinite(sum.hi) && sum.hi != 0.0 ? max / std::fabs(sum.hi) : MAXNUM;
    return sum.hi + sum.lo;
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

    // H - Y grows like (x/2)^(v-1)/(sqrt(pi) Gamma(v + 1/2)) while Y decays.
    if (x == std::numeric_limits<double>::infinity()) {
        if (v < 1.0) return 0.0;
        if (v == 1.0) return 2.0 / PI;
        mtherr("struve", KERR_OVERFLOW);
        return MAXNUM;
    }

    // Beyond the order: H = Y + (2 (x/2)^v/(sqrt(pi) Gamma(v + 1/2)))
    // int_0^inf e^(-x t) (1 + t^2)^(v - 1/2) dt, a positive integral, where
    // the series cancels and the asymptotic sum is cut short.
    if (x >= 3.0 && x >= std::fabs(v)) {
        const double m = scaled(struveIntegral(v, x) / SQRTPI, x, v - 1.0, v + 0.5);
        return yv(v, x) + m;
    }

    // Below the order, or x < 3: the series, summed in double-double, which
    // keeps the digits its cancellation (about e^(x^2/(4v)) for large v)
    // would take from a double sum.  From x = 18 on, the asymptotic sum
    // added to Y where it promises a smaller error, its cancellation
    // against Y counted (Y is far larger than H below the order).
    double cancel;
    const double y = struveSeries(v, x, &cancel);
    const double err = cancel < 1e30 ? MACHEP + 4e-32 * cancel : 1.0e38;
    if (x >= 18.0) {
        double erra;
        const double ya = threef0(1.0, 0.5, 0.5 - v, -4.0 / (x * x), &erra);
        if (erra < err) {
            // ya (x/2)^(v-1) / (sqrt(pi) Gamma(v + 1/2)) + Y
            const int saved = merror;
            const double m = scaled(ya / SQRTPI, x, v - 1.0, v + 0.5);
            const double yy = yv(v, x);
            const double h = m + yy;
            const double effa = (erra * std::fabs(m) + 8.0 * MACHEP * std::fabs(yy)) / std::fabs(h);
            // (Y out of range: H is the small difference of two huge terms.)
            if (effa < err && effa < 1e-3 && merror == saved) return h;
            merror = saved;
        }
    }
    // Neither expansion holds (orders and arguments both huge).
    if (!(err < 1.0)) {
        mtherr("struve", KERR_TLOSS);
        return 0.0;
    }
    // y (x/2)^(v+1) / (Gamma(3/2) Gamma(v + 3/2))
    return scaled(y / (0.5 * SQRTPI), x, v + 1.0, v + 1.5);
}

} // namespace kestrum::kernels
