// K of real order on the positive real axis in real arithmetic: the
// method of zbknu_ (the series for K(dnu) and K(dnu + 1) with |dnu| <= 1/2
// for x <= 2, beyond Miller's backward recurrence normalised by the sum of
// its members, then the forward recurrence over the orders) with every
// imaginary part, which is zero there, left out.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bessel/zbessel.h"
#include "bessel/zgamma_tables.h"
#include "bessel/zsteps.h"
#include "kernels/double_double.h"

namespace kestrum::bessel {

namespace {

constexpr double PI = 3.1415926535897931;
// Values are accepted between these bounds (unscaled), far inside the
// under- and overflow thresholds of the drivers (e^-elim, 1/tol times the
// smallest normal number, and their reciprocals), so that every test the
// complex path makes would pass.
constexpr double LOW = 1e-280, HIGH = 1e280;

// 1/k, k < 128, rounded as the division would be: the series for x <= 2
// ends before its 20th term, as (x^2/4)^k / k! < 1/k! falls below tol; the
// odd ones to 19 serve ln x; Miller's recurrence for x > 2 starts below
// order 100.
constexpr int NRECIP = 128;
// (index 0 unused)
static const double RECIP[NRECIP] = {
    0.0, 1.0, 0.5, 0.3333333333333333, 0.25, 0.2, 0.16666666666666666,
    0.14285714285714285, 0.125, 0.1111111111111111, 0.1, 0.09090909090909091,
    0.08333333333333333, 0.07692307692307693, 0.07142857142857142,
    0.06666666666666667, 0.0625, 0.058823529411764705, 0.05555555555555555,
    0.05263157894736842, 0.05, 0.047619047619047616, 0.045454545454545456,
    0.043478260869565216, 0.041666666666666664, 0.04, 0.038461538461538464,
    0.037037037037037035, 0.03571428571428571, 0.034482758620689655,
    0.03333333333333333, 0.03225806451612903, 0.03125, 0.030303030303030304,
    0.029411764705882353, 0.02857142857142857, 0.027777777777777776,
    0.02702702702702703, 0.02631578947368421, 0.02564102564102564, 0.025,
    0.024390243902439025, 0.023809523809523808, 0.023255813953488372,
    0.022727272727272728, 0.022222222222222223, 0.021739130434782608,
    0.02127659574468085, 0.020833333333333332, 0.02040816326530612, 0.02,
    0.0196078431372549, 0.019230769230769232, 0.018867924528301886,
    0.018518518518518517, 0.01818181818181818, 0.017857142857142856,
    0.017543859649122806, 0.017241379310344827, 0.01694915254237288,
    0.016666666666666666, 0.01639344262295082, 0.016129032258064516,
    0.015873015873015872, 0.015625, 0.015384615384615385, 0.015151515151515152,
    0.014925373134328358, 0.014705882352941176, 0.014492753623188406,
    0.014285714285714285, 0.014084507042253521, 0.013888888888888888,
    0.0136986301369863, 0.013513513513513514, 0.013333333333333334,
    0.013157894736842105, 0.012987012987012988, 0.01282051282051282,
    0.012658227848101266, 0.0125, 0.012345679012345678, 0.012195121951219513,
    0.012048192771084338, 0.011904761904761904, 0.011764705882352941,
    0.011627906976744186, 0.011494252873563218, 0.011363636363636364,
    0.011235955056179775, 0.011111111111111112, 0.01098901098901099,
    0.010869565217391304, 0.010752688172043012, 0.010638297872340425,
    0.010526315789473684, 0.010416666666666666, 0.010309278350515464,
    0.01020408163265306, 0.010101010101010102, 0.01, 0.009900990099009901,
    0.00980392156862745, 0.009708737864077669, 0.009615384615384616,
    0.009523809523809525, 0.009433962264150943, 0.009345794392523364,
    0.009259259259259259, 0.009174311926605505, 0.00909090909090909,
    0.009009009009009009, 0.008928571428571428, 0.008849557522123894,
    0.008771929824561403, 0.008695652173913044, 0.008620689655172414,
    0.008547008547008548, 0.00847457627118644, 0.008403361344537815,
    0.008333333333333333, 0.008264462809917356, 0.00819672131147541,
    0.008130081300813009, 0.008064516129032258, 0.008, 0.007936507936507936,
    0.007874015748031496,
};

bool inRange(double v) { return std::fabs(v) >= LOW && std::fabs(v) <= HIGH; }

// A value as returned (scaled by e^x for kode 2) and unscaled, in range.
bool inRange(double v, double unscale) { return inRange(v) && inRange(v * unscale); }

// 2^k for a normal result.
double pow2(int k) {
    const std::uint64_t bits = static_cast<std::uint64_t>(k + 1023) << 52;
    double r;
    std::memcpy(&r, &bits, sizeof r);
    return r;
}

// The binary exponent of a normal x > 0 (ilogb).
int exponent(double x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return static_cast<int>(bits >> 52) - 1023;
}

// n - q d exactly for q the rounded quotient n/d of numbers near 1 (the
// remainder is a double; fma(-q, d, n) without the library call that fma
// is on the baseline x86-64 target).
double residual(double n, double q, double d) {
    const kernels::DD p = kernels::ddTwoProdSplit(q, d);
    return (n - p.hi) - p.lo;
}

// twoOverZ(x, 0) for normal x > 0, the same operations with the scalings
// by powers of two as products.
void twoOverX(double x, double& rr, double& rrlo) {
    const int e = exponent(x);
    const double a = x * pow2(-e);
    const double d = a * a, dl = kernels::ddTwoProdSplit(a, a).lo;
    const double nr = a + a;
    const double qr = nr / d;
    const double lr = (residual(nr, qr, d) - qr * dl) / d;
    rr = qr * pow2(-e);
    rrlo = lr * pow2(-e);
}

// lnAbsZ(x, 0) for normal x > 0, the same operations with the scalings by
// powers of two as products (the imaginary part adds exact zeros there).
void lnX(double x, double& hi, double& lo) {
    const int e = exponent(x);
    const double a = x * pow2(-e);
    const double aa = a * a, al = kernels::ddTwoProdSplit(a, a).lo;
    // frexp: aa = m 2^k with m in [1/2, 1).
    int k = exponent(aa) + 1;
    double m = aa * pow2(-k);
    if (m < 0.70710678118654752) {
        m += m;
        --k;
    }
    lnReduced(m, al * pow2(-k), e, k, hi, lo);
}

} // namespace

bool zbesk_real(double x, double fnu, i32 kode, i32 n, double* y, const Limits& l) {
    constexpr double rthpi = 1.2533141373155003;  // sqrt(pi/2)
    constexpr double fpi = 1.8976999933151775;
    const double tol = l.tol;

    // 2/x = rz + rzl to about 106 bits, as the complex path forms it (the
    // correctly rounded 2/x with the rounded residual over x came out a
    // little less accurate over long recurrences).
    double rz, rzl;
    twoOverX(x, rz, rzl);
    i32 inu = static_cast<i32>(fnu + 0.5);
    const double dnu = fnu - static_cast<double>(inu);
    const double dnu2 = (std::fabs(dnu) > tol) ? dnu * dnu : 0.0;
    double s1 = 0.0, s2 = 0.0;
    const bool both = inu > 0 || n > 1;

    if (std::fabs(dnu) != 0.5 && x <= 2.0) {
        // The series for K(dnu) and K(dnu + 1).
        double fc = 1.0;
        double smu, fmu, fmulo = 0.0;
        if (dnu == 0.0) {
            smu = std::log(rz);
            fmu = 0.0;
        } else {
            double lzh = 0.0, lzl = 0.0;
            lnX(x, lzh, lzl);
            const kernels::DD lrz = kernels::ddAdd(kernels::DD{LN2_HI, LN2_LO}, kernels::DD{-lzh, -lzl});
            fmu = lrz.hi * dnu;
            // The split product is exact unless its parts would underflow.
            const double fme =
                std::fabs(dnu) > 1e-200 ? kernels::ddTwoProdSplit(lrz.hi, dnu).lo : std::fma(lrz.hi, dnu, -fmu);
            fmulo = fme + lrz.lo * dnu;
        }
        double csh = std::sinh(fmu), cch = std::cosh(fmu);
        {
            const double sr = csh + fmulo * cch;
            cch += fmulo * csh;
            csh = sr;
        }
        if (dnu != 0.0) {
            fc = dnu * PI;
            fc /= std::sin(fc);
            smu = csh / dnu;
        }
        double godd = 0.0, geven = 0.0;
        {
            const int nr = static_cast<int>(sizeof(rgam1) / sizeof(rgam1[0]));
            const double d2 = dnu * dnu;
            int k = nr - 1;
            if (k % 2 == 0) --k;
            for (; k >= 1; k -= 2) godd = rgam1[k] + d2 * godd;
            k = nr - 1;
            if (k % 2 == 1) --k;
            for (; k >= 0; k -= 2) geven = rgam1[k] + d2 * geven;
        }
        const double t2 = geven + dnu * godd;
        double t1 = geven - dnu * godd;
        const double g1 = -godd, g2 = geven;
        double f = fc * (cch * g1 + smu * g2);
        double e = std::exp(fmu);
        double pt = 0.5 / e;
        pt -= pt * fmulo;
        e += e * fmulo;
        double p = 0.5 * e / t2;
        double q = pt / t1;
        s1 = f;
        s2 = p;
        double ak = 1.0, a1 = 1.0, ck = 1.0, bk = 1.0 - dnu2;
        if (x >= tol) {
            const double cz = 0.25 * (x * x);
            t1 = 0.25 * x * x;
            do {
                f = (f * ak + p + q) / bk;
                p *= 1.0 / (ak - dnu);
                q *= 1.0 / (ak + dnu);
                const double rak = RECIP[static_cast<int>(ak)];
                ck = (ck * cz) * rak;
                s1 += ck * f;
                if (both) s2 += ck * (p - f * ak);
                a1 = a1 * t1 * rak;
                bk = bk + ak + ak + 1.0;
                ak += 1.0;
            } while (a1 > tol);
        }
        if (!both) {
            y[0] = kode != 1 ? s1 * std::exp(x) : s1;
            return inRange(y[0]) && inRange(s1);
        }
        // Where the complex path would change the scale of the recurrence.
        if ((fnu + 1.0) * std::fabs(smu) > l.alim) return false;
        s2 = s2 * rz + s2 * rzl;
        if (kode != 1) {
            const double ex = std::exp(x);
            s1 *= ex;
            s2 *= ex;
        }
    } else {
        // Miller's backward recurrence, or the closed form at |dnu| = 1/2.
        double coef = rthpi / std::sqrt(x);
        if (kode == 1) {
            // Beyond alim the complex path carries the values without e^-x.
            if (x > l.alim) return false;
            coef *= std::exp(-x);
        }
        const double ak0 = std::fabs(std::cos(PI * dnu));
        const double fhs0 = std::fabs(0.25 - dnu2);
        if (std::fabs(dnu) == 0.5 || ak0 == 0.0 || fhs0 == 0.0) {
            s1 = s2 = coef;
        } else {
            static const double t2 = millerForwardFrom();
            double ak = ak0, fhs = fhs0, fk;
            if (x >= t2) {
                if (!millerStartIndex(x, tol, ak, fhs, fk)) return false;
            } else {
                const double a2 = std::sqrt(x);
                ak = fpi * ak / (tol * std::sqrt(a2));
                ak = std::log(ak) + x / (1.0 + 0.008 * x);
                fk = 0.12125 * ak * ak / x + 1.5;
            }
            const i32 kk = static_cast<i32>(fk);
            fk = static_cast<double>(kk);
            double fks = fk * fk;
            double p1 = 0.0, p2 = tol, cs = p2;
            for (i32 j = 0; j < kk; ++j) {
                const double a1 = fks - fk;
                ak = (fks + fk) / (a1 + fhs);
                // 2/(k + 1) = 2 (1/(k + 1)) exactly.
                const double rak = kk < NRECIP - 1 ? 2.0 * RECIP[static_cast<int>(fk) + 1] : 2.0 / (fk + 1.0);
                const double cb = (fk + x) * rak;
                const double pt = p2;
                p2 = (pt * cb - p1) * ak;
                p1 = pt;
                cs += p2;
                fks = a1 - fk + 1.0;
                fk -= 1.0;
            }
            double pt = 1.0 / std::fabs(cs);
            s1 = p2 * pt;
            const double csr = cs * pt;
            s1 = (coef * s1) * csr;
            if (both) {
                pt = 1.0 / std::fabs(p2);
                const double q1 = p1 * pt;
                const double rr = q1 * (p2 * pt);
                s2 = s1 * ((dnu + 0.5 - rr) / x + 1.0);
            } else {
                y[0] = s1;
                return inRange(s1, kode == 1 ? 1.0 : std::exp(-x));
            }
        }
    }

    // Forward recurrence K(nu + 1) = (2 nu/x) K(nu) + K(nu - 1) to the first
    // order asked for, the multiplier formed from the order at each step.
    if (n == 1) inu -= 1;
    for (i32 i = 1; i <= inu; ++i) {
        const double ck = (dnu + static_cast<double>(i)) * rz + (dnu + static_cast<double>(i)) * rzl;
        const double t = s2;
        s2 = ck * t + s1;
        s1 = t;
    }
    if (n == 1) s1 = s2;
    const double unscale = kode == 1 ? 1.0 : std::exp(-x);
    y[0] = s1;
    if (!inRange(s1, unscale)) return false;
    if (n == 1) return true;
    y[1] = s2;
    if (!inRange(s2, unscale)) return false;
    for (i32 i = 3; i <= n; ++i) {
        const double ck = (fnu + static_cast<double>(i - 2)) * rz + (fnu + static_cast<double>(i - 2)) * rzl;
        const double t = s2;
        s2 = ck * t + s1;
        s1 = t;
        y[i - 1] = s2;
        if (!inRange(s2, unscale)) return false;
    }
    return true;
}

} // namespace kestrum::bessel
