// J0, J1, Y0 and Y1 on 0 < x < 32, and from them Y and J of integer order
// by the upward recurrence; Y of integer order beyond 32 from Y0 and Y1 by
// Hankel's expansion.  Below 1/2 the power series in
// x^2 (for Y with the logarithmic term apart); on [1/2, 32) the pieces of
// kernels/bessel_j01_tables.h, 32 per binade (64 in [16, 32)): the piece
// is read off the exponent and the leading bits of the significand, and on
// it f = ((m x - z_hi) - z_lo) (q0 + s P(s)) with s = x - c exact.  Next to
// a zero z the first factor is x - z to about a unit of its own, and the
// second f/(x - z), far from zero, so that f keeps its relative accuracy up
// to the zero; elsewhere m = 0 and the first factor is 1.
#include "kernels/bessel_j01.h"

#include <bit>
#include <cmath>

#include "kernels/bessel_j01_hankel.h"
#include "kernels/bessel_j01_tables.h"

namespace kestrum::kernels {

namespace {

constexpr double TWO_OVER_PI = 0.63661977236758134;
constexpr double PI_D = 3.14159265358979323846;

static_assert(J01_XMAX == J01_TABLE_LIMIT && J01_PIECES == 224);

// The piece of x in [1/2, 32): rows 0-159 for [1/2, 16), 32 per binade
// (exponent field 1022-1026, top five bits of the significand), rows
// 160-223 for [16, 32) (top six bits).  The value on it, with P by Estrin's
// scheme (|s| <= 1/128 of the binade, the terms fall fast).
double piece(const double (*table)[16], double x) {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(x);
    const bool upper = x >= 16.0;
    const int shift = upper ? 46 : 47;
    const std::uint64_t key = b >> shift;
    const double* p = table[key - (upper ? (std::uint64_t{1027} << 6) - 160 : std::uint64_t{1022} << 5)];
    const double c = std::bit_cast<double>((key << shift) | (std::uint64_t{1} << (shift - 1)));
    const double s = x - c;
    const double s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
    const double a0 = p[5] + p[6] * s, a1 = p[7] + p[8] * s, a2 = p[9] + p[10] * s;
    const double a3 = p[11] + p[12] * s, a4 = p[13] + p[14] * s;
    const double sp = s * (((a0 + a1 * s2) + (a2 + a3 * s2) * s4) + a4 * s8);
    return ((p[0] * x - p[1]) - p[2]) * (p[3] + (p[4] + sp));
}

// The series' polynomials in z = x^2 <= 1/4.
double series(const double* a, double z) {
    double r = a[8];
    for (int i = 7; i >= 0; --i) r = r * z + a[i];
    return r;
}

} // namespace

double j0Table(double x) {
    if (x < J01_XMIN) {
        const double z = x * x;
        return 1.0 + z * series(J01_SERIES_A, z);
    }
    return piece(J0_PIECES, x);
}

double j1Table(double x) {
    if (x < J01_XMIN) {
        const double z = x * x;
        return x * (0.5 + z * series(J01_SERIES_B, z));
    }
    return piece(J1_PIECES, x);
}

double y0Table(double x) {
    if (x < J01_XMIN) {
        // Both terms are negative here: no cancellation.
        const double z = x * x;
        const double j0 = 1.0 + z * series(J01_SERIES_A, z);
        return TWO_OVER_PI * j0 * std::log(x) + series(J01_SERIES_C, z);
    }
    return piece(Y0_PIECES, x);
}

double y1Table(double x) {
    if (x < J01_XMIN) {
        const double z = x * x;
        const double j1 = x * (0.5 + z * series(J01_SERIES_B, z));
        return TWO_OVER_PI * j1 * std::log(x) + series(J01_SERIES_D, z) / x;
    }
    return piece(Y1_PIECES, x);
}

namespace {

// Upwards from Y0 = a and Y1 = b to order n.
double yUpward(std::int32_t n, double x, double a, double b) {
    // Once Y is -infinity the next step would form -inf + inf.
    for (std::int32_t i = 1; i < n && !std::isinf(b); ++i) {
        const double t = b;
        b = (static_cast<double>(i + i) / x) * b - a;
        a = t;
    }
    return b;
}

double hankelSum(const double* c, double w) {
    double r = c[J01_HANKEL_TERMS - 1];
    for (int i = J01_HANKEL_TERMS - 2; i >= 0; --i) r = r * w + c[i];
    return r;
}

} // namespace

double ynTable(std::int32_t n, double x) { return yUpward(n, x, y0Table(x), y1Table(x)); }

double ynHankel(std::int32_t n, double x) {
    const double w = 1.0 / (x * x);
    const double p0 = hankelSum(J01_HANKEL_P0, w), q0 = hankelSum(J01_HANKEL_Q0, w) / x;
    const double p1 = hankelSum(J01_HANKEL_P1, w), q1 = hankelSum(J01_HANKEL_Q1, w) / x;
    // sin and cos of x - pi/4 and x - 3pi/4 times sqrt(2) from those of x,
    // which the C library reduces exactly: sin x - cos x and sin x + cos x,
    // the smaller of the two (which cancels) as -cos 2x divided by the
    // larger.
    const double sx = std::sin(x), cx = std::cos(x);
    double d = sx - cx, u = sx + cx;
    const double z = -std::cos(x + x);
    if (sx * cx < 0.0) {
        u = z / d;
    } else {
        d = z / u;
    }
    const double r = std::sqrt(PI_D * x);
    return yUpward(n, x, (p0 * d + q0 * u) / r, (q1 * d - p1 * u) / r);
}

bool jnUpward(std::int32_t n, double x, double* j) {
    double a = j0Table(x), b = j1Table(x);
    double m = std::fabs(a) > std::fabs(b) ? std::fabs(a) : std::fabs(b);
    for (std::int32_t k = 1; k < n; ++k) {
        const double t = b;
        b = (static_cast<double>(k + k) / x) * b - a;
        a = t;
        if (std::fabs(b) > m) m = std::fabs(b);
    }
    *j = b;
    return std::fabs(b) >= 0.5 * m;
}

double jnMiller(std::int32_t n, double x) {
    // The start N: the error of the start propagates to order n as about
    // J(N) Y(n) / (Y(N) J(n)), roughly prod_{n < k <= N} (x/2)^2 / (k (k-1))
    // where x <= n; taken below 2^-63.
    const double q = 0.25 * x * x;
    double left = 1.0;
    std::int32_t top = n;
    while (left > 1.0842021724855044e-19) {
        ++top;
        left *= q / (static_cast<double>(top) * static_cast<double>(top - 1));
    }
    // J(k-1) = (2k/x) J(k) - J(k+1) from J(top + 1) = 0, J(top) = 1 down to
    // orders 1 and 0, keeping the value at n, then scaled by the larger of
    // J0 and J1.
    double hi = 0.0, lo = 1.0, jn = 0.0;
    for (std::int32_t k = top; k >= 1; --k) {
        const double next = (static_cast<double>(k + k) / x) * lo - hi;
        hi = lo;
        lo = next;
        if (k == n + 1) jn = lo;
    }
    return std::fabs(hi) > std::fabs(lo) ? jn * j1Table(x) / hi : jn * j0Table(x) / lo;
}

} // namespace kestrum::kernels
