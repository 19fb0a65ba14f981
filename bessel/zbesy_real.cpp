// Y of real order on the positive real axis in real arithmetic, the fast
// path of zbesy_.  The orders asked for are reached from Y at the two orders
// mu and mu + 1 of the same fractional part (|mu| <= 1/2) by the upward
// recurrence Y(v + 1) = (2v/x) Y(v) - Y(v - 1), which is stable for Y.  At
// the base orders: the closed forms at half-integer orders, Temme's series
// for x <= 2, Steed's method (the ratio of J from the backward recurrence,
// H'/H from the complex continued fraction, the Wronskian for the scale)
// for 2 < x < 20, and Hankel's expansion beyond.
#include "bessel/zbesy_real.h"

#include <cmath>

#include "bessel/zgamma_tables.h"
#include "kernels/bessel_transition.h"
#include "kernels/fma_clones.h"

namespace kestrum::bessel {

namespace {

constexpr double pi = 3.1415926535897931;
constexpr double twoOverPi = 0.63661977236758134;
// Beyond this many orders the complex path serves (its uniform expansions
// are made for large orders); below, the recurrence is short.
constexpr double maxOrder = 60.0;
// Results beyond this size are left to the complex path, whose overflow
// tests decide near the end of the range.
constexpr double maxValue = 1e250;
// Hankel's expansion at orders up to 3/2 reaches 2^-60 of the amplitude
// before its smallest term from here on.
constexpr double hankelFrom = 20.0;

// The recurrence steps (besselStep: 2v/x to 106 bits, v = k + mu with k and
// mu apart), Steed's method and Hankel's expansion at the base orders come
// from kernels/bessel_transition.h.

// Y(mu, x) and Y(mu + 1, x), |mu| <= 1/2, 0 < x <= 2, by Temme's series:
// Y(mu) = -sum c_k g_k, Y(mu + 1) = -(2/x) sum c_k h_k with
// c_k = (-x^2/4)^k / k!, g_k = f_k + (mu pi^2/2) (sin(mu pi/2)/(mu pi/2))^2 q_k,
// h_k = p_k - k g_k, f_k = (k f_(k-1) + p_(k-1) + q_(k-1)) / (k^2 - mu^2),
// p_k = p_(k-1)/(k - mu), q_k = q_(k-1)/(k + mu), and
// p_0 = (2/x)^mu Gamma(1 + mu)/pi, q_0 = (x/2)^mu Gamma(1 - mu)/pi,
// f_0 = (2/pi) (mu pi/sin(mu pi)) (G1 cosh s + G2 ln(2/x) sinh(s)/s),
// s = mu ln(2/x), G1 = (1/Gamma(1-mu) - 1/Gamma(1+mu))/(2 mu) and
// G2 = (1/Gamma(1-mu) + 1/Gamma(1+mu))/2, both from the Taylor series of
// 1/Gamma(1 + mu) (even in mu, free of the cancellation at small mu).
bool temme(double mu, double x, double* y0, double* y1) {
    const double m2 = mu * mu;
    const int nr = static_cast<int>(sizeof(rgam1) / sizeof(rgam1[0]));
    int k = nr - 1;
    if (k % 2 == 0) --k;
    double godd = 0.0, geven = 0.0;
    for (; k >= 1; k -= 2) godd = rgam1[k] + m2 * godd;
    for (k = (nr - 1) % 2 == 0 ? nr - 1 : nr - 2; k >= 0; k -= 2) geven = rgam1[k] + m2 * geven;
    const double g1 = -godd, g2 = geven;
    const double gp = g2 - mu * g1;  // 1/Gamma(1 + mu)
    const double gm = g2 + mu * g1;  // 1/Gamma(1 - mu)
    const double ln2x = std::log(2.0 / x);
    const double s = mu * ln2x;
    // The rounding of s is a relative error of (2/x)^mu: beyond |s| = 1 the
    // complex path, whose exponent is carried further, serves.
    if (std::fabs(s) > 1.0) return false;
    const double e = std::exp(s);
    const double ei = 1.0 / e;
    const double sinhc = s == 0.0 ? 1.0 : std::sinh(s) / s;
    const double pmu = pi * mu;
    const double fact = mu == 0.0 ? 1.0 : pmu / std::sin(pmu);
    const double h = 0.5 * pmu;
    const double sinc = mu == 0.0 ? 1.0 : std::sin(h) / h;
    const double w = 0.5 * pi * pmu * sinc * sinc;  // (2/mu) sin^2(mu pi/2)
    double f = twoOverPi * fact * (g1 * (0.5 * (e + ei)) + g2 * ln2x * sinhc);
    double p = e / (pi * gp);
    double q = ei / (pi * gm);
    double c = 1.0;
    double s0 = f + w * q;  // c_0 g_0
    double s1 = p;          // c_0 h_0
    const double d = -0.25 * x * x;
    for (int i = 1; i < 60; ++i) {
        const double di = i;
        const double a = 1.0 / (di - mu), b = 1.0 / (di + mu);
        f = (di * f + p + q) * (a * b);
        p *= a;
        q *= b;
        c *= d / di;
        const double g = f + w * q;
        const double t0 = c * g, t1 = c * (p - di * g);
        s0 += t0;
        s1 += t1;
        if (std::fabs(t0) < 0x1p-56 * std::fabs(s0) && std::fabs(t1) < 0x1p-56 * std::fabs(s1)) break;
    }
    *y0 = -s0;
    *y1 = -(2.0 / x) * s1;
    return true;
}

} // namespace

KESTRUM_FMA_CLONES bool yRealAxis(double x, double fnu, i32 n, double* cyr, double* cyi) {
    const double top = fnu + static_cast<double>(n - 1);
    // Beyond about 32768 the complex path flags its values as of reduced
    // accuracy (ierr 3): left to it.
    if (!(x >= 1e-300 && x < 32767.0 && top <= maxOrder)) return false;
    const double fl = std::floor(fnu);
    double lo, ylo, yhi;  // Y at the orders lo and lo + 1
    if (fnu - fl == 0.5) {
        // Y(1/2) = -sqrt(2/(pi x)) cos x, Y(3/2) = -sqrt(2/(pi x)) (cos x/x + sin x).
        const double amp = std::sqrt(twoOverPi / x), cx = std::cos(x), sx = std::sin(x);
        lo = 0.5;
        ylo = -amp * cx;
        yhi = -amp * (cx / x + sx);
    } else {
        lo = fnu - fl;
        if (lo > 0.5) lo -= 1.0;
        if (x <= 2.0) {
            if (!temme(lo, x, &ylo, &yhi)) return false;
        } else if (x < hankelFrom)
            kernels::steedPair(lo, x, nullptr, nullptr, &ylo, &yhi);
        else
            kernels::hankelPair(lo, x, nullptr, nullptr, &ylo, &yhi);
    }
    // (ylo, yhi) = Y(lo + k - 1), Y(lo + k), stepped up to each order
    // asked for, fnu + i = lo + kt.
    double k = 1.0;
    const double k0 = fnu - lo;  // an integer, exact
    for (i32 i = 0; i < n; ++i) {
        const double kt = k0 + static_cast<double>(i);
        while (k < kt) {
            const double next = kernels::besselStep(k, lo, x, yhi, ylo);
            ylo = yhi;
            yhi = next;
            k += 1.0;
        }
        const double y = k > kt ? ylo : yhi;
        if (!(std::fabs(y) <= maxValue)) return false;
        cyr[i] = y;
    }
    for (i32 i = 0; i < n; ++i) cyi[i] = 0.0;
    return true;
}

} // namespace kestrum::bessel
