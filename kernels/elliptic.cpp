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
#include <limits>
#include <utility>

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

// Takes the nearest even multiple of pi/2 off the amplitude, leaving it in
// [-pi/2, pi/2) as the Landen iteration wants; returns the multiple.
double reduceAmplitude(double& phi) {
    double npio2 = std::floor(phi / PIO2);
    if (std::fmod(npio2, 2.0) != 0.0) npio2 += 1.0;
    if (npio2 != 0.0) phi = std::fma(-npio2, PIO2, phi);
    return npio2;
}

// One Landen step of the amplitude: tan(phi + atan(r t)) from t = tan(phi),
// also when the new amplitude lands on an odd multiple of pi/2 and t is
// infinite.
double nextTangent(double t, double r) {
    if (std::isinf(t)) return -(1.0 + r) / (r * t);
    return t * (1.0 + r) / (1.0 - r * t * t);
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
        double c = std::sqrt(std::fabs(m));  // only its size matters: the loop's stopping test
        double d = 1.0;
        int mod = 0;
        for (int pass = 0; std::fabs(c / a) > MACHEP && pass < AGM_PASSES; ++pass) {
            const double r = b / a;
            phi = phi + std::atan(t * r) + mod * PI;
            mod = static_cast<int>((phi + PIO2) / PI);
            t = nextTangent(t, r);
            c = (a - b) / 2.0;
            const double g = std::sqrt(a * b);
            a = (a + b) / 2.0;
            b = g;
            d += d;
        }
        value = (std::atan(t) + mod * PI) / (d * a);
    }
    if (negate) value = -value;
    return value + npio2 * K;
}

double ellie(double phi, double m) {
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
    const double E = completeE(m);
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
            double c = std::sqrt(std::fabs(m));  // only its size matters: the loop's stopping test
            a = 1.0;
            double d = 1.0;
            double sum = 0.0;
            int mod = 0;
            for (int pass = 0; std::fabs(c / a) > MACHEP && pass < AGM_PASSES; ++pass) {
                const double r = b / a;
                phi = phi + std::atan(t * r) + mod * PI;
                mod = static_cast<int>((phi + PIO2) / PI);
                t = nextTangent(t, r);
                const double g = std::sqrt(a * b);
                a = (a + b) / 2.0;
                b = g;
                // (a - b)/2 of the old pair, without its cancellation:
                // c1 = m / (4 a1), c(n+1) = c(n)^2 / (4 a(n+1)).
                c = (pass == 0 ? m : c * c) / (4.0 * a);
                d += d;
                sum += c * std::sin(phi);
            }
            value = (E / completeK(m)) * (std::atan(t) + mod * PI) / (d * a) + sum;
        }
    }
    if (negate) value = -value;
    return value + npio2 * E;
}

namespace {

// -- double-double arithmetic ----------------------------------------------
// The double-double code of the Jacobian functions is compiled for FMA
// beside the baseline (kernels/fma_clones.h): there each fma would be a
// library call, about a quarter of their time.  The small operations below
// are inlined into each version.
#define INLINE [[gnu::always_inline]] inline

// A value is the unevaluated sum a[0] + a[1] with |a[1]| <= ulp(a[0]) / 2,
// good to about 2^-104 relative; these take and give pairs in arrays and
// leave the arithmetic to kernels/double_double.h.

INLINE DD pair(const double* a) { return {a[0], a[1]}; }

INLINE void store(DD v, double* r) {
    r[0] = v.hi;
    r[1] = v.lo;
}

INLINE void twoSum(double a, double b, double& s, double& e) {
    const DD v = ddTwoSum(a, b);
    s = v.hi;
    e = v.lo;
}

INLINE void quickTwoSum(double a, double b, double* r) { store(ddNorm(a, b), r); }

INLINE void ddSet(double a, double b, double* r) {
    const DD v = ddTwoSum(a, b);
    store(ddNorm(v.hi, v.lo), r);
}

INLINE void ddAdd(const double* a, const double* b, double* r) { store(kernels::ddAdd(pair(a), pair(b)), r); }

INLINE void ddSub(const double* a, const double* b, double* r) {
    store(kernels::ddAdd(pair(a), DD{-b[0], -b[1]}), r);
}

INLINE void ddMul(const double* a, const double* b, double* r) { store(kernels::ddMul(pair(a), pair(b)), r); }

INLINE void ddDiv(const double* a, const double* b, double* r) { store(kernels::ddDiv(pair(a), pair(b)), r); }

INLINE void ddSqrt(const double* a, double* r) {
    const double h = std::sqrt(a[0]);
    if (h == 0.0) {
        r[0] = r[1] = 0.0;
        return;
    }
    quickTwoSum(h, (std::fma(-h, h, a[0]) + a[1]) / (2.0 * h), r);
}

// pi/2 and pi in double-double.
constexpr double PIO2_DD[2] = {1.5707963267948966, 6.123233995736766e-17};
constexpr double PI_LO = 1.2246467991473532e-16;
constexpr double ONE_DD[2] = {1.0, 0.0};

// 1/((2j)(2j+1)) and 1/((2j-1)(2j)) for j = 1 ... 16 as hi + lo: the ratios
// of consecutive Taylor terms of the sine and the cosine.
static const double SIN_RATIO[16][2] = {
    {0.16666666666666666, 9.25185853854297e-18},     {0.05, -2.7755575615628915e-18},
    {0.023809523809523808, 1.32169407693471e-18},    {0.013888888888888888, 7.709882115452476e-19},
    {0.00909090909090909, 4.415659757031872e-19},    {0.00641025641025641, 2.2240044563805217e-19},
    {0.004761904761904762, -4.295505750037808e-19},  {0.003676470588235294, 5.102127870520021e-20},
    {0.0029239766081871343, 1.6231330769373633e-19}, {0.002380952380952381, -2.147752875018904e-19},
    {0.001976284584980237, 1.3370398332627564e-19},  {0.0016666666666666668, -1.0697461435190311e-19},
    {0.0014245014245014246, -7.104458680104445e-20}, {0.0012315270935960591, -1.3886333243656708e-20},
    {0.001075268817204301, 9.326470300950576e-22},   {0.000946969696969697, -2.6283689029951623e-20},
};
static const double COS_RATIO[16][2] = {
    {0.5, 0.0},                                      {0.08333333333333333, 4.625929269271485e-18},
    {0.03333333333333333, 4.625929269271486e-19},    {0.017857142857142856, 9.912705577010326e-19},
    {0.011111111111111112, -4.2404351634988616e-19}, {0.007575757575757576, -2.1026951223961299e-19},
    {0.005494505494505495, -4.2891514515910067e-19}, {0.004166666666666667, 5.782411586589357e-20},
    {0.0032679738562091504, -9.920804192677818e-20}, {0.002631578947368421, 5.934580312552235e-20},
    {0.0021645021645021645, 1.8774063592822588e-21}, {0.0018115942028985507, -2.199830494898125e-20},
    {0.0015384615384615385, 1.3344026738283131e-21}, {0.0013227513227513227, 7.3427448718595e-20},
    {0.0011494252873563218, 1.595148023886719e-20},  {0.0010080645161290322, 2.7979410902851727e-20},
};

// sin and cos of a small b (double-double, |b| <= 1/64) by their Taylor
// series, summed until the terms fall below 2^-110 of the sum (about six
// terms).  Each term is the last times -b^2 and the tabled ratio; the terms
// below 2^-56 of the sums are summed in double, their roundings staying
// below 2^-108 of the sum.
INLINE void ddSinCosSeries(const double* th, double* sn, double* cs) {
    double x2[2];
    ddMul(th, th, x2);
    const double mx2[2] = {-x2[0], -x2[1]};
    double ts[2] = {th[0], th[1]}, tc[2] = {1.0, 0.0};
    sn[0] = th[0];
    sn[1] = th[1];
    cs[0] = 1.0;
    cs[1] = 0.0;
    int j = 0;
    while (j < 16) {
        double p[2];
        ddMul(ts, mx2, p);
        ddMul(p, SIN_RATIO[j], ts);
        ddMul(tc, mx2, p);
        ddMul(p, COS_RATIO[j], tc);
        ddAdd(sn, ts, sn);
        ddAdd(cs, tc, cs);
        ++j;
        if (std::fabs(tc[0]) < 0x1p-56 * cs[0] && std::fabs(ts[0]) <= 0x1p-56 * std::fabs(sn[0])) break;
    }
    double s = ts[0], c = tc[0], stail = 0.0, ctail = 0.0;
    for (; j < 16; ++j) {
        s *= mx2[0] * SIN_RATIO[j][0];
        c *= mx2[0] * COS_RATIO[j][0];
        stail += s;
        ctail += c;
        if (std::fabs(c) < 0x1p-110 * cs[0] && std::fabs(s) <= 0x1p-110 * std::fabs(sn[0])) break;
    }
    store(ddAddD(pair(sn), stail), sn);
    store(ddAddD(pair(cs), ctail), cs);
}

// sin and cos of theta in [0, pi/4] (double-double): those of the nearest
// a = i/32 from the table, combined with those of b = theta - a by the
// addition formulas (the products of the sine formula cancel by at most
// half, those of the cosine formula hardly at all).
KESTRUM_FMA_CLONES void ddSinCos(const double* th, double* sn, double* cs) {
    // The nearest table point, kept inside the table for an angle that
    // rounding has left just outside [0, pi/4] (and for NaN, which then
    // stays NaN through the formulas).
    const double t = th[0] * 32.0 + 0.5;
    int i = 0;
    if (t >= SINCOS_TABLE_COUNT) i = SINCOS_TABLE_COUNT - 1;
    else if (t >= 1.0) i = static_cast<int>(t);
    const double* e = SINCOS_TABLE[i];
    double b[2];
    twoSum(th[0] - i / 32.0, th[1], b[0], b[1]);  // the difference is exact
    double sb[2], cb[2];
    ddSinCosSeries(b, sb, cb);
    const double sa[2] = {e[0], e[1]}, ca[2] = {e[2], e[3]};
    double p[2], q[2];
    ddMul(sa, cb, p);
    ddMul(ca, sb, q);
    ddAdd(p, q, sn);
    ddMul(ca, cb, p);
    ddMul(sa, sb, q);
    ddSub(p, q, cs);
}

// Most descending Landen steps the parameters can need: the modulus falls
// below 1e-17 in 9 steps from k' = 1e-8 (about the smallest a double
// parameter below 1 allows), in 13 from the smallest positive m1, and in
// 2 from m = 1e-9.
constexpr int LANDEN_STEPS = 24;

// The descending Landen sequence from k'^2 = m1 (double-double):
//   k(n+1) = (1 - k'(n)) / (1 + k'(n)),  k'(n+1) = 2 sqrt(k'(n)) / (1 + k'(n)),
// both without cancellation from k'; also 1 - k(n+1) = 2 k'(n) / (1 + k'(n)).
// Stops at the first k(N) below 1e-17, where sn and cn of modulus k(N) are
// the sine and cosine of the argument to within k(N)^2 / 4 < 2^-114.
// k[n], k1[n] hold k(n+1) and 1 - k(n+1) for n < N; P = prod (1 + k(n)),
// so that K = (pi/2) P.  Returns N.
KESTRUM_FMA_CLONES int landenSequence(const double* m1, double (*k)[2], double (*k1)[2], double* P) {
    double kp[2];
    ddSqrt(m1, kp);
    P[0] = 1.0;
    P[1] = 0.0;
    int n = 0;
    while (n < LANDEN_STEPS) {
        double q[2], t[2], r[2], rq[2];
        ddAdd(ONE_DD, kp, q);
        ddDiv(ONE_DD, q, rq);
        ddSub(ONE_DD, kp, t);
        ddMul(t, rq, k[n]);
        const double two_kp[2] = {2.0 * kp[0], 2.0 * kp[1]};
        ddMul(two_kp, rq, k1[n]);
        ddAdd(ONE_DD, k[n], t);
        ddMul(P, t, r);
        P[0] = r[0];
        P[1] = r[1];
        ++n;
        if (k[n - 1][0] < 1e-17) break;
        ddSqrt(kp, t);
        t[0] *= 2.0;
        t[1] *= 2.0;
        ddMul(t, rq, kp);
    }
    return n;
}

// sn, cn, dn of v = theta (2K / pi) in [0, K] of modulus k(0) from the
// Landen sequence, by the relations of each step
//   sn(v | k) = (1 + k1) s / (1 + k1 s^2),  cn(v | k) = c d / (1 + k1 s^2),
//   dn(v | k) = ((1 - k1) + k1 c^2) / (1 + k1 s^2),
// with k1 the next modulus and s, c, d = sn, cn, dn(v / (1 + k1) | k1),
// starting from the sine and cosine of theta at the bottom.  Past K/2 the
// caller gives theta for K - v and sets fromTop: the sine and cosine
// exchange places, so that cn keeps its relative accuracy near its zero at
// K.  Each step is a quotient of sums of positive terms; near k = 1 it
// roughly doubles the relative errors it is handed (cn of the doubled
// argument is about the square of cn), which double-double absorbs.
KESTRUM_FMA_CLONES void landenValues(int N, const double (*k)[2], const double (*k1)[2], const double* theta, bool fromTop,
                  double* sn, double* cn, double* dn) {
    double s[2], c[2];
    ddSinCos(theta, s, c);
    if (fromTop) std::swap(s, c);
    double d[2] = {1.0, 0.0};
    int n = N;
    if (n > 0 && k[n - 1][0] < 1e-17) {
        // The last modulus k is below 1e-17, and so is t = k s^2: to within
        // t k and t^2 (below 2^-112) the step gives
        //   sn = s (1 + k - t),  cn = c (1 - t),  dn = (1 - t)/(1 + t) = 1 - 2t
        // (its numerator (1 - k) + k c^2 is 1 - k s^2, as s^2 + c^2 = 1).
        --n;
        const double kn = k[n][0];
        const double t = kn * s[0] * s[0];
        store(ddAddD(pair(s), s[0] * (kn - t)), s);
        store(ddAddD(pair(c), -c[0] * t), c);
        d[1] = -2.0 * t;
    }
    for (int i = n; i-- > 0;) {
        double ss[2], t[2], den[2], num[2], rden[2];
        ddMul(s, s, ss);
        ddMul(k[i], ss, t);
        ddAdd(ONE_DD, t, den);
        ddDiv(ONE_DD, den, rden);
        // sn
        ddAdd(ONE_DD, k[i], t);
        ddMul(t, s, num);
        double s1[2];
        ddMul(num, rden, s1);
        // cn
        ddMul(c, d, num);
        double c1[2];
        ddMul(num, rden, c1);
        // dn
        ddMul(c, c, t);
        ddMul(k[i], t, num);
        ddAdd(k1[i], num, t);
        ddMul(t, rden, d);
        s[0] = s1[0];
        s[1] = s1[1];
        c[0] = c1[0];
        c[1] = c1[1];
    }
    sn[0] = s[0];
    sn[1] = s[1];
    cn[0] = c[0];
    cn[1] = c[1];
    dn[0] = d[0];
    dn[1] = d[1];
}

double clampUnit(double x) { return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x); }

} // namespace

int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph) {
    // 1 - m exactly, as a double-double.
    double m1[2];
    ddSet(1.0, -m, m1);
    return ellpjc(u, m, m1[0], m1[1], sn, cn, dn, ph);
}

KESTRUM_FMA_CLONES int ellpjc(double u, double m, double m1, double m1lo, double* sn, double* cn, double* dn, double* ph) {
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

    // The Landen sequence gives the quarter period K = (pi/2) P in
    // double-double.  Reduce u by the half period 2K to r in [-K, K]: sn
    // and cn change sign over a half period, dn does not, and the amplitude
    // grows by pi.
    const double m1dd[2] = {m1, m1lo};
    double k[LANDEN_STEPS][2], k1[LANDEN_STEPS][2], P[2], K[2];
    const int N = landenSequence(m1dd, k, k1, P);
    ddMul(PIO2_DD, P, K);
    double n, r[2];
    if (std::fabs(u) < 1.0 / MACHEP) {
        n = kernels::round(u / (2.0 * K[0]));
        const double p = n * (2.0 * K[0]);
        const double pe = std::fma(n, 2.0 * K[0], -p);
        double a, e;
        twoSum(u, -p, a, e);
        quickTwoSum(a, e - (pe + n * (2.0 * K[1])), r);
    } else {
        // Nothing of the phase is left: a value in range, with the
        // remainder by the double 2K (exact).
        r[0] = std::remainder(u, 2.0 * K[0]);
        r[1] = 0.0;
        n = kernels::round((u - r[0]) / (2.0 * K[0]));
    }
    const bool negative = r[0] < 0.0;
    if (negative) {
        r[0] = -r[0];
        r[1] = -r[1];
    }
    // theta = v pi / (2K) = v / P, from v itself up to K/2 and from K - v
    // beyond, so that sn and cn keep their relative accuracy near their
    // zeros at 0 and K.
    const bool fromTop = r[0] > 0.5 * K[0];
    double v[2] = {r[0], r[1]};
    if (fromTop) ddSub(K, r, v);
    double theta[2];
    ddDiv(v, P, theta);
    double s[2], c[2], d[2];
    landenValues(N, k, k1, theta, fromTop, s, c, d);
    // The amplitude atan2(sn, cn), corrected to first order for the low
    // parts.
    double p = std::atan2(s[0], c[0]) + (s[1] * c[0] - c[1] * s[0]) / (s[0] * s[0] + c[0] * c[0]);
    double sv = s[0], cv = c[0];
    if (negative) {
        sv = -sv;
        p = -p;
    }
    if (std::fmod(n, 2.0) != 0.0) {
        sv = -sv;
        cv = -cv;
    }
    *sn = clampUnit(sv);
    *cn = clampUnit(cv);
    *dn = d[0] > 1.0 ? 1.0 : d[0];
    // n pi + am(r), with n pi in double-double.
    {
        const double q = n * PI;
        const double qe = std::fma(n, PI, -q) + n * PI_LO;
        double a, e;
        twoSum(q, p, a, e);
        *ph = a + (e + qe);
    }
    return 0;
}

} // namespace kestrum::kernels
