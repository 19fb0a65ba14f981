// The real gamma family.  Every failure is reported through mtherr and the
// function returns a defined value; no loop here runs more than a few dozen
// times on any input, NaN and infinities included.
#include "kernels/gamma.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "kernels/error_model.h"
#include "kernels/double_double.h"
#include "kernels/foundation.h"
#include "kernels/gamma_series.h"
#include "kernels/factorial_tables.h"
#include "kernels/fma_clones.h"
#include "kernels/lgam_pieces.h"
#include "kernels/piece_poly.h"
#include "kernels/psi_tables.h"

namespace kestrum::kernels {

std::int32_t sgngam = 0;

namespace {

constexpr double EULER = 0.5772156649015329;
// Largest x with a finite gamma(x).
constexpr double MAXGAM = 171.6243769563027;
constexpr double INF = std::numeric_limits<double>::infinity();

// Stirling correction, polynomial in 1/x.
static const double STIR[5] = {
    0.00078731139579309368, -0.00022954996161337813, -0.0026813261780578124,
    0.0034722222160545866,  0.08333333333334822,
};

// gamma(2 + t) = P(t)/Q(t) for 0 <= t < 1.
static const double P[7] = {
    0.00016011952247675185, 0.0011913514700658638, 0.010421379756176158, 0.047636780045713721,
    0.20744822764843598,    0.49421482680149709,   1.0,
};
static const double Q[8] = {
    -2.3158187332412014e-05, 0.00053960558049330335, -0.0044564191385179728, 0.011813978522206043,
    0.035823639860549865,    -0.23459179571824335,   0.071430491703027302,   1.0,
};

// ln gamma(2 + t) = t B(t)/C(t) for 0 <= t < 1; C is monic.
static const double B[6] = {
    -1378.2515256912086, -38801.631513463784, -331612.99273887119,
    -1162370.9749276231, -1721737.0082083966, -853555.66424576542,
};
static const double C[6] = {
    -351.81570143652345,  -17064.210665188115, -220528.59055385445,
    -1139334.4436798252,  -2532523.0717758294, -2018891.4143353277,
};

// Stirling series correction in 1/x^2 for 13 <= x < 1000.
static const double A[5] = {
    0.00081161416747050849, -0.00059506190428430144, 0.00079365034045771694,
    -0.0027777777773009969, 0.08333333333333319,
};

// 1/gamma on 0 < w < 1: Chebyshev series at 4w - 2.
static const double R[16] = {
    3.1317345823123002e-17, -6.7071860647790797e-16, 2.2003907817225954e-15,
    2.4769163034825414e-13, -6.6007410041129518e-12, 5.1385018632422698e-11,
    1.0896538645441867e-09, -3.3396463068683694e-08, 2.6897599644059546e-07,
    2.9600117751880168e-06, -8.0481412497847109e-05, 0.00041660913870968889,
    0.005065798640286087,   -0.064192543610915823,   -0.0049855872868400358,
    0.12754601561052395,
};

// Asymptotic series of psi in 1/s^2: B(2k)/(2k), k = 7 down to 1.
static const double A2[7] = {
    0.083333333333333329,  -0.021092796092796094, 0.007575757575757576, -0.0041666666666666666,
    0.003968253968253968, -0.0083333333333333332, 0.083333333333333329,
};

// polevl with the degree fixed, unrolled and inline (the same
// operations in the same order).
template <int N>
inline double horner(double x, const double* c) {
    double y = c[0];
    for (int i = 1; i <= N; ++i) y = y * x + c[i];
    return y;
}

// ln gamma(x) for 1/2 <= x < 13 from its piece of lgam_pieces.h:
// (x - 1)(x - 2) H(x).  Both factors are exact but for x - 2 below 1, where
// Fast2Sum gives its rounding error ve; the product (x - 1)(x - 2) is
// carried to twice the precision, and the large part p h0 of the result by
// fma, so that the value rounds once and is exactly zero at 1 and 2.
[[gnu::always_inline]] inline double lgamPiece(double x) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const double* c = LGAM_PIECES[static_cast<int>(bits >> 49) - ((1023 + LGAM_PIECE_FIRST_EXP) << 3)];
    // The piece's centre: x's exponent and first three significand bits, then a 1.
    const double t = x - std::bit_cast<double>((bits & ~((std::uint64_t{1} << 49) - 1)) | (std::uint64_t{1} << 48));
    const double u = x - 1.0;
    const double v = x - 2.0;
    const double ve = x - (v + 2.0);
    const double p = u * v;
    const double pe = std::fma(u, v, -p) + u * ve;
    const double hl = std::fma(t, estrin11(c + 2, t), c[1]);
    const double hi = p * c[0];
    return hi + (std::fma(p, c[0], -hi) + (pe * c[0] + p * hl));
}

bool isNonPositiveInteger(double x) { return x <= 0.0 && x == std::floor(x); }

// A gamma value the product formulas can use without loss: finite and normal.
bool usable(double g) { return std::isnormal(g); }

// h + l *= x, with the rounding error of h x carried into l (exact by
// fma); l stays a few units of 2^-53 of h.
inline void mulCarried(double& h, double& l, double x) {
    const double p = h * x;
    l = l * x + std::fma(h, x, -p);
    h = p;
}

} // namespace

double stirf(double x) {
    // Beyond MAXGAM gamma is not representable; the powers below would give
    // inf/inf there.
    if (x > MAXGAM) return INF;
    double w = 1.0 / x;
    w = 1.0 + w * polevl(w, STIR, 4);
    double y = std::exp(x);
    if (x > 143.01608) {
        // Split the power so that it does not overflow before the division.
        const double v = std::pow(x, 0.5 * x - 0.25);
        y = v * (v / y);
    } else {
        y = std::pow(x, x - 0.5) / y;
    }
    return SQT * y * w;
}

KESTRUM_FMA_CLONES double gamma(double x) {
    sgngam = 1;
    const double q = std::fabs(x);
    if (q > 33.0) {
        double z;
        if (x < 0.0) {
            double p = std::floor(q);
            if (p == q) {
                mtherr("gamma", KERR_OVERFLOW);
                return sgngam * MAXNUM;
            }
            if (std::fmod(p, 2.0) == 0.0) sgngam = -1;
            z = q - p;
            if (z > 0.5) {
                p += 1.0;
                z = q - p;
            }
            z = q * std::sin(PI * z);
            if (z == 0.0) {
                mtherr("gamma", KERR_OVERFLOW);
                return sgngam * MAXNUM;
            }
            // Divide twice so that |z| stirf(q) cannot overflow first.
            z = (PI / std::fabs(z)) / stirf(q);
        } else {
            z = stirf(x);
        }
        return sgngam * z;
    }

    double z = 1.0;
    while (x >= 3.0) {
        x -= 1.0;
        z *= x;
    }
    if (x < 0.0) {
        // gamma(x) = gamma(x + n)/d with d = x (x + 1) ... (x + n - 1) and
        // x + n in [2, 3): d in two independent chains, each carrying its
        // rounding errors, and one division in which d's low part is kept.
        double ah = 1.0, al = 0.0, bh = 1.0, bl = 0.0;
        while (x < 1.0) {
            if (std::fabs(x) < 1e-9) goto smallNegative;
            mulCarried(ah, al, x);
            x += 1.0;
            if (!(x < 1.0)) break;
            if (std::fabs(x) < 1e-9) goto smallNegative;
            mulCarried(bh, bl, x);
            x += 1.0;
        }
        if (x < 2.0) {
            mulCarried(ah, al, x);
            x += 1.0;
        }
        {
            const double dh = ah * bh;
            const double dl = std::fma(ah, bh, -dh) + (ah * bl + al * bh);
            const double t = x - 2.0;
            const double q = horner<7>(t, Q);
            return horner<6>(t, P) / std::fma(q, dh, q * dl);
        }
    smallNegative:
        if (x == 0.0) {
            mtherr("gamma", KERR_SING);
            return MAXNUM;
        }
        const double dh = ah * bh;
        const double dl = std::fma(ah, bh, -dh) + (ah * bl + al * bh);
        const double w = (1.0 + EULER * x) * x;
        return 1.0 / std::fma(w, dh, w * dl);
    }
    while (x < 2.0) {
        if (x < 1e-9) goto small;
        z /= x;
        x += 1.0;
    }
    if (x == 2.0) return z;
    {
        const double t = x - 2.0;
        return z * horner<6>(t, P) / horner<7>(t, Q);
    }

small:
    if (x == 0.0) {
        mtherr("gamma", KERR_SING);
        return MAXNUM;
    }
    return z / ((1.0 + EULER * x) * x);
}

KESTRUM_FMA_CLONES double lgam(double x) {
    sgngam = 1;
    if (x < -34.0) {
        const double q = -x;
        const double w = lgam(q);
        double p = std::floor(q);
        if (p == q) goto overflow;
        sgngam = std::fmod(p, 2.0) == 0.0 ? -1 : 1;
        double z = q - p;
        if (z > 0.5) {
            p += 1.0;
            z = p - q;
        }
        z = q * std::sin(PI * z);
        if (z == 0.0) goto overflow;
        return LPI - std::log(z) - w;
    }

    if (x < 13.0) {
        // Here gamma(x) = 1/x to double precision, and 1/x may overflow.
        if (x != 0.0 && std::fabs(x) < 0x1p-60) {
            sgngam = x < 0.0 ? -1 : 1;
            return -std::log(std::fabs(x));
        }
        // From 1/2 on the fitted pieces, with the zeros at 1 and 2 factored
        // out: the recurrence would round the low bits of x - 1 away in x + 1
        // and add the absolute error of ln(1/x) to a value near 0.
        if (x >= 0.5) {
            sgngam = 1;
            return lgamPiece(x);
        }
        double lz;
        {
            // ln|gamma(x)| = ln gamma(x + n) - ln|x (x + 1) ... (x + n - 1)|,
            // the product in two independent chains that carry their
            // rounding errors, the low part added to the logarithm.
            double ah = 1.0, al = 0.0, bh = 1.0, bl = 0.0;
            while (x < 1.0) {
                const double x1 = x + 1.0;
                if (x == 0.0 || x1 == 0.0) goto overflow;
                mulCarried(ah, al, x);
                mulCarried(bh, bl, x1);
                x = x1 + 1.0;
            }
            if (x < 2.0) {
                if (x == 0.0) goto overflow;
                mulCarried(ah, al, x);
                x += 1.0;
            }
            const double dh = ah * bh;
            const double dl = std::fma(ah, bh, -dh) + (ah * bl + al * bh);
            sgngam = dh < 0.0 ? -1 : 1;
            lz = -(std::log(std::fabs(dh)) + dl / dh);
        }
        if (x == 2.0) return lz;
        const double t = x - 2.0;
        return lz + t * polevl(t, B, 5) / p1evl(t, C, 6);
    }

    if (x > 2.556348e305) goto overflow;
    {
        double q = (x - 0.5) * std::log(x) - x + LS2P;
        if (x > 1.0e8) return q;
        const double p = 1.0 / (x * x);
        if (x >= 1000.0)
            q += ((7.9365079365079365079365e-4 * p - 2.7777777777777777777778e-3) * p +
                  0.0833333333333333333333) / x;
        else
            q += polevl(p, A, 4) / x;
        return q;
    }

overflow:
    mtherr("lgam", KERR_OVERFLOW);
    return sgngam * MAXNUM;
}

double fac(std::int32_t i) {
    if (i < 0) {
        mtherr("fac", KERR_SING);
        return MAXNUM;
    }
    if (i > 170) {
        mtherr("fac", KERR_OVERFLOW);
        return MAXNUM;
    }
    // Up to 55! from the table of exact products, correctly rounded; beyond,
    // the gamma function.
    if (i > 55) return gamma(i + 1.0);
    return FACTORIAL[i];
}

double rgamma(double x) {
    if (x > 34.84425627277176) {
        // 1/gamma(x) stays a normal double up to about 171 and nonzero up to
        // about 178; only a result that rounds to zero has left the range.
        if (x <= MAXGAM) return 1.0 / stirf(x);
        // The reciprocal Stirling formula, arranged so that only the last
        // operation can land below the normal range.
        if (x < 200.0) {
            double w = 1.0 / x;
            w = 1.0 + w * polevl(w, STIR, 4);
            const double v = std::pow(x, 0.5 * x - 0.25);
            const double r = ((std::exp(x) / v) / (SQT * w)) / v;
            if (r != 0.0) return r;
        }
        mtherr("rgamma", KERR_UNDERFLOW);
        return 0.0;
    }

    if (x < -34.034) {
        const double w = -x;
        // 1/gamma vanishes at the negative integers.  sin(pi w) is not
        // exactly zero there in floating point, so the test is on w itself,
        // and the sine is taken of the exact distance to the nearest integer.
        double p = std::floor(w);
        if (p == w) return 0.0;
        const double sign = std::fmod(p, 2.0) == 0.0 ? -1.0 : 1.0;
        double z = w - p;
        if (z > 0.5) z = (p + 1.0) - w;
        z = std::sin(PI * z);
        // 1/gamma(x) = -w gamma(w) sin(pi w)/pi, with gamma(w) = gamma(v)
        // (w - 1) ... (w - m) and v = w - m <= 171, so that one accurate
        // gamma value and a few exact factors make the value.  The product
        // is infinite only where 1/gamma(x) leaves the double range, as it
        // does for every w beyond 179: there |1/gamma(x)| >= gamma(w + 1)
        // sin(pi ulp(w))/pi > MAXNUM.  It never underflows: |1/gamma(x)| >=
        // gamma(35) sin(pi ulp(35))/pi here.
        double v = w;
        int m = 0;
        while (m < 8 && v > 171.0) {
            v -= 1.0;
            ++m;
        }
        double r = INF;
        if (v <= 171.0) {
            r = (w * z / PI) * gamma(v);
            for (int j = 1; j <= m; ++j) r *= w - j;
        }
        if (std::isinf(r)) {
            mtherr("rgamma", KERR_OVERFLOW);
            return sign * MAXNUM;
        }
        return sign * r;
    }

    // 1/gamma(x) = x (1 + 0.577 x + ...): x itself to double precision, and
    // the recurrence below would divide by it.
    if (std::fabs(x) < 0x1p-60) return x;
    double z = 1.0, w = x;
    while (w > 1.0) {
        w -= 1.0;
        z *= w;
    }
    while (w < 0.0) {
        z /= w;
        w += 1.0;
    }
    if (w == 0.0) return 0.0;
    if (w == 1.0) return 1.0 / z;
    return w * (1.0 + chbevl(4.0 * w - 2.0, R, 16)) / z;
}

namespace {

// Stirling correction of ln gamma(x) for x >= 13: ln gamma(x) =
// (x - 1/2) ln x - x + ln sqrt(2 pi) + stirlingTail(x), as in lgam.
double stirlingTail(double x) {
    const double p = 1.0 / (x * x);
    if (x >= 1000.0)
        return ((7.9365079365079365079365e-4 * p - 2.7777777777777777777778e-3) * p +
                0.0833333333333333333333) / x;
    return polevl(p, A, 4) / x;
}

// ln gamma(x) - ln gamma(x + y) for x >= 13 and x + y >= 13.  Written with
// log1p(y/x) the large parts (x - 1/2) ln x of both terms cancel
// analytically; the difference of two lgam values would lose all digits
// once |ln gamma(x)| is large against the difference.
double lgamDiff(double x, double y) {
    return (-y * std::log(x) - ((x + y) - 0.5) * std::log1p(y / x) + y) +
           (stirlingTail(x) - stirlingTail(x + y));
}

// The rounding error of y = a + b: a + b = y + e exactly.
double sumError(double a, double b, double y) {
    const double bb = y - a;
    return (a - (y - bb)) + (b - bb);
}

// gamma(y)/gamma(y + e) = 1 - psi(y) e for the rounding error e of
// y = a + b (also next to a pole of gamma(y)); as a logarithm, log1p of
// -psi(y) e.  Without it ln B inherits an error of psi(y) e, hundreds of
// units for arguments near 100.
double sumCorrection(double a, double b, double y) {
    const double e = sumError(a, b, y);
    if (e == 0.0 || !std::isfinite(e)) return 0.0;
    const double c = -psi(y) * e;
    return std::fabs(c) < 0.5 ? c : 0.0;
}

// m 2^e *= f, with m kept in [1/2, 1): a long product of factors of any
// size whose partial products would leave the double range.
void scaledMul(double& m, int& e, double f) {
    int k;
    m = std::frexp(m * f, &k);
    e += k;
}

// m 2^e *= x^y for x > 0 (x and y exact doubles).  pow of exact operands is
// accurate to a unit; y is split into 2^j equal (exact) parts so that each
// power stays in the double range, as far as 64 parts go.
void scaledPow(double& m, int& e, double x, double y) {
    double parts = 1.0;
    const double bits = std::fabs(y * std::log2(x));
    while (parts < 64.0 && bits > 900.0 * parts) parts *= 2.0;
    const double f = std::pow(x, y / parts);
    for (int j = 0; j < static_cast<int>(parts); ++j) scaledMul(m, e, f);
}

// m 2^e *= (x/s)^x, s = y + es the exact sum of the rounded y and its
// error es.  With q = x/y rounded, x/s = q (1 + d) and d = (x - q s)/x
// from the exact residual fma(-q, y, x); then (x/s)^x = q^x e^(x ln(1 + d)).
void scaledRatioPow(double& m, int& e, double x, double y, double es) {
    const double q = x / y;
    const double d = (std::fma(-q, y, x) - q * es) / x;
    scaledPow(m, e, q, x);
    scaledMul(m, e, std::exp(x * std::log1p(d)));
}

// B(a, b) as m 2^e from Stirling's formula, where the large parts cancel
// analytically and what remains are powers of exact numbers: with
// gamma(x) = sqrt(2 pi) x^(x - 1/2) e^-x e^T(x), s = a + b,
//   a, b >= 13:  B = sqrt(2 pi s/(a b)) (a/s)^a (b/s)^b e^(T(a) + T(b) - T(s)),
//   b < 13:      B = gamma(b) e^b (a/s)^a s^-b sqrt(s/a) e^(T(a) - T(s)).
// Taken for a >= 13 and s >= 13, and for b < 13 where gamma(b) is a normal
// double; false otherwise, or when a factor leaves the double range.  The
// exponential of ln B would carry the rounding of ln B, hundreds of units.
bool stirlingBeta(double a, double b, double& m, int& e) {
    if (a < b) std::swap(a, b);
    const double s = a + b;
    if (!(a >= 13.0 && s >= 13.0) || !std::isfinite(s)) return false;
    const double es = sumError(a, b, s);
    m = 0.5;
    e = 1;
    if (b >= 13.0) {
        scaledMul(m, e, SQT * std::sqrt(s / a / b) * (1.0 + 0.5 * es / s));
        scaledRatioPow(m, e, a, s, es);
        scaledRatioPow(m, e, b, s, es);
        scaledMul(m, e, std::exp(stirlingTail(a) + stirlingTail(b) - stirlingTail(s)));
    } else {
        const double g = gamma(b);
        if (!usable(g)) return false;
        scaledMul(m, e, g);
        scaledMul(m, e, std::exp(b));
        scaledRatioPow(m, e, a, s, es);
        // s^-b with the exact sum: (y + es)^-b = y^-b (1 + es/y)^-b
        scaledPow(m, e, s, -b);
        scaledMul(m, e, std::exp(-b * std::log1p(es / s)));
        scaledMul(m, e, std::sqrt(s / a) * (1.0 + 0.5 * es / s));
        scaledMul(m, e, std::exp(stirlingTail(a) - stirlingTail(s)));
    }
    return std::isfinite(m) && m != 0.0;
}

// stirlingTail(x) from v = 1/x (rounded), for a sum of several.
inline double stirlingTailInv(double x, double v) {
    const double p = v * v;
    if (x >= 1000.0)
        return ((7.9365079365079365079365e-4 * p - 2.7777777777777777777778e-3) * p + 0.0833333333333333333333) * v;
    return (((((A[0] * p + A[1]) * p + A[2]) * p + A[3]) * p) + A[4]) * v;
}

// B(a, b) for 13 <= b <= a < 2^11 by the same Stirling form in one pass:
// the two powers of the exact quotients, and one exponential for all that
// is small,
//   B = sqrt(2 pi s/(a b)) qa^a qb^b e^(T(a) + T(b) - T(s) + a da + b db + es/(2s)),
// with x/s = q (1 + d): (1 + d)^x = e^(x d) to 2^-100, as |d| < 2^-52.
// The square root lies between 2^-5 and 1, so that with l = log2(qa^a qb^b)
// B is below 2^-1075 (it rounds to +0) where l < -1080, and every factor
// is normal where l > -1010.  In between, and outside the range, false:
// the scaled form takes over.
bool stirlingBetaDirect(double a, double b, double& value) {
    if (a < b) std::swap(a, b);
    if (!(b >= 13.0 && a < 2048.0)) return false;
    const double s = a + b;
    const double qa = a / s, qb = b / s;
    // -l = s H(a/s) <= s with the binary entropy H: below s = 1000 no test.
    if (s >= 1000.0) {
        const double l = a * std::log2(qa) + b * std::log2(qb);
        if (l < -1080.0) {
            value = 0.0;
            return true;
        }
        if (!(l > -1010.0)) return false;
    }
    const double es = sumError(a, b, s);
    const double ia = 1.0 / a, ib = 1.0 / b, is = 1.0 / s;
    const double da = (std::fma(-qa, s, a) - qa * es) * ia;
    const double db = (std::fma(-qb, s, b) - qb * es) * ib;
    const double small =
        (stirlingTailInv(a, ia) + stirlingTailInv(b, ib) - stirlingTailInv(s, is)) + ((a * da + b * db) + 0.5 * es * is);
    value = (SQT * std::sqrt(s * ia * ib)) * std::exp(small) * (std::pow(qa, a) * std::pow(qb, b));
    return true;
}

// ln|B(a, b)| by logarithms; sign gets the sign of B.
double logBeta(double a, double b, double& sign) {
    // With the larger argument x and x + y both large, gamma(x) and
    // gamma(x + y) are positive: ln|B| = ln|gamma(y)| + lgamDiff(x, y).
    const double hi = a > b ? a : b, lo = a > b ? b : a;
    if (hi >= 13.0 && hi + lo >= 13.0) {
        const double g = lgam(lo);
        sign = sgngam;
        return g + lgamDiff(hi, lo);
    }
    sign = 1.0;
    const double s = a + b;
    double y = lgam(s);
    sign *= sgngam;
    y = lgam(b) - y;
    sign *= sgngam;
    y = lgam(a) + y;
    sign *= sgngam;
    return y + std::log1p(sumCorrection(a, b, s));
}

// B(a, b) as a product of gamma values when all three are normal doubles
// and the product stays finite; false otherwise.
bool productBeta(double a, double b, double& value) {
    const double y = a + b;
    if (std::fabs(a) > MAXGAM || std::fabs(b) > MAXGAM || std::fabs(y) > MAXGAM) return false;
    const double gy = gamma(y);
    const double ga = gamma(a);
    const double gb = gamma(b);
    if (!usable(gy) || !usable(ga) || !usable(gb)) return false;
    double v;
    if (a > b) {
        v = ga / gy;
        v *= gb;
    } else {
        v = gb / gy;
        v *= ga;
    }
    if (!usable(v)) return false;
    value = v * (1.0 + sumCorrection(a, b, y));
    return true;
}

} // namespace

KESTRUM_FMA_CLONES double beta(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return a + b;
    if (isNonPositiveInteger(a) || isNonPositiveInteger(b)) {
        mtherr("beta", KERR_OVERFLOW);
        return MAXNUM;
    }
    // 1/gamma(a + b) vanishes while gamma(a) gamma(b) stays finite.
    if (isNonPositiveInteger(a + b)) return 0.0;
    // B(+inf, y) = lim gamma(y) x^-y: 0 for y > 0, infinite for y < 0.
    if (std::isinf(a) || std::isinf(b)) {
        const double y = std::isinf(a) ? b : a;
        if (y > 0.0) return 0.0;
        if (y < 0.0) {
            gamma(y);
            mtherr("beta", KERR_OVERFLOW);
            return sgngam * MAXNUM;
        }
    }
    double v;
    if (stirlingBetaDirect(a, b, v)) return v;
    if (productBeta(a, b, v)) return v;
    double m;
    int e;
    if (stirlingBeta(a, b, m, e)) {
        v = std::ldexp(m, e);
        if (std::isinf(v)) {
            mtherr("beta", KERR_OVERFLOW);
            return m > 0.0 ? MAXNUM : -MAXNUM;
        }
        return v;
    }
    double sign;
    const double y = logBeta(a, b, sign);
    if (y > MAXLOG) {
        mtherr("beta", KERR_OVERFLOW);
        return sign * MAXNUM;
    }
    return sign * std::exp(y);
}

double lbeta(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return a + b;
    if (isNonPositiveInteger(a) || isNonPositiveInteger(b)) {
        mtherr("lbeta", KERR_OVERFLOW);
        return MAXNUM;
    }
    // B(a, b) = 0 exactly: its logarithm is -inf.
    if (isNonPositiveInteger(a + b)) {
        sgngam = 1;
        return -INF;
    }
    if (std::isinf(a) || std::isinf(b)) {
        const double y = std::isinf(a) ? b : a;
        if (y > 0.0) {
            sgngam = 1;
            return -INF;
        }
        if (y < 0.0) {
            gamma(y);
            mtherr("lbeta", KERR_OVERFLOW);
            return MAXNUM;
        }
    }
    double v;
    if (productBeta(a, b, v)) {
        if (v < 0.0) {
            sgngam = -1;
            v = -v;
        } else {
            sgngam = 1;
        }
        return std::log(v);
    }
    double sign;
    const double y = logBeta(a, b, sign);
    sgngam = static_cast<std::int32_t>(sign);
    return y;
}

namespace {

// sum_{j >= 0} 1/((a + j)(a + h + j)) = (psi(a + h) - psi(a))/h for a >= 1
// and a + h >= 1, without the cancellation of the two values: the first
// terms directly up to a >= 20, then the asymptotic series of psi
// differenced term by term, with
//   (a^-2k - b^-2k)/(b - a) = (a + b) p q (p^(k-1) + p^(k-2) q + ... + q^(k-1)),
// p = 1/a^2, q = 1/b^2, b = a + h.
double psiDivided(double a, double h) {
    double s = 0.0;
    for (int j = 0; j < 20 && a < 20.0; ++j) {
        s += 1.0 / (a * (a + h));
        a += 1.0;
    }
    const double b = a + h;
    const double u = h / a;
    const double lnRatio = u == 0.0 ? 1.0 : std::log1p(u) / u;  // (ln b - ln a)/h, times a
    const double p = 1.0 / (a * a), q = 1.0 / (b * b);
    const double c = (a + b) * p * q;
    double sk = 1.0, qk = 1.0, t = 0.0;
    for (int k = 1; k <= 7; ++k) {
        t += A2[7 - k] * c * sk;
        qk *= q;
        sk = p * sk + qk;
    }
    return s + (lnRatio / a + 0.5 / (a * b) + t);
}

// sin(pi f) for 0 < f < 1, from the nearer end of the interval.
double sinPiUnit(double f) { return std::sin(PI * (f > 0.5 ? 1.0 - f : f)); }

// psi(x) for x in (-n, -n + 1) within 1/4 of the zero r there, from
//   psi(x) - psi(r) = (psi(1 - x) - psi(1 - r)) - pi (cot(pi x) - cot(pi r))
//                   = -h M + pi sin(pi h) / (sin(pi x) sin(pi r)),
// h = x - r, M the divided difference of psi at 1 - x and 1 - r.  Both
// terms carry their own relative accuracy; the reflection formula would
// subtract two values of size ln n.
double psiNearNegativeZero(double x, double n, double hi, double lo) {
    const double h = (x - hi) - lo;
    const double m = psiDivided(1.0 - x, h);
    // x + n is exact, and so is hi + n; lo is kept, as it is not small
    // against hi + n.
    const double s = sinPiUnit(x + n) * sinPiUnit((hi + n) + lo);
    return PI * std::sin(PI * h) / s - h * m;
}

// Double-double logarithm and psi for the zeros of psi below
// -PSI_NEG_COUNT.
constexpr DD PI_DD = {3.141592653589793, 1.2246467991473532e-16};
constexpr DD LN2_DD = {0.6931471805599453, 2.3190468138462996e-17};

// ln y for y >= 1 as a double-double: y = 2^e m with m in [1/sqrt 2, sqrt 2),
// ln m = 2 atanh(s), s = (m - 1)/(m + 1), |s| <= 0.172; 24 terms of the
// series in s^2 <= 0.0295 reach 2^-120.
DD ddLog(DD y) {
    int e;
    double m = std::frexp(y.hi, &e);
    if (m < 0.7071067811865476) {
        m *= 2.0;
        --e;
    }
    const double scale = std::ldexp(1.0, -e);
    const DD ms{m, y.lo * scale};
    const DD s = ddDiv(ddAdd(ms, DD{-1.0, 0.0}), ddAdd(ms, DD{1.0, 0.0}));
    const DD u = ddMul(s, s);
    DD t{0.0, 0.0};
    for (int k = 24; k >= 1; --k) t = ddMul(u, ddAdd(t, ddDiv(DD{1.0, 0.0}, DD{2.0 * k + 1.0, 0.0})));
    const DD lnm = ddMul(DD{2.0, 0.0}, ddMul(s, ddAdd(t, DD{1.0, 0.0})));
    return ddAdd(ddMul(LN2_DD, DD{static_cast<double>(e), 0.0}), lnm);
}

// psi(y) for y >= 100 as a double-double: ln y - 1/(2y) - sum B(2k)/(2k) y^-2k,
// k = 1 ... 8 (the next term is below 2^-115 there).
DD ddPsiLarge(DD y) {
    static const double NUM[8] = {1.0, -1.0, 1.0, -1.0, 1.0, -691.0, 1.0, -3617.0};
    static const double DEN[8] = {12.0, 120.0, 252.0, 240.0, 132.0, 32760.0, 12.0, 8160.0};
    const DD w = ddDiv(DD{1.0, 0.0}, ddMul(y, y));
    DD t{0.0, 0.0};
    for (int k = 7; k >= 0; --k) t = ddMul(w, ddAdd(t, ddDiv(DD{NUM[k], 0.0}, DD{DEN[k], 0.0})));
    const DD half = ddDiv(DD{-0.5, 0.0}, y);
    return ddAdd(ddAdd(ddLog(y), half), DD{-t.hi, -t.lo});
}

// sin t and cos t for |t| <= 1 as double-doubles, by their Taylor series in
// nested form (the terms beyond t^32 are below 2^-117).
void ddSinCos(DD t, DD& sn, DD& cs) {
    const DD u = ddMul(t, t);
    DD a{1.0, 0.0}, b{1.0, 0.0};
    for (int k = 16; k >= 1; --k) {
        // a: cos, b: sin/t, each 1 - u c / (factors of the next term).
        a = ddAdd(DD{1.0, 0.0}, ddDiv(ddMul(u, a), DD{-(2.0 * k - 1.0) * (2.0 * k), 0.0}));
        b = ddAdd(DD{1.0, 0.0}, ddDiv(ddMul(u, b), DD{-(2.0 * k) * (2.0 * k + 1.0), 0.0}));
    }
    cs = a;
    sn = ddMul(t, b);
}

// The zero of psi in (-n, -n + 1) for n > PSI_NEG_COUNT as hi + lo.  With
// r = -n + f, psi(r) = psi(1 - r) - pi cot(pi f), so f solves
//   G(f) = sin(pi f) psi(1 + n - f) - pi cos(pi f) = 0.
// The fixed-point steps f = atan(pi/psi(1 + n - f))/pi contract by about
// 1/(n (psi^2 + pi^2)) < 4e-4 each, giving f to double precision in at most
// six; one Newton step on G in double-double then adds the low part (it
// leaves the square of the few units of error of f).
void psiZeroBeyond(double n, double& hi, double& lo) {
    double f = std::atan(PI / std::log(n)) / PI;
    for (int i = 0; i < 6; ++i) {
        const double fn = std::atan(PI / psi(1.0 + n - f)) / PI;
        if (fn == f) break;
        f = fn;
    }
    DD t = ddMul(PI_DD, DD{f, 0.0});
    DD sn, cs;
    ddSinCos(t, sn, cs);
    const DD y = ddTwoSum(n + 1.0, -f);
    const DD p = ddPsiLarge(y);
    const DD g = ddAdd(ddMul(sn, p), ddMul(DD{-PI_DD.hi, -PI_DD.lo}, cs));
    // G'(f) = pi cos(pi f) psi + pi^2 sin(pi f) - sin(pi f) psi'(1 + n - f),
    // with psi'(y) from its asymptotic series to about 2^-60 (the step is a
    // few units of f at most, and it must be right to 2^-53 of itself).
    const double v = 1.0 / y.hi, v2 = v * v;
    const double trigamma = v + v2 * (0.5 + v * (1.0 / 6.0 - v2 * (1.0 / 30.0 - v2 / 42.0)));
    const double dg = PI * cs.hi * p.hi + PI * PI * sn.hi - sn.hi * trigamma;
    const double delta = g.hi / dg;
    const DD r = ddTwoSum(-n, f);
    const DD z = ddNorm(r.hi, r.lo - delta);
    hi = z.hi;
    lo = z.lo;
}

} // namespace

namespace {

// P(t) of a piece of PSI_PIECES by Estrin's scheme (the terms t P(t) are a
// few hundredths of the value at most, so that the order of the operations
// costs a small fraction of a unit).
inline double piecePoly(const double* p, double t) {
    static_assert(PSI_PIECE_TERMS == 9);
    const double t2 = t * t, t4 = t2 * t2;
    const double a = p[0] + p[1] * t, b = p[2] + p[3] * t;
    const double c = p[4] + p[5] * t, d = p[6] + p[7] * t;
    return (a + t2 * b) + t4 * ((c + t2 * d) + t4 * p[8]);
}

// psi at x = c + t on piece i as hi + lo (|lo| a few hundredths of |hi|).
// On the pieces around the zero x0 the piece gives Q = psi(x)/(x - x0), and
// h = x - x0 comes as hh - PSI_ROOT_LO with hh exact: then hh q0 is split
// exactly by fma and the rest carries the small parts.
inline DD psiPieceValue(int i, double t, double hh) {
    const double* p = PSI_PIECES[i];
    const double tail = p[1] + t * piecePoly(p + 2, t);
    if (i < PSI_PIECE_ROOT_FIRST || i > PSI_PIECE_ROOT_LAST) return {p[0], tail};
    const double hi = hh * p[0];
    const double lo = std::fma(hh, p[0], -hi) + ((hh - PSI_ROOT_LO) * tail - PSI_ROOT_LO * p[0]);
    return {hi, lo};
}

// psi for 1 <= x < 16 from the piece read off the exponent and the first
// five bits of the significand; the piece's centre is those bits followed
// by a one, so that t = x - c is exact.
inline double psiPieces(double x) {
    const std::uint64_t top = std::bit_cast<std::uint64_t>(x) >> 47;
    const int i = static_cast<int>(top) - (1023 << 5);
    const double c = std::bit_cast<double>((top << 47) | (std::uint64_t{1} << 46));
    const DD v = psiPieceValue(i, x - c, x - PSI_ROOT_HI);
    return v.hi + v.lo;
}

// psi for 0 < x < 1 as psi(1 + x) - 1/x, with psi(1 + x) from the pieces of
// [1, 2) at t = x - (c - 1), which is exact but for the smallest x (and
// there its rounding is far below 1/x).  1/x = q + e/x with the exact
// remainder e = 1 - q x; |q| > 1 > |psi(1 + x)|, so that the sum of q and
// the large part of psi(1 + x) is split exactly as well.
inline double psiPiecesBelowOne(double x) {
    const int i = static_cast<int>(x * 32.0);
    const double t = x - (i + 0.5) * 0.03125;
    const DD v = psiPieceValue(i, t, x - (PSI_ROOT_HI - 1.0));
    const double q = 1.0 / x;
    const double e = std::fma(-q, x, 1.0);
    const double s = v.hi - q;
    const double err = v.hi - (s + q);
    return s + (err + (v.lo - e * q));
}

// psi(x) for x >= 16: ln x - 1/(2x) - sum B(2k)/(2k) x^-2k, with the terms
// that stay above 2^-60 of the value: six below 64, four below 512, two
// beyond (and none from 1e17 on, where the first is below 2^-116).
inline double psiAsymptotic(double x) {
    const double v = 1.0 / x;
    double y = 0.0;
    if (x < 1.0e17) {
        const double z = v * v;
        if (x < 64.0) {
            y = z * (A2[6] + z * (A2[5] + z * (A2[4] + z * (A2[3] + z * (A2[2] + z * A2[1])))));
        } else if (x < 512.0) {
            y = z * (A2[6] + z * (A2[5] + z * (A2[4] + z * A2[3])));
        } else {
            y = z * (A2[6] + z * A2[5]);
        }
    }
    return std::log(x) - 0.5 * v - y;
}

} // namespace

KESTRUM_FMA_CLONES double psi(double x) {
    // The common positive arguments first (NaN fails both tests).
    if (x >= 1.0 && x < 16.0) return psiPieces(x);
    if (x >= 16.0) return psiAsymptotic(x);
    if (x > 0x1p-20 && x < 1.0) return psiPiecesBelowOne(x);

    bool negative = false;
    double c = 0.0;
    if (x <= 0.0) {
        negative = true;
        const double q = x;
        double p = std::floor(q);
        if (p == q) {
            mtherr("psi", KERR_SING);
            return MAXNUM;
        }
        if (p >= -PSI_NEG_COUNT) {
            const int i = static_cast<int>(-p) - 1;
            const double hi = PSI_NEG_ROOTS[2 * i], lo = PSI_NEG_ROOTS[2 * i + 1];
            if (std::fabs(x - hi) <= 0.25) return psiNearNegativeZero(x, -p, hi, lo);
        } else {
            // Beyond the table the zero lies at -n + f with f within 1e-3 of
            // atan(pi/ln n)/pi; it is computed only inside the window.
            const double n = -p;
            const double f = std::atan(PI / std::log(n)) / PI;
            if (std::fabs((x + n) - f) <= 0.26) {
                double hi, lo;
                psiZeroBeyond(n, hi, lo);
                if (std::fabs(x - hi) <= 0.25) return psiNearNegativeZero(x, n, hi, lo);
            }
        }
        c = q - p;
        if (c == 0.5) {
            c = 0.0;
        } else {
            if (c > 0.5) {
                p += 1.0;
                c = q - p;
            }
            c = PI / std::tan(PI * c);
        }
        x = 1.0 - x;
    }

    double y;
    if (x >= 16.0) {
        y = psiAsymptotic(x);
    } else if (x >= 1.0) {
        y = psiPieces(x);
    } else {
        // 0 < x <= 2^-20 (or NaN): the recurrence up to 10 and the series.
        double s = x, w = 0.0;
        while (s < 10.0) {
            w += 1.0 / s;
            s += 1.0;
        }
        const double z = 1.0 / (s * s);
        y = z * polevl(z, A2, 6);
        y = std::log(s) - 0.5 / s - y - w;
    }
    if (negative) y -= c;
    // Next to the pole at 0 the value leaves the double range.
    if (std::isinf(y) && std::isfinite(x)) {
        mtherr("psi", KERR_OVERFLOW);
        return y > 0.0 ? MAXNUM : -MAXNUM;
    }
    return y;
}

namespace {

// C(a, k) = 1/((a + 1) B(k + 1, a - k + 1)) for k > 100 and a - k + 1 >= 13,
// with B in the Stirling form (a + 1 rounds once, a - k + 1 is exact); where
// that form fails, the exponential of the log-gamma difference.
double binomialStirling(double a, double k) {
    double m;
    int e;
    if (stirlingBeta(k + 1.0, a - k + 1.0, m, e)) {
        scaledMul(m, e, a + 1.0);
        return std::ldexp(1.0 / m, -e);
    }
    return std::exp(-lgamDiff(a - k + 1.0, k) - lgam(k + 1.0));
}

// C(n, k) for 0 <= k <= n <= 1000 as n!/(k! (n - k)!) from the scaled
// factorials, in double-double to about 2^-102 before the one rounding of
// the quotient: correctly rounded but within 2^-102 of a midpoint, so that
// every coefficient below 2^53 is exact; the power of two is exact too, and
// C(1000, 500) = 2.7e299 stays in range.
inline double binomialFromTable(int n, int k) {
    const double* fn = FACTORIAL_SCALED[n];
    const double* fk = FACTORIAL_SCALED[k];
    const double* fm = FACTORIAL_SCALED[n - k];
    const double p = fk[0] * fm[0];
    const double pl = std::fma(fk[0], fm[0], -p) + (fk[0] * fm[1] + fk[1] * fm[0]);
    const double q = fn[0] / p;
    const double r = (std::fma(-q, p, fn[0]) + fn[1]) - q * pl;
    const int e = FACTORIAL_EXP2[n] - FACTORIAL_EXP2[k] - FACTORIAL_EXP2[n - k];
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + e) << 52);
    return (q + r / p) * scale;
}

} // namespace

KESTRUM_FMA_CLONES double bino(double a, std::int32_t k) {
    if (k < 0) {
        mtherr("bino", KERR_DOMAIN);
        return 0.0;
    }
    // C(+-inf, k) = (+-inf)^k / k!: infinite for k >= 1.
    if (std::isinf(a) && k > 0) {
        mtherr("bino", KERR_OVERFLOW);
        return (a < 0.0 && (k & 1)) ? -MAXNUM : MAXNUM;
    }
    double r;
    if (a == std::floor(a)) {
        if (a >= k) {
            if (a < 56.0) {
                // Every coefficient below n = 56 is an integer below 2^53:
                // the table holds them exactly.
                const std::int32_t n = static_cast<std::int32_t>(a);
                return BINOMIAL[n * (n + 1) / 2 + k];
            } else if (a <= 1000.0) {
                return binomialFromTable(static_cast<int>(a), k);
            } else {
                // C(a, k) = C(a, a - k).  The partial products of the short
                // product are the integers C(a - m + j, j), exact below 2^53;
                // beyond, each step rounds, and for m >= 13 the Stirling form
                // is more accurate.  The logarithms of large a would cancel.
                const double m = std::fmin(static_cast<double>(k), a - k);
                r = 1.0;
                if (m <= 100.0)
                    for (double j = 1.0; j <= m; j += 1.0) r = r * (a - m + j) / j;
                if (m > 100.0 || (m >= 13.0 && r >= 0x1p53)) r = binomialStirling(a, m);
            }
            r = round(r);
        } else if (a >= 0.0) {
            return 0.0;
        } else {
            const double v = bino(k - a - 1.0, k);
            return (k & 1) ? -v : v;
        }
    } else if (k <= 100) {
        // a (a - 1) ... (a - k + 1) / k!
        r = 1.0;
        for (std::int32_t j = 1; j <= k; ++j) r = r * (a - (k - j)) / j;
    } else if (a - k + 1.0 >= 13.0) {
        r = binomialStirling(a, k);
    } else {
        double y = lgam(a + 1.0);
        double s = sgngam;
        y -= lgam(a - k + 1.0);
        s *= sgngam;
        y -= lgam(k + 1.0);
        r = s * std::exp(y);
    }
    if (std::isinf(r)) {
        mtherr("bino", KERR_OVERFLOW);
        return r > 0.0 ? MAXNUM : -MAXNUM;
    }
    return r;
}

double semifact(std::int32_t n) {
    // 300!! = 8.15e307 is the largest semifactorial below the double limit.
    if (n > 300) {
        mtherr("semifact", KERR_DOMAIN);
        return INF;
    }
    if (n < 0) {
        mtherr("semifact", KERR_DOMAIN);
        return std::numeric_limits<double>::quiet_NaN();
    }
    // 35 <= n < 60: the product of doubles n (n - 2) ... 33!! (or 34!!),
    // read from its own table (within an ulp of the correctly rounded
    // values; the Legendre recurrences start from these values).  Everywhere
    // else the table of exact products, correctly rounded.
    if (n >= 35 && n < 60) return SEMIFACT_PRODUCT[n - 35];
    return SEMIFACT[n];
}

} // namespace kestrum::kernels
