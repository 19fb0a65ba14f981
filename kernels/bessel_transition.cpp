// Parts of the real Bessel kernels for large orders near the transition
// x ~ n, where their cost grows with the order.
#include "kernels/bessel_transition.h"

#include <cmath>

#include "kernels/error_model.h"
#include "kernels/fma_clones.h"
#include "kernels/foundation.h"

namespace kestrum::kernels {

// Each step takes 2k/x as c + cl to about 2^-106 (the remainder 2k - c x is
// exact by fma; k is exact, as it steps down by ones) and rounds twice, with
// no division on the path from one value to the next: the divisions of the
// steps are independent of each other and overlap.
KESTRUM_FMA_CLONES void besselDown(double* k, double kf, double x, double* hi, double* lo) {
    double v = *k, f = *lo, g = *hi;
    do {
        const double c = (v + v) / x;
        const double cl = std::fma(-c, x, v + v) / x;
        const double next = std::fma(c, f, std::fma(cl, f, -g));
        g = f;
        f = next;
        v -= 1.0;
    } while (v > kf + 0.5);
    *k = v;
    *lo = f;
    *hi = g;
}

namespace {
constexpr double twoOverPi = 0.63661977236758134;
constexpr double piHi = 3.1415926535897931, piLo = 1.2246467991473532e-16;
} // namespace

// The same step in double-double, f = fh + fl, g = gh + gl, for the orders
// below x, where the recurrence neither damps nor amplifies the rounding
// errors of the steps and they would add up.
inline void stepDD(double k, double mu, double x, double fh, double fl, double gh, double gl, double* rh,
                   double* rl) {
    double c, cl;
    besselRatio(k, mu, x, &c, &cl);
    const double p = c * fh;
    const double pe = std::fma(c, fh, -p) + std::fma(c, fl, cl * fh);
    const double s = p - gh;
    const double bb = s - p;
    const double se = ((p - (s - bb)) - (gh + bb)) + (pe - gl);
    const double h = s + se;
    *rh = h;
    *rl = se - (h - s);
}

// Steed's method for J and Y at mu and mu + 1.  The backward recurrence from an order well beyond x gives
// c J(mu) and c J(mu + 1) with an unknown c > 0; the continued fraction
// p + iq = H'/H = -1/(2x) + i + (i/x) a_1/(b_1 + a_2/(b_2 + ...)),
// a_k = (k - 1/2)^2 - mu^2, b_k = 2(x + ik), for H = H1(mu, x) = J + iY,
// gives r = H(mu + 1)/H(mu) = mu/x - (p + iq), so that
// J(mu + 1) = Re r J(mu) - Im r Y(mu) fixes c Y(mu), and the Wronskian
// q |H|^2 = 2/(pi x) fixes c.
KESTRUM_FMA_CLONES void steedPair(double mu, double x, double* j0, double* j1, double* y0, double* y1) {
    const int nstart = static_cast<int>(1.2 * x) + 25;
    double jhi = 0.0, jlo = 1.0;  // c J at orders mu + k + 1 and mu + k
    const int kx = static_cast<int>(x) + 2;
    int k = nstart;
    for (; k > kx; --k) {
        const double next = besselStep(k, mu, x, jlo, jhi);
        jhi = jlo;
        jlo = next;
        if (std::fabs(jlo) > 1e250) {
            jlo *= 1e-250;
            jhi *= 1e-250;
        }
    }
    // Below x in double-double (the growth is over: no rescaling).
    double jlol = 0.0, jhil = 0.0;
    for (; k >= 1; --k) {
        double nh, nl;
        stepDD(k, mu, x, jlo, jlol, jhi, jhil, &nh, &nl);
        jhi = jlo;
        jhil = jlol;
        jlo = nh;
        jlol = nl;
    }
    // Forward convergents A_k/B_k of the fraction; at these sizes they stay
    // in range over the terms taken.
    const int terms = static_cast<int>(6.0 + 84.0 / x) + 1;
    double ar2 = 1.0, ai2 = 0.0, ar1 = 0.0, ai1 = 0.0;  // A_(k-2), A_(k-1)
    double br2 = 0.0, bi2 = 0.0, br1 = 1.0, bi1 = 0.0;  // B_(k-2), B_(k-1)
    const double m2 = mu * mu, x2 = x + x;
    for (int k = 1; k <= terms; ++k) {
        const double dk = k;
        const double a = (dk - 0.5) * (dk - 0.5) - m2;
        const double bi = dk + dk;
        const double ar = x2 * ar1 - bi * ai1 + a * ar2;
        const double ai = x2 * ai1 + bi * ar1 + a * ai2;
        const double br = x2 * br1 - bi * bi1 + a * br2;
        const double bii = x2 * bi1 + bi * br1 + a * bi2;
        ar2 = ar1;
        ai2 = ai1;
        ar1 = ar;
        ai1 = ai;
        br2 = br1;
        bi2 = bi1;
        br1 = br;
        bi1 = bii;
    }
    // t = A/B, then p + iq = -1/(2x) + i + i t/x.
    const double den = br1 * br1 + bi1 * bi1;
    const double tr = (ar1 * br1 + ai1 * bi1) / den, ti = (ai1 * br1 - ar1 * bi1) / den;
    const double p = -0.5 / x - ti / x;
    const double q = 1.0 + tr / x;
    const double rr = mu / x - p, ri = -q;
    const double cy = (std::fma(rr, jlo, -jhi) + (rr * jlol - jhil)) / ri;  // c Y(mu)
    const double c = std::sqrt((jlo * jlo + cy * cy) * q * (0.5 * piHi * x));
    if (j0) *j0 = (jlo + jlol) / c;
    if (j1) *j1 = (jhi + jhil) / c;
    if (y0) *y0 = cy / c;
    if (y1) *y1 = (ri * jlo + rr * cy) / c;
}

// J(v) = sqrt(2/(pi x)) (P cos chi - Q sin chi), Y(v) = sqrt(2/(pi x))
// (P sin chi + Q cos chi), chi = x - (v/2 + 1/4) pi, P = sum (-1)^k a_2k /
// x^2k, Q = sum (-1)^k a_(2k+1) / x^(2k+1), a_k = prod_(j<=k) (4v^2 -
// (2j-1)^2)/(8j).  The phase of mu + 1 is that of mu less pi/2.
KESTRUM_FMA_CLONES void hankelPair(double mu, double x, double* j0, double* j1, double* y0, double* y1) {
    const double m0 = 4.0 * mu * mu, mp1 = mu + 1.0, m1 = 4.0 * mp1 * mp1;
    const double r8 = 0.125 / x;
    double t0 = 1.0, t1 = 1.0;
    double p0 = 1.0, q0 = 0.0, p1 = 1.0, q1 = 0.0;
    for (int k = 1; k < 120; k += 2) {
        // Odd term k into Q, even term k + 1 into P, with the sign of
        // (-1)^((k-1)/2) for Q and (-1)^((k+1)/2) for P.
        const double o1 = 2.0 * k - 1.0, o2 = 2.0 * k + 1.0;
        const double w1 = r8 / k, w2 = r8 / (k + 1);
        t0 *= (m0 - o1 * o1) * w1;
        t1 *= (m1 - o1 * o1) * w1;
        const double sq = (k & 2) ? -1.0 : 1.0;
        q0 += sq * t0;
        q1 += sq * t1;
        t0 *= (m0 - o2 * o2) * w2;
        t1 *= (m1 - o2 * o2) * w2;
        p0 -= sq * t0;
        p1 -= sq * t1;
        if (std::fabs(t0) < 0x1p-60 && std::fabs(t1) < 0x1p-60) break;
    }
    // chi = x - (mu/2 + 1/4) pi to about 2^-100 as hh + hl (the product
    // with pi and the difference exact), so that cos and sin of chi keep
    // their own relative accuracy, next to the zeros too: the C library
    // reduces hh exactly.
    const double u = 0.5 * mu + 0.25;  // exact
    const double ch = u * piHi;
    const double cl = std::fma(u, piHi, -ch) + u * piLo;
    const double hh = x - ch;
    const double hl = ((x - hh) - ch) - cl;  // (x - hh) - ch exact: x > ch
    const double cs = std::cos(hh), sn = std::sin(hh);
    const double cchi = cs - sn * hl, schi = sn + cs * hl;
    const double amp = std::sqrt(twoOverPi / x);
    if (j0) *j0 = amp * (p0 * cchi - q0 * schi);
    if (j1) *j1 = amp * (p1 * schi + q1 * cchi);
    if (y0) *y0 = amp * (p0 * schi + q0 * cchi);
    if (y1) *y1 = amp * (q1 * schi - p1 * cchi);
}

namespace {
// (*h + *l) * (bh + bl) in double-double.
inline void mulDD(double* h, double* l, double bh, double bl) {
    const double p = *h * bh;
    const double e = std::fma(*h, bh, -p) + (*h * bl + *l * bh);
    *h = p + e;
    *l = e - (*h - p);
}
// One step of the scaled recurrence of jvUpward: *u from u(k) to u(k+1) =
// a u(k) + wh rounded, *e the error of *u by the same recurrence, driven by
// ew (the rounding error of wh) and by the rounding error of the step (a u
// exact as p + pe, p + wh exact as sh + sl); then wh = -s^2 u(k) and its
// error ew for the next step.
inline void upStep(double a, double s2h, double s2l, double* u, double* e, double* wh, double* ew) {
    const double next = std::fma(a, *u, *wh);
    const double p = a * *u, pe = std::fma(a, *u, -p);
    const double sh = p + *wh, bb = sh - p;
    const double sl = (p - (sh - bb)) + (*wh - bb);
    const double enext = std::fma(a, *e, *ew) + ((sh - next) + (sl + pe));
    *wh = -s2h * *u;
    *ew = std::fma(-s2h, *e, std::fma(-s2h, *u, -*wh) - s2l * *u);
    *u = next;
    *e = enext;
}
} // namespace

// The recurrence runs on u(k) = J(mu + k) s^(k-1) with s = x 2^(1-e) in
// [1, 2) (2^(e-1) <= x < 2^e): u(k+1) = (k + mu) 2^(2-e) u(k) - s^2 u(k-1),
// whose first factor is exact (k + mu is a multiple of the last place of n
// and below n).  One fma lies on the path from one value to the next; the
// rounding errors of each step (of that fma, and of -s^2 u(k-1) with s^2 to
// 106 bits) are found exactly beside it and carried as e by the same
// recurrence, so that u + e keeps J scaled far below a rounding of the
// start values, about as the recurrence in double-double would.
// J(n) = (u + e)(kt) s^-(kt-1), the power in double-double, is rounded once.
KESTRUM_FMA_CLONES double jvUpward(double n, double x) {
    const double fl = std::floor(n);
    double mu = n - fl;
    if (mu > 0.5) mu -= 1.0;
    double jlo, jhi;
    if (x >= 20.0)
        hankelPair(mu, x, &jlo, &jhi, nullptr, nullptr);
    else
        steedPair(mu, x, &jlo, &jhi, nullptr, nullptr);
    const double kt = n - mu;  // an integer, exact
    if (kt <= 1.0) return kt == 0.0 ? jlo : jhi;
    int ex;
    std::frexp(x, &ex);
    const double sc = std::ldexp(1.0, 2 - ex);
    const double s = x * (0.5 * sc);  // exact
    const double s2h = s * s, s2l = std::fma(s, s, -s2h);
    // s^-(kt-1) as ph + pl: the power by squaring, then its reciprocal.
    double ph = 1.0, pl = 0.0, bh = s, bl = 0.0;
    for (unsigned m = static_cast<unsigned>(kt - 1.0);;) {
        if (m & 1u) mulDD(&ph, &pl, bh, bl);
        m >>= 1;
        if (m == 0) break;
        mulDD(&bh, &bl, bh, bl);
    }
    {
        const double r = 1.0 / ph;
        pl = (std::fma(-r, ph, 1.0) - r * pl) * r;
        ph = r;
    }
    // u(1), and -s^2 u(0) = -s J(mu) as wh + ew (exact).
    double u = jhi, wh = -s * jlo, ew = std::fma(-s, jlo, -wh), e = 0.0;
    double a = (1.0 + mu) * sc;  // (k + mu) 2^(2-e) at k = 1, stepping exactly by sc
    for (long i = static_cast<long>(kt) - 2; i > 0; --i) {
        upStep(a, s2h, s2l, &u, &e, &wh, &ew);
        a += sc;
    }
    // The last step, u(kt) = rh + rl.
    const double p = a * u, pe = std::fma(a, u, -p);
    const double sh = p + wh, bb = sh - p;
    const double sl = ((p - (sh - bb)) + (wh - bb)) + (pe + std::fma(a, e, ew));
    const double rh = sh + sl, rl = sl - (rh - sh);
    return std::fma(rh, ph, std::fma(rh, pl, rl * ph));
}

// The continued fraction for J(n)/J(n-1), x/(2n - x^2/(2n + 2 - ...)), by
// its forward convergents p/q, stopped where two of them agree to 2^-53:
// their difference is D/(q(k-1) p(k)) with D = x (x^2)^k carried alongside,
// so that only the last convergent is divided out.  Then J(n-1)/J(n) down
// to the order m by the recurrence on v(j) = J(n-j)/J(n) s^j, s as in
// jvUpward: v(j+1) = (n - j) 2^(2-e) v(j) - s^2 v(j-1), one fma from one
// value to the next, the rounding errors of -s^2 v(j-1) carried by the same
// recurrence (downwards from the order the recurrence damps the others).
KESTRUM_FMA_CLONES double jvBelowOrder(double n, double x, double m) {
    constexpr double big = 0x1p57;
    const double x2 = x * x, xk = -x2;
    double pkm2 = 0.0, qkm2 = 1.0, pkm1 = x, qkm1 = n + n, yk = n + n, d = x;
    for (int ctr = 0;;) {
        yk += 2.0;
        const double pk = pkm1 * yk + pkm2 * xk;
        const double qk = qkm1 * yk + qkm2 * xk;
        d *= x2;
        const bool done = d < MACHEP * std::fabs(qkm1 * pk);
        pkm2 = pkm1;
        pkm1 = pk;
        qkm2 = qkm1;
        qkm1 = qk;
        if (done) break;
        if (++ctr > 1000) {
            mtherr("jv", KERR_UNDERFLOW);
            break;
        }
        if (std::fabs(pk) > big) {
            pkm2 /= big;
            pkm1 /= big;
            qkm2 /= big;
            qkm1 /= big;
            d /= big * big;
        }
    }
    const double ans = pkm1 / qkm1;  // J(n)/J(n-1)
    int ex;
    std::frexp(x, &ex);
    const double sc = std::ldexp(1.0, 2 - ex);
    const double s = x * (0.5 * sc);  // exact
    const double s2h = s * s, s2l = std::fma(s, s, -s2h);
    const double jm = n - m;  // an integer >= 1
    // s^jm as ph + pl.
    double ph = 1.0, pl = 0.0, bh = s, bl = 0.0;
    for (unsigned t = static_cast<unsigned>(jm);;) {
        if (t & 1u) mulDD(&ph, &pl, bh, bl);
        t >>= 1;
        if (t == 0) break;
        mulDD(&bh, &bl, bh, bl);
    }
    double vold = 1.0, v = s / ans, e = 0.0, eold = 0.0;  // orders n, n - 1
    double a = (n - 1.0) * sc;
    for (long i = static_cast<long>(jm) - 1; i > 0; --i) {
        const double wh = -s2h * vold;
        const double r = std::fma(-s2h, vold, -wh) - s2l * vold;
        const double next = std::fma(a, v, wh);
        const double enext = std::fma(a, e, std::fma(-s2h, eold, r));
        vold = v;
        v = next;
        eold = e;
        e = enext;
        a -= sc;
    }
    // J(n) = J(m) s^jm / (v + e), rounded once.
    const double jmv = jvUpward(m, x);
    const double t = jmv * ph, te = std::fma(jmv, ph, -t) + jmv * pl;
    const double q1 = t / v;
    return q1 + ((std::fma(-q1, v, t) + te) - q1 * e) / v;
}

KESTRUM_FMA_CLONES double jvHalfUpward(double n, double x) {
    const double amp = std::sqrt(twoOverPi / x), sx = std::sin(x), cx = std::cos(x);
    double jlo = amp * sx, jhi = amp * (sx / x - cx);  // orders 1/2 and 3/2
    const double kt = n - 0.5;  // an integer, exact
    for (double k = 1.0; k < kt; k += 1.0) {
        const double next = besselStep(k, 0.5, x, jhi, jlo);
        jlo = jhi;
        jhi = next;
    }
    return kt == 0.0 ? jlo : jhi;
}

} // namespace kestrum::kernels
