// Associated Legendre functions of integer degree by upward recurrence in
// the degree, with one cache for order 0 and one for higher orders in each
// kernel.  A cache holds the last two terms of a recurrence at one x (and
// order) and is reused only for exactly that x, bit for bit, so that a call
// gives the value a fresh recurrence would give, whatever came before it.
#include "legendre/recurrence.h"

#include <algorithm>
#include <cmath>

#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"

namespace kestrum::legendre {

namespace {

using kernels::DD;

constexpr double SQRTH = 0.70710678118654757;  // 1/sqrt(2)
constexpr double SQRTPI = 1.7724538509055160;
// Highest degree of the order-0 recurrence in blocks (the products of six
// degrees stay below 2^53), and the end of its first block.
constexpr std::int32_t ORDER0_BLOCKS_TO = 384;
constexpr std::int32_t ORDER0_FIRST_BLOCK = 22;
// Highest degree of the recurrences of higher orders in blocks: there the
// numerators, at most 22! times max |P_l^m| <= sqrt((2l)!), stay far below
// the overflow threshold.
constexpr std::int32_t ORDER_M_BLOCKS_TO = 100;

// The forms of the order-0 recurrence (a cached state belongs to one).
enum class Order0Kind { plain, blocks, differences };

// The same point, signed zeros told apart (a recurrence at -0 gives -0
// where one at +0 gives +0).
bool same(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

bool outOfBounds(std::int32_t l, std::int32_t m) {
    return l <= -DEGREE_LIMIT || l >= DEGREE_LIMIT || m <= -DEGREE_LIMIT || m >= DEGREE_LIMIT;
}

// A result that is not finite is an overflow.
double checked(double v, const char* name) {
    if (!std::isfinite(v)) mtherr(name, KERR_OVERFLOW);
    return v;
}

// (-s)^m with s = sqrt(1 - x^2), |x| < 1.  Near x = 0 through the
// logarithm, whose rounding stays below the conditioning of the power
// there, where repeated squaring of a rounded root would lose up to m
// units; elsewhere the root is as well conditioned as the power.
double sinePower(double x, double s, std::int32_t m) {
    double v;
    if (std::fabs(x) < 0.5)
        v = std::exp(0.5 * static_cast<double>(m) * std::log1p(-x * x));
    else
        v = kernels::powi(s, m);
    return (m & 1) ? -v : v;
}

double sine(double x) { return std::sqrt((1.0 - x) * (1.0 + x)); }

// sqrt((2m + 1)/2 (2m - 1)!!/(2m)!!) for m >= 28, from
// Gamma(m + 1/2)/Gamma(m + 1) = m^(-1/2) exp(S(1/m)), S the odd series with
// coefficients (B_(k+1)(1/2) - B_(k+1)(1))/(k(k + 1)) (Bernoulli
// polynomials); six terms leave less than 2e-21 at m = 28.
double normalisingFactor(std::int32_t m) {
    const double u = 1.0 / m, u2 = u * u;
    const double s = u * (-0.125 + u2 * (1.0 / 192 + u2 * (-1.0 / 640 +
                     u2 * (17.0 / 14336 + u2 * (-31.0 / 18432 + u2 * (691.0 / 180224))))));
    return std::sqrt((m + 0.5) / (SQRTPI * std::sqrt(static_cast<double>(m)))) * std::exp(0.5 * s);
}

// (v/d) (l - m)!/(l + m)!, the product of d and the 2m factors carried in
// double-double with its binary exponent split off, so that neither the
// rounding of 2m products nor their range limits the result.
double factorialRatio(double v, double d, std::int32_t l, std::int32_t m) {
    DD p{d, 0.0};
    int e = 0;
    for (std::int64_t k = static_cast<std::int64_t>(l) - m + 1; k <= static_cast<std::int64_t>(l) + m; ++k) {
        p = kernels::ddMul(p, DD{static_cast<double>(k), 0.0});
        int ex;
        p.hi = std::frexp(p.hi, &ex);
        p.lo = std::ldexp(p.lo, -ex);
        e += ex;
    }
    double r = v / p.hi;
    r -= r * (p.lo / p.hi);
    return std::ldexp(r, -e);
}

// The recurrence of order m >= 0, (k - m) P_k = (2k - 1) x P_(k-1) -
// (k + m - 1) P_(k-2), from degree k0 to l on the state (n1, n2, d) of
// degree k0, P_k0 = n1/d.  With blocks (|x| <= 1 and l <= ORDER0_BLOCKS_TO
// for order 0, ORDER_M_BLOCKS_TO above) it runs in blocks counted in
// j = k - m, (0, 22] and then sixes (22 + 6i, 28 + 6i], on numerators
// N_k = d_k P_k, d_k the product of the block's k - m up to k (exact: the
// odd part of 22! and the products of six of them stay below 2^53):
// N_k = (2k - 1) x N_(k-1) - (k - 1 - m)(k - 1 + m) N_(k-2), with one
// rounding for the sum, needs no division, so the steps do not wait for
// one; at the end of a block the values become plain again (d = 1,
// n2 = P_(k-1)).  Otherwise the plain recurrence, which stops once a value
// has overflowed (|x| > 1).  Which step is taken depends on k and the kind
// alone, so a recurrence resumed from a cached state of the same kind gives
// what a fresh one gives.
KESTRUM_FMA_CLONES void orderMSteps(double x, std::int32_t m, std::int32_t k0, std::int32_t l, bool blocks, double* n1,
                                    double* n2, double* d) {
    double a = *n1, b = *n2, den = *d;
    std::int32_t k = k0 + 1;
    const double mm = m;
    if (blocks) {
        // The first block (at k = m + 1 the factor is 0 and P_(m-1) = 0).
        for (const std::int32_t l1 = std::min(l, m + ORDER0_FIRST_BLOCK); k <= l1; ++k) {
            const double kk = k, j = kk - mm;
            const double n = std::fma(x * (2.0 * kk - 1.0), a, -((kk - 1.0 - mm) * (kk - 1.0 + mm) * b));
            b = a;
            a = n;
            den *= j;
            if (k - m == ORDER0_FIRST_BLOCK) {
                b = b / (den / j);
                a = a / den;
                den = 1.0;
            }
        }
        for (; k <= l; ++k) {
            const double kk = k, j = kk - mm;
            const std::int32_t r = (k - m - ORDER0_FIRST_BLOCK) % 6;
            if (r == 1) {
                // First step of a block, from plain values.
                const double n = std::fma(x * (2.0 * kk - 1.0), a, -((kk + mm - 1.0) * b));
                b = a;
                a = n;
                den = j;
            } else {
                const double n = std::fma(x * (2.0 * kk - 1.0), a, -((kk - 1.0 - mm) * (kk - 1.0 + mm) * b));
                b = a;
                a = n;
                den *= j;
            }
            if (r == 0) {
                b = b / (den / j);
                a = a / den;
                den = 1.0;
            }
        }
    } else {
        for (; k <= l && std::isfinite(a); ++k) {
            const double p = (x * (2.0 * k - 1.0) * a - (static_cast<double>(k) + m - 1.0) * b) / (k - m);
            b = a;
            a = p;
        }
    }
    *n1 = a;
    *n2 = b;
    *d = den;
}

// True where a block of the recurrences in blocks ends at degree k: 22,
// 28, 34, ...
bool blockEnd(std::int32_t k) {
    return k == ORDER0_FIRST_BLOCK || (k > ORDER0_FIRST_BLOCK && (k - ORDER0_FIRST_BLOCK) % 6 == 0);
}

// The order-0 recurrence on the differences d_k = F_k - F_(k-1) of
// consecutive degrees, k d_k = (k - 1) d_(k-1) - (2k - 1) e F_(k-1),
// F_k = F_(k-1) + d_k, with e = 1 - x (exact for x >= 1/2), which both P_k
// and Q_k obey: next to x = 1 the terms approach one another (at x = 1 the
// differences of P vanish, those of Q fall like 1/k), and on the
// differences no step cancels.  From degree k0 to l on the state (s, dd, c)
// of degree k0, F_k0 = s/c, d_k0 = dd/c, in the blocks of the order-0
// recurrence on S_k = c_k F_k and D_k = c_k d_k, c_k the product of the
// block's degrees up to k: D_k = (k - 1) D_(k-1) - (2k - 1) e S_(k-1) and
// S_k = k S_(k-1) + D_k, one rounding for each sum and no division.
KESTRUM_FMA_CLONES void differenceSteps(double e, std::int32_t k0, std::int32_t l, double* s, double* dd, double* c) {
    double sk = *s, dk = *dd, ck = *c;
    for (std::int32_t k = k0 + 1; k <= l; ++k) {
        const double kk = k, t = (2.0 * kk - 1.0) * e;
        dk = std::fma(kk - 1.0, dk, -(t * sk));
        sk = std::fma(kk, sk, dk);
        ck *= kk;
        if (blockEnd(k)) {
            dk /= ck;
            sk /= ck;
            ck = 1.0;
        }
    }
    *s = sk;
    *dd = dk;
    *c = ck;
}

// F_l from the state (s, dd, c) of degree l - 1 of differenceSteps: the
// last step, and S_l/c_l with the rounding of that step's sum taken back
// (the remainder l (S_(l-1) - q c_(l-1)) + D_l of the quotient q is small,
// so its own rounding is too), so that the value is rounded about once.
KESTRUM_FMA_CLONES double differenceValue(double e, std::int32_t l, double s, double dd, double c) {
    const double kk = l;
    const double dl = std::fma(kk - 1.0, dd, -(((2.0 * kk - 1.0) * e) * s));
    const double sl = std::fma(kk, s, dl), cl = c * kk;
    const double q = sl / cl;
    const double r = std::fma(kk, std::fma(-q, c, s), dl);
    return q + r / cl;
}

// Q_l for 1 <= l <= ORDER0_BLOCKS_TO from Q_0 = q0 = atanh(x), without a
// division per step.  Below x = 0.65 the order-0 recurrence in blocks (Q_l
// obeys the same recurrence as P_l) from Q_1 = x atanh(x) - 1, rounded once:
// next to the zero of Q_1 the product carries the digits the difference
// keeps; from x = 0.65 on (where the blocks on the values become the less
// accurate) the recurrence on the differences, from
// d_1 = -((1 - x) atanh(x) + 1).
KESTRUM_FMA_CLONES double secondKindBlocks(double x, double q0, std::int32_t l) {
    if (x < 0.65) {
        double n1 = std::fma(x, q0, -1.0), n2 = q0, d = 1.0;
        orderMSteps(x, 0, 1, l, true, &n1, &n2, &d);
        return n1 / d;
    }
    const double e = 1.0 - x;
    const double d1 = -std::fma(e, q0, 1.0);
    if (l == 1) return q0 + d1;
    double dk = d1, s = q0 + d1, c = 1.0;
    differenceSteps(e, 1, l - 1, &s, &dk, &c);
    return differenceValue(e, l, s, dk, c);
}

// The same recurrences in plain form, one division a step, for higher
// degrees and next to x = 1.
KESTRUM_FMA_CLONES double secondKindPlain(double x, double q0, std::int32_t l) {
    if (x >= 0.5) {
        const double e = 1.0 - x;
        double q = q0, d = -std::fma(e, q0, 1.0);
        q += d;
        for (std::int32_t k = 1; k < l; ++k) {
            d = (k * d - (2.0 * k + 1.0) * e * q) / (k + 1.0);
            q += d;
        }
        return q;
    }
    double q1 = std::fma(x, q0, -1.0), q2 = q0;
    for (std::int32_t k = 1; k < l; ++k) {
        const double q = (x * (2.0 * k + 1.0) * q1 - k * q2) / (k + 1.0);
        q2 = q1;
        q1 = q;
    }
    return q1;
}

} // namespace

double sectoralNorm(std::int32_t m) {
    return 2 * m < 55 ? std::sqrt(0.5 * kernels::semifact(2 * m + 1) / kernels::semifact(2 * m))
                      : normalisingFactor(m);
}

double legendrepol(std::int32_t l, std::int32_t m, double x) {
    // Order 0: x, degree reached, values at that degree and the one below.
    static double x0o = 0.0;
    static std::int32_t l0o = 0;
    static double p0m1 = 1.0;
    static double p0m2 = 0.0;
    static double d0 = 1.0;
    static Order0Kind kind0 = Order0Kind::blocks;
    // Orders 1 and more: x, order, degree reached, starting value, values.
    static double xo = 0.0;
    static std::int32_t mo = 0;
    static std::int32_t lo = 0;
    static double pmm = 1.0;
    static double plm1 = 1.0;
    static double plm2 = 0.0;
    static double dm = 1.0;
    static bool blocksm = true;

    if (outOfBounds(l, m) || std::isnan(x)) {
        mtherr("legendrepol", KERR_DOMAIN);
        return 0.0;
    }
    if (l < 0) l = -l - 1;
    const bool negativeOrder = m < 0;
    if (negativeOrder) m = -m;
    if (l < m) return 0.0;
    if (l == 0) return 1.0;

    if (m == 0) {
        if (x == 1.0) return 1.0;
        if (x == -1.0) return (l & 1) ? -1.0 : 1.0;
        // Degrees up to 384 at |x| <= 1 take the blocks, next to +-1 on
        // the differences (at |x|, P_l(-x) = (-1)^l P_l(x)): from |x| = 0.7
        // on, below which the blocks on the values are the more accurate,
        // and up to degree 20 only from 0.95 on, below which the values
        // are as accurate as the plain recurrence's and the faster; a
        // cached state is resumed only by a recurrence of the same kind.
        const Order0Kind kind = !(std::fabs(x) <= 1.0 && l <= ORDER0_BLOCKS_TO) ? Order0Kind::plain
                                : std::fabs(x) >= (l <= 20 ? 0.95 : 0.7)      ? Order0Kind::differences
                                                                              : Order0Kind::blocks;
        // The differences keep their state one degree below the value.
        const std::int32_t to = kind == Order0Kind::differences ? l - 1 : l;
        if (!same(x, x0o) || to < l0o || kind != kind0) {
            p0m2 = 0.0;
            p0m1 = 1.0;
            d0 = 1.0;
            l0o = 0;
            x0o = x;
            kind0 = kind;
        }
        if (kind == Order0Kind::differences) {
            const double e = 1.0 - std::fabs(x);
            differenceSteps(e, l0o, to, &p0m1, &p0m2, &d0);
            l0o = to;
            const double v = differenceValue(e, l, p0m1, p0m2, d0);
            return x < 0.0 && (l & 1) ? -v : v;
        }
        orderMSteps(x, 0, l0o, l, kind == Order0Kind::blocks, &p0m1, &p0m2, &d0);
        l0o = l;
        return checked(p0m1 / d0, "legendrepol");
    }

    if (!(std::fabs(x) <= 1.0)) {
        mtherr("legendrepol", KERR_DOMAIN);
        return 0.0;
    }
    if (x == 1.0 || x == -1.0) return 0.0;
    const bool blocks = l <= ORDER_M_BLOCKS_TO;
    if (!same(x, xo) || m != mo || blocks != blocksm) {
        // (-1)^m (2m - 1)!! (1 - x^2)^(m/2).  From order 151 on the
        // semifactorial is beyond the double range: semifact reports the
        // domain error, and the value is not kept.
        const double start = kernels::semifact(2 * m - 1) * sinePower(x, sine(x), m);
        if (!std::isfinite(start)) return start;
        pmm = start;
        plm1 = pmm;
        plm2 = 0.0;
        dm = 1.0;
        lo = m;
        mo = m;
        xo = x;
        blocksm = blocks;
    } else if (l < lo) {
        plm1 = pmm;
        plm2 = 0.0;
        dm = 1.0;
        lo = m;
    }
    orderMSteps(x, m, lo, l, blocks, &plm1, &plm2, &dm);
    lo = l;
    if (!negativeOrder) return checked(plm1 / dm, "legendrepol");
    // The scale of the numerator joins the factorials' product.
    const double v = std::isfinite(plm1) ? factorialRatio(plm1, dm, l, m) : plm1 / dm;
    return checked((m & 1) ? -v : v, "legendrepol");
}

double legendreq(std::int32_t l, double x) {
    const double q0 = std::atanh(x);
    if (l == 0) return q0;
    // Above x = 0.99 the plain recurrence on the differences, one division
    // a step, is the slightly more accurate one.
    return l <= ORDER0_BLOCKS_TO && x <= 0.99 ? secondKindBlocks(x, q0, l) : secondKindPlain(x, q0, l);
}

double legendrepolnorm(std::int32_t l, std::int32_t m, double x) {
    // The sine matters for orders 1 and more, and only inside [-1, 1].
    return legendrepolnorm(l, m, x, m != 0 && std::fabs(x) <= 1.0 ? sine(x) : 0.0);
}

double legendrepolnorm(std::int32_t l, std::int32_t m, double x, double s) {
    static double x0o = 0.0;
    static std::int32_t l0o = 0;
    static double p0m1 = SQRTH;
    static double p0m2 = 0.0;
    static double xo = 0.0;
    static double so = 1.0;  // the sine that came with xo
    static std::int32_t mo = 0;
    static std::int32_t lo = 0;
    static double pmm = SQRTH;
    static double plm1 = SQRTH;
    static double plm2 = 0.0;

    if (outOfBounds(l, m) || std::isnan(x)) {
        mtherr("legendrepolnorm", KERR_DOMAIN);
        return 0.0;
    }
    if (l < 0) l = -l - 1;
    const bool negativeOrder = m < 0;
    if (negativeOrder) m = -m;
    if (l < m) return 0.0;
    if (l == 0) return SQRTH;

    if (m == 0) {
        if (!same(x, x0o) || l < l0o) {
            p0m2 = 0.0;
            p0m1 = SQRTH;
            l0o = 0;
        }
        for (std::int32_t k = l0o + 1; k <= l && std::isfinite(p0m1); ++k) {
            // 4k^2 - 1 in 64 bits: exact far beyond degree 23170.
            const std::int64_t kk = k;
            const double a = std::sqrt(static_cast<double>(4 * kk * kk - 1));
            const double b = k == 1 ? 0.0 : (k - 1.0) * std::sqrt((2.0 * k + 1.0) / (2.0 * k - 3.0));
            const double p = (x * a * p0m1 - b * p0m2) / k;
            p0m2 = p0m1;
            p0m1 = p;
        }
        x0o = x;
        l0o = l;
        return checked(p0m1, "legendrepolnorm");
    }

    if (!(std::fabs(x) <= 1.0)) {
        mtherr("legendrepolnorm", KERR_DOMAIN);
        return 0.0;
    }
    if (!same(x, xo) || !same(s, so) || m != mo) {
        pmm = sectoralNorm(m) * sinePower(x, s, m);
        plm1 = pmm;
        plm2 = 0.0;
        lo = m;
        mo = m;
        xo = x;
        so = s;
    } else if (l < lo) {
        plm1 = pmm;
        plm2 = 0.0;
        lo = m;
    }
    const std::int64_t mm = m;
    for (std::int32_t k = lo + 1; k <= l; ++k) {
        const std::int64_t kk = k;
        const double t = static_cast<double>((kk - mm) * (2 * kk + 1)) / static_cast<double>(kk + mm);
        const double a = std::sqrt(t * (2.0 * k - 1.0));
        const double b = std::sqrt(t * static_cast<double>((kk - 1) * (kk - 1) - mm * mm) / (2.0 * k - 3.0));
        const double p = (x * a * plm1 - b * plm2) / static_cast<double>(kk - mm);
        plm2 = plm1;
        plm1 = p;
    }
    lo = l;
    return checked(negativeOrder && (m & 1) ? -plm1 : plm1, "legendrepolnorm");
}

} // namespace kestrum::legendre
