// Hypergeometric functions: 1F1 by its power series, Kummer's transformation
// and its asymptotic expansion; 2F0 as an asymptotic sum; 2F1 by its power
// series and the linear transformations to 1 - x and x/(x - 1); 1F2 by its
// series and, far out on the negative axis, its asymptotic form; 3F0 by its
// series.  Series whose double sums cancel are summed again in
// double-double.
#include "kernels/hypergeometric.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/incomplete.h"

namespace kestrum::kernels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double EPS = 1.0e-13;      // distance from an integer counted as integer in 2F1
constexpr double ETHRESH = 1.0e-12;  // error estimate above which a result is imprecise

bool nonPositiveInteger(double v) { return v <= 0.0 && std::floor(v) == v; }

// ---------------------------------------------------------------------------
// Products of gamma functions.
// ---------------------------------------------------------------------------

// Gamma(num[0]) ... / (Gamma(den[0]) ...), taken in pairs num[i]/den[i].
// Plain gamma values are used while every argument is moderate and the
// product stays finite; otherwise the logarithms with their signs.  A pole
// in the denominator makes the product 0; a pole in the numerator sets
// *pole and gives +inf.  Nothing is reported.
double gammaRatio(std::initializer_list<double> num, std::initializer_list<double> den, bool* pole = nullptr) {
    if (pole) *pole = false;
    for (double q : den)
        if (nonPositiveInteger(q)) return 0.0;
    for (double p : num) {
        if (nonPositiveInteger(p)) {
            if (pole) *pole = true;
            return INF;
        }
    }
    bool moderate = true;
    for (double v : num) moderate = moderate && std::fabs(v) <= 160.0;
    for (double v : den) moderate = moderate && std::fabs(v) <= 160.0;
    const double* np = num.begin();
    const double* dp = den.begin();
    const std::size_t nn = num.size(), nd = den.size();
    const std::size_t pairs = nn < nd ? nn : nd;
    if (moderate) {
        double r = 1.0;
        for (std::size_t i = 0; i < pairs; ++i) r *= gamma(np[i]) / gamma(dp[i]);
        for (std::size_t i = pairs; i < nn; ++i) r *= gamma(np[i]);
        for (std::size_t i = pairs; i < nd; ++i) r /= gamma(dp[i]);
        if (std::isfinite(r) && r != 0.0) return r;
    }
    double lg = 0.0;
    int sign = 1;
    for (std::size_t i = 0; i < pairs; ++i) {
        const double p = np[i], q = dp[i];
        if (p >= 10.0 && q >= 10.0) {
            lg += lgamDifference(p, q, p - q);
        } else {
            lg += lgam(p);
            sign *= sgngam;
            lg -= lgam(q);
            sign *= sgngam;
        }
    }
    for (std::size_t i = pairs; i < nn; ++i) {
        lg += lgam(np[i]);
        sign *= sgngam;
    }
    for (std::size_t i = pairs; i < nd; ++i) {
        lg -= lgam(dp[i]);
        sign *= sgngam;
    }
    if (std::isnan(lg)) return NaN;
    if (lg > 709.782712893384) return sign * INF;
    return sign * std::exp(lg);
}

// ---------------------------------------------------------------------------
// Where a hypergeometric series may stop.
//
// A series stops when its term is negligible.  That is safe only once the
// terms fall for good: a small term may be followed by large ones where a
// lower parameter c + k passes near 0, or where the ratio of the terms,
// after falling below 1, rises above 1 again (after a tiny upper parameter,
// say).  With one or two upper parameters u and one lower parameter l, the
// ratio |x (u1 + k)(u2 + k)| / |(l + k)(k + 1)| exceeds 1 where the
// quadratic  |x| |u1 + k| |u2 + k| - |l + k| (k + 1)  is positive; on each
// interval between the sign changes of the factors it is an ordinary
// quadratic.  settledIndex is past every such k and past -l.
// ---------------------------------------------------------------------------

// The last k in [lo, hi) where A k^2 + B k + C >= 0: -inf when there is
// none, +inf when it is positive without end.
double lastNonNegative(double A, double B, double C, double lo, double hi) {
    const auto q = [&](double k) { return (A * k + B) * k + C; };
    double last = -INF;
    if (q(lo) >= 0.0) last = lo;
    if (std::isinf(hi)) {
        if (A > 0.0 || (A == 0.0 && (B > 0.0 || (B == 0.0 && C >= 0.0)))) return INF;
    } else if (q(hi) >= 0.0) {
        return hi;
    }
    if (A == 0.0) {
        if (B != 0.0) {
            const double r = -C / B;
            if (r >= lo && r < hi && r > last) last = r;
        }
        return last;
    }
    const double disc = B * B - 4.0 * A * C;
    if (disc < 0.0) return last;
    const double sq = std::sqrt(disc);
    for (double r : {(-B - sq) / (2.0 * A), (-B + sq) / (2.0 * A)})
        if (r >= lo && r < hi && r > last) last = r;
    return last;
}

// The index past which the terms of sum (u1)_k (u2)_k / (l)_k x^k / k! fall
// for good; u2 is NaN for the series with one upper parameter.
double settledIndex(double u1, double u2, double l, double x) {
    const bool two = !std::isnan(u2);
    const double ax = std::fabs(x);
    double cuts[3];
    int n = 0;
    for (double v : {u1, two ? u2 : 1.0, l})
        if (v < 0.0) cuts[n++] = -v;
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    double settled = l < 0.0 ? std::ceil(-l) : 0.0;
    double lo = 0.0;
    for (int i = 0; i <= n; ++i) {
        const double hi = i < n ? cuts[i] : INF;
        if (hi > lo) {
            const double mid = std::isinf(hi) ? lo + 1.0 : 0.5 * (lo + hi);
            const double s1 = u1 + mid < 0.0 ? -1.0 : 1.0;
            const double sl = l + mid < 0.0 ? -1.0 : 1.0;
            // |x| s1 (u1 + k) [s2 (u2 + k)] - sl (l + k)(k + 1).
            double A, B, C;
            if (two) {
                const double s2 = u2 + mid < 0.0 ? -1.0 : 1.0;
                const double g = ax * s1 * s2;
                A = g - sl;
                B = g * (u1 + u2) - sl * (l + 1.0);
                C = g * u1 * u2 - sl * l;
            } else {
                const double g = ax * s1;
                A = -sl;
                B = g - sl * (l + 1.0);
                C = g * u1 - sl * l;
            }
            const double last = lastNonNegative(A, B, C, lo, hi);
            if (last > settled) settled = std::ceil(last);
        }
        if (hi > lo) lo = hi;
    }
    return settled;
}

// ---------------------------------------------------------------------------
// Series carried in double-double.
//
// Where the terms of a series exceed its sum by a large factor, a double sum
// loses that factor in precision.  The same series with every parameter
// step, term and partial sum in double-double loses it against 2^-104
// instead: exactly what is wanted for a terminating series (a polynomial),
// and for the cancelling ones up to a factor of about 2^45.
// ---------------------------------------------------------------------------

struct DDResult {
    double value;  // the sum, rounded
    double err;    // its relative error estimate; INF when the sum failed
};

constexpr double DD_EPS = 4.930380657631324e-32;  // 2^-104

// The part of the error estimate of a double sum that comes from its
// cancellation (terms 16 times the sum) above which the sum is carried again
// in double-double.
constexpr double DD_TRY = 16.0 * MACHEP;
constexpr double DD_MAX = 1.0e-3;

// sum_k t_k, t_0 = 1, t_(k+1) = t_k x (u_1 + k)...(u_nu + k) / ((k + 1)
// (l_1 + k)...(l_nl + k)), to the end of a terminating series (an upper
// parameter reaching 0) or, past k = settled, until the term is below
// 2^-56 of the sum.  More than nmax terms, a zero lower parameter or an
// overflowing term fail.  x may carry a low part xlo, and the upper
// parameters low parts ulo (parameters formed as differences).
DDResult seriesDD(const double* u, int nu, const double* l, int nl, double x, double settled, double nmax,
                  double xlo = 0.0, const double* ulo = nullptr) {
    DD sum{1.0, 0.0}, t{1.0, 0.0};
    double absSum = 1.0, k = 0.0;
    bool ended = false;
    for (;;) {
        DD num{1.0, 0.0}, den{1.0, 0.0};
        for (int i = 0; i < nu; ++i) {
            const DD v = ulo ? ddAddD(ddTwoSum(u[i], k), ulo[i]) : ddTwoSum(u[i], k);
            if (v.hi == 0.0) ended = true;
            num = i == 0 ? v : ddMul(num, v);
        }
        if (ended) break;
        num = xlo == 0.0 ? ddMulD(num, x) : ddMul(num, DD{x, xlo});
        for (int j = 0; j < nl; ++j) {
            const DD v = ddTwoSum(l[j], k);
            if (v.hi == 0.0) return {NaN, INF};
            den = j == 0 ? v : ddMul(den, v);
        }
        den = ddMulD(den, k + 1.0);
        t = ddDiv(ddMul(t, num), den);
        if (!std::isfinite(t.hi) || std::fabs(t.hi) > 1.0e300) return {NaN, INF};
        sum = ddAdd(sum, t);
        const double at = std::fabs(t.hi);
        absSum += at;
        k += 1.0;
        if (at == 0.0) {
            ended = true;
            break;
        }
        if (k > settled && at <= 1.3877787807814457e-17 * std::fabs(sum.hi)) break;  // 2^-56
        if (k > nmax) return {sum.hi, INF};
    }
    const double v = sum.hi + sum.lo;
    if (v == 0.0 || !std::isfinite(v)) return {v, INF};
    // Each term carries about 4 (k + 1) roundings of 2^-104 from its
    // products and quotients; the partial sums one each.
    double err = MACHEP + 4.0 * (k + 2.0) * DD_EPS * absSum / std::fabs(v);
    if (!ended) err += std::fabs(t.hi) / std::fabs(v);
    return {v, err};
}

// ---------------------------------------------------------------------------
// 1F1 and 2F0.
// ---------------------------------------------------------------------------

// Longest terminating series that is summed to its end.
constexpr double POLYMAX = 1.0e7;

// Power series of 1F1(a; b; x); *cancel receives the part of *err that
// comes from terms larger than the sum.  When b is a pole that the numerator does not
// cancel it reports a singularity, sets *singular and returns MAXNUM.
double hy1f1p(double a, double b, double x, double* err, bool* singular, double* cancel) {
    *singular = false;
    *cancel = 0.0;
    if (x == 0.0) {
        *err = 0.0;
        return 1.0;
    }
    double nmax;
    bool terminating = false;
    if (nonPositiveInteger(a)) {
        // A polynomial of degree -a, unless b reaches 0 first (or together).
        if (nonPositiveInteger(b) && b >= a) {
            mtherr("hyperg", KERR_SING);
            *singular = true;
            return MAXNUM;
        }
        nmax = -a;
        terminating = true;
    } else if (nonPositiveInteger(b)) {
        mtherr("hyperg", KERR_SING);
        *singular = true;
        return MAXNUM;
    } else {
        nmax = std::ceil(2.0 * std::fabs(x));
        if (nmax < 200.0) nmax = 200.0;
        if (nmax > 1000.0) nmax = 1000.0;
    }
    const bool cut = terminating && nmax > POLYMAX;
    if (cut) nmax = POLYMAX;
    // Whether term k may still be followed by larger ones (k <= the index
    // past which the terms fall for good).  With a >= 0 and b > 0 the ratio
    // of terms |x| (a + j)/((b + j)(j + 1)) decreases in j when a >= b and
    // stays below |x|/(j + 1) when a < b, so once it is below 1 at j = k - 1
    // (with a margin far above the rounding of the test) nothing past k - 1
    // grows: the settled index is then below k and need not be found.
    const double ax = std::fabs(x);
    const bool positive = a >= 0.0 && b > 0.0;
    double settled = NaN;
    const auto unsettled = [&](double k) {
        if (positive && (a >= b ? ax * (a + k - 1.0) < 0.99 * (b + k - 1.0) * k : ax < 0.99 * k)) return false;
        if (std::isnan(settled)) settled = settledIndex(a, NaN, b, x);
        return k <= settled;
    };

    double an = a, bn = b, a0 = 1.0, sum = 1.0, n = 1.0, t = 1.0, tmax = 0.0;
    // max(1, |sum|) without the call of fmax (a NaN sum gives 1 either way).
    const auto atLeastOne = [](double v) { return v > 1.0 ? v : 1.0; };
    while ((t > atLeastOne(std::fabs(sum)) * MACHEP || unsettled(n)) && n <= nmax) {
        const double u = x * (an / (bn * n));
        const double temp = std::fabs(u);
        if (temp > 1.0 && tmax > MAXNUM / temp) {
            *err = 1.0;
            return sum;
        }
        a0 *= u;
        sum += a0;
        t = std::fabs(a0);
        if (t > tmax) tmax = t;
        an += 1.0;
        bn += 1.0;
        n += 1.0;
        if (a0 == 0.0) break;  // a terminating series has ended
    }
    if (!std::isfinite(sum)) {
        // The terms stayed finite but their sum did not.
        *err = 1.0;
        return sum;
    }
    if (sum != 0.0) tmax /= std::fabs(sum);
    tmax *= MACHEP;
    *cancel = tmax;
    *err = std::fabs(MACHEP * n + tmax);
    // A series cut off by the term limit is only as good as its last term,
    // and not even that while its terms could still grow again.
    if (n > nmax && a0 != 0.0 && (!terminating || cut)) {
        double trunc = sum != 0.0 ? t / std::fabs(sum) : 1.0;
        if (unsettled(n)) trunc = 1.0;
        if (trunc > *err) *err = trunc;
    }
    return sum;
}

// e^x s, by logarithms where e^x alone would overflow or underflow;
// *under is set when the product leaves the normal range at the small end.
double expTimes(double x, double s, bool* under) {
    *under = false;
    const double ex = std::exp(x);
    const double p = ex * s;
    if (s == 0.0 || !std::isfinite(s)) return p;
    if (ex != 0.0 && std::isfinite(ex) && std::isfinite(p) && std::fabs(p) >= DBL_MIN) return p;
    const double l = x + std::log(std::fabs(s));
    if (l > 709.782712893384) return std::copysign(INF, s);
    if (l < -708.3964185322641) *under = true;
    return std::copysign(std::exp(l), s);
}

// The asymptotic sum of 2F0 without any report; *overflow is set when a term
// would overflow.
double hyp2f0sum(double a, double b, double x, std::int32_t type, double* err, bool* overflow) {
    *overflow = false;
    double an = a, bn = b, a0 = 1.0, alast = 1.0, sum = 0.0, n = 1.0, t = 1.0, tlast = 1.0e9, maxt = 0.0;
    // A terminating series is summed to its end: it is a polynomial, and
    // stopping at its smallest term would cut it short.
    const bool terminating =
        (nonPositiveInteger(a) && -a <= POLYMAX) || (nonPositiveInteger(b) && -b <= POLYMAX);
    double u, temp;
    do {
        if (an == 0.0 || bn == 0.0) goto pdone;
        u = an * (bn * x / n);
        temp = std::fabs(u);
        if (temp > 1.0 && maxt > MAXNUM / temp) {
            *err = MAXNUM;
            *overflow = true;
            return sum;
        }
        a0 *= u;
        t = std::fabs(a0);
        if (!terminating && t > tlast) goto ndone;
        tlast = t;
        sum += alast;
        alast = a0;
        if (!terminating && n > 200.0) goto ndone;
        an += 1.0;
        bn += 1.0;
        n += 1.0;
        if (t > maxt) maxt = t;
    } while (terminating || t > MACHEP);

pdone:
    *err = std::fabs(MACHEP * (n + maxt));
    sum += a0;
    // A polynomial whose terms exceed its value: summed again in
    // double-double.
    if (terminating && MACHEP * maxt > DD_TRY * std::fabs(sum)) {
        const double up[2] = {a, b};
        const DDResult d = seriesDD(up, 2, nullptr, 0, x, INF, POLYMAX);
        if (std::isfinite(d.err) && d.err * std::fabs(d.value) < *err) {
            *err = d.err * std::fabs(d.value);
            return d.value;
        }
    }
    return sum;

ndone:
    // The terms grow: stop at the smallest one and add an estimate of the
    // remainder.
    n -= 1.0;
    x = 1.0 / x;
    switch (type) {
    case 1:
        alast *= 0.5 + (0.125 + 0.25 * b - 0.5 * a + 0.25 * x - 0.25 * n) / x;
        break;
    case 2:
        alast *= 0.6666666666666666 - b + 2.0 * a + x - n;
        break;
    default:
        break;
    }
    *err = MACHEP * (n + maxt) + std::fabs(a0);
    sum += alast;
    return sum;
}

// Power series of 1F1(c; b; y), c = chi + clo, for 0 < b <= 1000,
// |c| <= 1000 and 0 < |y| <= 50, with every term carried as a double and
// its error.  Term k + 1 is term k times the ratio
// y (c + k)/((b + k)(k + 1)).  For k >= 1, c and b enter as a part on the
// grid of 2^-40, to which adding k < 2^12 is exact, and a rest below 2^-41
// (the first term, y c/b, is formed from c and b themselves, however
// small); the roundings of the two products, of the ratio and of its
// product with the term are recovered exactly (by fma) and carried, with
// the rests, into the error of the next term to first order, whose
// neglected part is about (k 2^-53)^2 of the term.  The sum keeps its
// rounding errors too, so that the value is rounded about once.  Once a
// term is below 2^-12 of the sum, past k = -c (where every factor c + k is
// positive) and where the ratio is at most 3/4 in size (the bound
// |y| max(c + k, b + k)/((b + k)(k + 1)) falls in k: for c >= b so does the
// ratio, for c < b the ratio stays below |y|/(k + 1)), the rest is summed
// in plain double: term j of it errs by at most about 4 j + 2 roundings and
// is at most (3/4)^j of 2^-12 of the sum, which bounds the error of the rest
// by 2^-12 * 56 roundings, below 2^-59 of the sum.  The series stops where
// the ratio bound r is at most 1/2 and the rest, at most |term| r/(1 - r),
// is below 2^-60 of the sum.  False when a term overflows or the series is
// longer than 1000 terms; otherwise *value is the sum in double-double (its
// low part matters to a product taken with it) and *loss the relative
// error bound of its leading part.
KESTRUM_FMA_CLONES bool hy1f1Carried(double chi, double clo, double b, double y, DD* value, double* loss) {
    constexpr double GRID = 4096.0;  // 2^12: multiples of its ulp, 2^-40
    constexpr double CARRY_END = 0x1p-12;
    const double ay = std::fabs(y);
    // The first term, y c/b.
    const double num0 = y * chi;
    const double en0 = std::fma(y, clo, std::fma(y, chi, -num0));
    const double ib = 1.0 / b;
    double h = num0 * ib;
    double l = (std::fma(-h, b, num0) + en0) * ib;
    double s = 1.0 + h, slo = 0.0, k = 1.0, tmax = std::fabs(h) > 1.0 ? std::fabs(h) : 1.0;
    {
        const double bb = s - 1.0;
        slo = ((1.0 - (s - bb)) + (h - bb)) + l;
    }
    if (!(std::fabs(h) <= 1.0e300)) return false;
    const double chh = (chi + GRID) - GRID;
    const double cl = (chi - chh) + clo;
    const double bh = (b + GRID) - GRID;
    const double bl = b - bh;
    const double ycl = y * cl;
    double an = chh + k, bn = bh + k, den = bn * (k + 1.0);
    // A first term small enough may already end the carried part.
    if (!(std::fabs(h) <= CARRY_END * std::fabs(s) && an >= 0.0 &&
          4.0 * ay * (an > bn ? an : bn) <= 3.0 * den)) {
        for (;;) {
            an = chh + k;
            bn = bh + k;
            const double n = k + 1.0;
            const double num = y * an;
            const double en = std::fma(y, an, -num) + ycl;
            den = bn * n;
            const double ed = std::fma(n, bl, std::fma(bn, n, -den));
            const double inv = 1.0 / den;
            const double u = num * inv;
            // The exact ratio (num + en)/(den + ed) is u + corr to first order.
            const double corr = std::fma(-u, ed, std::fma(-u, den, num) + en) * inv;
            const double h2 = h * u;
            // (h + l)(u + corr) - h2, to first order.
            const double l2 = std::fma(l, u, std::fma(h, corr, std::fma(h, u, -h2)));
            const double s2 = s + h2;
            const double bb = s2 - s;
            slo += ((s - (s2 - bb)) + (h2 - bb)) + l2;
            s = s2;
            h = h2;
            l = l2;
            k = n;
            const double at = std::fabs(h2);
            if (at > tmax) tmax = at;
            if (at <= CARRY_END * std::fabs(s) && an >= 0.0 && 4.0 * ay * (an > bn ? an : bn) <= 3.0 * den) break;
            if (k >= 1000.0) return false;
        }
    }
    // The small rest.
    double t = h + l, st = 0.0;
    for (;;) {
        // With the ratio bound r = m/den <= 1/2, the rest is at most
        // |t| r/(1 - r).
        if (std::fabs(t) <= 0x1p-48 * std::fabs(s)) {
            const double m = ay * (an > bn ? an : bn);
            if (2.0 * m <= den && std::fabs(t) * m <= 0x1p-60 * std::fabs(s) * (den - m)) break;
        }
        if (k >= 1000.0) return false;
        an = chh + k;
        bn = bh + k;
        den = bn * (k + 1.0);
        t *= y * an / den;
        st += t;
        k += 1.0;
    }
    // A term that overflowed has left an infinite or NaN sum.
    if (!(tmax <= 1.0e300)) return false;
    const DD v = ddTwoSum(s, slo + st);
    if (v.hi == 0.0 || !std::isfinite(v.hi)) return false;
    *value = v;
    // The rest of the series, the final rounding, and the first-order
    // errors of the terms against the sum.
    *loss = 0x1p-59 + MACHEP + 4.0 * k * k * DD_EPS * tmax / std::fabs(v.hi);
    return true;
}

// Asymptotic expansion of 1F1(a; b; x) for large |x|; *under is set when
// the value underflows.
double hy1f1a(double a, double b, double x, double* err, bool* under) {
    *under = false;
    if (x == 0.0) {
        *err = 1.0;
        return MAXNUM;
    }
    bool overflow;
    const double lx = std::log(std::fabs(x));
    const double lgb = b > 0.0 ? lgam(b) : 0.0;

    // h1 = Gamma(b)/Gamma(b - a) |x|^-a 2F0(a, a - b + 1; ; -1/x).  The
    // exponent is a sum of logarithms whose rounding (size1 MACHEP) is part
    // of the error; for large b and b - a their difference is taken from
    // Stirling's formula, where it cancels exactly.
    double lg1, size1;
    int sign1;
    if (b >= 10.0 && b - a >= 10.0) {
        lg1 = lgamDifference(b, b - a, a);
        sign1 = 1;
        size1 = std::fabs(lg1);
    } else {
        const double lgba = lgam(b - a);
        sign1 = sgngam;
        lg1 = lgb - lgba;
        size1 = std::fabs(lgb) + std::fabs(lgba);
    }
    const double u = -a * lx;
    size1 += std::fabs(u);
    double err1, err2;
    const double f1 = hyp2f0sum(a, a - b + 1.0, -1.0 / x, 1, &err1, &overflow);
    const double scale1 = std::exp(u + lg1) * sign1;
    const double h1 = f1 * scale1;

    // h2 = Gamma(b)/Gamma(a) e^x x^(a - b) 2F0(b - a, 1 - a; ; 1/x).
    const double t = x + lx * (a - b) + lgb;
    double size2 = std::fabs(x) + std::fabs(lx * (a - b)) + std::fabs(lgb);
    const double f2 = hyp2f0sum(b - a, 1.0 - a, 1.0 / x, 2, &err2, &overflow);
    double scale2;
    if (a < 0.0) {
        scale2 = std::exp(t) / gamma(a);
    } else {
        const double lga = lgam(a);
        scale2 = std::exp(t - lga);
        size2 += std::fabs(lga);
    }
    const double h2 = f2 * scale2;

    // Only one of the two parts is taken; the other (of size |h2| for x < 0,
    // |h1| for x > 0) is a part of the error, and so is the rounding of the
    // exponent of the part taken.  The relative error of the part taken is
    // that of its 2F0 sum.
    const bool first = x < 0.0;
    double asum = first ? h1 : h2;
    const double f = first ? f1 : f2;
    const double rel = f != 0.0 ? std::fabs(first ? err1 : err2) / std::fabs(f) : INF;
    const double other = first ? std::fabs(err2 * scale2) + std::fabs(h2) : std::fabs(err1 * scale1) + std::fabs(h1);
    const double otherRel = other == 0.0 ? 0.0 : (asum != 0.0 ? other / std::fabs(asum) : INF);
    if (b < 0.0) asum *= gamma(b);
    *err = 30.0 * (rel + otherRel) + MACHEP * (first ? size1 : size2);
    *under = f != 0.0 && std::fabs(asum) < DBL_MIN;
    return asum;
}

// ---------------------------------------------------------------------------
// 2F1.
// ---------------------------------------------------------------------------

// Power series of 2F1(a, b; c; x); a series whose numerator reaches 0 ends
// there.  x, a and b may carry low parts, which the double-double sum uses;
// without allowDD the sum stays in double, and *cancelOut receives the part
// of the estimate that comes from terms larger than the sum.
double hys2f1(double a, double b, double c, double x, double* loss, double xlo = 0.0, double alo = 0.0,
              double blo = 0.0, bool allowDD = true, double* cancelOut = nullptr) {
    if (cancelOut) *cancelOut = 0.0;
    if (std::fabs(c) < 1.0e-13) {
        *loss = 1.0;
        return MAXNUM;
    }
    // Whether the series must go on past term j whatever its size (j below
    // the index past which the terms fall for good).  With a, b >= 0 and
    // c > 0 every later ratio of terms |x| (a + i)(b + i)/((c + i)(i + 1)),
    // i >= j, is at most |x| max(1, (a + j)/(j + 1)) max(1, (b + j)/(c + j));
    // once that is below 1 (with a margin far above the rounding of the
    // test) the settled index is at most j and need not be found.
    const bool positive = a >= 0.0 && b >= 0.0 && c > 0.0;
    const double ax = std::fabs(x);
    double settled = NaN;
    const auto unsettled = [&](double j) {
        if (positive && ax * std::fmax(1.0, (a + j) / (j + 1.0)) * std::fmax(1.0, (b + j) / (c + j)) < 0.99)
            return false;
        if (std::isnan(settled)) settled = settledIndex(a, b, c, x);
        return j < settled;
    };
    double s = 1.0, u = 1.0, k = 0.0, umax = 0.0;
    int i = 0;
    do {
        if (a + k == 0.0 || b + k == 0.0) break;
        const double m = k + 1.0;
        u *= (a + k) * (b + k) * x / ((c + k) * m);
        s += u;
        const double au = std::fabs(u);
        if (au > umax) umax = au;
        k = m;
        if (++i > 10000) {
            *loss = 1.0;
            return s;
        }
    } while (std::fabs(u) > MACHEP * std::fabs(s) || unsettled(k));  // |u/s| > 2^-53, undivided
    const double cancel = MACHEP * umax / std::fabs(s);
    *loss = cancel + MACHEP * i;
    if (cancelOut) *cancelOut = cancel;
    if (!allowDD) return s;
    // Terms far above the sum (or a long polynomial): the sum again in
    // double-double.
    const bool ended = a + k == 0.0 || b + k == 0.0;
    if (cancel > DD_TRY || (ended && *loss > 0.1 * ETHRESH)) {
        const double up[2] = {a, b}, lo[1] = {c};
        const double ulo[2] = {alo, blo};
        if (std::isnan(settled)) settled = settledIndex(a, b, c, x);
        const DDResult d = seriesDD(up, 2, lo, 1, x, settled, 10000.0, xlo, ulo);
        if (d.err < *loss) {
            *loss = d.err;
            return d.value;
        }
    }
    return s;
}

// 2F1 for x < 0 and no polynomial, from the series in x (for x >= -0.5)
// or from Pfaff's transformation (1 - x)^-a 2F1(a, c - b; c; x/(x - 1)),
// variant 1, or the same with a and b exchanged, variant 2: the first of
// them whose terms do not exceed the sum by 16 (a series in x/(x - 1) with
// positive upper parameters and c keeps one sign, and one of the variants
// often has them), else the better one, in double-double where it cancels.  1 - x, x/(x - 1), c - b and c - a are
// taken in double-double: their rounding would cost the sensitivity of the
// power and of the series to them.
double negative2f1(double a, double b, double c, double x, double* loss) {
    const DD sD = ddTwoSum(1.0, -x);
    const double z = -x / sD.hi;
    const auto series = [&](int v, double* err, bool allowDD, double* cancel) {
        if (v == 0) return hys2f1(a, b, c, x, err, 0.0, 0.0, 0.0, allowDD, cancel);
        // The low parts matter only to the double-double sum.
        const double zlo = allowDD ? (std::fma(-z, sD.hi, -x) - z * sD.lo) / sD.hi : 0.0;
        if (v == 1) {
            const DD cb = ddTwoSum(c, -b);
            return hys2f1(a, cb.hi, c, z, err, zlo, 0.0, cb.lo, allowDD, cancel);
        }
        const DD ca = ddTwoSum(c, -a);
        return hys2f1(ca.hi, b, c, z, err, zlo, ca.lo, 0.0, allowDD, cancel);
    };
    int order[3], n = 0;
    if (x >= -0.5) order[n++] = 0;
    // The variant with the smaller upper parameter a or b first: its terms
    // fall the sooner.
    const int first = b > a ? 1 : 2;
    order[n++] = first;
    order[n++] = 3 - first;
    double bestS = NaN, bestErr = INF, bestCancel = INF;
    int best = 0;
    for (int i = 0; i < n; ++i) {
        double err, cancel;
        const double sv = series(order[i], &err, false, &cancel);
        if (err < bestErr) {
            bestS = sv;
            bestErr = err;
            bestCancel = cancel;
            best = order[i];
        }
        if (bestCancel <= DD_TRY) break;
    }
    if (bestCancel > DD_TRY && std::isfinite(bestErr)) {
        double err;
        const double sv = series(best, &err, true, nullptr);
        if (err < bestErr) {
            bestS = sv;
            bestErr = err;
        }
    }
    *loss = bestErr;
    if (best == 0) return bestS;
    const double p = best == 1 ? -a : -b;
    return std::pow(sD.hi, p) * (1.0 + p * (sD.lo / sD.hi)) * bestS;
}

// Degrees beyond which the psi expansion and the recurrence in c are not
// used: their work grows with the integer c - a - b.
constexpr double INTMAX = 10000.0;

// Estimate below which the power series of 2F1 near x = 1 is taken without
// trying the transformation to 1 - x: about 300 terms.
constexpr double SERIES_OK = 300.0 * MACHEP;

// |x| from which 1F2 at -|x| may take its asymptotic form.
constexpr double ASYMPTOTIC_1F2 = 100.0;

// 2F1 by the series in x or the transformation to x/(x - 1) (for x < 0,
// negative2f1), the transformation to 1 - x (for x > 0.9), or by its power
// series.
double hyt2f1(double a, double b, double c, double x, double* loss) {
    double err = 0.0, err1, y, q, r, p, t, e, d1, d2, y1, ax;
    const double s = 1.0 - x;
    // A polynomial is summed where it is (in double-double if it cancels):
    // the transformation would round 1 - x.
    const bool polynomialAB = nonPositiveInteger(a) || nonPositiveInteger(b);
    if (x < 0.0 && !polynomialAB) return negative2f1(a, b, c, x, loss);

    const double d = c - a - b;
    const double id = kernels::round(d);

    if (x > 0.9 && std::fabs(d - id) > EPS) {
        // Try the power series first; a long one (a few hundred terms and
        // more, whose roundings add up) only where the transformation
        // does no better.
        double cancel;
        y = hys2f1(a, b, c, x, &err, 0.0, 0.0, 0.0, true, &cancel);
        if (err < SERIES_OK) {
            *loss = err;
            return y;
        }
        const double ySeries = y, errSeries = err;
        // The estimate counts a rounding for each of the n terms; their
        // errors rather add up like random ones, to about 4 sqrt(n).
        const double typSeries = cancel + 4.0 * MACHEP * std::sqrt(std::fmax(err - cancel, 0.0) / MACHEP);
        // 2F1 = Gamma(c) [Gamma(d)/(Gamma(c-a) Gamma(c-b)) F(a, b; 1-d; s)
        //       + s^d Gamma(-d)/(Gamma(a) Gamma(b)) F(c-a, c-b; d+1; s)].
        q = hys2f1(a, b, 1.0 - d, s, &err);
        q *= gammaRatio({c, d}, {c - a, c - b});
        r = std::pow(s, d) * hys2f1(c - a, c - b, d + 1.0, s, &err1);
        r *= gammaRatio({c, -d}, {a, b});
        y = q + r;
        err += err1 + MACHEP * std::fmax(std::fabs(q), std::fabs(r)) / std::fabs(y);
        // The gamma ratios and the power carry some eight roundings each,
        // times the cancellation of q and r.
        const double errTransform = err + 8.0 * MACHEP * std::fmax(std::fabs(q), std::fabs(r)) / std::fabs(y);
        if (!(errTransform < typSeries) && errSeries < ETHRESH) {
            *loss = errSeries;
            return ySeries;
        }
        *loss = err;
        return y;
    }

    // A polynomial is summed directly: the psi expansion would meet the
    // poles of psi and gamma at its parameters.
    const bool polynomial = nonPositiveInteger(a) || nonPositiveInteger(b);
    if (x > 0.9 && !polynomial && std::fabs(id) <= INTMAX) {
        // c - a - b an integer: the psi expansion.
        int aid;
        if (id >= 0.0) {
            e = d;
            d1 = d;
            d2 = 0.0;
            aid = static_cast<int>(id);
        } else {
            e = -d;
            d1 = 0.0;
            d2 = d;
            aid = static_cast<int>(-id);
        }
        ax = std::log(s);

        // The sum below is Gamma(e + 1) times that of the expansion; the
        // factor goes into the gamma ratio at the end.
        y = psi(1.0) + psi(1.0 + e) - psi(a + d1) - psi(b + d1) - ax;
        p = (a + d1) * (b + d1) * s / (e + 1.0);
        t = 1.0;
        for (int i = 0; i < 10000; ++i) {
            r = psi(1.0 + t) + psi(1.0 + t + e) - psi(a + t + d1) - psi(b + t + d1) - ax;
            q = p * r;
            y += q;
            p *= s * (a + t + d1) / (t + 1.0);
            p *= (b + t + d1) / (t + 1.0 + e);
            t += 1.0;
            if (!(std::fabs(q / y) > EPS)) break;
            if (i == 9999) err = 1.0;
        }

        if (id == 0.0) {
            y *= gammaRatio({c}, {a, b});
            *loss = err;
            return y;
        }

        y1 = 1.0;
        if (aid != 1) {
            t = 0.0;
            p = 1.0;
            for (int i = 1; i < aid; ++i) {
                r = 1.0 - e + t;
                p *= s * (a + t + d2) * (b + t + d2) / r;
                t += 1.0;
                p /= t;
                y1 += p;
            }
        }

        y1 *= gammaRatio({c, e}, {a + d1, b + d1});
        y *= gammaRatio({c}, {e + 1.0, a + d2, b + d2});
        if (aid & 1) y = -y;
        q = std::pow(s, id);
        if (id > 0.0)
            y *= q;
        else
            y1 *= q;
        y += y1;
        *loss = err;
        return y;
    }

    // The power series.
    y = hys2f1(a, b, c, x, &err);
    *loss = err;
    return y;
}

} // namespace

// ---------------------------------------------------------------------------

double hyperg(double a, double b, double x) {
    if (std::isnan(a) || std::isnan(b) || std::isnan(x)) return a + b + x;
    // Positive a and b with 0 < |x| <= 50: one power series summed with its
    // roundings carried, accurate to about a rounding by itself.  The direct
    // one for x > -1 (terms of one sign for x > 0; for x < 0 they alternate,
    // and the carried sum stands their cancellation up to its loss test),
    // Kummer's with the exact b - a for x <= -1 (its terms keep one sign past
    // k = a - b).  Not where b - a lies within 2^-30 of a negative integer
    // without being one (the first-order carry of its rest off the grid would
    // not hold at the factor that nearly vanishes), nor where the series
    // overflows or cancels beyond what the carry covers: the general path
    // below serves there.
    if (a > 0.0 && b > 0.0 && a <= 1000.0 && b <= 1000.0 && x != 0.0 && std::fabs(x) <= 50.0) {
        DD v;
        double loss;
        if (x > -1.0) {
            if (hy1f1Carried(a, 0.0, b, x, &v, &loss) && loss < 1.0e-15) return v.hi;
        } else {
            const DD c = ddTwoSum(b, -a);
            const double m = kernels::round(c.hi);
            if ((c.hi >= 0.0 || m == 0.0 || (c.hi == m && c.lo == 0.0) ||
                 std::fabs(c.hi - m) > 9.313225746154785e-10) &&  // 2^-30
                hy1f1Carried(c.hi, c.lo, b, -x, &v, &loss) && loss < 1.0e-15) {
                // e^x times the sum, rounded once where the product is normal.
                const double ex = std::exp(x);
                const double p = std::fma(ex, v.hi, ex * v.lo);
                if (std::fabs(p) >= DBL_MIN) return p;
                bool u;
                const double r = expTimes(x, v.hi, &u);
                if (u) mtherr("hyperg", KERR_UNDERFLOW);
                return r;
            }
        }
    }
    const double temp = b - a;
    // Kummer's transformation 1F1(a; b; x) = e^x 1F1(b - a; b; -x) does not
    // hold for the terminating series when b is a non-positive integer; a
    // terminating series is summed as the polynomial it is, for either sign
    // of x.  Nor is it used when b - a, rounded, lands next to a
    // non-positive integer: the transformed series then ends (or nearly
    // ends) where the true one does not.
    const bool exactTemp = temp + a == b && b - temp == a;
    const bool kummer = !nonPositiveInteger(b) &&
                        (exactTemp || !(temp <= 0.0 && std::fabs(temp - kernels::round(temp)) < 1.0e-6));
    const bool polynomial = nonPositiveInteger(a);
    bool singular, under = false, altUnder = false;
    double est, altest, val, alt;
    // The cancellation in each series form (INF for a form not tried), and
    // the part of the estimate of the chosen form that a double-double sum
    // could remove.
    double cancelDirect = INF, cancelKummer = INF, improvable;

    // The rounding of b - a moves the Kummer form by about |b - a| / (its
    // distance from a negative integer) roundings (the terms' factors
    // b - a + k pass near 0); the double-double sum has the exact b - a.
    const double tempRound =
        exactTemp || temp >= 0.0 ? 0.0 : MACHEP * std::fabs(temp) / std::fabs(temp - kernels::round(temp));
    const bool direct = x >= 0.0 || polynomial || !kummer || x > -1.0;
    if (direct)
        val = hy1f1p(a, b, x, &est, &singular, &cancelDirect);
    else
        val = expTimes(x, hy1f1p(temp, b, -x, &est, &singular, &cancelKummer), &under);
    if (!direct) {
        cancelKummer += tempRound;
        est += tempRound;
    }
    // A pole of the series: the singularity is what is reported.
    if (singular) return MAXNUM;
    improvable = direct ? cancelDirect : cancelKummer;
    // A form that overflowed (e^x times an infinite sum, say) is no result,
    // whatever its estimate says.
    if (!std::isfinite(val)) est = INF;
    if (est < 1.0e-15) goto done;
    // A form whose terms never exceed its sum has no cancellation to lose;
    // the other form cannot do better than its rounding.
    if (direct && std::fabs(x) < 1.0 && improvable <= 2.0 * MACHEP && est < 1.0e-13) goto done;

    // The other form.
    if (kummer) {
        if (direct) {
            alt = expTimes(x, hy1f1p(temp, b, -x, &altest, &singular, &cancelKummer), &altUnder);
            cancelKummer += tempRound;
            altest += tempRound;
        } else {
            alt = hy1f1p(a, b, x, &altest, &singular, &cancelDirect);
        }
        if (!singular && std::isfinite(alt) && altest < est) {
            val = alt;
            est = altest;
            under = altUnder;
            improvable = direct ? cancelKummer : cancelDirect;
        }
        if (est < 1.0e-15) goto done;
    }

    // The asymptotic expansion, from |x| = 1 on: inside, its sums in 1/x grow
    // from their first terms, and their estimate never beats a series'.
    if (std::fabs(x) >= 1.0 && !nonPositiveInteger(a) && !nonPositiveInteger(b) && !nonPositiveInteger(temp)) {
        alt = hy1f1a(a, b, x, &altest, &altUnder);
        if (std::isfinite(alt) && altest < est) {
            val = alt;
            est = altest;
            under = altUnder;
            improvable = est;
        }
    }

    // The best double form is limited by cancellation: the two series again
    // in double-double, each where it cancels by more than 16 and less than
    // about 1e13 (beyond, double-double is not enough either).
    if (est > DD_TRY && improvable > DD_TRY) {
        const double nmax = polynomial ? -a : std::fmin(std::fmax(std::ceil(2.0 * std::fabs(x)), 200.0), 1000.0);
        if (nmax <= POLYMAX && cancelDirect > DD_TRY && (polynomial || cancelDirect < DD_MAX)) {
            const double up[1] = {a}, lo[1] = {b};
            const DDResult d = seriesDD(up, 1, lo, 1, x, settledIndex(a, NaN, b, x), nmax);
            if (d.err < est) {
                val = d.value;
                est = d.err;
                under = false;
            }
        }
        if (kummer && !polynomial && est > DD_TRY && cancelKummer > DD_TRY && cancelKummer < DD_MAX) {
            const double up[1] = {temp}, lo[1] = {b}, ulo[1] = {ddTwoSum(b, -a).lo};
            const DDResult d = seriesDD(up, 1, lo, 1, -x, settledIndex(temp, NaN, b, -x), nmax, 0.0, ulo);
            if (d.err < est) {
                bool u2;
                const double v = expTimes(x, d.value, &u2);
                if (std::isfinite(v)) {
                    val = v;
                    est = d.err + MACHEP;
                    under = u2;
                }
            }
        }
    }

done:
    if (!std::isfinite(val)) {
        // No form gave a finite value: an overflow, or nothing at all.
        mtherr("hyperg", std::isnan(val) ? KERR_TLOSS : KERR_OVERFLOW);
        return std::isnan(val) ? val : std::copysign(MAXNUM, val);
    }
    if (est > ETHRESH) mtherr("hyperg", KERR_PLOSS);
    if (under) mtherr("hyperg", KERR_UNDERFLOW);
    return val;
}

double hyp2f0(double a, double b, double x, std::int32_t type, double* err) {
    // The asymptotic series has no value at an infinite argument.
    if (std::isinf(a) || std::isinf(b) || std::isinf(x)) {
        *err = 1.0e38;
        mtherr("hyperg", KERR_DOMAIN);
        return std::numeric_limits<double>::quiet_NaN();
    }
    bool overflow;
    const double sum = hyp2f0sum(a, b, x, type, err, &overflow);
    if (overflow) mtherr("hyperg", KERR_TLOSS);
    // A sum that broke down (NaN from ordinary input) is no value.
    if (std::isnan(sum) && !std::isnan(a + b + x)) {
        *err = 1.0e38;
        mtherr("hyperg", KERR_TLOSS);
    }
    return sum;
}

namespace {

// 2F1 with its error estimate in *err; *diverges is set where the series
// has no finite value (c a non-positive integer that nothing cancels, |x| > 1
// for a non-polynomial, x = 1 or x = -1 where the sum diverges).
double hyp2f1e(double a, double b, double c, double x, double* err, bool* diverges) {
    *diverges = false;
    *err = 0.0;
    double d, d1, d2, e, p, q, r, y, err1, err2;
    double ia, ib, id;
    int i, aid;
    bool negIntA = false, negIntB = false, negIntCaCb = false, div1, div2;

    const double ax = std::fabs(x);
    const double s = 1.0 - x;
    ia = kernels::round(a);
    ib = kernels::round(b);
    if (a <= 0.0 && std::fabs(a - ia) < EPS) negIntA = true;
    if (b <= 0.0 && std::fabs(b - ib) < EPS) negIntB = true;

    if (ax < 1.0) {
        if (std::fabs(b - c) < EPS) return std::pow(s, -a);
        if (std::fabs(a - c) < EPS) return std::pow(s, -b);
    }

    if (c <= 0.0) {
        const double ic = kernels::round(c);
        if (std::fabs(c - ic) < EPS) {
            // A non-positive integer c: only a series that ends before c + k
            // reaches 0 is defined.
            if (negIntA && ia > ic) goto hypok;
            if (negIntB && ib > ic) goto hypok;
            goto hypdiv;
        }
    }

    if (negIntA || negIntB) goto hypok;
    if (ax > 1.0) goto hypdiv;

    p = c - a;
    ia = kernels::round(p);
    if (ia <= 0.0 && std::fabs(p - ia) < EPS) negIntCaCb = true;
    r = c - b;
    ib = kernels::round(r);
    if (ib <= 0.0 && std::fabs(r - ib) < EPS) negIntCaCb = true;

    d = c - a - b;
    id = kernels::round(d);

    if (std::fabs(ax - 1.0) < EPS) {
        if (x > 0.0) {
            if (negIntCaCb) {
                if (d >= 0.0) goto hypf;
                goto hypdiv;
            }
            if (d <= 0.0) goto hypdiv;
            // Gauss's sum, in logarithms where a gamma value would overflow.
            y = gammaRatio({c, d}, {c - a, c - b});
            if (!std::isfinite(y)) goto hypdiv;
            return y;
        }
        if (d <= -1.0) goto hypdiv;
    }

    if (d < 0.0) {
        // Try the transformations first.
        y = hyt2f1(a, b, c, x, err);
        if (*err < ETHRESH) return y;
        // Otherwise raise c by an integer, to c - a - b > 0, and recur down.
        // The recurrence can amplify the errors of its two starting values;
        // their estimates, and the rounding of every step, are carried along
        // as absolute bounds.
        if (2.0 - id > INTMAX) return y;
        aid = static_cast<int>(2.0 - id);
        e = c + aid;
        d2 = hyp2f1e(a, b, e, x, &err2, &div2);
        d1 = hyp2f1e(a, b, e + 1.0, x, &err1, &div1);
        if (div1 || div2) return y;
        double bound2 = err2 * std::fabs(d2), bound1 = err1 * std::fabs(d1), yr = d2;
        q = a + b + 1.0;
        for (i = 0; i < aid; ++i) {
            r = e - 1.0;
            const double k2 = e * (r - (2.0 * e - q) * x);
            const double k1 = (e - a) * (e - b) * x;
            const double t2 = k2 * d2, t1 = k1 * d1;
            const double den = std::fabs(e * r * s);
            yr = (t2 + t1) / (e * r * s);
            const double bound = (std::fabs(k2) * bound2 + std::fabs(k1) * bound1 +
                                  4.0 * MACHEP * (std::fabs(t2) + std::fabs(t1))) / den;
            e = r;
            d1 = d2;
            bound1 = bound2;
            d2 = yr;
            bound2 = bound;
        }
        const double errRec = yr != 0.0 ? bound2 / std::fabs(yr) : INF;
        if (std::isfinite(yr) && !(errRec >= *err)) {
            *err = errRec;
            return yr;
        }
        return y;
    }

    if (negIntCaCb) goto hypf;

hypok:
    return hyt2f1(a, b, c, x, err);

hypf:
    // Euler's transformation: the series in c - a, c - b terminates.
    return std::pow(s, d) * hys2f1(c - a, c - b, c, x, err);

hypdiv:
    *diverges = true;
    return MAXNUM;
}

} // namespace

double hyp2f1(double a, double b, double c, double x) {
    if (std::isnan(a) || std::isnan(b) || std::isnan(c) || std::isnan(x)) return a + b + c + x;
    // The series has no value for an infinite parameter.
    if (std::isinf(a) || std::isinf(b) || std::isinf(c)) {
        mtherr("hyp2f1", KERR_DOMAIN);
        return std::numeric_limits<double>::quiet_NaN();
    }
    // At x = 0, or with a zero upper parameter, only the first term is left
    // (a b x may overflow before it is multiplied by 0, and the closed forms
    // at x = 1 would divide infinities).
    if ((x == 0.0 || a == 0.0 || b == 0.0) && !(c <= 0.0 && c == std::floor(c))) return 1.0;
    double err;
    bool diverges;
    const double y = hyp2f1e(a, b, c, x, &err, &diverges);
    // A computation that broke down (NaN from ordinary input) is no value.
    if (std::isnan(y)) {
        mtherr("hyp2f1", KERR_TLOSS);
        return y;
    }
    if (diverges) {
        mtherr("hyp2f1", KERR_OVERFLOW);
        return MAXNUM;
    }
    if (err > ETHRESH) mtherr("hyp2f1", KERR_PLOSS);
    return y;
}

namespace {

// The last k <= nmax at which the terms of 1F2(a; b, c; x) do not fall, and
// past every lower parameter that is negative: the sum may stop only after
// it.
double lastGrowth(double a, double b, double c, double x, double nmax) {
    double last = std::fmax(std::fmax(std::ceil(-b), std::ceil(-c)), 0.0);
    for (double k = 0.0; k <= nmax; k += 1.0)
        if (std::fabs(x * (a + k)) >= std::fabs((b + k) * (c + k) * (k + 1.0))) last = std::fmax(last, k + 1.0);
    return last;
}

// A terminating 3F0 (a polynomial) in double-double; sum and *err are the
// double sum and its estimate, kept when they are the better.
double threef0DD(double a, double b, double c, double x, double sum, double* err) {
    const double up[3] = {a, b, c};
    const DDResult d = seriesDD(up, 3, nullptr, 0, x, INF, POLYMAX);
    if (d.err < *err) {
        *err = d.err;
        return d.value;
    }
    return sum;
}

// 1F2 by its power series (in double-double where it cancels).
double onef2Series(double a, double b, double c, double x, double* err) {
    double an = a, bn = b, cn = c, a0 = 1.0, sum = 1.0, n = 1.0, t = 1.0, max = 0.0, z;
    // A polynomial is summed to its end: a small term may be followed by
    // larger ones.
    const bool polynomial = nonPositiveInteger(a);
    // The terms rise to k near sqrt|x| and fall from about twice that on.
    // (A NaN x gets the plain limit, not a NaN one that no count passes.)
    const double nmax = std::isnan(x) ? 200.0 : 200.0 + 4.0 * std::sqrt(std::fmin(std::fabs(x), 1.0e12));
    // An infinite argument leaves the series without a value: no convergence.
    if (std::isinf(a) || std::isinf(b) || std::isinf(c) || std::isinf(x)) {
        *err = 1.0e38;
        return std::numeric_limits<double>::quiet_NaN();
    }
    // At x = 0 only the first term is left, unless a lower parameter is 0.
    if (x == 0.0 && b != 0.0 && c != 0.0 && !std::isnan(a + b + c)) {
        *err = 0.0;
        return 1.0;
    }
    do {
        if (an == 0.0) goto done;
        if (bn == 0.0 || cn == 0.0) goto error;
        if (std::fabs(a0) > 1.0e300 || n > nmax) goto error;
        a0 *= (an * x) / (bn * cn * n);
        sum += a0;
        an += 1.0;
        bn += 1.0;
        cn += 1.0;
        n += 1.0;
        z = std::fabs(a0);
        if (z > max) max = z;
        t = sum != 0.0 ? std::fabs(a0 / sum) : z;
    } while (polynomial || t > stop);

done:
    // Terms that broke down (0/0 or inf/inf of underflowed or overflowed
    // parameters) leave no value.
    if (!std::isfinite(sum)) goto error;
    *err = std::fabs(MACHEP * max / sum);
    if (*err > DD_TRY) {
        // Terms far above the sum: the series again in double-double.
        const double up[1] = {a}, lo[2] = {b, c};
        const DDResult d = seriesDD(up, 1, lo, 2, x, lastGrowth(a, b, c, x, 200.0), 200.0);
        if (d.err < *err) {
            *err = d.err;
            return d.value;
        }
    }
    return sum;

error:
    *err = 1.0e38;
    // A polynomial longer than the double loop goes.
    if (nonPositiveInteger(a) && -a <= POLYMAX && std::isfinite(b + c + x)) {
        const double up[1] = {a}, lo[2] = {b, c};
        const DDResult d = seriesDD(up, 1, lo, 2, x, INF, POLYMAX);
        if (d.err < *err) {
            *err = d.err;
            return d.value;
        }
    }
    return sum;
}

// 1F2(a; b, c; -X) for large X as the sum of its algebraic part
//   Gamma(b) Gamma(c) / (Gamma(b - a) Gamma(c - a)) X^-a 3F0(a, 1 + a - b, 1 + a - c; ; -1/X)
// and its oscillating part
//   Gamma(b) Gamma(c) / Gamma(a) X^(nu/2) / sqrt(pi) sum_k d_k cos(2 sqrt(X) + pi (nu - k)/2),
// nu = a - b - c + 1/2.  The d_k (d_0 = 1) follow from the differential
// equation of 1F2 in t = sqrt(X):
//   8 k d_k = d_(k-1) B(nu - k + 1) / t + d_(k-2) C(nu - k + 2) / t^2,
//   B(m) = 2 (m + 1)(2m + 1 + 2b + 2c - 4) + 2 (m + 2b - 2)(m + 2c - 2),
//   C(m) = m (m + 2b - 2)(m + 2c - 2);
// both sums are asymptotic and stop at their smallest term (about e^-(4t)
// for the oscillating one, e^-(2t) for the algebraic one).  *err is their
// truncation and rounding.
double onef2Asymptotic(double a, double b, double c, double x, double* err) {
    *err = 1.0e38;
    const double X = -x, t = std::sqrt(X);
    const double nu = a - b - c + 0.5, beta = 2.0 * b - 2.0, gam = 2.0 * c - 2.0;
    const auto B = [&](double m) { return 2.0 * (m + 1.0) * (2.0 * m + 1.0 + beta + gam) + 2.0 * (m + beta) * (m + gam); };
    const auto C = [&](double m) { return m * (m + beta) * (m + gam); };
    // The phase 2 sqrt(X) + pi nu / 2 in double-double (it reaches
    // thousands, and each rounding of it moves the value by as much), then
    // cos and sin of its leading part corrected by its low part.
    const DD twoT{2.0 * t, 2.0 * (std::fma(-t, t, X) / (2.0 * t))};
    const DD th = ddAdd(twoT, ddMul(DD{PIO2, 6.123233995736766e-17}, DD{nu, 0.0}));
    const double ch = std::cos(th.hi), sh = std::sin(th.hi);
    const double cth = ch - sh * th.lo, sth = sh + ch * th.lo;
    const double trig[4] = {cth, sth, -cth, -sth};
    double d1 = 1.0, d2 = 0.0, sum = trig[0], absSum = 1.0, last = 1.0;
    for (int k = 1; k < 500; ++k) {
        const double d = (d1 * B(nu - k + 1.0) / t + d2 * C(nu - k + 2.0) / X) / (8.0 * k);
        const double ad = std::fabs(d);
        if (ad > last && k > 2) break;
        sum += d * trig[k & 3];
        absSum += ad;
        last = ad;
        d2 = d1;
        d1 = d;
        if (ad <= 1.0e-18 * absSum) break;
    }
    const double g1 = gammaRatio({b, c}, {a});
    const double oscScale = g1 * std::pow(X, 0.5 * nu) / std::sqrt(PI);
    const double osc = oscScale * sum;
    const double g2 = gammaRatio({b, c}, {b - a, c - a});
    double alg = 0.0, err3 = 0.0;
    if (g2 != 0.0) {
        alg = g2 * std::pow(X, -a) * threef0(a, 1.0 + a - b, 1.0 + a - c, -1.0 / X, &err3);
        if (!(err3 < 1.0e-3)) return NaN;
    }
    const double v = osc + alg;
    if (!std::isfinite(v) || v == 0.0) return NaN;
    *err = 16.0 * MACHEP + (std::fabs(oscScale) * last + err3 * std::fabs(alg)) / std::fabs(v);
    return v;
}

} // namespace

double onef2(double a, double b, double c, double x, double* err) {
    const bool asymptotic = !nonPositiveInteger(a) && !nonPositiveInteger(b) && !nonPositiveInteger(c);
    // From x = -400 on, where the series would cancel by e^40 and more, the
    // asymptotic form first.
    if (x <= -400.0 && asymptotic) {
        const double w = onef2Asymptotic(a, b, c, x, err);
        if (*err <= DD_TRY) return w;
    }
    const double v = onef2Series(a, b, c, x, err);
    // Far out on the negative axis the series cancels beyond what even
    // double-double holds: the asymptotic form.
    if (x <= -ASYMPTOTIC_1F2 && *err > DD_TRY && asymptotic) {
        double errA;
        const double w = onef2Asymptotic(a, b, c, x, &errA);
        if (errA < *err) {
            *err = errA;
            return w;
        }
    }
    return v;
}

double threef0(double a, double b, double c, double x, double* err) {
    double an = a, bn = b, cn = c, a0 = 1.0, sum = 1.0, n = 1.0, t = 1.0, max = 0.0, z;
    double conv = 1.0e38, conv1 = 1.0e38;
    // A polynomial is summed to its end, not stopped at its smallest term.
    const bool terminating = (nonPositiveInteger(a) && -a <= POLYMAX) || (nonPositiveInteger(b) && -b <= POLYMAX) ||
                             (nonPositiveInteger(c) && -c <= POLYMAX);
    // At x = 0 only the first term is left, whatever the parameters.
    if (x == 0.0 && !std::isnan(a + b + c)) {
        *err = 0.0;
        return 1.0;
    }
    // An infinite argument leaves the series without a value: no convergence.
    if (std::isinf(a) || std::isinf(b) || std::isinf(c) || std::isinf(x)) {
        *err = 1.0e38;
        return std::numeric_limits<double>::quiet_NaN();
    }
    do {
        // An upper parameter reached 0: the series ended and is summed
        // exactly, up to rounding.
        if (an == 0.0 || bn == 0.0 || cn == 0.0) goto terminated;
        if (a0 > 1.0e34 || n > 200.0) goto error;
        a0 *= (an * bn * cn * x) / n;
        an += 1.0;
        bn += 1.0;
        cn += 1.0;
        n += 1.0;
        z = std::fabs(a0);
        if (z > max) max = z;
        // Stop before the terms start to grow again.
        if (!terminating && z >= conv && z < max && z > conv1) goto done;
        conv1 = conv;
        conv = z;
        sum += a0;
        t = sum != 0.0 ? std::fabs(a0 / sum) : z;
    } while (terminating || t > stop);

done:
    if (!std::isfinite(sum)) goto error;
    t = std::fabs(MACHEP * max / sum);
    z = std::fabs(conv / sum);
    *err = z > t ? z : t;
    return sum;

terminated:
    *err = std::fabs(MACHEP * max / sum);
    if (*err > DD_TRY) return threef0DD(a, b, c, x, sum, err);
    return sum;

error:
    *err = 1.0e38;
    // A polynomial longer than the double loop goes, or with terms too
    // large for it, may still be summed.
    for (double v : {a, b, c})
        if (nonPositiveInteger(v) && -v <= POLYMAX) return threef0DD(a, b, c, x, sum, err);
    return sum;
}

} // namespace kestrum::kernels
