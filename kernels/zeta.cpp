// Riemann zeta (as zeta - 1 and as zeta) and Hurwitz's zeta function.
#include "kernels/zeta.h"

#include <cmath>
#include <limits>

#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/piece_poly.h"
#include "kernels/zeta_pieces.h"

namespace kestrum::kernels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// zeta(n) - 1 for n = 0 ... 30, correctly rounded; entry 1 stands for the pole.
const double azetac[31] = {
    -1.5,                   MAXNUM,                 0.64493406684822641,
    0.20205690315959429,    0.082323233711138186,   0.036927755143369927,
    0.01734306198444914,    0.0083492773819228271,  0.0040773561979443396,
    0.0020083928260822143,  0.00099457512781808526, 0.00049418860411946453,
    0.00024608655330804832, 0.00012271334757848915, 6.1248135058704828e-05,
    3.0588236307020493e-05, 1.5282259408651871e-05, 7.6371976378997626e-06,
    3.8172932649998402e-06, 1.908212716553939e-06,  9.5396203387279621e-07,
    4.7693298678780645e-07, 2.38450502727733e-07,   1.1921992596531106e-07,
    5.960818905125948e-08,  2.9803503514652279e-08, 1.4901554828365043e-08,
    7.4507117898354301e-09, 3.7253340247884573e-09, 1.8626597235130491e-09,
    9.3132743241966817e-10};

// 0 <= x < 1: zeta(x) - 1 = R1(x)/((1 - x) S1(x)).
const double R1[6] = {-0.32871747450656275, 15.516252874262396, -248.76283168082196,
                      1010.5036805323767,   12672.606141023514, -111578.09477051518};
const double S1[5] = {19.510767491406053, 317.71031175064701, 3038.3550087444573,
                      20366.587643577059, 74385.39651367678};
// 1 < x <= 10: zeta(x) - 1 = x P8(1/x)/(2^x (x - 1) Q8(1/x)).
const double P8[9] = {585746514569.72534, 257534127756.10257, 48778115956.794823,
                      5153995380.2388573, 341646073.51475412, 16083700.68806565,
                      592785.46734210954, 15112.916996493883, 201.82244448599795};
const double Q8[8] = {390497676373.37115, 52285823536.827217, 5644515172.7128057,
                      339006746.0153504,  17941037.150012646, 566666.82513138477,
                      16038.297681094413, 196.43623722338731};
// 10 < x <= 50: zeta(x) - 1 = exp(A3(x)/B3(x)) + 2^-x.
const double A3[11] = {8707285.6748459022,  176506865.67034647, 26088950670.748325,
                       529806374009.89478,  22688815611923.824, 331884402932705.06,
                       5137789979758682.0,  -1981236881339071.8, -99276381003998352.0,
                       78290537618087056.0, 92678627576892768.0};
const double B3[10] = {-7926254.1056374107, -160529969.93292022, -23766926097.554321,
                       -480319584350.4552,  -20782096175417.332, -296075404507272.25,
                       -4862991036946091.0, 5345895096757899.0,  57146411109229760.0,
                       -17991559765867656.0};
// (2i + 2)!/B_{2i+2}: the Euler-Maclaurin correction terms.
const double A4[12] = {12.0,
                       -720.0,
                       30240.0,
                       -1209600.0,
                       47900160.0,
                       -1892437580.3183792,
                       74724249600.0,
                       -2950130727918.1641,
                       116467828143500.67,
                       -4597978722407473.0,
                       1.8152105401943546e+17,
                       -7.1661652561756672e+18};

// B_2k/(2k)!, k = 1 ... 12: the same terms as multipliers.
const double B2K[12] = {0.083333333333333333,   -0.0013888888888888889,  3.3068783068783069e-05,
                        -8.2671957671957672e-07, 2.08767569878681e-08,    -5.284190138687493e-10,
                        1.3382536530684679e-11,  -3.3896802963225827e-13, 8.586062056277845e-15,
                        -2.174868698558062e-16,  5.5090028283602295e-18,  -1.3954464685812522e-19};

// ln(2 pi) and ln(pi), each as a sum of two doubles.
constexpr double LN2PI_HI = 1.8378770664093456;
constexpr double LN2PI_LO = -7.7565883161344829e-17;
constexpr double LNPI_HI = 1.1447298858494002;
constexpr double LNPI_LO = 1.0265951162707826e-17;
constexpr double PI_SQRTPI = 5.5683279968317079;  // pi^(3/2)

// polevl and p1evl (the same operations), inlined so that the numerator
// and the denominator of a rational function are evaluated side by side.
template <int N>
inline double poly(double x, const double* c) {
    double y = c[0];
    for (int i = 1; i <= N; ++i) y = y * x + c[i];
    return y;
}

template <int N>
inline double poly1(double x, const double* c) {
    double y = x + c[0];
    for (int i = 1; i < N; ++i) y = y * x + c[i];
    return y;
}

// x^N polevl(1/x, c, N) and x^N p1evl(1/x, c, N): the coefficients in
// reverse order.
template <int N>
inline double polyRev(double x, const double* c) {
    double y = c[N];
    for (int i = N - 1; i >= 0; --i) y = y * x + c[i];
    return y;
}

template <int N>
inline double poly1Rev(double x, const double* c) {
    double y = c[N - 1];
    for (int i = N - 2; i >= 0; --i) y = y * x + c[i];
    return y * x + 1.0;
}

// exp(y (hi + lo)) with the product carried to twice the precision: pow of a
// rounded base would lose |y| units of 2^-53.
double expProduct(double y, double hi, double lo) {
    const double p = y * hi;
    const double e = std::fma(y, hi, -p) + y * lo;
    const double ep = std::exp(p);
    return ep + ep * e;
}

// sin(pi x/2) for finite x, reduced exactly: exact zeros at the even
// integers, full relative accuracy near them.
double sinHalfPi(double x) {
    const double r = std::fmod(x, 4.0);
    const double n = kernels::round(r);
    const double d = r - n;  // |d| <= 1/2
    switch (static_cast<int>(std::fmod(n + 4.0, 4.0))) {
    case 0: return std::sin(PIO2 * d);
    case 1: return std::cos(PIO2 * d);
    case 2: return -std::sin(PIO2 * d);
    default: return -std::cos(PIO2 * d);
    }
}

// zeta(s) for 1 < s <= 10 given s - 1 exactly: near the pole the rounding of
// s would otherwise dominate.
double zetaNearPole(double s, double sm1) {
    if (s == std::floor(s)) return 1.0 + azetac[static_cast<int>(s)];
    return 1.0 + s * polyRev<8>(s, P8) / (std::exp2(s) * sm1 * poly1Rev<8>(s, Q8));
}

// zeta(x) for finite x < 0 by the reflection formula
//   zeta(x) = sin(pi x/2) (2 pi)^x gamma(1 - x) zeta(1 - x)/pi.
// Beyond gamma's range the duplication formula splits gamma(1 - x) so that
// no factor overflows before the product does.
double zetaNegative(double x) {
    if (std::fmod(x, 2.0) == 0.0) return 0.0;  // trivial zeros; all |x| >= 2^53
    // zeta(x) = -1/2 - ln(2 pi) x/2 + O(x^2); here 1 - x would round to 1.
    if (x > -0x1p-30) return -0.5 - LS2P * x;
    // s = 1 - x is rounded when it crosses a power of two; e is the part
    // lost, and gamma(s + e) = gamma(s) (1 + psi(s) e) puts it back (an
    // error of psi(s) e would reach 20 units near x = -16).
    const double s = 1.0 - x;
    const double sb = s - 1.0;
    const double e = (1.0 - (s - sb)) + (-x - sb);
    const double sn = sinHalfPi(x);
    if (s > 340.0) {
        // |zeta(x)| exceeds 1e400 even next to a trivial zero.
        mtherr("zetac", KERR_OVERFLOW);
        return sn > 0.0 ? MAXNUM : -MAXNUM;
    }
    const double zs = s <= 10.0 ? zetaNearPole(s, -x) : 1.0 + zetac(s);
    double b;
    if (s <= 171.0) {
        const double g = e == 0.0 ? gamma(s) : gamma(s) * (1.0 + psi(s) * e);
        b = sn * expProduct(x, LN2PI_HI, LN2PI_LO) * g * zs / PI;
    } else {
        // gamma(s) = 2^(s-1) gamma(s/2) gamma(s/2 + 1/2)/sqrt(pi), and
        // (2 pi)^x 2^(s-1) = pi^x.
        // (2 pi)^x 2^(s-1) = pi^x.  The lost part e of s moves both gamma
        // values by e/2: d/ds ln(gamma(s/2) gamma(s/2 + 1/2)) = psi(s) - ln 2.
        const double h = expProduct(0.5 * x, LNPI_HI, LNPI_LO);
        const double c = 1.0 + (psi(s) - LOGE2) * e;
        b = sn * zs * c / PI_SQRTPI * (h * gamma(0.5 * s)) * (h * gamma(0.5 * s + 0.5));
    }
    if (std::isinf(b)) {
        mtherr("zetac", KERR_OVERFLOW);
        return b > 0.0 ? MAXNUM : -MAXNUM;
    }
    return b;
}

// Euler-Maclaurin summation of sum (k + q)^-x for finite q > 0, finite x > 1.
double hurwitzPositive(double x, double q) {
    double s = std::pow(q, -x);
    double a = q;
    double b = s;
    // From w = q >= 0.85 (x + 22) on the Bernoulli terms fall by a factor
    // of at least (x + 2k)^2/(2 pi w)^2 each: the twelfth is below 2^-56 of
    // the tail, which then needs no direct terms (and no rounded q + i).
    if (q < 0x1p26 && q < 0.85 * (x + 22.0)) {
        // Sum directly until the tail starts beyond 9 and at least 9 terms.
        int i = 0;
        while (i < 9 || a <= 9.0) {
            i += 1;
            a += 1.0;
            b = std::pow(a, -x);
            s += b;
            if (std::fabs(b) < MACHEP * std::fabs(s)) return s;
        }
    }
    // The tail from w = a: w^(1-x)/(x - 1) - b/2 + the Bernoulli terms
    // (b = w^-x is already in s).  w^(1-x) is formed directly: b w would
    // underflow for huge w while the value itself does not.
    // The sum is added up as head + L + (Llo + c), with L + Llo the quotient
    // w^(1-x)/(x - 1) to twice the precision (its remainder is exact) and c
    // the Bernoulli terms: the large parts round once.
    const double w = a;
    const double pw = std::pow(w, 1.0 - x), xm1 = x - 1.0;
    const double L = pw / xm1;
    const double Llo = std::isfinite(L) ? -std::fma(L, xm1, -pw) / xm1 : 0.0;
    const double head = s - 0.5 * b;  // exact when s = b
    const DD hl = ddTwoSum(head, L);
    const double tot = hl.hi;
    if (tot == 0.0) return 0.0;  // underflow: every term below is smaller
    // The first correction x w^-(x+1)/12 by divisions; the later ones, below
    // a hundredth of the sum, step by w^-2 and B_2k/(2k)! as multipliers.
    double p = x;
    b /= w;
    double t = p * b / A4[0];
    double c = t;
    if (!(std::fabs(t) < MACHEP * std::fabs(tot))) {
        const double rw2 = 1.0 / (w * w);
        double k = 1.0;
        for (int i = 1; i < 12; ++i) {
            p *= (x + k) * (x + k + 1.0);
            b *= rw2;
            t = p * b * B2K[i];
            c += t;
            if (std::fabs(t) < MACHEP * std::fabs(tot)) break;
            k += 2.0;
        }
    }
    return tot + ((hl.lo + Llo) + c);
}

// zeta(x) - 1 for 21 <= x <= 50 as 2^-x + 3^-x + ... + 8^-x, the terms
// from 4^-x on as products of those of 2, 3, 5 and 7, each kept while it
// exceeds 2^-66; what is left out stays below 2^-65.  Each power is
// exp2(-x log2 k): the product rounds to a relative error of some 2^-47 in
// a term below 3^-21 = 1e-10, far below the unit of 1 + zeta(x) - 1.
double zetaSmallTerms(double x) {
    const double t2 = std::exp2(-x);
    const double t3 = std::exp2(-x * 1.584962500721156);  // log2 3
    const double t5 = x < 28.5 ? std::exp2(-x * 2.321928094887362) : 0.0;
    const double t7 = x < 23.5 ? std::exp2(-x * 2.807354922057604) : 0.0;
    const double t4 = x < 33.0 ? t2 * t2 : 0.0;
    const double t6 = x < 25.5 ? t2 * t3 : 0.0;
    const double t8 = x < 22.0 ? t4 * t2 : 0.0;
    return (((((t8 + t7) + t6) + t5) + t4) + t3) + t2;
}

// zeta(x) for 0 < x < 10 off the integers (i = the integer part of x), as
// 1/(x - 1) + g(x) with g = zeta - 1/(x - 1) from its piece of
// zeta_pieces.h.  d = x - 1 is exact from x = 1/2 on; below, e is its
// rounding error (d + e = x - 1 exactly).  The reciprocal is carried to
// twice the precision through the exact remainder 1 - r d, and r + g0 is
// added exactly, so that the sum rounds once: no exponential and no
// rational function, and the rounding of neither 1/x nor 1/(x - 1) reaches
// the result.
KESTRUM_FMA_CLONES double zetaPieces(double x, int i) {
    const double* p = ZETA_PIECES[i];
    const double t = x - (i + 0.5);
    const double d = x - 1.0;
    const double e = x - (d + 1.0);
    const double r = 1.0 / d;
    const double lo = (std::fma(-r, d, 1.0) - r * e) * r;
    const DD s = ddTwoSum(r, p[0]);
    return s.hi + (s.lo + (lo + std::fma(t, estrin11(p + 2, t), p[1])));
}

} // namespace

double zetac(double x) {
    if (std::isnan(x)) return x;
    if (x < 0.0) {
        if (std::isinf(x)) {
            // zeta oscillates with growing amplitude: no limit at -inf.
            mtherr("zetac", KERR_DOMAIN);
            return NaN;
        }
        return zetaNegative(x) - 1.0;
    }
    if (x >= 127.0) return 0.0;
    if (x == std::floor(x) && x < 31.0) return azetac[static_cast<int>(x)];
    if (x < 1.0) return poly<5>(x, R1) / ((1.0 - x) * poly1<5>(x, S1));
    if (x <= 10.0) {
        // The same rational function times x^8/x^8: polynomials in x with
        // positive coefficients, and no division for 1/x.
        const double b = std::exp2(x) * (x - 1.0);
        return x * polyRev<8>(x, P8) / (b * poly1Rev<8>(x, Q8));
    }
    if (x <= 50.0) {
        const double b = std::exp2(-x);
        const double w = poly<10>(x, A3) / poly1<10>(x, B3);
        return std::exp(w) + b;
    }
    // Sum over the odd numbers; 2^-x is added at the end.
    double s = 0.0;
    double a = 1.0;
    double b;
    int passes = 0;
    do {
        a += 2.0;
        b = std::pow(a, -x);
        s += b;
    } while (b / s > MACHEP && ++passes < 100);
    b = std::pow(2.0, -x);
    return (s + b) / (1.0 - b);
}

double rzeta(double x) {
    if (x > 50.0) {
        // zeta(x) - 1 = z lies in [b, b (1 + 2^-28)] with b = 2^-x (the
        // terms from 3^-x on add less than (2/3)^50 of b), so 1 + z rounds
        // to the rounding t of 1 + b unless 1 + b lies within b 2^-28 of a
        // point halfway between two doubles; from x = 54 on, 1 + z < 1 + 2^-53
        // and t = 1.  The sum itself only where the test fails.
        if (x >= 54.0) return 1.0;
        const double b = std::pow(2.0, -x);
        const double t = 1.0 + b;
        const double err = (1.0 - t) + b;  // exact: 1 + b = t + err
        if (std::fabs(err) + 0x1p-28 * b < 0x1p-53) return t;
        return 1.0 + zetac(x);
    }
    // 1 + (zeta(x) - 1) rounds once from a sum accurate to 2^-65.
    if (x >= 21.0) return 1.0 + zetaSmallTerms(x);
    if (x > 0.0) {
        if (x < 10.0) {
            // The integers keep their table values.
            const int i = static_cast<int>(x);
            if (x != i) return zetaPieces(x, i);
        }
    } else if (x < 0.0 && std::isfinite(x)) {
        return zetaNegative(x);
    }
    return 1.0 + zetac(x);
}

double zeta(double x, double q) {
    if (std::isnan(x) || std::isnan(q)) return x + q;
    if (x == 1.0) return MAXNUM;
    if (x < 1.0 || q == -INF) {
        mtherr("zeta", KERR_DOMAIN);
        return 0.0;
    }
    const bool qInteger = q == std::floor(q);
    if (q <= 0.0 && qInteger) {
        mtherr("zeta", KERR_SING);
        return MAXNUM;
    }
    if (q == INF) return 0.0;
    if (std::isinf(x)) {
        // The limit is 0, 1, or beyond every bound, as q is above, at or
        // below 1.
        if (q > 1.0) return 0.0;
        if (q == 1.0) return 1.0;
        mtherr("zeta", KERR_OVERFLOW);
        return MAXNUM;
    }
    double r;
    if (q > 0.0) {
        r = hurwitzPositive(x, q);
    } else {
        if (x != std::floor(x)) {
            mtherr("zeta", KERR_DOMAIN);
            return 0.0;
        }
        // Integer x = n and q = f - m with 0 < f < 1: the m terms with a
        // negative base are (-1)^n sum_{i<m} (g + i)^-n with g = 1 - f, so
        //   zeta(n, q) = zeta(n, f) + (-1)^n (zeta(n, g) - zeta(n, 1 - q)),
        // three sums with positive q whatever the size of |q|.
        const double m = -std::floor(q);
        const double f = q + m;
        const double g = -q - (m - 1.0);
        const bool odd = std::fmod(x, 2.0) != 0.0;
        const double zf = hurwitzPositive(x, f);
        const double zg = hurwitzPositive(x, g);
        const double zq = hurwitzPositive(x, 1.0 - q);
        if (odd && f == g) {
            r = zq;  // the two near sums cancel exactly
        } else if (std::isinf(zf) || std::isinf(zg)) {
            r = (f < g || !odd) ? INF : -INF;
        } else {
            r = odd ? (zf - zg) + zq : (zf + zg) - zq;
        }
    }
    if (std::isinf(r)) {
        mtherr("zeta", KERR_OVERFLOW);
        return r > 0.0 ? MAXNUM : -MAXNUM;
    }
    return r;
}

} // namespace kestrum::kernels
