// Elliptic integrals of the first and second kind and the Jacobian
// elliptic functions.  The complete integrals are polynomial
// approximations in the complementary parameter with a logarithmic term for
// the singularity at m = 1; the incomplete integrals use the descending
// Landen (arithmetic-geometric mean) transformation of the amplitude.  The
// Jacobian functions reduce u by the half period and evaluate the rest by
// the descending Landen transformation, both in double-double, with an
// expansion near m = 0 and the hyperbolic functions at m = 1.
#include "kernels/elliptic.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "kernels/amplitude_table.h"
#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"
#include "kernels/sincos_table.h"

namespace kestrum::kernels {

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

static const double PK[11] = {
    0.00013798286460627325, 0.0022802572400587558, 0.0079740401322041521, 0.0098582137902122596,
    0.006874896874499499, 0.006189010336376876, 0.008790782739527438, 0.014938044891680526,
    0.030885146524671201, 0.096573590281169019, 1.3862943611198906,
};

static const double QK[11] = {
    2.9407895504859849e-05, 0.00091418472386591725, 0.0059405830375316776, 0.01548505166497624,
    0.023908960271592488, 0.030120471522760404, 0.037377431417382326, 0.048828034757099827,
    0.070312499696395747, 0.12499999999987083, 0.5,
};

static const double PE[11] = {
    0.0001535525773010133, 0.0025088849216360204, 0.008687868165658896, 0.010735094905607619,
    0.0077739549251678707, 0.0075839528941351467, 0.011568843681057412, 0.021831799601555724,
    0.056805194561786058, 0.44314718056099084, 1.0,
};

static const double QE[10] = {
    3.2795489857648585e-05, 0.0010096279267935672, 0.0065060948997692752, 0.016886216399331133,
    0.026176974245449364, 0.033483390488822491, 0.04271809265189315, 0.058593663447110103,
    0.093749999719764429, 0.24999999999988831,
};

// Beyond this amplitude the reduction by multiples of pi/2 cannot be done
// in double precision; the periodic part of the integral is then below
// one unit in the last place of the secular part phi K / (pi/2).
constexpr double REDUCE_LIMIT = 4503599627370496.0 * PIO2;  // 2^52 pi/2

// Ample for the AGM at any parameter: it converges in at most 9 passes for
// 0 < m < 1 and in 13 for m down to -1e308.
constexpr int AGM_PASSES = 64;

// K(m) and E(m) for m <= 1; below 0 through the imaginary-modulus
// transformation K(m) = K(-m/(1-m)) / sqrt(1-m), E(m) = sqrt(1-m) E(-m/(1-m)),
// whose complementary parameter 1/(1-m) is formed without cancellation.
double completeK(double m) {
    if (m >= 0.0) return ellpk(1.0 - m);
    const double s = 1.0 - m;
    return ellpk(1.0 / s) / std::sqrt(s);
}

double completeE(double m) {
    if (m >= 0.0) return ellpe(1.0 - m);
    const double s = 1.0 - m;
    return ellpe(1.0 / s) * std::sqrt(s);
}

// K(m) and E(m) together for m < 1, with one logarithm: the same values as
// completeK and completeE.
void completeKE(double m, double& K, double& E) {
    const double s = 1.0 - m;
    const double x = m >= 0.0 ? s : 1.0 / s;
    const double L = std::log(x);
    K = x > MACHEP ? polevl(x, PK, 10) - L * polevl(x, QK, 10) : ac1 - 0.5 * L;
    E = polevl(x, PE, 10) - L * (x * polevl(x, QE, 9));
    if (m < 0.0) {
        const double r = std::sqrt(s);
        K /= r;
        E *= r;
    }
}

// Takes the nearest even multiple of pi/2 off the amplitude, leaving it in
// [-pi/2, pi/2) as the Landen iteration wants; returns the multiple.
double reduceAmplitude(double& phi) {
    // [-pi/2, pi/2) needs nothing: the rest would give 0 there as well.
    if (phi >= -PIO2 && phi < PIO2) return 0.0;
    double npio2 = std::floor(phi / PIO2);
    if (std::fmod(npio2, 2.0) != 0.0) npio2 += 1.0;
    if (npio2 != 0.0) phi = std::fma(-npio2, PIO2, phi);
    return npio2;
}

// One Landen step of the amplitude phi = j pi + alpha, alpha in
// (-pi/2, pi/2] and t = tan(alpha), with the pair (a, b) of the mean: the
// next amplitude is phi + atan(r t) + j pi = 2 j pi + alpha + beta with
// r = b/a and beta = atan(r t) of the sign of alpha and no larger, so that
// alpha + beta lies in (-pi, pi) and passes +-pi/2 exactly when r t^2 > 1,
// where tan(alpha + beta) = t (a + b)/(a - b t^2) changes sign.  Returns the
// new tangent and doubles j, adding the sign of t when the sum passed pi/2:
// the multiple of pi comes from the tangent alone, without an arctangent per
// step.  An infinite t (alpha = pi/2, where the last step landed on an odd
// multiple of pi/2) counts as past.
double nextTangent(double t, double a, double b, int& j) {
    const double den = a - b * t * t;
    j += j;
    if (den < 0.0) j += t > 0.0 ? 1 : -1;
    if (std::isinf(t)) return -(a + b) / (b * t);
    return t * (a + b) / den;
}

// The Landen steps stop once the pair (a, b) of the mean agrees to
// 2^-27: with b = a (1 - e), what is left of F is
// (1/a) int_0^phi (1 - (2e - e^2) sin^2)^(-1/2) = (phi + (e/2)(phi - sin phi cos phi))/a
// to within e^2 phi (below 2^-54 of the value), and the remaining steps
// would only double phi and the divisor.
constexpr double LANDEN_CLOSE = 0x1p-27;

// sin(alpha) cos(alpha) = t / (1 + t^2).
double sinCosOfTangent(double t) { return std::fabs(t) < 1e150 ? t / (1.0 + t * t) : 0.0; }

// sin(j pi + alpha) from t = tan(alpha), alpha in (-pi/2, pi/2]:
// t / sqrt(1 + t^2) to within a little over half a unit, as the sine of the
// summed angle was.  q = 1 + t^2 is kept with its roundings, and the root
// and the quotient are corrected to first order: with h = sqrt(q) and
// y = t/h rounded, s = y + (t - y h)/h - y (q - h^2)/(2 h^2).  Inlined into
// the callers' versions with and without FMA.
[[gnu::always_inline]] inline double sinOfTangent(double t, int j) {
    double s;
    if (std::fabs(t) < 1e150) {
        const double p = t * t, pe = std::fma(t, t, -p);
        const double q = 1.0 + p, qb = q - 1.0;
        const double ql = ((1.0 - (q - qb)) + (p - qb)) + pe;
        const double h = std::sqrt(q), g = 1.0 / h, y = t * g;
        const double rd = std::fma(-y, h, t);
        const double rq = std::fma(-h, h, q) + ql;
        s = y + g * (rd - 0.5 * y * g * rq);
    } else {
        s = t > 0.0 ? 1.0 : -1.0;
    }
    return (j & 1) != 0 ? -s : s;
}

void domain(const char* name) { mtherr(name, KERR_DOMAIN); }

} // namespace

double ellpk(double x) {
    if (std::isnan(x)) {
        domain("ellpk");
        return NaN;
    }
    if (x < 0.0 || x > 1.0) {
        domain("ellpk");
        return 0.0;
    }
    if (x > MACHEP) return polevl(x, PK, 10) - std::log(x) * polevl(x, QK, 10);
    if (x == 0.0) {
        mtherr("ellpk", KERR_SING);
        return MAXNUM;
    }
    return ac1 - 0.5 * std::log(x);
}

double ellpe(double x) {
    if (std::isnan(x)) {
        domain("ellpe");
        return NaN;
    }
    if (x <= 0.0 || x > 1.0) {
        if (x == 0.0) return 1.0;
        domain("ellpe");
        return 0.0;
    }
    return polevl(x, PE, 10) - std::log(x) * (x * polevl(x, QE, 9));
}

double ellik(double phi, double m) {
    if (std::isnan(phi) || std::isnan(m) || std::isinf(m)) {
        domain("ellik");
        return NaN;
    }
    if (m == 0.0) return phi;
    if (m > 1.0) {
        // Reciprocal modulus: F(phi | m) = F(psi | 1/m) / sqrt(m) with
        // sin psi = sqrt(m) sin phi; real only while sqrt(m) |sin phi| <= 1
        // on the whole path, which rules out |phi| > pi/2.
        const double k = std::sqrt(m);
        const double s = k * std::sin(phi);
        if (!(std::fabs(phi) <= PIO2) || std::fabs(s) > 1.0) {
            domain("ellik");
            return NaN;
        }
        return ellik(std::asin(s), 1.0 / m) / k;
    }
    double a = 1.0 - m;
    if (a == 0.0) {
        if (std::fabs(phi) >= PIO2) {
            mtherr("ellik", KERR_SING);
            return MAXNUM;
        }
        // ln tan(pi/4 + phi/2), without the cancellation of that form near 0.
        return std::asinh(std::tan(phi));
    }
    if (std::fabs(phi) >= REDUCE_LIMIT) return (phi / PIO2) * completeK(m);

    const double npio2 = reduceAmplitude(phi);
    double K = npio2 != 0.0 ? completeK(m) : 0.0;
    const bool negate = phi < 0.0;
    if (negate) phi = -phi;

    double b = std::sqrt(a);
    double t = std::tan(phi);
    double value;
    bool done = false;
    if (std::fabs(t) > 10.0) {
        // Near pi/2: F(phi) = K - F(psi) with tan psi = 1 / (sqrt(1-m) tan phi).
        const double e = 1.0 / (b * t);
        if (std::fabs(e) < 10.0) {
            if (npio2 == 0.0) K = completeK(m);
            value = K - ellik(std::atan(e), m);
            done = true;
        }
    }
    if (!done) {
        a = 1.0;
        double d = 1.0;
        int mod = 0;
        if (m > 0.0) {
            // The tangent as a quotient tn / td, td >= 0, so that a step
            // takes no division: tan = tn td (a + b) / (a td^2 - b tn^2),
            // whose denominator has the sign of a - b t^2 (see
            // nextTangent).  Both parts are rescaled by powers of 2 when
            // they pass 2^400.  Below m = 0 (b > 1) its extra roundings
            // showed at small amplitudes: there each step divides.
            double tn = t, td = 1.0;
            for (int pass = 0; std::fabs(a - b) > LANDEN_CLOSE * a && pass < AGM_PASSES; ++pass) {
                const double s = a + b;
                const double n1 = tn * td * s, d1 = a * (td * td) - b * (tn * tn);
                mod += mod;
                if (d1 < 0.0) {
                    mod += tn > 0.0 ? 1 : -1;
                    tn = -n1;
                    td = -d1;
                } else {
                    tn = n1;
                    td = d1;
                }
                if (td > 0x1p400 || std::fabs(tn) > 0x1p400) {
                    tn *= 0x1p-400;
                    td *= 0x1p-400;
                } else if (td < 0x1p-400 && std::fabs(tn) < 0x1p-400) {
                    tn *= 0x1p400;
                    td *= 0x1p400;
                }
                const double g = std::sqrt(a * b);
                a = 0.5 * s;
                b = g;
                d += d;
            }
            t = tn / td;
            const double theta = std::atan(t) + mod * PI;
            value = (theta + 0.5 * (a - b) * (theta - sinCosOfTangent(t)) / a) / (d * a);
        } else {
            // Below m = 0 the steps keep the form t (1 + r)/(1 - r t^2) with
            // r = b/a and run until the pair agrees to 2^-53: at small
            // amplitudes the forms above lost up to two units there.
            double c = std::sqrt(-m);  // only its size matters: the loop's stopping test
            for (int pass = 0; std::fabs(c) > MACHEP * a && pass < AGM_PASSES; ++pass) {
                const double r = b / a;
                const double den = 1.0 - r * t * t;
                mod += mod;
                if (den < 0.0) mod += t > 0.0 ? 1 : -1;
                t = std::isinf(t) ? -(1.0 + r) / (r * t) : t * (1.0 + r) / den;
                c = (a - b) / 2.0;
                const double g = std::sqrt(a * b);
                a = (a + b) / 2.0;
                b = g;
                d += d;
            }
            value = (std::atan(t) + mod * PI) / (d * a);
        }
    }
    if (negate) value = -value;
    return value + npio2 * K;
}

KESTRUM_FMA_CLONES double ellie(double phi, double m) {
    // Above m = 1 the complementary parameter is negative; the integral is
    // refused there as a whole.
    if (std::isnan(phi) || std::isnan(m) || std::isinf(m) || m > 1.0) {
        domain("ellie");
        return NaN;
    }
    if (m == 0.0) return phi;
    if (std::fabs(phi) >= REDUCE_LIMIT) return (phi / PIO2) * completeE(m);

    const double npio2 = reduceAmplitude(phi);
    const bool negate = phi < 0.0;
    if (negate) phi = -phi;
    double a = 1.0 - m;
    double K = 0.0, E = 1.0;
    if (a > 0.0) completeKE(m, K, E);
    double value;
    if (npio2 == 0.0 && phi < 1e-4 && std::fabs(m) * phi * phi < 1e-8) {
        // Small amplitude: E = phi - m phi^3 / 6 + O(m phi^5), the next
        // term below rounding; the Landen sum would lose a few digits here.
        value = phi - m * phi * phi * phi / 6.0;
    } else if (a == 0.0) {
        value = std::sin(phi);
    } else {
        double t = std::tan(phi);
        double b = std::sqrt(a);
        bool done = false;
        if (std::fabs(t) > 10.0) {
            // Near pi/2: E(phi) + E(psi) = E + m sin phi sin psi with
            // tan psi = 1 / (sqrt(1-m) tan phi).
            double e = 1.0 / (b * t);
            if (std::fabs(e) < 10.0) {
                e = std::atan(e);
                value = E + m * std::sin(phi) * std::sin(e) - ellie(e, m);
                done = true;
            }
        }
        if (!done) {
            double c = 0.0;
            a = 1.0;
            double d = 1.0;
            double sum = 0.0;
            int mod = 0;
            int pass = 0;
            for (; std::fabs(a - b) > LANDEN_CLOSE * a && pass < AGM_PASSES; ++pass) {
                t = nextTangent(t, a, b, mod);
                const double g = std::sqrt(a * b);
                a = (a + b) / 2.0;
                b = g;
                // (a - b)/2 of the old pair, without its cancellation:
                // c1 = m / (4 a1), c(n+1) = c(n)^2 / (4 a(n+1)).
                c = (pass == 0 ? m : c * c) / (4.0 * a);
                d += d;
                sum += c * sinOfTangent(t, mod);
            }
            // What the steps left out (see LANDEN_CLOSE): the correction of
            // the first kind, and the next term of the sum, whose amplitude
            // is 2 alpha to within 2^-27 (the terms after it are below
            // 2^-56 of the value).
            const double theta = std::atan(t) + mod * PI, sc = sinCosOfTangent(t);
            const double cNext = (pass == 0 ? m : c * c) / (2.0 * (a + b));
            sum += cNext * (2.0 * sc);
            // (E/K) F with the quotient's rounding carried: q + qe = E/K.
            const double q = E / K, qe = std::fma(-q, K, E) / K;
            const double f = (theta + 0.5 * (a - b) * (theta - sc) / a) / (d * a);
            value = q * f + (qe * f + sum);
        }
    }
    if (negate) value = -value;
    return value + npio2 * E;
}

namespace {

// -- double-double arithmetic ----------------------------------------------
// The double-double code of the Jacobian functions is compiled for FMA
// beside the baseline (kernels/fma_clones.h): there each fma would be a
// library call.  The small operations below are inlined into each version.
// Divisions and square roots take most of the time of a step, so each
// double-double quotient or root here costs one of them.
#define INLINE [[gnu::always_inline]] inline

// 1 + a and 1 - a for |a| <= 1 (the larger term known); 1 - a normalised,
// as it may cancel.
INLINE DD onePlus(DD a) {
    const double s = 1.0 + a.hi;
    return {s, (a.hi - (s - 1.0)) + a.lo};
}

INLINE DD oneMinus(DD a) {
    const double s = 1.0 - a.hi;
    return ddNorm(s, ((1.0 - s) - a.hi) - a.lo);
}

INLINE DD twice(DD a) { return {2.0 * a.hi, 2.0 * a.lo}; }

// Products and sums whose low part is left unnormalised: each stays within
// a few units of 2^-53 of its high part, which the next operation takes as
// it is (its products with the low parts are rounded to 2^-53 of
// themselves), while the high parts follow each other at the pace of plain
// double arithmetic.  Values are normalised where they leave.
INLINE DD mul(DD a, DD b) {
    const double p = a.hi * b.hi;
    return {p, std::fma(a.hi, b.hi, -p) + std::fma(a.lo, b.hi, a.hi * b.lo)};
}

INLINE DD add(DD a, DD b) {
    const DD s = ddTwoSum(a.hi, b.hi);
    return {s.hi, s.lo + (a.lo + b.lo)};
}

// The same for |a| >= |b|.
INLINE DD addOrdered(DD a, DD b) {
    const double s = a.hi + b.hi;
    return {s, (b.hi - (s - a.hi)) + (a.lo + b.lo)};
}

INLINE DD norm(DD a) { return ddNorm(a.hi, a.lo); }

// 1/b to about 2^-105 from one division: r = 1/b.hi rounded, and
// 1 - r b.hi exact by fma.
INLINE DD recip(DD b) {
    const double r = 1.0 / b.hi;
    return {r, -(std::fma(r, b.hi, -1.0) + r * b.lo) * r};
}

// sqrt(a) for a > 0: h = sqrt(a.hi) corrected by (a - h^2) / (2h), the
// divisor taken as 2 a.hi / h (relative error 2^-52 in a correction below
// ulp(h)), so that the division runs beside the root.  Below 2^-1000 the
// reciprocal of a.hi would overflow: there the plain quotient.
INLINE DD ddSqrt(DD a) {
    const double h = std::sqrt(a.hi);
    const double r = (std::fma(-h, h, a.hi) + a.lo);
    if (a.hi < 0x1p-1000) return {h, r / (2.0 * h)};
    const double y = 0.5 / a.hi;
    return {h, r * (h * y)};
}

// pi/2 and pi in double-double.
constexpr DD PIO2_DD = {1.5707963267948966, 6.123233995736766e-17};
constexpr double PI_LO = 1.2246467991473532e-16;
constexpr double INV_PI = 0.3183098861837907;

// 1/6 as a double-double: the leading coefficient of the sine series.
constexpr DD INV6 = {0.16666666666666666, 9.25185853854297e-18};

// sin and cos of a small b (double-double, |b| <= 1/64), with z = b^2 <= 2^-12:
//   sin b = b (1 - z/6 + z^2 (1/120 - z/5040 + ...)),
//   cos b = 1 - z/2 + z^2 (1/24 - z/720 + ...).
// The terms from z^2/120 of the sine (below 2^-30 of it) and z^2/24 of the
// cosine (below 2^-28) are summed in double, their roundings below 2^-80;
// the rest in double-double.  The series end where the terms fall below
// 2^-104 (z^6/13! and z^7/14!).
INLINE void sinCosSmall(DD b, DD& sb, DD& cb) {
    const DD z = mul(b, b);
    const double x = z.hi;
    const double ts = x * (-1.9841269841269841e-04 +
                           x * (2.7557319223985893e-06 + x * (-2.505210838544172e-08 + x * 1.6059043836821613e-10)));
    const double tc = x * (-1.388888888888889e-03 +
                           x * (2.48015873015873e-05 +
                                x * (-2.755731922398589e-07 + x * (2.08767569878681e-09 - x * 1.1470745597729725e-11))));
    const double z2 = x * x;
    const DD ps = addOrdered(mul(z, DD{-INV6.hi, -INV6.lo}), DD{z2 * (0.008333333333333333 + ts), 0.0});
    sb = mul(b, onePlus(ps));
    const DD half = {0.5 * z.hi, 0.5 * z.lo};
    cb = addOrdered(oneMinus(half), DD{z2 * (0.041666666666666664 + tc), 0.0});
}

// sin and cos of theta in [0, pi/4] (double-double): those of the nearest
// a = i/32 from the table, combined with those of b = theta - a by the
// addition formulas (the products of the sine formula cancel by at most
// half, those of the cosine formula hardly at all).
INLINE void ddSinCos(DD th, DD& sn, DD& cs) {
    // The nearest table point, kept inside the table for an angle that
    // rounding has left just outside [0, pi/4] (and for NaN, which then
    // stays NaN through the formulas).
    const double t = th.hi * 32.0 + 0.5;
    int i = 0;
    if (t >= SINCOS_TABLE_COUNT) i = SINCOS_TABLE_COUNT - 1;
    else if (t >= 1.0) i = static_cast<int>(t);
    const double* e = SINCOS_TABLE[i];
    const DD b = ddTwoSum(th.hi - i / 32.0, th.lo);  // the difference is exact
    DD sb, cb;
    sinCosSmall(b, sb, cb);
    const DD sa = {e[0], e[1]}, ca = {e[2], e[3]};
    sn = add(mul(sa, cb), mul(ca, sb));
    cs = addOrdered(mul(ca, cb), mul(sa, DD{-sb.hi, -sb.lo}));
}

// Most descending Landen steps the parameters can need: the modulus falls
// below 2^-12 in 7 steps from k' = 1e-8 (about the smallest a double
// parameter below 1 allows), in 11 from the smallest positive m1, and in
// 1 from m = 1e-9.
constexpr int LANDEN_STEPS = 24;

// Below this modulus the functions are their expansions to second order in
// m = k^2: the terms of m^3 are below 6.2e-4 m^3 < 2^-82 for x up to K/2
// (measured with mpmath), below the roundings of the expansion in double.
// One step fewer than at 2^-18 for about half of the moduli below 0.9.
constexpr double SMALL_MODULUS = 0x1p-12;

// The descending Landen sequence from k'^2 = m1 by the arithmetic-geometric
// mean of a(0) = 1 and b(0) = k' (double-double):
//   a(n+1) = (a(n) + b(n)) / 2,  b(n+1) = sqrt(a(n) b(n)),
//   k(n+1) = (a(n) - b(n)) / (a(n) + b(n)),
//   1 - k(n+1) = 2 b(n) / (a(n) + b(n)),  1 + k(n+1) = 2 a(n) / (a(n) + b(n)).
// The difference a - b is good to 2^-104 of a, all that k needs (the
// functions depend on it to first order); 1 - k, which dn needs to its
// relative accuracy near k = 1, is formed without cancellation.  The
// quotients are off the path of the mean, which takes one root per step.
// Stops at the first k(N) below 2^-12.  k[n], kp1[n] hold k(n+1) and
// 1 + k(n+1) for n < N, and k1[n] 1 - k(n+1) where k(n+1) >= 1/2 (below,
// the values do without it); returns N and a(N), which is
// 1 / prod (1 + k(n)), so that K = K(k(N)) / a(N).
KESTRUM_FMA_CLONES int landenSequence(DD m1, DD* k, DD* k1, DD* kp1, DD& aN) {
    DD a = {1.0, 0.0}, b = ddSqrt(m1), s;
    int n = 0;
    while (true) {
        s = addOrdered(a, b);
        const DD d = norm(addOrdered(a, DD{-b.hi, -b.lo}));
        const DD rs = recip(s);
        k[n] = mul(d, rs);
        kp1[n] = onePlus(k[n]);
        if (k[n].hi >= 0.5) k1[n] = mul(twice(b), rs);
        ++n;
        if (d.hi < SMALL_MODULUS * s.hi || n == LANDEN_STEPS) break;
        b = ddSqrt(mul(a, b));
        a = {0.5 * s.hi, 0.5 * s.lo};
    }
    aN = norm(DD{0.5 * s.hi, 0.5 * s.lo});
    return n;
}

// sn, cn, dn of modulus k(0) at v = x / a(N) in [0, K], from the Landen
// sequence.  At the bottom, modulus k(N) < 2^-12 and m = k(N)^2, the
// expansions to second order in m (from am' = dn = sqrt(1 - m sn^2)):
//   am(x) = x + m f1 + m^2 f2,  f1 = -(x - sin x cos x)/4,
//   f2 = -x cos 2x/16 - 5x/64 + sin 2x/16 + sin 4x/256,
//   sn = sin x + m cos x f1 + m^2 (cos x f2 - sin x f1^2/2),
//   cn = cos x - m sin x f1 - m^2 (sin x f2 + cos x f1^2/2),
//   dn = 1 - m sin^2 x/2 + m^2 (x sin x cos x/4 - sin^2 x cos^2 x/4 - sin^4 x/8).
// Past K/2 the caller gives x for K - v and sets fromTop: the values at
// K(k(N)) - x are cd, k' sd and k' nd of x, which start the relations
// below as numerators over dn(x), so that cn keeps its relative accuracy
// near its zero at K.  Then the relations of each step
//   sn(v | k) = (1 + k1) s / (1 + k1 s^2),  cn(v | k) = c d / (1 + k1 s^2),
//   dn(v | k) = ((1 - k1) + k1 c^2) / (1 + k1 s^2),
// with k1 the next modulus and s, c, d = sn, cn, dn(v / (1 + k1) | k1),
// carried as S/W, C/W, D/W over a common denominator:
//   W' = W^2 + k1 S^2,  S' = (1 + k1) S W,  C' = C D,  D' = (1 - k1) W^2 + k1 C^2,
// with one division at the end.  Every term is a sum of positive terms,
// and W grows at most like 2^(2^steps) (rescaled by 2^-512 past 2^512);
// near k = 1 each step roughly doubles the relative errors it is handed
// (cn of the doubled argument is about the square of cn), which
// double-double absorbs: the errors of the bottom (about 2^-77) stay far
// below the final rounding after the four to five steps from k = 0.999999.
// S and W recur by themselves: D is carried only where dn or cn is wanted
// (WANT_D), C only where cn is wanted or D needs it (WANT_C); the others
// are left unset.
template <bool WANT_C, bool WANT_D>
INLINE void landenValuesFor(int N, const DD* k, const DD* k1, const DD* kp1, double m, DD x, bool fromTop, DD& sn,
                            DD& cn, DD& dn) {
    static_assert(WANT_D || !WANT_C, "C' = C D needs D");
    DD S, C;
    ddSinCos(x, S, C);
    // The bottom: m < 2^-24, so that the terms of m and m^2 (below 2^-25 of
    // the values) are summed in double, their roundings below 2^-77 of the
    // values; x - sin x cos x by one fma, its rounding 2^-53 x.
    const double sh = S.hi, ch = C.hi, xh = x.hi, m2 = m * m;
    const double f1 = -0.25 * std::fma(-sh, ch, xh), mf1 = m * f1;
    const double s2 = sh * sh, cos2 = 1.0 - 2.0 * s2, sin2 = 2.0 * sh * ch;
    const double f2 = (1.0 / 16.0) * (sin2 - xh * (cos2 + 1.25)) + (1.0 / 128.0) * sin2 * cos2;
    const DD s0 = addOrdered(S, DD{ch * mf1 + m2 * (ch * f2 - 0.5 * sh * f1 * f1), 0.0});
    const DD c0 = addOrdered(C, DD{-(sh * mf1 + m2 * (sh * f2 + 0.5 * ch * f1 * f1)), 0.0});
    const DD d0 = oneMinus(
        DD{0.5 * m * s2 - m2 * (0.125 * xh * sin2 - 0.25 * s2 * (1.0 - s2) - 0.125 * s2 * s2), 0.0});
    DD s, c, d, W;
    int i = N;
    if (!fromTop) {
        // The first step with W = 1.
        --i;
        const DD T = mul(k[i], mul(s0, s0));
        W = onePlus(T);
        // k(N) < 2^-12 here, so that D' = W^2 - k S^2.
        if constexpr (WANT_D) d = oneMinus(T);
        if constexpr (WANT_C) c = mul(c0, d0);
        s = mul(kp1[i], s0);
    } else {
        // k' = 1 - m/2 - m^2/8 - m^3/16 - ...
        const DD kp = oneMinus(DD{0.5 * m + m2 * (0.125 + 0.0625 * m), 0.0});
        s = c0;
        if constexpr (WANT_C) c = mul(kp, s0);
        if constexpr (WANT_D) d = kp;
        W = d0;
    }
    while (i-- > 0) {
        const DD W2 = mul(W, W);
        const DD T = mul(k[i], mul(s, s));
        const DD W1 = addOrdered(W2, T);
        if constexpr (WANT_D) {
            // D' = W^2 - k1 S^2, as C^2 = W^2 - S^2; it cancels by less than
            // half while k1 < 1/2.
            DD d1;
            if constexpr (WANT_C)
                d1 = k[i].hi < 0.5 ? addOrdered(W2, DD{-T.hi, -T.lo}) : add(mul(k1[i], W2), mul(k[i], mul(c, c)));
            else
                d1 = addOrdered(W2, DD{-T.hi, -T.lo});
            if constexpr (WANT_C) c = mul(c, d);
            d = d1;
        }
        s = mul(kp1[i], mul(s, W));
        W = W1;
        if (W.hi > 0x1p512) {
            const DD t = {0x1p-512, 0.0};
            W = mul(W, t);
            s = mul(s, t);
            if constexpr (WANT_C) c = mul(c, t);
            if constexpr (WANT_D) d = mul(d, t);
        }
    }
    const DD rW = recip(W);
    sn = norm(mul(s, rW));
    if constexpr (WANT_C) cn = norm(mul(c, rW));
    if constexpr (WANT_D) dn = norm(mul(d, rW));
}

// The three versions the callers need, each compiled for FMA beside the
// baseline (multiversioned functions cannot be templates).
KESTRUM_FMA_CLONES void landenValuesAll(int N, const DD* k, const DD* k1, const DD* kp1, double m, DD x, bool fromTop,
                                        DD& sn, DD& cn, DD& dn) {
    landenValuesFor<true, true>(N, k, k1, kp1, m, x, fromTop, sn, cn, dn);
}
KESTRUM_FMA_CLONES void landenValuesSD(int N, const DD* k, const DD* k1, const DD* kp1, double m, DD x, bool fromTop,
                                       DD& sn, DD& dn) {
    DD unused;
    landenValuesFor<false, true>(N, k, k1, kp1, m, x, fromTop, sn, unused, dn);
}
KESTRUM_FMA_CLONES void landenValuesS(int N, const DD* k, const DD* k1, const DD* kp1, double m, DD x, bool fromTop,
                                      DD& sn) {
    DD unused;
    landenValuesFor<false, false>(N, k, k1, kp1, m, x, fromTop, sn, unused, unused);
}

// The amplitude atan2(s, c) in [0, pi/2] of s, c >= 0 with s^2 + c^2 = 1
// (double-double, to about 2^-67), without a division: for the smaller of
// the two, a = sin alpha with alpha <= pi/4 (and b = cos alpha), the nearest
// j/64 = sin theta_j from the table, and alpha = theta_j + asin(delta) with
// delta = sin(alpha - theta_j) = a cos theta_j - b j/64, |delta| < 0.0111,
// whose series ends at delta^13 (the next term below 2^-84 of delta; the
// terms from delta^3, below 2^-15 of delta, in double).  Past pi/4 the
// angle is pi/2 - alpha.
INLINE DD amplitude(DD s, DD c) {
    const bool top = s.hi > c.hi;
    const double ah = top ? c.hi : s.hi, al = top ? c.lo : s.lo;
    const double bh = top ? s.hi : c.hi, bl = top ? s.lo : c.lo;
    int j = static_cast<int>(ah * 64.0 + 0.5);  // a may be a rounding below 0
    j = j < 0 ? 0 : (j >= AMPLITUDE_TABLE_COUNT ? AMPLITUDE_TABLE_COUNT - 1 : j);
    const double* e = AMPLITUDE_TABLE[j];
    const DD q = mul(DD{bh, bl}, DD{j * (1.0 / 64.0), 0.0});
    const DD delta = norm(add(mul(DD{ah, al}, DD{e[2], e[3]}), DD{-q.hi, -q.lo}));
    // The series of asin(delta) - delta by powers of d2 = delta^2, summed
    // in pairs (Estrin) to shorten the chain of dependent operations.
    const double d = delta.hi, d2 = d * d, d4 = d2 * d2, d8 = d4 * d4;
    const double p01 = 0.16666666666666666 + d2 * 0.075;
    const double p23 = 0.044642857142857144 + d2 * 0.030381944444444444;
    const double p45 = 0.022372159090909092 + d2 * 0.017352764423076924;
    const double tail = (d * d2) * ((p01 + d4 * p23) + d8 * p45);
    DD alpha = add(DD{e[0], e[1]}, delta);
    alpha.lo += tail;
    const DD top_alpha = add(PIO2_DD, DD{-alpha.hi, -alpha.lo});
    return {top ? top_alpha.hi : alpha.hi, top ? top_alpha.lo : alpha.lo};
}

double clampUnit(double x) { return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x); }

} // namespace

int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph) {
    // 1 - m exactly, as a double-double.
    const DD m1 = ddTwoSum(1.0, -m);
    return ellpjc(u, m, m1.hi, m1.lo, sn, cn, dn, ph);
}

KESTRUM_FMA_CLONES int ellpjc(double u, double m, double m1, double m1lo, double* sn, double* cn, double* dn, double* ph) {
    // What the caller wants: the amplitude needs sn and cn, cn needs dn on
    // the way; the values not asked for go to places of our own.
    const bool wantAmplitude = ph != nullptr;
    const bool wantC = cn != nullptr || wantAmplitude;
    const bool wantD = dn != nullptr || wantC;
    double unused[4];
    if (sn == nullptr) sn = &unused[0];
    if (cn == nullptr) cn = &unused[1];
    if (dn == nullptr) dn = &unused[2];
    if (ph == nullptr) ph = &unused[3];
    if (std::isnan(u) || std::isnan(m) || std::isnan(m1) || std::isnan(m1lo) || (std::isinf(u) && m1 > 0.0)) {
        // No value: a NaN argument, or an infinite one where the functions
        // oscillate for ever.
        domain("ellpj");
        *sn = *cn = *dn = *ph = NaN;
        return -1;
    }
    if (m < 0.0 || m > 1.0 || m1 < 0.0 || m1 > 1.0) {
        domain("ellpj");
        *sn = *cn = *dn = *ph = 0.0;
        return -1;
    }

    if (m < 1e-9) {
        // am(u) = v + (m/4) sin v cos v + O(m^2) with v = u pi / (2K), the
        // secular part u - delta expanded in m; sin and cos of u - delta and
        // of the amplitude by the angle-difference formulas, so that sin u
        // and cos u stay exact for large u.
        const double t = std::sin(u);
        const double b = std::cos(u);
        const double delta = u * m * (0.25 + m * (5.0 / 64.0 + m * (11.0 / 256.0)));
        const double cd = std::cos(delta), sd = std::sin(delta);
        const double sv = t * cd - b * sd;
        const double cv = b * cd + t * sd;
        const double ai = delta - 0.25 * m * sv * cv;
        if (std::fabs(ai) >= 1.0 / MACHEP) mtherr("ellpj", KERR_TLOSS);
        const double ca = std::cos(ai), sa = std::sin(ai);
        *sn = clampUnit(t * ca - b * sa);
        *cn = clampUnit(b * ca + t * sa);
        *ph = u - ai;
        *dn = 1.0 - 0.5 * m * *sn * *sn;
        return 0;
    }
    if (m1 == 0.0) {
        *sn = std::tanh(u);
        *cn = *dn = 1.0 / std::cosh(u);
        *ph = std::atan(std::sinh(u));
        return 0;
    }
    if (std::fabs(u) < 0x1p-26) {
        // Taylor series; the next terms are below 2^-104 relative.
        const double u2 = u * u;
        *sn = u * (1.0 - (1.0 + m) * u2 / 6.0);
        *cn = 1.0 - 0.5 * u2;
        *dn = 1.0 - 0.5 * m * u2;
        *ph = u * (1.0 - m * u2 / 6.0);
        return 0;
    }
    // Beyond 1/MACHEP the half periods can no longer be counted.
    if (std::fabs(u) >= 1.0 / MACHEP) mtherr("ellpj", KERR_TLOSS);

    // The Landen sequence gives a(N), with the quarter period
    // K = (pi/2) (1 + m/4 + 9 m^2/64 + ...) / a(N), m = k(N)^2 < 2^-24, in
    // double-double.  The reduction runs in x = u a(N), where the half
    // period 2K is Pi = pi (1 + m/4 + 9 m^2/64 + ...): r in [-Pi/2, Pi/2]; sn and
    // cn change sign over a half period, dn does not, and the amplitude
    // grows by pi.
    DD k[LANDEN_STEPS], k1[LANDEN_STEPS], kp1[LANDEN_STEPS], aN;
    const int N = landenSequence(DD{m1, m1lo}, k, k1, kp1, aN);
    const DD mN = mul(k[N - 1], k[N - 1]);
    const double mh = mN.hi;
    // Pi = pi + pi m/4 + pi m e with e = 9 m/64 + 25 m^2/256 + 1225 m^3/16384
    // (the next term below m^5 < 2^-120); m e reaches 2^-51, so that e is
    // carried to about 2^-100 of itself.
    const DD e = addOrdered(ddMulD(mN, 0.140625), DD{mh * mh * (0.09765625 + mh * 0.07476806640625), 0.0});
    const DD Pi = norm(addOrdered(DD{PI, PI_LO}, add(mul(DD{0.25 * PI, 0.25 * PI_LO}, mN), mul(DD{PI, PI_LO}, mul(mN, e)))));
    double n;
    bool odd;
    DD r;
    if (std::fabs(u) < 1.0 / MACHEP) {
        const DD X = ddMulD(aN, u);
        // The nearest integer to X / Pi (below 2^51 in size), by the
        // rounding of the addition, with 1/Pi = (1/pi) (1 - m/4 - 5 m^2/64) to
        // about 2^-52 + m^3: only a quotient within that of a half-integer can
        // round the other way, leaving r just beyond Pi/2, which the rest
        // takes as it comes.
        n = (X.hi * (INV_PI * (1.0 - mh * (0.25 + 0.078125 * mh))) + 0x1.8p52) - 0x1.8p52;
        odd = (static_cast<std::int64_t>(n) & 1) != 0;
        const double p = n * Pi.hi;
        const double pe = std::fma(n, Pi.hi, -p);
        const DD a = ddTwoSum(X.hi, -p);
        r = ddNorm(a.hi, a.lo + (X.lo - (pe + n * Pi.lo)));
    } else {
        // Nothing of the phase is left: a value in range, with the
        // remainder by the double 2K (exact).
        const double twoK = ddMul(Pi, recip(aN)).hi;
        const double ru = std::remainder(u, twoK);
        n = kernels::round((u - ru) / twoK);
        odd = std::fmod(n, 2.0) != 0.0;
        r = ddMulD(aN, ru);
    }
    // The signs as factors +-1 (the products are exact).
    const double rs = r.hi < 0.0 ? -1.0 : 1.0;
    r = {rs * r.hi, rs * r.lo};
    // x from v itself up to K/2 and from K - v beyond, so that sn and cn
    // keep their relative accuracy near their zeros at 0 and K.
    const bool fromTop = r.hi > 0.25 * Pi.hi;
    const DD xt = ddAdd(DD{0.5 * Pi.hi, 0.5 * Pi.lo}, DD{-r.hi, -r.lo});
    const DD x = {fromTop ? xt.hi : r.hi, fromTop ? xt.lo : r.lo};
    DD sd, cd = {0.0, 0.0}, dd = {0.0, 0.0};
    // dn alone needs C only where some step's modulus reaches 1/2.
    if (wantC || (wantD && k[0].hi >= 0.5)) landenValuesAll(N, k, k1, kp1, mh, x, fromTop, sd, cd, dd);
    else if (wantD) landenValuesSD(N, k, k1, kp1, mh, x, fromTop, sd, dd);
    else landenValuesS(N, k, k1, kp1, mh, x, fromTop, sd);
    const double os = odd ? -1.0 : 1.0;
    const double sv = (rs * os) * sd.hi, cv = os * cd.hi;
    *sn = clampUnit(sv);
    *cn = clampUnit(cv);
    *dn = dd.hi > 1.0 ? 1.0 : dd.hi;
    // n pi + am(r), with n pi in double-double; a caller that passes no
    // place for the amplitude does not pay for it.
    if (wantAmplitude) {
        DD am = amplitude(sd, cd);
        am = {rs * am.hi, rs * am.lo};
        const double q = n * PI;
        const double qe = std::fma(n, PI, -q) + n * PI_LO;
        const DD a = ddTwoSum(q, am.hi);
        *ph = a.hi + (a.lo + (am.lo + qe));
    }
    return 0;
}

} // namespace kestrum::kernels
