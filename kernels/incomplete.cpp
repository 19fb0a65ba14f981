// Incomplete gamma and beta integrals, their inverses, and the inverse of the
// standard normal distribution function.
#include "kernels/incomplete.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "kernels/error_model.h"
#include "kernels/double_double.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/ibeta_rgamma.h"
#include "kernels/incomplete_log_table.h"
#include "kernels/incomplete_temme_shift.h"

namespace kestrum::kernels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// Beyond this argument gamma() overflows.
constexpr double MAXGAM = 171.6243769563027;
constexpr double MIN_NORMAL = 2.2250738585072014e-308;     // 2^-1022
constexpr double SUBNORMAL_MIN = 4.9406564584124654e-324;  // 2^-1074
constexpr double LOG_HALF_SUBNORMAL = -745.13321910194122; // ln 2^-1075

// ---------------------------------------------------------------------------
// Incomplete gamma integral.
//
// For a below LARGE_A the power series (x <= a or x <= 1) and the continued
// fraction (x > a, x > 1) are used with the prefactor x^a e^-x / Gamma(a)
// formed from its factors (through exp(a ln x - x - lgam(a)) only where
// they leave the double range).  For a < 1 and x <= SMALL_A_XMAX both
// tails come from ln Gamma(1 + a) and a series instead, so that a small Q
// is not left as the difference 1 - P.  For larger a the logarithmic form
// loses about a ln(a) rounding units, and both expansions need of the order
// of sqrt(a) terms when x is near a; there the uniform expansion in eta
// takes over for -TEMME_BELOW a <= x - a <= TEMME_SIGMA a, and elsewhere the
// prefactor is built from ln(1 + mu) - mu and the Stirling correction, which
// keeps it accurate for any a.  Below a, Q = 1 - P alone (without the
// logarithm the inverse wants) comes from the series already from
// x < (1 - TEMME_BELOW_Q) a: there P needs no more than its share of Q, and
// the series is cheaper and as accurate.  ITMAX bounds every series and
// continued fraction.
// ---------------------------------------------------------------------------

constexpr double LARGE_A = 20.0;
constexpr double TEMME_SIGMA = 0.4;
constexpr double TEMME_BELOW = 0.5;
constexpr double TEMME_BELOW_Q = 0.3;
constexpr int ITMAX = 2000;

// Outcome flags of the quiet evaluations below; only the user-visible result
// is reported.
constexpr int IG_UNDERFLOW = 1;  // the value underflowed and is returned as 0
constexpr int IG_NOCONV = 2;     // the iteration bound was reached

// The uniform expansion
//   Q(a, x) = erfc(eta sqrt(a/2))/2 + exp(-a eta^2/2)/sqrt(2 pi a) sum_k c_k(eta) a^-k,
// with lambda = x/a and eta^2/2 = lambda - 1 - ln(lambda), eta of the sign of
// lambda - 1, takes its first twelve coefficient functions c_k from
// TEMME_SHIFT (kernels/incomplete_temme_shift.h): c_0 = 1/(lambda - 1) - 1/eta
// and c_k = (1/eta) c_{k-1}'(eta) + (-1)^k g_k/(lambda - 1), g_k the Stirling
// coefficients of Gamma, expanded exactly about the centres of twenty
// intervals of width 1/16 of eta and rounded.

// mu - ln(r) with r = 1 + mu, given apart because it is often known more
// exactly than 1 + mu: by the atanh series of ln(1 + mu) where mu is small,
// and through ln(r) where r is far from 1 (x far below a, say).
double muMinusLog(double mu, double r) {
    if (std::fabs(mu) < 0.5) {
        const double t = mu / (2.0 + mu), t2 = t * t;
        double term = t * t2, s = 0.0;
        for (int k = 1; k < 60; ++k) {
            const double v = term / (2 * k + 1);
            s += v;
            if (std::fabs(v) <= 1e-17 * std::fabs(s)) break;
            term *= t2;
        }
        return mu * t - 2.0 * s;
    }
    return mu - std::log(r);
}

// mu - ln(1 + mu) with mu = (x - a)/a.
double lambdaTerm(double a, double x) { return muMinusLog((x - a) / a, x / a); }

constexpr DD LN2_DD = {0.6931471805599453, 2.3190468138462996e-17};
constexpr DD THIRD_DD = {0.3333333333333333, 1.850371707708594e-17};
constexpr double SQRT_HALF = 0.7071067811865476;
constexpr double SQRT_TWO = 1.4142135623730951;

// phi = mu - ln(r), r = 1 + mu, in double-double; r is given apart
// because it is often known more exactly than 1 + mu (x far below a, say).
// phi enters the exponent a phi of the incomplete integrals, which keep
// their relative accuracy while its absolute error stays below about
// 2^-62: phi is formed to about 2^-82 of max(|phi|, |mu|), which serves
// every a for which e^(-a phi) is a normal double.
// For |mu| < 1/32 through ln(1 + mu) = 2 atanh(t), t = mu/(2 + mu): there
// mu - 2t = mu t, so phi = mu t - 2 t S, S = (atanh(t) - t)/t
// = t^2/3 + t^4/5 + ..., without the cancellation of mu against the
// logarithm.  The first term of S is taken in double-double, the rest
// (below 2^-12 of it) in doubles, and the terms left out are below 2^-70
// of S.  Elsewhere r = 2^k m with m in [sqrt(1/2), sqrt(2)), and
// ln m = ln c + 2 atanh(s), c = 1 + j/256 the nearest point of LOG_TABLE and
// s = (m - c)/(m + c), |s| < 2^-9.4: 2s in double-double and the rest of
// the atanh series (three terms, below 2^-18 of 2s) in doubles.
DD muMinusLogDD(DD mu, DD r) {
    if (std::fabs(mu.hi) < 0.03125) {
        const DD t = ddDiv(mu, ddAdd(DD{2.0, 0.0}, mu));
        const DD t2 = ddMul(t, t);
        const double u = t2.hi;
        const double rest =
            u * u * (0.2 + u * (1.0 / 7.0 + u * (1.0 / 9.0 + u * (1.0 / 11.0 + u * (1.0 / 13.0 + u / 15.0)))));
        const DD s = ddMul(t, ddAdd(ddMul(t2, THIRD_DD), DD{rest, 0.0}));
        return ddAdd(ddMul(mu, t), DD{-2.0 * s.hi, -2.0 * s.lo});
    }
    // Below the normal range r has lost its low part (and phi is huge).
    if (!(r.hi >= MIN_NORMAL)) return DD{r.hi >= 0.0 ? INF : NaN, 0.0};
    int k = 0;
    double m = r.hi, ml = r.lo;
    if (m >= 0.5 && m < SQRT_HALF) {
        m *= 2.0;
        ml *= 2.0;
        k = -1;
    } else if (m >= SQRT_TWO && m < 2.0 * SQRT_TWO) {
        m *= 0.5;
        ml *= 0.5;
        k = 1;
    } else if (m < SQRT_HALF || m >= SQRT_TWO) {
        m = std::frexp(r.hi, &k);  // m in [1/2, 1)
        if (m < SQRT_HALF) {
            m *= 2.0;
            --k;
        }
        ml = std::ldexp(r.lo, -k);
    }
    // The nearest table point (the sum is positive, so the conversion
    // rounds down).
    const int j = static_cast<int>((m - 1.0) * 256.0 + 76.5) - 76;
    const double c = 1.0 + 0.00390625 * j;
    // m - c is exact; m + c is not.
    const DD s = ddDiv(ddTwoSum(m - c, ml), ddAddD(ddTwoSum(m, c), ml));
    const double s2 = s.hi * s.hi;
    const double rest = 2.0 * s.hi * s2 * (1.0 / 3.0 + s2 * (0.2 + s2 * (1.0 / 7.0)));
    const double* lc = LOG_TABLE[j - LOG_TABLE_JMIN];
    DD lnr = ddAdd(DD{lc[0], lc[1]}, ddAdd(DD{2.0 * s.hi, 2.0 * s.lo}, DD{rest, 0.0}));
    if (k != 0) lnr = ddAdd(ddMul(DD{static_cast<double>(k), 0.0}, LN2_DD), lnr);
    return ddAdd(mu, DD{-lnr.hi, -lnr.lo});
}

// mu - ln(1 + mu) with mu = (x - a)/a, in double-double.
DD lambdaTermDD(double a, double x) {
    const DD mu = ddDiv(ddTwoSum(x, -a), DD{a, 0.0});
    return muMinusLogDD(mu, ddDiv(DD{x, 0.0}, DD{a, 0.0}));
}

// e^-E for E = a phi in double-double, without the subnormal range for
// E up to MAXLOG + 64.  e^-lo is taken as 1 - lo: wherever the result is
// not 0, |lo| < 2^-43 and lo^2/2 is far below the rounding.
double expNegDD(DD e, double scale) {
    if (e.hi > 600.0) return std::exp(-(e.hi - 64.0)) * (scale * std::exp(-64.0)) * (1.0 - e.lo);
    return std::exp(-e.hi) * scale * (1.0 - e.lo);
}

// a phi plus the Stirling correction of ln Gamma(a), in double-double: the
// exponent of the prefactor below.  The correction (below 1/240) joins the
// exponent instead of taking an exponential of its own.
DD largeExponent(double a, double x) {
    return ddAddD(ddMul(DD{a, 0.0}, lambdaTermDD(a, x)), lgamCorrection(a));
}

// x^a e^-x / Gamma(a) for a >= LARGE_A as
// sqrt(a/(2 pi)) e^-(a phi + Stirling correction), with the exponent in
// double-double.
double largePrefactor(double a, double x) {
    return expNegDD(largeExponent(a, x), std::sqrt(a / (2.0 * PI)));
}

// largePrefactor(a, x) where a phi + 1/(12 a) < 600 (about), so that the
// prefactor is far from the underflow that scaled() reports; 0 elsewhere.
double leanLargePrefactor(double a, double x) {
    const DD e = largeExponent(a, x);
    if (!(e.hi < 600.0)) return 0.0;
    return expNegDD(e, std::sqrt(a / (2.0 * PI)));
}

// largePrefactor(a, x) in doubles where the small tail it makes is below
// e^-10 of the large one, 1 - it: for a >= LARGE_A away from the uniform
// expansion, |mu| > TEMME_BELOW_Q, and 10 < a phi < 600; 0 elsewhere.  There
// mu - ln(1 + mu) cancels by no more than a factor of 6.3 and a phi is good
// to about 25 units of its size, so the small tail to about 25 a phi units,
// which it carries into the large one as at most
// 25 a phi e^(-a phi) < 0.012 units.
double smallShareLargePrefactor(double a, double x) {
    const double mu = (x - a) / a;
    const double e = a * (mu - std::log(x / a));
    if (!(e > 10.0 && e < 600.0)) return 0.0;
    return std::exp(-(e + lgamCorrection(a))) * std::sqrt(a / (2.0 * PI));
}

// ln(x^a e^-x / Gamma(a)).
double logPrefactor(double a, double x) {
    if (a < LARGE_A) return a * std::log(x) - x - lgam(a);
    return 0.5 * std::log(a / (2.0 * PI)) - a * lambdaTerm(a, x) - lgamCorrection(a);
}

// P(a, x) (upper = false) or Q(a, x) (upper = true) by the uniform expansion;
// *aphi = a phi, the exponent of the prefactor.
double temme(double a, double x, bool upper, int* status, double* aphi) {
    const DD phiDD = lambdaTermDD(a, x);
    const double phi = phiDD.hi;
    *aphi = a * phi;
    const double sign = x >= a ? 1.0 : -1.0;
    const double eta = sign * std::sqrt(2.0 * phi);
    // The tail asked for is the small one: it underflows with exp(-a phi).
    const bool smallTail = upper == (eta > 0.0);
    if (smallTail && -a * phi < MINLOG) {
        *status |= IG_UNDERFLOW;
        return 0.0;
    }
    const double ia = 1.0 / a;
    // Each c_k(eta) a^-k is summed only to the degree beyond which its terms
    // are below 2^-64 for the range of a and the interval of eta (|c_0| > 0.29
    // here): for large a most of them.
    int ai = 0;
    while (ai < 6 && a >= TEMME_A_BIN[ai + 1]) ++ai;
    // The interval of eta (-0.63 < eta < 0.36 here); eta - centre is exact
    // where the two are within a factor of 2, and off by less than 2^-59
    // elsewhere (eta near 0).
    const int piece = std::clamp(static_cast<int>((eta + 0.625) * 16.0), 0, 19);
    const double t = eta - TEMME_SHIFT_CENTRE[piece];
    const signed char* deg = TEMME_SHIFT_DEG[ai][piece];
    // The degrees fall with k: the sum starts at the last c_k it keeps.
    int kmax = 11;
    while (kmax > 0 && deg[kmax] < 0) --kmax;
    double s = 0.0;
    for (int k = kmax; k >= 0; --k) {
        double p = 0.0;
        if (deg[k] >= 0) {
            const double* c = TEMME_SHIFT[piece][k];
            p = c[deg[k]];
#pragma GCC unroll 4
            for (int i = deg[k] - 1; i >= 0; --i) p = p * t + c[i];
        }
        s = s * ia + p;
    }
    // a phi = z^2 in double-double, and z = zh + zl: erfc(z) falls like
    // e^(-z^2), so the rounding of a plain z would cost 2 z^2 units.
    const DD e = ddMul(DD{a, 0.0}, phiDD);
    const double ex = std::exp(-e.hi);
    const double scale = s / std::sqrt(2.0 * PI * a);
    const double r = e.hi > 600.0 ? expNegDD(e, scale) : ex * scale * (1.0 - e.lo);
    const double zh = std::sqrt(e.hi);
    const double zl = zh > 0.0 ? (std::fma(-zh, zh, e.hi) + e.lo) / (2.0 * zh) : 0.0;
    // d erfc(z)/dz = -2/sqrt(pi) e^(-z^2); the correction is first order in zl.
    const double corr = 2.0 / std::sqrt(PI) * ex * zl;
    const double z = sign * zh;
    return upper ? 0.5 * (std::erfc(z) - sign * corr) + r : 0.5 * (std::erfc(-z) + sign * corr) - r;
}

// ln Gamma(1 + a) = -ln(1 + a) + (1 - gamma) a + sum_{k>=2} (-1)^k (zeta(k) - 1) a^k / k,
// which converges for |a| < 2 with terms of about (a/2)^k; for |a| <= 1/2,
// 29 of them reach the rounding.  LGAM1P holds (-1)^k (zeta(k) - 1)/k for
// k = 30 down to 2, the coefficients of a^(k-2) (computed with mpmath).
static const double LGAM1P[29] = {
    3.1044247747322276e-11,  -6.4229645638381e-11,    1.330476437424449e-10,   -2.7595228851242334e-10,
    5.731367241678862e-10,   -1.1921401405860912e-09, 2.4836745438024785e-09,  -5.183475041970047e-09,
    1.0838659214896955e-08,  -2.2711094608943164e-08, 4.7698101693639804e-08,  -1.0043224823968099e-07,
    2.1207184805554665e-07,  -4.492469198764566e-07,  9.55141213040742e-07,    -2.039215753801366e-06,
    4.374866789907488e-06,   -9.439488275268397e-06,  2.050721277567069e-05,   -4.492623673813314e-05,
    9.945751278180853e-05,   -0.00022315475845357939, 0.0005096695247430425,   -0.001192753911703261,
    0.0028905103307415234,   -0.007385551028673986,   0.020580808427784546,    -0.0673523010531981,
    0.3224670334241132,
};
constexpr double ONE_MINUS_EULER = 0.42278433509846713;

// ln Gamma(1 + a) / a for |a| <= 1/2, -gamma at a = 0.  Formed without
// ln a or ln Gamma(a), so it keeps its relative accuracy down to the
// smallest subnormal a.
double lgam1pRatioCore(double a) {
    const double l = a == 0.0 ? 1.0 : std::log1p(a) / a;
    return (ONE_MINUS_EULER - l) + a * polevl(a, LGAM1P, 28);
}

// ln Gamma(1 + a) for -1 < a <= 3/2, through Gamma(1 + a) = a Gamma(a) and
// Gamma(1 + a) = Gamma(2 + a)/(1 + a) outside [-1/2, 1/2]; accurate
// relative to the result near its zeros a = 0 and a = 1 too.
double lgam1p(double a) {
    if (std::fabs(a) <= 0.5) return a * lgam1pRatioCore(a);
    if (a > 0.0) {
        const double b = a - 1.0;
        return std::log(a) + b * lgam1pRatioCore(b);
    }
    const double b = a + 1.0;
    return b * lgam1pRatioCore(b) - std::log1p(a);
}

// ln Gamma(1 + a) / a for -1 < a <= 3/2.
double lgam1pRatio(double a) { return std::fabs(a) <= 0.5 ? lgam1pRatioCore(a) : lgam1p(a) / a; }

// For 0 < a < 1 and 0 < x <= SMALL_A_XMAX, where Q = 1 - P would lose the
// digits of a small Q:
//   P = e (1 + a S),  S = sum_{n>=1} (-x)^n / (n! (a + n)),
//   Q = a G,  G = -expm1(t)/a - e S,
// with t = a ln x - ln Gamma(1 + a) and e = e^t = x^a / Gamma(1 + a).  G is
// formed apart from the factor a so that it stays exact for a subnormal a.
// Its two parts cancel by a factor of up to about 6 at x = 1 and 20 at
// x = 1.5 (as a -> 0); up to x = 1.5 that still costs less than the
// rounding which the continued fraction gathers over its many passes there.
constexpr double SMALL_A_XMAX = 1.5;
struct SmallA {
    double g;   // Q / a
    double t;   // ln(x^a / Gamma(1 + a))
    double e;   // x^a / Gamma(1 + a)
    double as;  // a S
};

SmallA smallA(double a, double x) {
    const double v = std::log(x) - lgam1pRatio(a);
    const double t = a * v;
    // -expm1(t)/a; where t is tiny its series in t, which needs no division
    // by a (a and t may be subnormal).
    const double em = std::fabs(t) < 1e-5 ? -v * (1.0 + t * (0.5 + t * (1.0 / 6.0 + t / 24.0))) : -std::expm1(t) / a;
    // Terms fall as x^n/n! with x <= 1.5: 60 are ample.
    double term = 1.0, s = 0.0;
    for (int n = 1; n <= 60; ++n) {
        term *= -x / n;
        const double c = term / (a + n);
        s += c;
        if (std::fabs(c) <= 1e-17 * std::fabs(s)) break;
    }
    // x^a by pow rather than e^t: its rounding does not grow with |t|.
    const double e = std::pow(x, a) * std::exp(-lgam1p(a));
    return {em - e * s, t, e, a * s};
}

// The prefactor x^a e^-x / Gamma(a) as c e^lw.  For a < 1 it is
// a x^a e^-x / Gamma(1 + a): ln Gamma(a) = ln Gamma(1 + a) - ln a would
// carry the rounding of ln a (up to 745) into the exponent.
void prefactor(double a, double x, double* c, double* lw) {
    if (a < 1.0) {
        *c = a;
        *lw = a * std::log(x) - x - lgam1p(a);
    } else {
        *c = 1.0;
        *lw = logPrefactor(a, x);
    }
}

// The prefactor x^a e^-x / Gamma(a) from its factors where they are normal
// doubles (otherwise w, its value through the logarithm): e^-x of the exact
// x is nearly exact and pow rounds x^a once, while the rounding of the sum
// a ln x - x - ln Gamma(a) costs about half its size in units.  For a < 1
// it is a (x^a / Gamma(1 + a)) e^-x, with the factor a last so that no
// partial product is subnormal.
double directPrefactor(double a, double x, double w) {
    if (a >= LARGE_A || x >= MAXLOG) return w;
    const double xa = std::pow(x, a), ex = std::exp(-x);
    if (a < 1.0) return a * (ex * (xa * std::exp(-lgam1p(a))));
    const double num = xa * ex;
    if (!(num >= MIN_NORMAL && xa < INF)) return w;
    return num / (a <= 1.5 ? std::exp(lgam1p(a - 1.0)) : gamma(a));
}

// The factor of Gamma(a) in directPrefactor(): 1/Gamma(1 + a) for a < 1,
// Gamma(a) itself (through ln Gamma(1 + (a - 1)) up to a = 1.5) above.
double gammaFactor(double a) {
    return a < 1.0 ? std::exp(-lgam1p(a)) : a <= 1.5 ? std::exp(lgam1p(a - 1.0)) : gamma(a);
}

// directPrefactor(a, x, w) for a < LARGE_A where it needs no w: the factors
// are normal doubles and the result is above 1e-300, far from the
// underflow below e^-MAXLOG that scaled() reports; 0 elsewhere.  It spares
// the logarithms and ln Gamma(a) of prefactor() where only the value is
// wanted, with the same result.  g is gammaFactor(a) where the caller
// knows it (the inverse, which evaluates many x for one a), else 0.
double leanDirectPrefactor(double a, double x, double g) {
    if (x >= MAXLOG) return 0.0;
    const double xa = std::pow(x, a), ex = std::exp(-x);
    double v;
    if (a < 1.0) {
        v = a * (ex * (xa * (g > 0.0 ? g : gammaFactor(a))));
    } else {
        const double num = xa * ex;
        if (!(num >= MIN_NORMAL && xa < INF)) return 0.0;
        v = num / (g > 0.0 ? g : gammaFactor(a));
    }
    return v >= 1e-300 ? v : 0.0;
}

// The power series: P(a, x) = s w / a with w the prefactor.  The terms
// c_n = x^n / ((a + 1) ... (a + n)) above 1/16 of the sum are formed one at
// a time; the rest four at a time from one division,
// 1/((a + n + 1) ... (a + n + 4)), instead of one division per term (their
// products stay far from overflow for a, x below 1e60; beyond, one term at
// a time).  The sum is carried with the rounding error of each addition,
// and stops after the first block whose last term is below tol of the sum
// (its rounding, unless the caller needs less).
double igamSeriesSum(double a, double x, int* status, double tol = MACHEP) {
    double r = a, c = 1.0, s = 1.0;
    int n = 0;
    if (a < 1e60 && x < 1e60) {
        double e = 0.0;
        do {
            r += 1.0;
            c *= x / r;
            const DD t = ddTwoSum(s, c);
            s = t.hi;
            e += t.lo;
            ++n;
        } while (c > 0.0625 * s && n < ITMAX);
        if (n >= ITMAX) {
            *status |= IG_NOCONV;
            return s + e;
        }
        const double x2 = x * x, x3 = x2 * x, x4 = x2 * x2;
        while (c > tol * s) {
            const double r1 = r + 1.0, r2 = r + 2.0, r3 = r + 3.0, r4 = r + 4.0;
            r = r4;
            const double r34 = r3 * r4;
            const double q = c / ((r1 * r2) * r34);
            c = q * x4;
            const double b = q * (x * (r2 * r34)) + q * (x2 * r34) + q * (x3 * r4) + c;
            const DD t = ddTwoSum(s, b);
            s = t.hi;
            e += t.lo;
            n += 4;
            if (n >= ITMAX) {
                *status |= IG_NOCONV;
                break;
            }
        }
        return s + e;
    }
    do {
        r += 1.0;
        c *= x / r;
        s += c;
        if (++n >= ITMAX) {
            *status |= IG_NOCONV;
            break;
        }
    } while (c / s > MACHEP);
    return s;
}

// The continued fraction for x > 1 and x > a: Q(a, x) = r w.
double igamcFractionValue(double a, double x, int* status) {
    double y = 1.0 - a, z = x + y + 1.0, c = 0.0;
    double p2 = 1.0, q2 = x, p1 = x + 1.0, q1 = z * x;
    double r = p1 / q1, t;
    int n = 0;
    do {
        c += 1.0;
        y += 1.0;
        z += 2.0;
        const double yc = y * c;
        const double pk = p1 * z - p2 * yc;
        const double qk = q1 * z - q2 * yc;
        if (qk != 0.0) {
            const double rk = pk / qk;
            t = std::fabs((r - rk) / rk);
            r = rk;
        } else {
            t = 1.0;
        }
        p2 = p1;
        p1 = pk;
        q2 = q1;
        q1 = qk;
        if (std::fabs(pk) > big) {
            p2 *= biginv;
            p1 *= biginv;
            q2 *= biginv;
            q1 *= biginv;
        }
        if (++n >= ITMAX) {
            *status |= IG_NOCONV;
            break;
        }
    } while (t > MACHEP);
    return r;
}

// P(a, x) or Q(a, x): its value v (0 with IG_UNDERFLOW where it
// underflows), the same as m c e^lw, which the inverse uses beyond the
// double range, and lk = ln(x |dF/dx| / F), formed without the large
// exponents that cancel in it; k = e^lk where it comes without the
// logarithm (0 elsewhere).
struct Tail {
    double v;
    double m, c, lw;
    double lk;
    int status;
    double k;
};

// c e^lw, or 0 with IG_UNDERFLOW below e^-MAXLOG.
double scaled(double c, double lw, int* status) {
    if (lw + std::log(c) < -MAXLOG) {
        *status |= IG_UNDERFLOW;
        return 0.0;
    }
    return c * std::exp(lw);
}

// P(a, x) (upper = false) or Q(a, x) (upper = true) for a > 0, x > 0,
// without any report.  Without withLog only v and status are formed (lk
// stays NaN, m, c and lw may be left unset): what igam and igamc need.
Tail tail(double a, double x, bool upper, bool withLog = true, double g = 0.0) {
    Tail r{0.0, 0.0, 1.0, 0.0, NaN, 0, 0.0};
    if (x == INF || a == INF) {
        r.v = r.m = (x == INF) == upper ? 0.0 : 1.0;
        return r;
    }
    if (!withLog && a >= LARGE_A && upper == (x < a)) {
        // The large tail is 1 to the rounding where the small one is below
        // 2^-56.  The small one is at most
        //   x^a e^-x / Gamma(a) / (a |mu|) < 0.4 e^(-a phi) / (sqrt(a) |mu|),
        // mu = (x - a)/a, for |mu| >= 0.01 and a phi > 45 below 2^-61.  Lower
        // bounds of phi = mu - ln(1 + mu): mu^2/2 - mu^3/3 + mu^4/4 for
        // mu < 0 (the series has only positive terms) and mu^2/(2 + 4 mu/3)
        // for mu > 0 (from ln(1 + mu) <= mu (6 + mu)/(6 + 4 mu)).
        const double mu = (x - a) / a, am2 = a * (mu * mu);
        if (std::fabs(mu) >= 0.01 &&
            (mu < 0.0 ? am2 * (0.5 + mu * (-1.0 / 3.0 + 0.25 * mu)) > 45.0 : am2 > 45.0 * (2.0 + 4.0 / 3.0 * mu))) {
            r.v = r.m = 1.0;
            return r;
        }
    }
    if (a >= LARGE_A && x - a <= TEMME_SIGMA * a && a - x <= (upper && !withLog ? TEMME_BELOW_Q : TEMME_BELOW) * a) {
        double aphi;
        r.v = r.m = temme(a, x, upper, &r.status, &aphi);
        // ln(x^a e^-x / Gamma(a)) from the exponent a phi of the expansion.
        if (withLog && r.v > 0.0)
            r.lk = (0.5 * std::log(a / (2.0 * PI)) - aphi - lgamCorrection(a)) - std::log(r.v);
        return r;
    }
    if (a < 1.0 && x <= SMALL_A_XMAX) {
        const SmallA s = smallA(a, x);
        const double q = a * s.g;
        if (upper) {
            r.v = q;
            r.m = s.g;
            r.c = a;
            if (withLog) r.lk = (s.t - x) - std::log(s.g);
            if (q == 0.0) r.status = IG_UNDERFLOW;
        } else if (q <= 0.5) {
            r.v = r.m = 1.0 - q;
            if (withLog) r.lk = std::log(a) + (s.t - x) - std::log(r.m);
        } else {
            // P = e (1 + a S) with e = x^a / Gamma(1 + a) >= x: it
            // underflows no further than x itself.
            r.m = 1.0 + s.as;
            r.lw = s.t;
            r.v = r.m * s.e;
            if (withLog) r.lk = std::log(a) - x - std::log(r.m);
            if (r.v == 0.0) r.status = IG_UNDERFLOW;
        }
        return r;
    }
    int inner = 0;
    double c = 1.0, lw = NaN, w;
    bool lean = false;
    // The relative accuracy to which the series is summed.
    double tol = MACHEP;
    if (!withLog && a >= LARGE_A && upper == (x < a) && (w = smallShareLargePrefactor(a, x)) > 0.0) {
        // The small tail is below e^-10 of the result: its prefactor in
        // doubles serves, and for Q = 1 - P the series need only make P to
        // 0.02 units of Q.  P <= w s_max / a with s_max = (a + 1)/(a + 1 - x)
        // (the terms fall at least by x/(a + 1)), and the terms left out sum
        // to at most 2.4 times the last one (they fall by 0.7 or faster).
        if (x < a) tol = std::max(MACHEP, 0.008 * MACHEP * (a * (a + 1.0 - x)) / (w * (a + 1.0)));
    } else if (a >= LARGE_A && (w = leanLargePrefactor(a, x)) > 0.0) {
        // The prefactor is far from underflowing: ln of it is not needed.
        lean = withLog;
    } else if (a < LARGE_A && (w = leanDirectPrefactor(a, x, g)) > 0.0) {
        // Far from underflowing too; where ln of it is wanted, it comes from
        // the value, which is nearer to it than the sum of the logarithms of
        // the factors (and only where the value of the tail is not enough).
        lean = withLog;
    } else {
        prefactor(a, x, &c, &lw);
        w = scaled(c, lw, &inner);
        if (w != 0.0) w = a >= LARGE_A ? largePrefactor(a, x) : directPrefactor(a, x, w);
    }
    // The lean prefactor is carried as c = w, e^lw = 1 (ln w is taken only
    // where the inverse needs it, in logRatio).
    if (lean) {
        c = w;
        lw = 0.0;
    }
    if (x > 1.0 && x > a) {
        // Where the prefactor underflows, Q has no value; the fraction is
        // still wanted for ln Q, and far out (where it overflows) its first
        // term 1/x serves.
        double f = 0.0;
        if (w != 0.0 || upper) {
            int fs = 0;
            f = igamcFractionValue(a, x, &fs);
            if (w != 0.0) inner |= fs;
            if (!(f > 0.0 && f < INF)) f = 1.0 / x;
        }
        const double q = w == 0.0 ? 0.0 : f * w;
        if (upper) {
            r.v = q;
            r.m = f;
            r.c = c;
            r.lw = lw;
            if (withLog) r.k = 1.0 / f;
            r.status = inner;
        } else {
            // 1 - Q is about 1: an underflow of Q does not show in it.
            r.v = r.m = 1.0 - q;
            if (withLog && lean)
                r.k = w / r.m;
            else if (withLog)
                r.lk = std::log(c) + lw - std::log(r.m);
            r.status = inner & IG_NOCONV;
        }
        return r;
    }
    // Here a >= 1, and c = 1 (or w, for the lean prefactor).
    double s = 1.0;
    if (w != 0.0 || !upper) {
        int ss = 0;
        s = igamSeriesSum(a, x, &ss, tol);
        if (w != 0.0) inner |= ss;
    }
    const double p = w == 0.0 ? 0.0 : s * w / a;
    if (!upper) {
        r.v = p;
        r.m = s / a;
        r.c = c;
        r.lw = lw;
        if (withLog) r.k = a / s;
        r.status = inner;
    } else {
        r.v = r.m = 1.0 - p;
        if (withLog && lean)
            r.k = w / r.m;
        else if (withLog)
            r.lk = lw - std::log(r.m);
        r.status = inner & IG_NOCONV;
    }
    return r;
}

// P(a, x) or Q(a, x) for a > 0, x > 0 without any report; *status collects
// the flags of the part that makes the result.
double incgam(double a, double x, bool upper, int* status) {
    const Tail r = tail(a, x, upper, false);
    *status = r.status;
    return r.v;
}

// ln(F / t) for a tail F and t > 0; -inf where F = 0.  From the value of F
// where it and t are normal doubles, otherwise from F = m c e^lw, by the
// quotient where that and its factors are normal and by logarithms beyond.
double logRatio(const Tail& f, double t) {
    if (!(f.m > 0.0)) return -INF;
    if (f.v >= MIN_NORMAL && t >= MIN_NORMAL) return std::log(f.v / t);
    const double ct = f.c / t, e = std::exp(f.lw);
    if (std::isfinite(ct) && ct >= MIN_NORMAL && e >= MIN_NORMAL) {
        const double rho = f.m * ct * e;
        if (std::isfinite(rho) && rho >= MIN_NORMAL) return std::log(rho);
    }
    return std::log(f.m) + (std::log(f.c) - std::log(t)) + f.lw;
}

// lambda - 1 with lambda - 1 - ln(lambda) = eta^2/2, lambda - 1 of the sign of
// eta, by its Taylor series to eta^7: for |eta| < 1/2 good to about 3e-8.
double lambdaMinusOne(double eta) {
    return eta * (1.0 + eta * (1.0 / 3.0 + eta * (1.0 / 36.0 + eta * (-1.0 / 270.0 + eta * (1.0 / 4320.0 +
                                                                eta * (1.0 / 17010.0 + eta * (-139.0 / 5443200.0)))))));
}

void reportIncgam(const char* name, int status) {
    if (status & IG_UNDERFLOW) mtherr(name, KERR_UNDERFLOW);
    if (status & IG_NOCONV) mtherr(name, KERR_PLOSS);
}

// ---------------------------------------------------------------------------
// Incomplete beta integral.
// ---------------------------------------------------------------------------

// Where one parameter is large and the other moderate (largeBSeries).
constexpr double LARGE_B = 1000.0;
// For a, b < 1 and x above SMALL_AB_SPLIT the complement is tried first
// (smallPairSeries), and kept where it is at most SMALL_AB_COMPLEMENT: its
// rounding then enters 1 - c at most 5/3 times, which is less than the
// long series in x loses.
constexpr double SMALL_AB_SPLIT = 0.5;
constexpr double SMALL_AB_COMPLEMENT = 0.625;

// The recurrence of both continued fractions of I_x(a, b): they differ in
// the argument and in which of the factors k2, k6 rises (d = +1) or falls
// (d = -1) from pass to pass.
double betaFraction(double a, double x, double k2, double d2, double k6, double d6, int passes, double* change,
                    int* used) {
    double k1 = a, k3 = a, k4 = a + 1.0, k5 = 1.0, k7 = a + 1.0, k8 = a + 2.0;
    double pkm2 = 0.0, qkm2 = 1.0, pkm1 = 1.0, qkm1 = 1.0, ans = 1.0, r = 1.0, diff = 1.0, scale = 1.0;
    const double thresh = 3.0 * MACHEP;
    for (int n = 0; n < passes; ++n) {
        double xk = -(x * k1 * k2) / (k3 * k4);
        double pk = pkm1 + pkm2 * xk;
        double qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;

        xk = (x * k5 * k6) / (k7 * k8);
        pk = pkm1 + pkm2 * xk;
        qk = qkm1 + qkm2 * xk;
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;

        if (qk != 0.0) r = pk / qk;
        // The relative change |ans - r|/|r| against thresh without dividing.
        if (r != 0.0) {
            diff = std::fabs(ans - r);
            scale = std::fabs(r);
            ans = r;
        } else {
            diff = 1.0;
            scale = 1.0;
        }
        if (diff < thresh * scale) {
            *change = 0.0;
            *used = n + 1;
            return ans;
        }

        k1 += 1.0;
        k2 += d2;
        k3 += 2.0;
        k4 += 2.0;
        k5 += 1.0;
        k6 += d6;
        k7 += 2.0;
        k8 += 2.0;

        if (std::fabs(qk) + std::fabs(pk) > big) {
            pkm2 *= biginv;
            pkm1 *= biginv;
            qkm2 *= biginv;
            qkm1 *= biginv;
        }
        if (std::fabs(qk) < biginv || std::fabs(pk) < biginv) {
            pkm2 *= big;
            pkm1 *= big;
            qkm2 *= big;
            qkm1 *= big;
        }
    }
    *change = diff / scale;
    *used = passes;
    return ans;
}

// Continued fraction for I_x(a, b).
double incbcf(double a, double b, double x, int passes, double* change, int* used) {
    return betaFraction(a, x, a + b, 1.0, b - 1.0, -1.0, passes, change, used);
}

// Second continued fraction for I_x(a, b), in z = x/(1 - x).
double incbd(double a, double b, double x, int passes, double* change, int* used) {
    return betaFraction(a, x / (1.0 - x), b - 1.0, -1.0, a + b, 1.0, passes, change, used);
}

// ln(x^a (1 - x)^b Gamma(a + b) / (Gamma(a) Gamma(b))) for a, b >= 10, with
// d = x (a + b) - a.  With mu_a = d/a and mu_b = -d/b, a mu_a + b mu_b = 0,
// so the large parts of a ln(x (a+b)/a) + b ln((1-x)(a+b)/b) cancel exactly
// and what remains is -a (mu_a - ln(1 + mu_a)) - b (mu_b - ln(1 + mu_b)),
// plus Stirling's formula for the gamma quotient.
double betaLogPrefactor(double a, double b, double x, double xc, double d) {
    const double s = a + b;
    const double la = muMinusLog(d / a, x * (s / a));
    const double lb = muMinusLog(-d / b, xc * (s / b));
    return -a * la - b * lb + 0.5 * (std::log(a) + std::log(b) - std::log(s) - std::log(2.0 * PI)) +
           lgamCorrection(s) - lgamCorrection(a) - lgamCorrection(b);
}

// lgam(a + b) - lgam(a) - lgam(b); where a or b is large, from Stirling's
// formula without the cancellation of large logarithms (and finite also
// where lgam itself would overflow).
double lgamQuotient(double a, double b) {
    if (a >= 10.0 && b >= 10.0) {
        const double s = a + b;
        return a * std::log1p(b / a) + b * std::log1p(a / b) +
               0.5 * (std::log(a) + std::log(b) - std::log(s) - std::log(2.0 * PI)) + lgamCorrection(s) -
               lgamCorrection(a) - lgamCorrection(b);
    }
    if (b >= 10.0 && a < 10.0) return lgamDifference(a + b, b, a) - lgam(a);
    if (a >= 10.0 && b < 10.0) return lgamDifference(a + b, a, b) - lgam(b);
    return lgam(a + b) - lgam(a) - lgam(b);
}

// x a + x b - a in double-double arithmetic (the products and sums are
// split into their exact high and low parts).
DD meanDistanceDD(double a, double b, double x) {
    const DD pa = ddTwoProd(x, a), pb = ddTwoProd(x, b);
    const DD s1 = ddTwoSum(pa.hi, -a);
    const DD s2 = ddTwoSum(s1.hi, pb.hi);
    return ddNorm(s2.hi, s1.lo + s2.lo + pa.lo + pb.lo);
}

// x^a (1 - x)^b Gamma(a + b) / (Gamma(a) Gamma(b)) for max(a, b) >= 10, with
// x, xc = 1 - x and d = x (a + b) - a in double-double.  With
// mu_a = d/a, mu_b = -d/b (so a mu_a + b mu_b = 0) and Stirling's formula,
// for a, b >= 10 it is
//   sqrt(a b/(2 pi (a + b))) e^-(a phi(mu_a) + b phi(mu_b)) e^(C(a + b) - C(a) - C(b)),
// phi(mu) = mu - ln(1 + mu), C the Stirling remainder; for a < 10 <= b it is
//   y^a e^-y / Gamma(a) e^-(b phi(mu_b)) sqrt(b/(a + b)) e^(C(a + b) - C(b)),
// y = x (a + b), and the same with the roles swapped for b < 10 <= a.  The
// exponents are summed in double-double: they reach hundreds, and their
// rounding in plain doubles would cost as many units.  -1 where y^a e^-y
// leaves the normal range.
double betaPrefactorDD(double a, double b, DD x, DD xc, DD d) {
    const DD sD = ddTwoSum(a, b);
    const double s = sD.hi;
    const DD mua = ddDiv(d, DD{a, 0.0}), mub = ddDiv(DD{-d.hi, -d.lo}, DD{b, 0.0});
    const DD ra = ddDiv(ddMul(x, sD), DD{a, 0.0}), rb = ddDiv(ddMul(xc, sD), DD{b, 0.0});
    if (a >= 10.0 && b >= 10.0) {
        const DD e = ddAdd(ddMul(DD{a, 0.0}, muMinusLogDD(mua, ra)), ddMul(DD{b, 0.0}, muMinusLogDD(mub, rb)));
        const double scale = std::sqrt(a / (2.0 * PI) * (b / s)) *
                             std::exp(lgamCorrection(s) - lgamCorrection(a) - lgamCorrection(b));
        return expNegDD(e, scale);
    }
    const bool aSmall = a < 10.0;
    const double p = aSmall ? a : b, q = aSmall ? b : a;
    const DD y = ddMul(aSmall ? x : xc, sD);
    if (!(y.hi > 0.0 && y.hi < 600.0)) return -1.0;
    const double yp = std::pow(y.hi, p) * (1.0 + p * (y.lo / y.hi));
    if (!(yp >= MIN_NORMAL && yp < INF)) return -1.0;
    const double g = yp * std::exp(-y.hi) * std::exp(-y.lo) / gamma(p);
    const DD e = ddMul(DD{q, 0.0}, aSmall ? muMinusLogDD(mub, rb) : muMinusLogDD(mua, ra));
    return expNegDD(e, g * std::sqrt(q / s) * std::exp(lgamCorrection(s) - lgamCorrection(q)));
}

// 1/Gamma(1 + x) for 0 <= x <= 1 (tools/gen_ibeta_rgamma.py).
inline double rgamma1p(double x) {
    double y = IBETA_RGAMMA[0];
    for (int i = 1; i <= IBETA_RGAMMA_DEGREE; ++i) y = y * x + IBETA_RGAMMA[i];
    return y;
}

// Gamma(a + b) / (Gamma(a) Gamma(b)).  For a, b < 1 (and a b not near the
// underflow) as a R(a) b R(b)/(c R(c)), c = a + b, R(x) = 1/Gamma(1 + x),
// with c R(c) = R(c - 1) for c > 1: three polynomials and one division,
// and more accurate than the three gamma values (on 4000 random pairs
// 2.5 / 0.47 units of 2^-52 against 4.9 / 0.80, max / median).  Otherwise
// from the gamma values; where Gamma(a) Gamma(b) overflows (a or b tiny)
// from Gamma(1 + a), Gamma(1 + b) and Gamma(1 + a + b) instead, as
// a/(a + b) b Gamma(1 + a + b) / (Gamma(1 + a) Gamma(1 + b)).
double gammaQuotient(double a, double b) {
    if (a < 1.0 && b < 1.0 && a * b >= 1e-290) {
        const double c = a + b;
        const double num = (a * rgamma1p(a)) * (b * rgamma1p(b));
        return c <= 1.0 ? num / (c * rgamma1p(c)) : num / rgamma1p(c - 1.0);
    }
    const double g = gamma(a) * gamma(b);
    if (g < INF) return gamma(a + b) / g;
    return (a / (a + b)) * b * (gamma(1.0 + a + b) / (gamma(1.0 + a) * gamma(1.0 + b)));
}

// The sum of the power series of I_x(a, b) = x^a Gamma(a + b)/(Gamma(a) Gamma(b)) s,
// s = 1/a + sum_{n>=1} (1 - b)_n x^n / (n! (a + n)), for x <= 0.95.
double pseriesSum(double a, double b, double x) {
    const double ai = 1.0 / a;
    double u = (1.0 - b) * x;
    double v = u / (a + 1.0);
    const double t1 = v;
    double t = u, n = 2.0, s = 0.0;
    const double z = MACHEP * ai;
    // The ratio of the terms tends to x <= 0.95: 10000 terms are ample.
    int k = 0;
    // For a, b < 1 the terms are positive and the sum is above 1/a > 1:
    // below 1/16 of that they are formed four at a time with one division
    // (the divisions, not the products, bound the pace of the loop).
    if (a < 1.0 && b < 1.0) {
        for (; k < 10000 && v > z; ++k) {
            if (v < 0.0625 * ai) break;
            u = (n - b) * x / n;
            t *= u;
            v = t / (a + n);
            s += v;
            n += 1.0;
        }
        for (; k < 10000 && v > z; k += 4) {
            // t_{n+j} = t p_j / (n (n + 1) ... (n + j)), p_j the product of
            // (n + i - b) x for i <= j; one reciprocal serves all eight
            // quotients, with the divisors a + n + i multiplied back in.
            const double n1 = n + 1.0, n2 = n + 2.0, n3 = n + 3.0;
            const double p0 = (n - b) * x, p1 = p0 * ((n1 - b) * x), p2 = p1 * ((n2 - b) * x),
                         p3 = p2 * ((n3 - b) * x);
            const double a0 = a + n, a1 = a + n1, a2 = a + n2, a3 = a + n3;
            const double a01 = a0 * a1, a23 = a2 * a3, d = a01 * a23;
            // The reciprocal does not wait for t: only products are chained.
            const double r = t * (1.0 / ((n * n1) * (n2 * n3) * d));
            const double num = (p0 * (n1 * (n2 * n3)) * a1 + p1 * (n2 * n3) * a0) * a23 + (p2 * n3 * a3 + p3 * a2) * a01;
            s += num * r;
            t = p3 * d * r;
            // Only the last term's size matters: whether it is below z.
            if (!(t > z * a3)) v = 0.0;
            n += 4.0;
        }
    }
    for (; k < 10000 && std::fabs(v) > z; ++k) {
        u = (n - b) * x / n;
        t *= u;
        v = t / (a + n);
        s += v;
        n += 1.0;
    }
    s += t1;
    s += ai;
    return s;
}

// Power series for I_x(a, b), for b x <= 1 and x <= 0.95; d = x (a + b) - a.
// x, xc = 1 - x and d in double-double.
double pseries(double a, double b, DD xD, DD xcD, DD dD) {
    const double x = xD.hi, d = dD.hi;
    double s = pseriesSum(a, b, x), t;
    // x^a Gamma(a + b)/(Gamma(a) Gamma(b)): as below with (1 - x)^b divided
    // out again (it is near e^(-b x) >= e^-1 here).
    if (a >= 10.0 || b >= 10.0) {
        const double pf = betaPrefactorDD(a, b, xD, xcD, dD);
        const double xcb = std::pow(xcD.hi, b) * (1.0 + b * (xcD.lo / xcD.hi));
        if (pf >= MIN_NORMAL && xcb >= MIN_NORMAL) return s * (pf / xcb);
    }
    // |a ln x| < MAXLOG holds without the logarithm for a <= 1, x >= 1e-300.
    const bool powerInRange = (a <= 1.0 && x >= 1e-300) || std::fabs(a * std::log(x)) < MAXLOG;
    if (a + b < MAXGAM && powerInRange) {
        t = gammaQuotient(a, b);
        s = s * t * std::pow(x, a);
    } else {
        if (a >= 10.0 && b >= 10.0)
            t = betaLogPrefactor(a, b, x, 1.0 - x, d) - b * std::log1p(-x) + std::log(s);
        else
            t = lgamQuotient(a, b) + a * std::log(x) + std::log(s);
        s = t < MINLOG ? 0.0 : std::exp(t);
    }
    return s;
}

// I_x(a, b) for a, b < 1 and 1e-300 <= x <= 0.95 by the power series, that
// of pseries.  Above SMALL_AB_SPLIT the series in x needs up to hundreds of
// terms (their ratio tends to x): there it is first taken as
// 1 - I_{1-x}(b, a) by the series in 1 - x (exact), where
// I_{1-x}(b, a) <= SMALL_AB_COMPLEMENT.
double smallPairSeries(double a, double b, double x, double xc) {
    const double g = gammaQuotient(a, b);
    if (x > SMALL_AB_SPLIT) {
        const double c = pseriesSum(b, a, xc) * g * std::pow(xc, b);
        if (c <= SMALL_AB_COMPLEMENT) return 1.0 - c;
    }
    return pseriesSum(a, b, x) * g * std::pow(x, a);
}

// I_x(a, b) for one large parameter b (>= LARGE_B) and a moderate a, with
// y = x (a + b) up to a few times a: x^a (1 - x)^b Gamma(a + b) /
// (a Gamma(a) Gamma(b)) times sum_k (a + b)_k / (a + 1)_k x^k.  The terms are
// positive; they rise while (a + b + k) x > a + 1 + k and then fall faster
// than a geometric series, about y - a + 10 sqrt(y) + 40 of them.  They and
// their sum are carried in double-double: the continued fraction needs
// thousands of passes here and the rounding of its argument costs up to
// b x units.  -1 where the prefactor leaves the normal range.
double largeBSeries(double a, double b, DD xD, DD xcD, DD dD) {
    const double pf = betaPrefactorDD(a, b, xD, xcD, dD);
    if (!(pf >= MIN_NORMAL)) return -1.0;
    const DD ab = ddTwoSum(a, b);
    DD t{1.0, 0.0}, sum{1.0, 0.0};
    for (double k = 0.0; k < 20000.0; k += 1.0) {
        const DD num = ddMul(ddAddD(ab, k), xD);
        const DD den = ddTwoSum(a + 1.0, k);
        t = ddDiv(ddMul(t, num), den);
        sum = ddAdd(sum, t);
        if (t.hi <= 8.673617379884035e-19 * sum.hi && num.hi < den.hi) break;  // 2^-60
    }
    return pf / a * (sum.hi + sum.lo);
}

// ---------------------------------------------------------------------------
// Inverse of the normal distribution function.
// ---------------------------------------------------------------------------

static const double P0[5] = {
    -59.963350101410789, 98.001075418599967, -56.676285746907027, 13.931260938727968, -1.2391658386738125,
};
static const double Q0[8] = {
    1.9544885833814176, 4.6762791289888153, 86.360242139089053, -225.46268785411937,
    200.26021238006066, -82.037225616833339, 15.90562251262117,  -1.1833162112133,
};
static const double PP1[9] = {
    4.0554489230596245,  31.525109459989388,   57.162819224642128,    44.080507389320083,
    14.684956192885803,  2.1866330685079025,   -0.14025607917135449,  -0.035042462682784818,
    -0.00085745678515468545,
};
static const double Q1[8] = {
    15.779988325646675, 45.390763512887922,  41.317203825467203,   15.04253856929075,
    2.5046494620830941, -0.14218292285478779, -0.038080640769157827, -0.00093325948089545744,
};
static const double PP2[9] = {
    3.2377489177694603,   6.9152288906898418,    3.9388102529247444,     1.3330346081580755,
    0.20148538954917908,  0.012371663481782003,  0.00030158155350823543, 2.6580697468673755e-06,
    6.2397453918498331e-09,
};
static const double Q2[8] = {
    6.02427039364742,     3.6798356385616087,     1.3770209948908132,     0.21623699359449663,
    0.013420400608854318, 0.00032801446468212774, 2.8924786474538068e-06, 6.7901940800998127e-09,
};

// Stirling coefficients B_2k / (2k (2k - 1)), k = 8 down to 1.
static const double STIRC[8] = {
    -0.029550653594771242, 0.00641025641025641, -0.0019175269175269176, 0.0008417508417508417,
    -0.0005952380952380953, 0.0007936507936507937, -0.002777777777777778, 0.08333333333333333,
};

} // namespace

double lgamCorrection(double a) {
    const double z = 1.0 / (a * a);
    return polevl(z, STIRC, 7) / a;
}

// (p - 1/2) ln(p/q) + (p - q)(ln q - 1) plus the difference of the Stirling
// remainders.
double lgamDifference(double p, double q, double pq) {
    return (p - 0.5) * std::log1p(pq / q) + pq * (std::log(q) - 1.0) + lgamCorrection(p) - lgamCorrection(q);
}

double igam(double a, double x) {
    if (std::isnan(a) || std::isnan(x)) return a + x;
    if (x <= 0.0 || a <= 0.0) return 0.0;
    int status;
    const double v = incgam(a, x, false, &status);
    reportIncgam("igam", status);
    return v;
}

double igamc(double a, double x) {
    if (std::isnan(a) || std::isnan(x)) return a + x;
    if (x <= 0.0 || a <= 0.0) return 1.0;
    int status;
    const double v = incgam(a, x, true, &status);
    reportIncgam("igamc", status);
    return v;
}

double igami(double a, double y0) {
    // Q(a, .) falls from 1 at x = 0 to 0 at x = inf only for a > 0; outside
    // that, or outside [0, 1], there is nothing to invert.
    if (std::isnan(a) || std::isnan(y0) || a <= 0.0 || y0 < 0.0 || y0 > 1.0) {
        mtherr("igami", KERR_DOMAIN);
        return NaN;
    }
    // Q(a, 0) = 1 exactly; for y0 = 0, or for an infinite a, the root is
    // beyond every double.
    if (y0 == 1.0) return 0.0;
    if (y0 == 0.0 || a == INF) {
        mtherr("igami", KERR_OVERFLOW);
        return MAXNUM;
    }

    // The smaller tail is solved for, to its full relative precision: above
    // 1/2, P(a, x) = 1 - y0, which is exact, instead of Q(a, x) = y0, whose
    // rounding near 1 hides P.
    const bool lower = y0 > 0.5;
    const double target = lower ? 1.0 - y0 : y0;

    // Starting values.  P(a, x) <= x^a / Gamma(1 + a), with equality as
    // x -> 0, so ln x >= s0 = (ln(1 - y0) + ln Gamma(1 + a)) / a, and the
    // root is about e^s0 where that is small.  Below 2^-1075 it rounds to 0.
    double x = 0.0;
    // Below LARGE_A the factor of Gamma(a) in the prefactor, formed once for
    // every evaluation; for a > 1.5 it is Gamma(a) itself, whose logarithm
    // serves the starting values as well.
    const double g = a < LARGE_A ? gammaFactor(a) : 0.0;
    if (a < LARGE_A) {
        const double ratio = a <= 1.5 ? lgam1pRatio(a) : std::log(a * g) / a;
        const double s0 = std::log1p(-y0) / a + ratio;
        if (s0 < LOG_HALF_SUBNORMAL) {
            mtherr("igami", KERR_UNDERFLOW);
            return 0.0;
        }
        x = std::exp(s0);
    }
    if (a >= 1.0) {
        const double nd = ndtri(y0);
        // For large a and |eta0| < 1/2 the first terms of the uniform
        // expansion of the inverse: Q = erfc(eta0 sqrt(a/2))/2 gives eta0,
        // and eta = eta0 + ln(eta0/(lambda0 - 1))/(eta0 a) with
        // lambda0 = lambda(eta0), x = a lambda(eta), good to about 1e-7
        // (errors of order a^-2 in eta; the cube-root form below is good to
        // about 1e-5 there).
        const double eta0 = a >= LARGE_A ? -nd / std::sqrt(a) : INF;
        if (std::fabs(eta0) < 0.5) {
            const double lm0 = lambdaMinusOne(eta0);
            const double e1 = std::fabs(eta0) > 1e-3 ? std::log(eta0 / lm0) / eta0 : -1.0 / 3.0 + eta0 / 36.0;
            x = a + a * lambdaMinusOne(eta0 + e1 / a);
        } else {
            // The normal approximation of the cube root of the gamma variate.
            const double d = 1.0 / (9.0 * a);
            const double y = 1.0 - d - nd * std::sqrt(d);
            if (y > 0.0) x = std::fmax(x, a * y * y * y);
        }
    }
    if (!lower && a < LARGE_A) {
        // Far in the upper tail Q(a, x) is about x^(a-1) e^-x / Gamma(a).
        const double lga = a < 1.0 ? lgam1p(a) - std::log(a) : a <= 1.5 ? lgam(a) : std::log(g);
        const double xt = -std::log(y0) - lga;
        if (xt > 2.0 * std::fmax(a, 1.0)) x = xt + (a - 1.0) * std::log(xt);
    }
    if (!(x > 0.0)) x = std::fmax(a, 1.0);

    // Newton steps in ln x on ln F(x) - ln(target), F = P or Q, kept inside
    // the bracket [lo, hi] of the root; a step that leaves it, or one that
    // does not at least halve the last, is replaced by a bisection (by the
    // geometric mean where the bracket spans more than a factor 4).
    double lo = 0.0, hi = INF, prev = INF, lrlo = INF, lrhi = INF;
    for (int i = 0; i < 300; ++i) {
        const Tail f = tail(a, x, !lower, true, g);
        const double lr = logRatio(f, target);
        if (lr == 0.0) return x;
        // Below the root P is too small, Q too large.
        if (lower ? lr < 0.0 : lr > 0.0) {
            lo = x;
            lrlo = lr;
        } else {
            hi = x;
            lrhi = lr;
        }

        double xn = NaN, ds = INF;
        bool lastStep = false;
        // |d ln F / d ln x| = x |F'| / F.
        const double k = f.k > 0.0 ? f.k : std::exp(f.lk);
        if (std::isfinite(lr) && k > 0.0 && std::isfinite(k)) {
            ds = (lower ? -lr : lr) / k;
            // Far out in the upper tail ln Q is nearly linear in x rather
            // than in ln x.
            const bool linear = !lower && x >= 1.0;
            // Halley's correction where the step is short (and a >= 1: for
            // smaller a it made the roots of the reference table no better
            // and some of them worse): d ln k / d ln x
            // = a - x -+ k (ln(x |F'|) = a ln x - x + const), so the second
            // derivative over the first is a - x - k for ln P in ln x and
            // (a - x + k - 1)/x for ln Q in x.
            if (a >= 1.0 && std::fabs(ds) < 0.1) {
                const double h = 0.5 * ds * (lower ? a - x - k : a - x + k - (linear ? 1.0 : 0.0));
                if (std::fabs(h) < 0.5) ds /= 1.0 + h;
                // The error Halley's step leaves is of the size R^2 |ds|^3 =
                // 4 h^2 |ds|, R the ratio of the second derivative to the first
                // (the third derivative's term is of the same order): below
                // 1e-19 the next evaluation would only confirm the step.  (Below
                // LARGE_A that moved a root of the reference tables by an ulp,
                // the wrong way, so there the step is still confirmed.)
                lastStep = a >= LARGE_A && std::fabs(ds) < 1e-6 && h * h * std::fabs(ds) < 2.5e-20;
            }
            if (linear)
                xn = x + x * ds;
            else
                xn = x + x * std::expm1(std::fmin(ds, 709.0));
        }
        // Converged: the step is within the rounding of x, Halley's step is
        // short enough to be the last, or the steps no longer shrink because
        // the rounding of F is reached.
        if (std::fabs(xn - x) <= 2.0 * MACHEP * x || (lastStep && xn > lo && xn < hi)) return xn;
        if (std::fabs(ds) < 1e-9 && std::fabs(ds) >= 0.5 * std::fabs(prev)) return xn;
        const bool bracketed = lo > 0.0 && hi < INF;
        if (!(xn > lo && xn < hi) || (bracketed && std::fabs(ds) > 0.5 * std::fabs(prev) && std::fabs(ds) > 1e-9)) {
            if (hi == INF) {
                // Q(a, MAXNUM) >= y0: the root lies beyond the double range.
                if (lo >= MAXNUM) {
                    mtherr("igami", KERR_OVERFLOW);
                    return MAXNUM;
                }
                xn = std::fmin(MAXNUM, std::fmax(16.0 * lo, lo * lo));
            } else if (lo == 0.0) {
                if (hi <= SUBNORMAL_MIN) {
                    mtherr("igami", KERR_UNDERFLOW);
                    return 0.0;
                }
                xn = std::fmax(SUBNORMAL_MIN, std::fmin(hi / 16.0, hi * hi));
            } else {
                xn = hi < 4.0 * lo ? lo + 0.5 * (hi - lo) : std::sqrt(lo) * std::sqrt(hi);
            }
            ds = INF;
        }
        // A bracket that holds no other double: the end nearer the root.
        if (bracketed && hi - lo <= 4.0 * MACHEP * hi) return std::fabs(lrlo) < std::fabs(lrhi) ? lo : hi;
        prev = ds;
        x = xn;
    }
    // Not reached for any input tried; the last estimate, reported.
    mtherr("igami", KERR_PLOSS);
    return x;
}

namespace {

// Flags of the quiet incomplete beta integral.
constexpr int IB_DOMAIN = 1;  // a parameter or x outside the domain
constexpr int IB_TLOSS = 2;   // a continued fraction far from converged
constexpr int IB_PLOSS = 4;   // a continued fraction not quite converged

// The moderate parameter beside a large one (largeBSeries).
constexpr double MODERATE = 50.0;
// The least number n of passes of a continued fraction with
// MACHEP n^1.3 > 1e-12.
constexpr int PLOSS_PASSES = 1102;

// I_x(a, b) without any report; *status collects the flags above.  Where
// the value came from a continued fraction and Stirling's formula,
// *prefactor (if given) is x^a (1 - x)^b Gamma(a + b)/(Gamma(a) Gamma(b)),
// which incbi turns into the density; elsewhere -1.
double incbetq(double aa, double bb, double xx, int* status, double* prefactor = nullptr) {
    *status = 0;
    if (prefactor) *prefactor = -1.0;
    if (std::isnan(aa) || std::isnan(bb) || std::isnan(xx)) {
        *status = IB_DOMAIN;
        return NaN;
    }
    if (aa <= 0.0 || bb <= 0.0) {
        *status = IB_DOMAIN;
        return 0.0;
    }
    if (xx <= 0.0 || xx >= 1.0) {
        if (xx == 0.0) return 0.0;
        if (xx == 1.0) return 1.0;
        *status = IB_DOMAIN;
        return 0.0;
    }
    // The limits of I_x(a, b) for an infinite parameter; with both infinite
    // the value depends on how they grow.
    if (aa == INF && bb == INF) {
        *status = IB_DOMAIN;
        return NaN;
    }
    if (aa == INF) return 0.0;
    if (bb == INF) return 1.0;

    double a, b, x, xc, t, w, y, d, change = 0.0;
    int passes, used = 0;
    bool flag = false;
    // Both parameters below 1e-20: I_x(a, b) = b/(a + b) (1 + delta), delta
    // of the order of a ln x, b ln(1 - x) and (a + b) ln(1 - x), below 1e-17
    // (the series below would divide by a subnormal a).  For a below the
    // normal range beside a larger b, 1 - I_x(a, b) is of the order of
    // a (1/b + ln(1/x)) < 1e-287.
    if (aa < 1e-20 && bb < 1e-20) return bb / (aa + bb);
    if (aa < MIN_NORMAL && bb >= 1e-20) return 1.0;
    // Both parameters below 1: the power series, which needs neither the
    // distance from the mean below nor x in double-double.
    if (aa < 1.0 && bb < 1.0 && xx <= 0.95 && xx >= 1e-300) {
        t = smallPairSeries(aa, bb, xx, 1.0 - xx);
        if (std::isnan(t)) *status = IB_TLOSS;
        return t;
    }
    // x a + x b - a, to about one rounding: it carries the distance of x
    // from the mean a/(a + b) into the prefactor for large a and b.
    const DD d0D = meanDistanceDD(aa, bb, xx);
    const double d0 = d0D.hi;
    DD xD{xx, 0.0}, xcD = ddTwoSum(1.0, -xx), dD = d0D;
    if (bb * xx <= 1.0 && xx <= 0.95) {
        t = pseries(aa, bb, xD, xcD, d0D);
        goto done;
    }

    // One parameter large, the other moderate, near the mean of the
    // moderate one: a series of positive terms.  For a large a the series
    // is that of the complement, in 1 - x (exact for x >= 1/2).
    if (std::fmax(aa, bb) >= LARGE_B && std::fmin(aa, bb) <= MODERATE) {
        const bool complement = aa > bb;
        const double p = complement ? bb : aa, q = complement ? aa : bb;
        const DD xs = complement ? xcD : xD;
        const double y = xs.hi * (p + q);
        if (xs.lo == 0.0 && y <= 3.0 * p + 50.0) {
            const DD dS = complement ? DD{-d0D.hi, -d0D.lo} : d0D;
            const double v = largeBSeries(p, q, xs, complement ? xD : xcD, dS);
            // The complement 1 - v costs v/(1 - v) roundings: up to 19 for
            // v <= 0.95; above, the continued fraction is the better.
            if (v >= 0.0 && !(complement && v > 0.95)) return complement ? 1.0 - v : v;
        }
    }

    w = 1.0 - xx;
    // Reverse a and b if x is greater than the mean.
    if (xx > aa / (aa + bb)) {
        flag = true;
        a = bb;
        b = aa;
        xc = xx;
        x = w;
        d = -d0;
        std::swap(xD, xcD);
        dD = DD{-d0D.hi, -d0D.lo};
    } else {
        a = aa;
        b = bb;
        xc = w;
        x = xx;
        d = d0;
    }

    if (flag && b * x <= 1.0 && x <= 0.95) {
        t = pseries(a, b, xD, xcD, dD);
        goto done;
    }

    // Choose the expansion for the better convergence.  Near the mean the
    // fractions need of the order of sqrt(max(a, b)) passes; within the
    // bound on them their last change is the error, and it is reported.
    passes = static_cast<int>(std::fmin(1.0e6, std::fmax(10000.0, 30.0 * std::sqrt(std::fmax(a, b)))));
    y = x * (a + b - 2.0) - (a - 1.0);
    if (y < 0.0)
        w = incbcf(a, b, x, passes, &change, &used);
    else
        w = incbd(a, b, x, passes, &change, &used) / xc;

    // x^a (1 - x)^b Gamma(a + b) / (a Gamma(a) Gamma(b)): with Stirling's
    // formula where a or b is large, otherwise from its factors, by
    // logarithms where the plain products would leave the double range.
    if (a >= 10.0 || b >= 10.0) {
        const double pf = betaPrefactorDD(a, b, xD, xcD, dD);
        if (pf >= 0.0) {
            if (prefactor) *prefactor = pf;
            t = pf * (w / a);
            goto done;
        }
    }
    y = a * std::log(x);
    t = b * std::log(xc);
    if (a + b < MAXGAM && std::fabs(y) < MAXLOG && std::fabs(t) < MAXLOG) {
        t = std::pow(xc, b);
        t *= std::pow(x, a);
        t /= a;
        t *= w;
        t *= gammaQuotient(a, b);
        goto done;
    }
    if (a >= 10.0 && b >= 10.0)
        y = betaLogPrefactor(a, b, x, xc, d);
    else
        y += t + lgamQuotient(a, b);
    y += std::log(w / a);
    t = y < MINLOG ? 0.0 : std::exp(y);

done:
    if (flag) t = t <= MACHEP ? 1.0 - MACHEP : 1.0 - t;
    // A fraction that overflowed (parameters near the top of the double
    // range) leaves NaN, which is no result; so does one whose parameters
    // are so large (a b/(a + b) beyond 1e32) that each of its steps changes
    // it by less than the rounding, unless the value is settled at 0 or 1.
    // The rounding of a long fraction grows about as n^1.3 MACHEP with the
    // number n of its passes (measured on I_1/2(a, a), up to a = 1e16);
    // beyond 1e-12 that is a partial loss (MACHEP n^1.3 > 1e-12 from
    // n = PLOSS_PASSES on).
    if (!(change <= 1.0e-3) || std::isnan(t) ||
        (used > 0 && aa * (bb / (aa + bb)) > 1.0e32 && t != 0.0 && t < 1.0 - MACHEP))
        *status = IB_TLOSS;
    else if (change > 0.0 || used >= PLOSS_PASSES)
        *status = IB_PLOSS;
    return t;
}

void reportIncbet(const char* name, int status) {
    if (status & IB_DOMAIN) mtherr(name, KERR_DOMAIN);
    if (status & IB_TLOSS) mtherr(name, KERR_TLOSS);
    if (status & IB_PLOSS) mtherr(name, KERR_PLOSS);
}

} // namespace

double incbet(double aa, double bb, double xx) {
    // Both parameters below 1 (and not below 1e-20): the power series of
    // incbetq without its other tests; NaN fails these comparisons.
    if (aa >= 1e-20 && aa < 1.0 && bb >= 1e-20 && bb < 1.0 && xx >= 1e-300 && xx <= 0.95) {
        const double t = smallPairSeries(aa, bb, xx, 1.0 - xx);
        if (!std::isnan(t)) return t;
    }
    int status;
    const double t = incbetq(aa, bb, xx, &status);
    reportIncbet("incbet", status);
    return t;
}

double incbi(double aa, double bb, double yy0) {
    if (std::isnan(aa) || std::isnan(bb) || std::isnan(yy0)) {
        mtherr("incbi", KERR_DOMAIN);
        return NaN;
    }
    if (yy0 <= 0.0) return 0.0;
    if (yy0 >= 1.0) return 1.0;
    if (aa <= 0.0 || bb <= 0.0) {
        mtherr("incbet", KERR_DOMAIN);
        return 0.0;
    }
    // I_x(inf, b) = 0 and I_x(a, inf) = 1 on the open interval.
    if (aa == INF && bb == INF) {
        mtherr("incbet", KERR_DOMAIN);
        return NaN;
    }
    if (aa == INF) return 1.0;
    if (bb == INF) return 0.0;

    double a = aa, b = bb, y0 = yy0, d, y, x, x0 = 0.0, x1 = 1.0, lgm, yp, di, dithresh, yl = 0.0, yh = 1.0, xt;
    int i, dir, status = 0;
    bool rflg = false, nflg = false, halley = false, stepped = false;
    double xprev = 0.0, dlast = 0.0;
    // The prefactor left by the evaluation that gave y (or -1).
    double ypf = -1.0;
    // Each swap of the roles of a and b restarts the halving; a bounded
    // number of swaps keeps the search finite whatever incbet returns.
    int swaps = 0;

    // One parameter large and the other moderate: the integral is solved
    // with the moderate parameter first, where x is small and the series of
    // largeBSeries gives it to a few units for targets on both sides of 1/2.
    // The other frame would solve for a difference from 1 (or evaluate the
    // slow continued fraction).
    const bool oneLarge = std::fmax(aa, bb) >= LARGE_B && std::fmin(aa, bb) <= MODERATE;
    const bool swapFirst = oneLarge ? aa > bb && yy0 >= 1.0e-3 : yy0 > 0.5;

    if (aa <= 1.0 || bb <= 1.0) {
        dithresh = 1.0e-6;
        if (oneLarge && swapFirst) {
            rflg = true;
            a = bb;
            b = aa;
            y0 = 1.0 - yy0;
        }
        x = a / (a + b);
        y = incbetq(a, b, x, &status, &ypf);
        goto ihalve;
    }
    dithresh = 1.0e-4;

    // Approximation to the inverse through the normal distribution.
    yp = -ndtri(yy0);
    if (swapFirst) {
        rflg = true;
        a = bb;
        b = aa;
        y0 = 1.0 - yy0;
        yp = -yp;
    }
    lgm = (yp * yp - 3.0) / 6.0;
    x = 2.0 / (1.0 / (2.0 * a - 1.0) + 1.0 / (2.0 * b - 1.0));
    d = yp * std::sqrt(x + lgm) / x -
        (1.0 / (2.0 * b - 1.0) - 1.0 / (2.0 * a - 1.0)) * (lgm + 0.8333333333333334 - 2.0 / (3.0 * x));
    d = 2.0 * d;
    if (d < MINLOG) goto under;
    x = a / (a + b * std::exp(d));
    y = incbetq(a, b, x, &status, &ypf);
    yp = (y - y0) / y0;
    if (std::fabs(yp) < 0.2) goto newt;

ihalve:
    // Interval halving.
    dir = 0;
    di = 0.5;
    for (i = 0; i < 100; ++i) {
        if (i != 0) {
            x = x0 + di * (x1 - x0);
            if (x == 1.0) x = 1.0 - MACHEP;
            if (x == 0.0) {
                di = 0.5;
                x = x0 + di * (x1 - x0);
                if (x == 0.0) goto under;
            }
            y = incbetq(a, b, x, &status, &ypf);
            yp = (x1 - x0) / (x1 + x0);
            if (std::fabs(yp) < dithresh) goto newt;
            yp = (y - y0) / y0;
            if (std::fabs(yp) < dithresh) goto newt;
        }
        if (y < y0) {
            x0 = x;
            yl = y;
            if (dir < 0) {
                dir = 0;
                di = 0.5;
            } else if (dir > 3) {
                di = 1.0 - (1.0 - di) * (1.0 - di);
            } else if (dir > 1) {
                di = 0.5 * di + 0.5;
            } else {
                di = (y0 - y) / (yh - yl);
            }
            dir += 1;
            // Past 0.75 the other tail is solved instead, with the roles of
            // a and b exchanged, where 1 - x has the digits that x lacks;
            // but not for a small y0, of which 1 - y0 keeps too few digits.
            if (x0 > 0.75 && y0 >= 1.0e-3 && swaps < 8) {
                ++swaps;
                if (rflg) {
                    rflg = false;
                    a = aa;
                    b = bb;
                    y0 = yy0;
                } else {
                    rflg = true;
                    a = bb;
                    b = aa;
                    y0 = 1.0 - yy0;
                }
                x = 1.0 - x;
                y = incbetq(a, b, x, &status, &ypf);
                x0 = 0.0;
                yl = 0.0;
                x1 = 1.0;
                yh = 1.0;
                goto ihalve;
            }
        } else {
            x1 = x;
            if (rflg && x1 < MACHEP) {
                x = 0.0;
                goto done;
            }
            yh = y;
            if (dir > 0) {
                dir = 0;
                di = 0.5;
            } else if (dir < -3) {
                di = di * di;
            } else if (dir < -1) {
                di = 0.5 * di;
            } else {
                di = (y - y0) / (yh - yl);
            }
            dir -= 1;
        }
    }
    mtherr("incbi", KERR_PLOSS);
    if (x0 >= 1.0) {
        x = 1.0 - MACHEP;
        goto done;
    }
    if (x <= 0.0) goto under;
    goto newt;

under:
    // The root is below the smallest double; in the swapped frame the answer
    // is 1 - 0, which is no underflow.
    if (!rflg) mtherr("incbi", KERR_UNDERFLOW);
    x = 0.0;
    goto done;

newt:
    // Newton steps, once per call.
    if (nflg) goto done;
    nflg = true;
    lgm = lgamQuotient(a, b);
    for (i = 0; i < 8 && std::isfinite(lgm); ++i) {
        if (i != 0) y = incbetq(a, b, x, &status, &ypf);
        if (y < yl) {
            x = x0;
            y = yl;
            ypf = -1.0;
        } else if (y > yh) {
            x = x1;
            y = yh;
            ypf = -1.0;
        } else if (y < y0) {
            x0 = x;
            yl = y;
        } else {
            x1 = x;
            yh = y;
        }
        if (x == 1.0 || x == 0.0) break;
        // The density of the incomplete beta integral at x: from the
        // prefactor of the evaluation at x where it made one (to the
        // accuracy of its double-double exponent), else through its
        // logarithm.
        d = ypf > 0.0 ? ypf / (x * (1.0 - x)) : 0.0;
        if (!(d >= MIN_NORMAL && d < INF)) {
            d = (a - 1.0) * std::log(x) + (b - 1.0) * std::log(1.0 - x) + lgm;
            if (d < MINLOG) goto done;
            if (d > MAXLOG) break;
            d = std::exp(d);
        }
        d = (y - y0) / d;
        // Halley's correction for a, b >= 10 (where the integral is good to
        // a few units): the density's logarithmic derivative is
        // (a - 1)/x - (b - 1)/(1 - x).
        halley = false;
        if (a >= 10.0 && b >= 10.0) {
            const double h = 0.5 * d * ((a - 1.0) / x - (b - 1.0) / (1.0 - x));
            if (std::fabs(h) < 0.5) {
                d /= 1.0 - h;
                halley = true;
            }
        }
        xt = x - d;
        if (xt <= x0) {
            y = (x - x0) / (x1 - x0);
            xt = x0 + 0.5 * y * (x - x0);
            if (xt <= 0.0) break;
        }
        if (xt >= x1) {
            y = (x1 - x) / (x1 - x0);
            xt = x1 - 0.5 * y * (x1 - x);
            if (xt >= 1.0) break;
        }
        // The last step is kept apart: in the swapped frame the result is
        // (1 - x) + d, rounded once.
        stepped = xt == x - d;
        xprev = x;
        dlast = d;
        x = xt;
        if (std::fabs(d / x) < 128.0 * MACHEP) goto done;
        // For a, b >= 10 the integral changes over a width of about
        // sigma = sqrt(x (1 - x)/(a + b)); a Halley step below 1e-9 sigma
        // leaves an error of the order of 1e-27 sigma, and is the last.
        if (halley && std::fabs(d) < 1e-9 * std::sqrt(x * (1.0 - x) / (a + b))) goto done;
        stepped = false;
    }
    // Did not converge: halve again to the tighter tolerance.
    dithresh = 256.0 * MACHEP;
    goto ihalve;

done:
    // The last evaluation was next to the result: a continued fraction that
    // had not converged there leaves the result as uncertain.
    status &= IB_TLOSS | IB_PLOSS;
    if (rflg && x > 0.875 && x < 1.0) {
        // Solved for 1 - x, which is near 1: x itself has lost digits to
        // that difference (as many as log2(1/x)); Newton steps on the
        // original integral restore them.
        double xo = 1.0 - x;
        const double lq = lgamQuotient(aa, bb);
        for (int k = 0; k < 3; ++k) {
            int st;
            const double yv = incbetq(aa, bb, xo, &st);
            const double ld = (aa - 1.0) * std::log(xo) + (bb - 1.0) * std::log1p(-xo) + lq;
            if (st != 0 || !(ld > MINLOG && ld < MAXLOG)) break;
            const double step = (yv - yy0) / std::exp(ld);
            const double xn = xo - step;
            if (!(xn > 0.5 * xo && xn < 2.0 * xo)) break;
            xo = xn;
            if (std::fabs(step) <= 1.0e-9 * xo) break;
        }
        reportIncbet("incbi", status);
        return xo;
    }
    reportIncbet("incbi", status);
    if (rflg && stepped && x > MACHEP) {
        const DD u = ddTwoSum(1.0, -xprev);
        return u.hi + (u.lo + dlast);
    }
    if (rflg) x = x <= MACHEP ? 1.0 - MACHEP : 1.0 - x;
    return x;
}

double ndtri(double y0) {
    if (std::isnan(y0)) {
        mtherr("ndtri", KERR_DOMAIN);
        return y0;
    }
    if (y0 <= 0.0) {
        mtherr("ndtri", KERR_DOMAIN);
        return -MAXNUM;
    }
    if (y0 >= 1.0) {
        mtherr("ndtri", KERR_DOMAIN);
        return MAXNUM;
    }
    bool negate = true;
    double y = y0;
    if (y > 0.8646647167633873) {  // 1 - e^-2
        y = 1.0 - y;
        negate = false;
    }
    if (y > 0.1353352832366127) {  // e^-2
        y -= 0.5;
        const double y2 = y * y;
        const double x = y + y * (y2 * polevl(y2, P0, 4) / p1evl(y2, Q0, 8));
        return x * s2p;
    }
    double x = std::sqrt(-2.0 * std::log(y));
    const double x0 = x - std::log(x) / x;
    const double z = 1.0 / x;
    const double x1 = x < 8.0 ? z * polevl(z, PP1, 8) / p1evl(z, Q1, 8) : z * polevl(z, PP2, 8) / p1evl(z, Q2, 8);
    x = x0 - x1;
    return negate ? -x : x;
}

} // namespace kestrum::kernels
