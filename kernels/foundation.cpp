/*
 * Evaluates polynomials and Chebyshev series, takes cube roots and raises to integer powers, with
 * by-address wrappers on top. Of these, pow_di and pow_ii run through powi, and r_mod through
 * d_mod. No state is kept here; an overflow in powi goes to the shared error cell through mtherr.
 */
#include "kernels/foundation.h"

#include <cmath>
#include <limits>

#include "kernels/error_model.h"

namespace kestrum::kernels {

double polevl(double x, const double* coef, int N) {
    double y = coef[0];
    for (int i = 1; i <= N; ++i) y = y * x + coef[i];
    return y;
}

// The leading coefficient 1 is implied, so coef holds N values, not N + 1, and N must be at least
// 1.
double p1evl(double x, const double* coef, int N) {
    double y = x + coef[0];
    for (int i = 1; i < N; ++i) y = y * x + coef[i];
    return y;
}

double chbevl(double x, const double* arr, int n) {
    double b0 = arr[0], b1 = 0.0, b2 = 0.0;
    for (int i = 1; i < n; ++i) {
        b2 = b1;
        b1 = b0;
        b0 = x * b1 - b2 + arr[i];
    }
    // Clenshaw's recurrence gives the constant term, stored last, half weight: n = 1 yields arr[0]
    // / 2.
    return 0.5 * (b0 - b2);
}

double cbrt(double x) {
    if (x == 0.0) return 0.0;
    // frexp cannot split these; the cube root of an infinity is itself.
    if (std::isnan(x)) return x;
    if (std::isinf(x)) return x;
    const bool positive = x > 0.0;
    double z = positive ? x : -x;
    int e;
    double m = std::frexp(z, &e);
    double y = (((-0.13466110473359522 * m + 0.54664601366395527) * m - 0.9543822477150945) * m +
                1.1399983354717294) * m + 0.40238979564544752;
    // Splitting e = 3q + r leaves a whole exponent q and a factor 2^(r/3). For x = 16, m = 0.5 and
    // e = 5 give q = 1, r = 2, so y is about 0.794 * 1.587 * 2 = 2.52.
    if (e >= 0) {
        int q = e / 3, r = e - 3 * q;
        if (r == 1) y *= CBRT2;
        else if (r == 2) y *= CBRT4;
        e = q;
    } else {
        int ne = -e;
        int q = ne / 3, r = ne - 3 * q;
        if (r == 1) y *= CBRT2I;
        else if (r == 2) y *= CBRT4I;
        e = -q;
    }
    y = std::ldexp(y, e);
    // Newton steps for y^3 = z, each roughly doubling the correct digits of the polynomial's
    // estimate.
    y -= (y - z / (y * y)) * 0.33333333333333331;
    y -= (y - z / (y * y)) * 0.33333333333333331;
    return positive ? y : -y;
}

double powi(double x, std::int32_t nn) {
    if (x == 0.0) {
        if (nn == 0) return 1.0;
        if (nn < 0) return std::numeric_limits<double>::infinity();
        return (nn & 1) ? x : 0.0;
    }
    if (nn == 0) return 1.0;
    if (nn == -1) return 1.0 / x;

    bool negative = false;
    if (x < 0.0) {
        negative = (nn & 1) != 0;
        x = -x;
    }
    // |nn| in 64 bits so that INT32_MIN stays representable.
    std::int64_t n = nn < 0 ? -static_cast<std::int64_t>(nn) : nn;
    int lx;
    double s = std::frexp(x, &lx);
    std::int64_t e = static_cast<std::int64_t>(lx - 1) * n;
    double y;
    // Estimates ln of the result, so overflow is caught before multiplying. For 0 < |e| <= 64 the
    // crude value stays below 45 in size and passes both limits whatever its sign.
    if (e == 0 || e > 64 || e < -64) {
        double u = (s - 0.70710678118654757) / (s + 0.70710678118654757);
        y = (2.9142135623730949 * u - 0.5 + lx) * nn * LOGE2;
    } else {
        y = LOGE2 * static_cast<double>(e);
    }
    double r;
    if (y > MAXLOG) {
        mtherr("powi", KERR_OVERFLOW);
        r = std::numeric_limits<double>::infinity();
    } else if (y < -MAXLOG) {
        // Underflow gives +0 with no report, even for a negative base and odd nn.
        return 0.0;
    } else {
        r = (n & 1) ? x : 1.0;
        double w = x;
        n >>= 1;
        while (n != 0) {
            w = w * w;
            if (n & 1) r *= w;
            n >>= 1;
        }
        if (nn < 0) r = 1.0 / r;
    }
    if (negative) return r != 0.0 ? -r : 0.0;
    return r;
}

double d_sign(const double* a, const double* b) {
    const double m = std::fabs(*a);
    return *b >= 0.0 ? m : -m;
}

double pow_dd(const double* a, const double* b) { return std::pow(*a, *b); }

double pow_di(const double* a, const std::int32_t* b) { return powi(*a, *b); }

std::int32_t pow_ii(const std::int32_t* x, const std::int32_t* y) {
    // Negative exponents truncate too: 2^-1 gives 0, while 0^-1 is infinite and saturates to
    // INT32_MAX.
    double r = std::trunc(powi(static_cast<double>(*x), *y));
    // Outside the 32-bit range the truncated power has no integer value;
    // saturate rather than invoke an undefined conversion.
    if (!(r >= -2147483648.0)) return INT32_MIN;
    if (!(r <= 2147483647.0)) return INT32_MAX;
    return static_cast<std::int32_t>(r);
}

double d_lg10(const double* x) { return std::log10(*x); }

double d_mod(const double* x, const double* y) {
    if (*y == 0.0) return *x;
    double ip;
    // The quotient's fraction keeps its sign, so -7 and 3 give about -1.
    return *y * std::modf(*x / *y, &ip);
}

double r_mod(const float* x, const float* y) {
    const double xd = *x, yd = *y;
    return d_mod(&xd, &yd);
}

std::int32_t i_sign(const std::int32_t* a, const std::int32_t* b) {
    // |INT32_MIN| is not representable; it stays as it is.
    if (*a == INT32_MIN) return *a;
    const std::int32_t m = *a < 0 ? -*a : *a;
    // A zero b counts as positive.
    return *b >= 0 ? m : -m;
}

} // namespace kestrum::kernels
