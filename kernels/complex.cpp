// Complex arithmetic, elementary functions and the complex gamma family.
// Each routine reads all it needs of its operands before it writes the
// result, so results may overwrite operands.
#include "kernels/complex.h"

#include <cmath>
#include <limits>

#include "kernels/double_double.h"
#include "kernels/error_model.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/gamma_series.h"

namespace kestrum::kernels {

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

double cabs(const cmplx* z) { return std::hypot(z->r, z->i); }

// The products and sums of cmul and cadd, written out for the loops of this
// file: the exported routines are called through the symbol table.
inline cmplx mulOf(const cmplx& a, const cmplx& b) { return {b.r * a.r - b.i * a.i, b.r * a.i + b.i * a.r}; }

// *s + a as *s plus a rounding error added to *e.
inline void addExact(double* s, double* e, double a) {
    const DD d = ddTwoSum(*s, a);
    *s = d.hi;
    *e += d.lo;
}

// Stirling series coefficients B(2k)/(2k(2k-1)), k = 1 ... 11.
static const double STIRLING[11] = {
    0.083333333333333329,   -0.0027777777777777779, 0.00079365079365079365,
    -0.00059523809523809529, 0.00084175084175084171, -0.0019175269175269176,
    0.00641025641025641,    -0.029550653594771242,  0.17964437236883057,
    -1.3924322169059011,    13.402864044168393,
};

// Asymptotic series of psi: close to B(2k)/(2k), k = 1 ... 15.
static const double BER[15] = {
    0.083333333333332996,  -0.0083333333333333315, 0.0039682539682539724,
    -0.0041666666666666996, 0.0075757575757578579, -0.021092796092799002,
    0.083333333333385995,  -0.44325980392269598,   3.053954330301238,
    -26.456212122290719,   281.4601449734385,      -3607.510548751422,
    54827.583476402062,    -974936.83402670547,    20052696.633907251,
};

// ln MAXNUM: e^x is finite up to here.
constexpr double LOG_MAXNUM = 709.782712893384;

// Beyond this modulus (u - 1/2) ln u overflows.
constexpr double CLGAM_MAX = 2.556348e305;

// Real part up to which clgam shifts its argument before the Stirling sum
// (where |z| < 10).
constexpr double CLGAM_SHIFT = 10.0;

bool atPole(const cmplx* z) {
    if (!(z->r < MACHEP && std::fabs(z->i) < MACHEP)) return false;
    const cmplx d{z->r - round(z->r), z->i};
    return cabs(&d) < MACHEP;
}

// The number of terms K of Stirling's series sum c_k / u^(2k-1) for |u|^2
// at least STIRLING_D2[K - 1] and Re u >= 10: from there on the first term
// left out is below 2^-60 (and the remainder a small multiple of it, larger
// only where |Im u| and with it |u| are large).
static const double STIRLING_D2[11] = {2.2e10, 1e6, 1.8e4, 2200, 640, 290, 170, 115, 86, 70, 0.0};

// The same for Re u < 10 and |u| >= 10, up to |arg u| = pi/2: there the
// remainder may reach 2^(K+1) times the first term left out, which stays
// below 2^-56 (|ln gamma| exceeds 12 there).
static const double STIRLING_D2_WIDE[11] = {8.7e9, 7.4e5, 1.8e4, 2500, 800, 390, 235, 165, 130, 108, 0.0};

// From this |z|^2 on lgamRight sums Stirling's series without the shift.
constexpr double CLGAM_NO_SHIFT2 = 100.0;

// ln gamma(z) for Re z >= 1/2 (principal branch): Stirling's series at
// u = z + n, n the shift that takes Re u to CLGAM_SHIFT or beyond (none for
// |z|^2 >= CLGAM_NO_SHIFT2, where |u| is large enough without it).
bool lgamRight(const cmplx* z, cmplx* s) {
    cmplx u = *z;
    int n = 0;
    // Re u = Re z + n rounds (ulp 2^-49 above 8): the series is summed at
    // u, that is at z' = u - n = z + delta, and -delta psi(z') is added.
    double delta = 0.0;
    const bool wide = u.r < CLGAM_SHIFT;
    if (wide && u.r * u.r + u.i * u.i < CLGAM_NO_SHIFT2) {
        const double d = std::ceil(CLGAM_SHIFT - u.r);
        u.r += d;
        n = static_cast<int>(d);
        delta = (u.r - d) - z->r;  // both steps exact
    }
    const double d2 = u.r * u.r + u.i * u.i;
    cmplx v, lu;
    if (d2 <= 1e300) {
        const double r = 1.0 / d2;
        v = {u.r * r, -u.i * r};
        lu = {0.5 * std::log(d2), std::atan2(u.i, u.r)};
    } else {
        // |u| beyond 1e150 (no shift): one term, and no squares.
        cddiv(&u, 1.0, &v);
        clog(&u, &lu);
    }

    // The series in p = v^2, as its even and odd terms in p^2 side by side,
    // each from its smallest term.
    int K = 1;
    const double* D2 = wide && n == 0 ? STIRLING_D2_WIDE : STIRLING_D2;
    for (int k = 0; k < 10; ++k) K += d2 < D2[k];
    const cmplx p{(v.r - v.i) * (v.r + v.i), 2.0 * v.r * v.i};
    const cmplx p2 = mulOf(p, p);
    // The last even and odd k below K (with one term, K = 1, there is no odd
    // one: ko is -1 then).
    const int ke = (K - 1) & ~1, ko = (K - 2) | 1;
    cmplx te{STIRLING[ke], 0.0}, to{ko > 0 ? STIRLING[ko] : 0.0, 0.0};
    for (int k = ke - 2; k >= 0; k -= 2) {
        te = mulOf(te, p2);
        te.r += STIRLING[k];
    }
    for (int k = ko - 2; k >= 1; k -= 2) {
        to = mulOf(to, p2);
        to.r += STIRLING[k];
    }
    to = mulOf(to, p);
    cmplx t{te.r + to.r, te.i + to.i};
    t = mulOf(t, v);

    // s = (u - 1/2) ln u - u + ln sqrt(2 pi) + t - ln((u - 1)...(u - n)),
    // the n logarithms of the recurrence written as n ln u + ln Q with
    // Q = prod (u - j)/u, so that the large part n ln u of the first factor
    // cancels analytically: (u - 1/2 - n) ln u + ... - ln Q.
    const cmplx h{(u.r - 0.5) - n, u.i};
    // The terms, of sizes up to |u ln u|, multiplied and added without
    // rounding (beyond |u| = 1e150 the products could not be split, and
    // the relative error of the sum is that of ln u): each keeps its error
    // in the low parts er, ei.
    double sr, si, er, ei;
    if (d2 <= 1e300) {
        const DD a = ddTwoProdSplit(h.r, lu.r), b = ddTwoProdSplit(h.i, lu.i);
        const DD c = ddTwoProdSplit(h.r, lu.i), d = ddTwoProdSplit(h.i, lu.r);
        sr = a.hi;
        si = c.hi;
        er = a.lo - b.lo;
        ei = c.lo + d.lo;
        addExact(&sr, &er, -b.hi);
        addExact(&si, &ei, d.hi);
    } else {
        const cmplx hl = mulOf(h, lu);
        sr = hl.r;
        si = hl.i;
        er = ei = 0.0;
    }
    addExact(&sr, &er, -u.r);
    addExact(&sr, &er, LS2P);
    addExact(&si, &ei, -u.i);
    if (n > 0) {
        // Q = P / u^n with P = (u - 1)...(u - n) (exact factors) and u^n
        // as running products: each rounds about once per step, against
        // a division per factor.  The branch: ln Q must be the sum of the
        // principal logarithms of the factors (u - j)/u.  u - j and u lie on
        // the same side of the real axis with positive real parts, so each
        // factor turns the partial quotient by less than pi/2, all in the
        // direction of the sign of Im u; the quotient passes the negative
        // real axis exactly where its imaginary part changes sign that way,
        // and each passage adds 2 pi to the principal argument.  The sign
        // of Im(P_j / u^j) is that of Im(P_j conj(u^j)).
        // The factors go in pairs (u - j)(u - j - 1), formed apart from
        // the running products, which turn by less than pi per step.
        const bool up = u.i > 0.0, down = u.i < 0.0;
        const cmplx u2 = mulOf(u, u);
        // The derivative P' = P sum 1/(u - j), for psi(z') = psi(u) - P'/P.
        cmplx P{1.0, 0.0}, U{1.0, 0.0}, dP{0.0, 0.0};
        int j = 0;
        if (n & 1) {
            P = {u.r - 1.0, u.i};
            U = u;
            dP = {1.0, 0.0};
            j = 1;
        }
        double before = P.i * U.r - P.r * U.i;
        int turns = 0;
        for (; j < n; j += 2) {
            const cmplx f{u.r - (j + 1), u.i}, g{u.r - (j + 2), u.i};
            const cmplx F = mulOf(f, g);
            const cmplx dF{f.r + g.r, 2.0 * u.i};
            const cmplx a = mulOf(dP, F), b = mulOf(P, dF);
            dP = {a.r + b.r, a.i + b.i};
            P = mulOf(P, F);
            U = mulOf(U, u2);
            const double im = P.i * U.r - P.r * U.i;
            turns += up ? int(before >= 0.0 && im < 0.0) : -int(down && before <= 0.0 && im > 0.0);
            before = im;
        }
        // Q = P conj(u^n) / |u^n|^2: its argument from the numerator alone.
        const double uu = U.r * U.r + U.i * U.i;
        const cmplx q{P.r * U.r + P.i * U.i, before};
        const double pp = P.r * P.r + P.i * P.i;
        double lqr = 0.5 * std::log(pp / uu);
        double lqi = std::atan2(q.i, q.r);
        if (q.i == 0.0 && q.r < 0.0) lqi = up ? PI : -PI;
        lqi += 2.0 * PI * turns;
        addExact(&sr, &er, -lqr);
        addExact(&si, &ei, -lqi);
        if (delta != 0.0) {
            // psi(u) to a few digits is enough: |delta| <= 2^-50.
            const double rp = 1.0 / pp;
            const double gr = (dP.r * P.r + dP.i * P.i) * rp, gi = (dP.i * P.r - dP.r * P.i) * rp;
            const double psr = lu.r - 0.5 * v.r - gr, psi_ = lu.i - 0.5 * v.i - gi;
            er -= delta * psr;
            ei -= delta * psi_;
        }
    }
    s->r = sr + (er + t.r);
    s->i = si + (ei + t.i);
    return true;
}

// The tail of Stirling's series, sum c_k / u^(2k+1), for |u| >= 20 within
// |arg u| <= 3 pi/4, where its 11 terms reach double precision.
void stirlingTail(const cmplx* u, cmplx* t) {
    cmplx v, p;
    cddiv(u, 1.0, &v);
    cmul(&v, &v, &p);
    *t = {0.0, 0.0};
    for (int k = 0; k < 11; ++k) {
        cmplx term;
        cdmul(&v, STIRLING[k], &term);
        cadd(&term, t, t);
        cmul(&v, &p, &v);
        if (!(std::fmax(std::fabs(term.r), std::fabs(term.i)) > MACHEP * cabs(t))) break;
    }
}

// Where lnGammaDiff may take its argument.
bool stirlingRegion(const cmplx* u) {
    return cabs(u) >= 20.0 && std::fabs(std::atan2(u->i, u->r)) <= 0.75 * PI;
}

// ln gamma(x) - ln gamma(x + y) (principal branches) for x and x + y in the
// Stirling region:
//   -y ln x - (x + y - 1/2) ln(1 + y/x) + y + tail(x) - tail(x + y).
// The large parts (x - 1/2) ln x of both log-gammas cancel analytically;
// ln(1 + y/x) is taken on the branch that makes ln x + ln(1 + y/x) the
// principal ln(x + y).
void lnGammaDiff(const cmplx* x, const cmplx* y, cmplx* d) {
    cmplx s, lx, ls, q, l1;
    cadd(x, y, &s);
    clog(x, &lx);
    clog(&s, &ls);
    cdiv(x, y, &q);
    // ln(1 + q) without cancellation for small q.
    l1.r = 0.5 * std::log1p(q.r * (2.0 + q.r) + q.i * q.i);
    l1.i = std::atan2(q.i, 1.0 + q.r);
    l1.i += 2.0 * PI * round((ls.i - lx.i - l1.i) / (2.0 * PI));
    cmplx t1, t2, h{s.r - 0.5, s.i};
    cmul(y, &lx, &t1);
    cmul(&h, &l1, &t2);
    cmplx tx, ts;
    stirlingTail(x, &tx);
    stirlingTail(&s, &ts);
    d->r = (y->r - t1.r - t2.r) + (tx.r - ts.r);
    d->i = (y->i - t1.i - t2.i) + (tx.i - ts.i);
}

// ln sin(pi z) on the branch that is continuous in the half-plane of z (the
// upper one for Im z = 0).  For Im z >= 0
//   sin(pi z) = (i/2) e^(-i pi z) (1 - e^(2 pi i z)),
// and |e^(2 pi i z)| <= 1 keeps the last factor in the right half-plane, so
// its principal logarithm is continuous.  1 - e^(2 pi i z) is formed from
// the exact fractional part of x and expm1, which keeps it accurate next to
// the zeros and keeps cosh and sinh of large |y| out of the computation.
// The terms pi |y|, pi x and the constants are added without rounding, each
// error kept in the low parts Llo.
void lnSinPi(const cmplx* z, cmplx* L, cmplx* Llo) {
    const double x = z->r;
    const bool lower = z->i < 0.0;
    const double y = std::fabs(z->i);
    const double f = x - round(x);
    const double a = -2.0 * PI * y;
    const double em = std::expm1(a);
    // cos 2 pi f and sin 2 pi f from the sine and cosine of pi f (|f| <= 1/2):
    // the first to an absolute error of a few units of 2^-53, which is all
    // that the product with em needs.
    const double s1 = std::sin(PI * f), c1 = std::cos(PI * f);
    const cmplx w{2.0 * s1 * s1 - em * ((c1 - s1) * (c1 + s1)), -std::exp(a) * (2.0 * s1 * c1)};
    // |w| lies between 2 pi |z - n| (z next to a pole n, at least 2^-50
    // away) and 2: its square neither overflows nor underflows.
    const cmplx lw{0.5 * std::log(w.r * w.r + w.i * w.i), std::atan2(w.i, w.r)};
    // pi = PI + PI_LO, pi/2 and ln 2 likewise.
    constexpr double PI_LO = 1.2246467991473532e-16, PIO2_LO = 6.123233995736766e-17,
                     LOGE2_LO = 2.3190468138462996e-17;
    double lr, li, er, ei;
    if (y < 0x1p900 && std::fabs(x) < 0x1p900) {
        const DD py = ddTwoProdSplit(PI, y), px = ddTwoProdSplit(PI, x);
        lr = py.hi;
        er = py.lo + (PI_LO * y - LOGE2_LO);
        li = -px.hi;
        ei = -px.lo - PI_LO * x + PIO2_LO;
    } else {
        lr = PI * y;
        li = -PI * x;
        er = ei = 0.0;
    }
    addExact(&lr, &er, -LOGE2);
    addExact(&lr, &er, lw.r);
    addExact(&li, &ei, PIO2);
    addExact(&li, &ei, lw.i);
    if (lower) {
        li = -li;
        ei = -ei;
    }
    *L = {lr, li};
    *Llo = {er, ei};
}

// c[0] t^n + ... + c[n] for a complex t.
void cpolevl(const cmplx* t, const double* c, int n, cmplx* s) {
    cmplx p{c[0], 0.0};
    for (int j = 1; j <= n; ++j) {
        p = mulOf(p, *t);
        p.r += c[j];
    }
    *s = p;
}

// ln(1 + t) without cancellation for small t.
void clog1p(const cmplx* t, cmplx* w) {
    const double r = 0.5 * std::log1p(t->r * (2.0 + t->r) + t->i * t->i);
    w->i = std::atan2(t->i, 1.0 + t->r);
    w->r = r;
}

// ln gamma(z) within 3/4 of the zeros 1 and 2 by the series in t = z - 1 or
// z - 2 (the real part exact); false elsewhere.  There the value is small,
// and the shift of lgamRight would add terms of size 10 to it and take them
// away again.
bool lgamNearZeros(const cmplx* z, cmplx* w) {
    const cmplx t{z->r < 1.5 ? z->r - 1.0 : z->r - 2.0, z->i};
    if (!(t.r * t.r + t.i * t.i <= 0.5625)) return false;  // |t| <= 3/4
    cmplx s;
    cpolevl(&t, LGS, 37, &s);
    s = mulOf(s, t);
    if (z->r < 1.5) {
        cmplx l;
        clog1p(&t, &l);
        csub(&l, &s, &s);
    }
    *w = s;
    return true;
}

// ln gamma(u) for Re u >= 1/2 within 3/2 of 1, 2 or 3 by the series of
// ln gamma(2 + t) in t = u - c (the real part exact), c the nearest of the
// three, with one step of the recurrence for c = 1 and c = 3; false
// elsewhere.  This is where |ln gamma| is small to moderate and the shift of
// lgamRight would leave its absolute error of some 2^-49 on it.  For
// Re u >= 1/2 each logarithm of the recurrence is principal, so the result
// is the principal ln gamma that lgamRight gives.
bool lgamWide(const cmplx* u, cmplx* w) {
    if (!(u->r >= 0.5)) return false;
    const double c = u->r < 1.5 ? 1.0 : u->r < 2.5 ? 2.0 : 3.0;
    const cmplx t{u->r - c, u->i};
    const double at2 = t.r * t.r + t.i * t.i;
    if (!(at2 <= 2.25)) return false;  // |t| <= 3/2
    // The terms the series needs on |t| <= RADIUS[k] (omitted part below
    // 2^-61), compared as squares; the table holds 140.
    static const double RADIUS2[6] = {1.0, 1.21, 1.44, 1.69, 1.96, 2.25};
    static const int TERMS[6] = {56, 65, 76, 90, 108, 140};
    int k = 0;
    while (k < 5 && at2 > RADIUS2[k]) ++k;
    const int n = TERMS[k];
    cmplx s;
    cpolevl(&t, LGW + (140 - n), n - 1, &s);
    s = mulOf(s, t);
    if (c == 1.0) {
        // ln gamma(u) = ln gamma(u + 1) - ln u
        cmplx l;
        clog1p(&t, &l);
        csub(&l, &s, &s);
    } else if (c == 3.0) {
        // ln gamma(u) = ln gamma(u - 1) + ln(u - 1)
        const cmplx v{u->r - 1.0, u->i};
        cmplx l;
        clog(&v, &l);
        cadd(&l, &s, &s);
    }
    *w = s;
    return true;
}

// ln gamma(z); false (w untouched) on a failure, which is reported.
bool clgamOk(const cmplx* z, cmplx* w) {
    if (atPole(z)) {
        mtherr("clgam", KERR_SING);
        return false;
    }
    // |z| <= |Re z| + |Im z|: the modulus only where the sum is large.
    if (std::fabs(z->r) + std::fabs(z->i) > CLGAM_MAX && cabs(z) > CLGAM_MAX) {
        mtherr("clgam", KERR_OVERFLOW);
        return false;
    }
    if (std::isnan(z->r) || std::isnan(z->i)) {
        w->r = w->i = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (lgamNearZeros(z, w)) return true;
    // Reflection for Re z < 1/2:
    //   ln gamma(z) = ln pi - ln sin(pi z) - ln gamma(1 - z).
    const bool reflect = z->r < 0.5;
    const cmplx u = reflect ? cmplx{1.0 - z->r, -z->i} : *z;
    cmplx s;
    if (!lgamNearZeros(&u, &s) && !lgamWide(&u, &s) && !lgamRight(&u, &s)) {
        mtherr("clgam", KERR_TLOSS);
        return false;
    }
    if (!reflect) {
        *w = s;
        return true;
    }
    // ln pi - ln sin(pi z) - ln gamma(1 - z), the large parts added
    // without rounding.
    constexpr double LPI_LO = 1.0265951162707826e-17;
    cmplx L, Llo;
    lnSinPi(z, &L, &Llo);
    double wr = LPI, er = LPI_LO - Llo.r, wi = -L.i, ei = -Llo.i;
    addExact(&wr, &er, -L.r);
    addExact(&wr, &er, -s.r);
    addExact(&wi, &ei, -s.i);
    w->r = wr + er;
    w->i = wi + ei;
    return true;
}

// cot(pi z), reduced first by the nearest integer to Re z (exact) so that
// the argument of the tangent carries no rounding from the period.
void cotPi(const cmplx* z, cmplx* w) {
    cmplx t{PI * (z->r - round(z->r)), PI * z->i};
    ccot(&t, w);
}

// psi(u) next to the zero x0 of psi by its series in h = u - x0 (the real
// part exact), for |h| <= 0.54 and, one step of the recurrence away, for
// |h -+ 1| <= 0.54; false elsewhere.  There the shift of cpsi would leave
// its absolute error of some 2^-50 on a small value.
bool psiNearRoot(const cmplx* u, cmplx* w) {
    static const double STEPS[3] = {0.0, 1.0, -1.0};
    for (double step : STEPS) {
        const cmplx v{u->r + step, u->i};
        const cmplx h{(v.r - PSI_ROOT_HI) - PSI_ROOT_LO, v.i};
        if (!(cabs(&h) <= 0.54)) continue;
        cpolevl(&h, PSR, 39, w);
        cmul(w, &h, w);
        // psi(u) = psi(u + 1) - 1/u, psi(u) = psi(u - 1) + 1/(u - 1)
        if (step != 0.0) {
            const cmplx a{step > 0.0 ? u->r : v.r, u->i};
            cmplx q;
            cddiv(&a, step, &q);
            csub(&q, w, w);
        }
        return true;
    }
    return false;
}

bool isPoleOfGamma(const cmplx* z) {
    if (z->i == 0.0) return z->r <= 0.0 && z->r == std::floor(z->r);
    return atPole(z);
}

// The log-gamma term of clbeta; false on a failure of clgam.
bool lgamTerm(const cmplx* z, cmplx* g) {
    if (z->i == 0.0) {
        g->r = lgam(z->r);
        g->i = z->r < 0.0 ? std::ceil(-z->r) * PI : 0.0;
        // lgam answers a pole or an overflow with +-MAXNUM, never a value.
        return std::fabs(g->r) != MAXNUM;
    }
    return clgamOk(z, g);
}

// m 2^e with m rescaled to a largest part in [1/2, 1), e adjusted; unless
// forced, only once the largest part leaves [2^-500, 2^500].
void rescale(cmplx* m, int* e, bool force) {
    const double big = std::fmax(std::fabs(m->r), std::fabs(m->i));
    if (!(big > 0.0) || !std::isfinite(big)) return;  // caught by the caller
    if (!force && big > 0x1p-500 && big < 0x1p500) return;  // room for more factors
    int k;
    std::frexp(big, &k);
    m->r = std::ldexp(m->r, -k);
    m->i = std::ldexp(m->i, -k);
    *e += k;
}

// m 2^e *= f, rescaled so that long products neither overflow nor
// underflow.
void scaledMul(cmplx* m, int* e, const cmplx* f) {
    cmul(m, f, m);
    rescale(m, e, false);
}

// (x)(x + 1)...(x + n - 1) as m 2^e, the real part of x being x->r + lo;
// false when it is not a finite nonzero number.  With lo each factor keeps
// its relative accuracy also where x->r + j is small against x->r.
bool shiftProduct(const cmplx* x, double lo, int n, cmplx* m, int* e) {
    *m = {1.0, 0.0};
    *e = 0;
    for (int j = 0; j < n; ++j) {
        const cmplx f{(x->r + j) + lo, x->i};
        scaledMul(m, e, &f);
    }
    rescale(m, e, true);
    const double big = std::fmax(std::fabs(m->r), std::fabs(m->i));
    return big > 0.0 && std::isfinite(big);
}

// The number of unit steps that take Re x to at least CLGAM_SHIFT.
// Far to the left the count is capped (it then exceeds every step budget).
int shiftSteps(double x) {
    if (!(x < CLGAM_SHIFT)) return 0;
    const double steps = std::ceil(CLGAM_SHIFT - x);
    return steps < 1.0e6 ? static_cast<int>(steps) : 1000000;
}

// Steps of the recurrence cbetaDirect takes at most for a and b together.
constexpr int BETA_MAX_STEPS = 400;

// B(a, b) = gamma(a) gamma(b) / gamma(a + b) without the log-gammas
// themselves.  With a' = a + m and b' = b + n shifted to real parts >= 10
// and s' = a' + b',
//   B = e^L (s)(s + 1)...(s + m + n - 1) / [(a)...(a + m - 1) (b)...(b + n - 1)],
//   L = -(a' - 1/2) ln(1 + b'/a') - (b' - 1/2) ln(1 + a'/b') - (1/2) ln s'
//       + ln sqrt(2 pi) + tail(a') + tail(b') - tail(s'):
// in Stirling's formulas for the three the terms -a' - b' + s' cancel
// exactly, and the parts (x - 1/2) ln x combine into logarithms of the
// quotients (for real parts > 0 the principal logarithms add up so).  Only
// L, of the size of ln B, goes through the exponential, and the products,
// formed in scaled arithmetic, keep their relative accuracy.  False where a
// or b is a pole, a + b is a zero of B, the shifts exceed BETA_MAX_STEPS,
// or a part or the result leaves the range of normal doubles: the caller
// takes the logarithmic route there.
bool cbetaDirect(const cmplx* a, const cmplx* b, cmplx* w) {
    // a + b with the rounding error of its real part in lo (two-sum).
    cmplx s;
    cadd(a, b, &s);
    const double bv = s.r - a->r;
    const double lo = (a->r - (s.r - bv)) + (b->r - bv);
    // Factors below 2^300 keep the scaled products far from overflow.
    if (!(cabs(a) < 0x1p300 && cabs(b) < 0x1p300)) return false;
    if (isPoleOfGamma(a) || isPoleOfGamma(b) || isPoleOfGamma(&s)) return false;
    const int m = shiftSteps(a->r), n = shiftSteps(b->r);
    if (m > BETA_MAX_STEPS || n > BETA_MAX_STEPS || m + n > BETA_MAX_STEPS) return false;
    cmplx ma, mb, ms;
    int ea, eb, es;
    if (!shiftProduct(a, 0.0, m, &ma, &ea) || !shiftProduct(b, 0.0, n, &mb, &eb) ||
        !shiftProduct(&s, lo, m + n, &ms, &es))
        return false;

    const cmplx a1{a->r + m, a->i}, b1{b->r + n, b->i};
    cmplx s1, q, l1, l2, ls;
    cadd(&a1, &b1, &s1);
    cdiv(&a1, &b1, &q);  // b'/a'
    clog1p(&q, &l1);
    cdiv(&b1, &a1, &q);  // a'/b'
    clog1p(&q, &l2);
    clog(&s1, &ls);
    const cmplx ha{a1.r - 0.5, a1.i}, hb{b1.r - 0.5, b1.i};
    cmplx t1, t2, ta, tb, ts;
    cmul(&ha, &l1, &t1);
    cmul(&hb, &l2, &t2);
    stirlingTail(&a1, &ta);
    stirlingTail(&b1, &tb);
    stirlingTail(&s1, &ts);
    cmplx L{(LS2P - 0.5 * ls.r) - t1.r - t2.r + ((ta.r + tb.r) - ts.r),
            -0.5 * ls.i - t1.i - t2.i + ((ta.i + tb.i) - ts.i)};
    if (!(std::fabs(L.r) < 700.0)) return false;

    // v 2^e = ms 2^es / (ma mb 2^(ea + eb)), the quotient of mantissas of
    // size near 1.
    cmplx d, v;
    int ed = 0;
    cmul(&ma, &mb, &d);
    rescale(&d, &ed, true);
    const int e = es - ea - eb - ed;
    cdiv(&d, &ms, &v);
    cmplx ex;
    cexp(&L, &ex);
    cmul(&ex, &v, &v);
    const cmplx r{std::ldexp(v.r, e), std::ldexp(v.i, e)};
    const double big = std::fmax(std::fabs(r.r), std::fabs(r.i));
    if (!(big >= std::numeric_limits<double>::min() && big <= MAXNUM)) return false;
    *w = r;
    return true;
}

} // namespace

void cadd(const cmplx* a, const cmplx* b, cmplx* c) {
    const double r = b->r + a->r, i = b->i + a->i;
    c->r = r;
    c->i = i;
}

void csub(const cmplx* a, const cmplx* b, cmplx* c) {
    const double r = b->r - a->r, i = b->i - a->i;
    c->r = r;
    c->i = i;
}

void cmul(const cmplx* a, const cmplx* b, cmplx* c) {
    const double r = b->r * a->r - b->i * a->i;
    const double i = b->r * a->i + b->i * a->r;
    c->r = r;
    c->i = i;
}

void cdmul(const cmplx* a, double d, cmplx* c) {
    const double r = d * a->r, i = d * a->i;
    c->r = r;
    c->i = i;
}

void cdiv(const cmplx* a, const cmplx* b, cmplx* c) {
    const double m = cabs(a);
    if (m == 0.0) {
        c->r = c->i = MAXNUM;
        mtherr("cdiv", KERR_OVERFLOW);
        return;
    }
    const double ur = a->r / m, ui = a->i / m;
    const double p = b->r * ur + b->i * ui;
    const double q = b->i * ur - b->r * ui;
    if (m < 1.0 && (std::fabs(p) > MAXNUM * m || std::fabs(q) > MAXNUM * m)) {
        c->r = c->i = MAXNUM;
        mtherr("cdiv", KERR_OVERFLOW);
        return;
    }
    c->r = p / m;
    c->i = q / m;
}

void cddiv(const cmplx* a, double d, cmplx* c) {
    const double m = cabs(a);
    if (m == 0.0) {
        c->r = c->i = MAXNUM;
        mtherr("cdiv", KERR_OVERFLOW);
        return;
    }
    const double g = d / m;
    const double p = g * a->r, q = -g * a->i;
    if (m < 1.0 && (std::fabs(p) > MAXNUM * m || std::fabs(q) > MAXNUM * m)) {
        c->r = c->i = MAXNUM;
        mtherr("cdiv", KERR_OVERFLOW);
        return;
    }
    c->r = p / m;
    c->i = q / m;
}

void cmov(const cmplx* a, cmplx* b) { *b = *a; }

void cneg(cmplx* a) {
    a->r = -a->r;
    a->i = -a->i;
}

void csqrt(const cmplx* z, cmplx* w) {
    const double x = z->r, y = z->i;
    if (y == 0.0) {
        if (x < 0.0) {
            w->r = 0.0;
            w->i = std::sqrt(-x);
        } else {
            w->r = std::sqrt(x);
            w->i = 0.0;
        }
        return;
    }
    if (x == 0.0) {
        const double r = std::sqrt(0.5 * std::fabs(y));
        w->r = y > 0.0 ? r : -r;
        w->i = r;
        return;
    }
    double t;
    if (std::fabs(y) < 0.0002 * std::fabs(x) && x > 0.0)
        t = 0.25 * y * (y / x);
    else
        t = 0.5 * (cabs(z) - x);
    const double r = std::sqrt(t);
    cmplx q{y / (2.0 * r), r}, u;
    cdiv(&q, z, &u);
    cadd(&q, &u, &u);
    w->r = 0.5 * u.r;
    w->i = 0.5 * u.i;
}

void clog(const cmplx* z, cmplx* w) {
    const double r = std::log(cabs(z));
    const double i = std::atan2(z->i, z->r);
    w->r = r;
    w->i = i;
}

void cexp(const cmplx* z, cmplx* w) {
    const double e = std::exp(z->r);
    if (z->i == 0.0) {
        // A real argument gives a real result, also when e^x is infinite.
        w->r = e;
        w->i = z->i;
        return;
    }
    const double y = z->i;
    w->r = e * std::cos(y);
    w->i = e * std::sin(y);
}

void cchsh(double x, double* c, double* s) {
    if (std::fabs(x) <= 0.5) {
        *c = std::cosh(x);
        *s = std::sinh(x);
    } else {
        const double e = std::exp(x);
        const double ei = 0.5 / e;
        const double eh = 0.5 * e;
        *c = eh + ei;
        *s = eh - ei;
    }
}

void csin(const cmplx* z, cmplx* w) {
    double c, s;
    cchsh(z->i, &c, &s);
    const double x = z->r;
    w->r = std::sin(x) * c;
    w->i = std::cos(x) * s;
}

void ccos(const cmplx* z, cmplx* w) {
    double c, s;
    cchsh(z->i, &c, &s);
    const double x = z->r;
    w->r = std::cos(x) * c;
    w->i = -std::sin(x) * s;
}

double redupi(double x) {
    double t = x / PI;
    t = t >= 0.0 ? t + 0.5 : t - 0.5;
    // Truncated in double precision: a 32-bit integer would not hold the
    // quotient of a large x.
    const double k = std::trunc(t);
    return ((x - k * P01) - k * P02) - k * P03;
}

double ctans(const cmplx* z) {
    double X = redupi(std::fabs(2.0 * z->r));
    X = X * X;
    const double Y = 4.0 * z->i * z->i;
    double xp = 1.0, yp = 1.0, f = 1.0, n = 0.0, d = 0.0;
    // Terms in pairs: (Y^n + X^n)/(2n)! for odd n, (Y^n - X^n)/(2n)! for
    // even n.  The test covers both terms of a pair: the second alone
    // vanishes when X = Y and would end the sum after its first pair.
    // Only called with cosh 2y - cos 2x below 1/4, where X and Y are below
    // 1/2 and some ten pairs suffice; the cap bounds the loop on any input.
    for (int pair = 0; pair < 100; ++pair) {
        n += 1.0; f *= n; n += 1.0; f *= n;
        xp *= X; yp *= Y;
        const double t1 = (yp + xp) / f;
        d += t1;
        n += 1.0; f *= n; n += 1.0; f *= n;
        xp *= X; yp *= Y;
        const double t2 = (yp - xp) / f;
        d += t2;
        if (!((std::fabs(t1) + std::fabs(t2)) > MACHEP * std::fabs(d))) break;
    }
    return d;
}

namespace {

// cosh 2y - cos 2x (with t = sin x), or cos 2x + cosh 2y (with t = cos x),
// when it is below 1/4: by ctans, whose reduction modulo pi is exact for a
// moderate x, and otherwise as 2 (t^2 + sinh^2 y), which has no
// cancellation either.
double smallDenominator(const cmplx* z, double t) {
    if (std::fabs(z->r) < 1.0e6) return ctans(z);
    const double sh = std::sinh(z->i);
    return 2.0 * (t * t + sh * sh);
}

} // namespace

void ccot(const cmplx* z, cmplx* w) {
    const double x = z->r, y = z->i;
    // cot z tends to -i as y -> +inf and to +i as y -> -inf; beyond MAXLOG
    // cosh and sinh of 2y leave the double range.
    if (std::fabs(2.0 * y) > MAXLOG) {
        w->r = 0.0;
        w->i = -std::tanh(2.0 * y);
        return;
    }
    double d = std::cosh(2.0 * y) - std::cos(2.0 * x);
    if (std::fabs(d) < 0.25) d = smallDenominator(z, std::sin(x));
    if (d == 0.0) {
        mtherr("ccot", KERR_OVERFLOW);
        w->r = w->i = MAXNUM;
        return;
    }
    w->r = std::sin(2.0 * x) / d;
    w->i = -std::sinh(2.0 * y) / d;
}

void ctan(const cmplx* z, cmplx* w) {
    const double x = z->r, y = z->i;
    // tan z tends to +i as y -> +inf and to -i as y -> -inf.
    if (std::fabs(2.0 * y) > MAXLOG) {
        w->r = 0.0;
        w->i = std::tanh(2.0 * y);
        return;
    }
    double d = std::cos(2.0 * x) + std::cosh(2.0 * y);
    if (std::fabs(d) < 0.25) d = smallDenominator(z, std::cos(x));
    if (d == 0.0) {
        mtherr("ctan", KERR_OVERFLOW);
        w->r = w->i = MAXNUM;
        return;
    }
    w->r = std::sin(2.0 * x) / d;
    w->i = std::sinh(2.0 * y) / d;
}

void clgam(const cmplx* z, cmplx* w) {
    cmplx v;
    if (clgamOk(z, &v)) *w = v;
}

void cpsi(const cmplx* z, cmplx* w) {
    if (atPole(z)) {
        mtherr("cpsi", KERR_SING);
        return;
    }
    const double x = z->r, y = z->i;
    if (std::isnan(x) || std::isnan(y)) {
        w->r = w->i = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    if (std::isinf(x) || std::isinf(y)) {
        // psi(z) = ln z + O(1/z) away from the negative real axis.  Towards
        // Re z = -inf the term pi cot(pi z) depends on the fractional part of
        // Re z, of which nothing is left: no value.
        if (x == -INF) {
            mtherr("cpsi", KERR_TLOSS);
            return;
        }
        clog(z, w);
        return;
    }
    const bool reflect = x < 0.5;
    cmplx u = reflect ? cmplx{1.0 - x, -y} : *z;
    cmplx s;
    if (psiNearRoot(&u, &s)) {
        if (reflect) {
            cmplx c;
            cotPi(z, &c);
            s.r -= PI * c.r;
            s.i -= PI * c.i;
        }
        *w = s;
        return;
    }
    int n = 0;
    if (u.r < 8.0) {
        const double d = std::ceil(8.0 - u.r);
        u.r += d;
        n = static_cast<int>(d);
    }
    // psi(u + 1) = ln u + 1/(2u) - sum B(2k)/(2k u^(2k)).
    u.r -= 1.0;
    cmplx v, p;
    cddiv(&u, 1.0, &v);
    clog(&u, &s);
    s.r += 0.5 * v.r;
    s.i += 0.5 * v.i;
    cmul(&v, &v, &p);
    cmov(&p, &v);
    double rel = 1.0;
    for (int k = 0; k < 15; ++k) {
        cmplx term;
        cdmul(&v, BER[k], &term);
        csub(&term, &s, &s);
        const double m = cabs(&s);
        rel = m == 0.0 ? 1.0 : std::fmax(std::fabs(term.r), std::fabs(term.i)) / m;
        cmul(&v, &p, &v);
        if (!(rel > MACHEP)) break;
    }
    if (rel >= MACHEP) {
        mtherr("cpsi", KERR_TLOSS);
        return;
    }
    for (int j = 0; j < n; ++j) {
        cmplx q;
        cddiv(&u, 1.0, &q);
        csub(&q, &s, &s);
        u.r -= 1.0;
    }
    if (reflect) {
        // psi(z) = psi(1 - z) - pi cot(pi z)
        cmplx c;
        cotPi(z, &c);
        s.r -= PI * c.r;
        s.i -= PI * c.i;
    }
    *w = s;
}

void clbeta(const cmplx* a, const cmplx* b, cmplx* w) {
    cmplx sum;
    cadd(a, b, &sum);
    // B(a, b) = 0 where a + b is a pole of gamma and a, b are not.
    if (sum.i == 0.0 && sum.r <= 0.0 && sum.r == std::floor(sum.r) && !isPoleOfGamma(a) &&
        !isPoleOfGamma(b)) {
        w->r = -INF;
        w->i = 0.0;
        return;
    }
    // With the larger argument and the sum in the Stirling region, the
    // difference of their log-gammas is formed directly: the log-gammas
    // themselves may be large against it, or beyond the double range.
    const bool aLarger = cabs(a) >= cabs(b);
    const cmplx* hi = aLarger ? a : b;
    const cmplx* lo = aLarger ? b : a;
    if (std::isfinite(cabs(hi)) && stirlingRegion(hi) && stirlingRegion(&sum)) {
        cmplx g, d;
        if (!lgamTerm(lo, &g)) {
            w->r = MAXNUM;
            w->i = 0.0;
            return;
        }
        lnGammaDiff(hi, lo, &d);
        w->r = g.r + d.r;
        w->i = g.i + d.i;
        return;
    }
    cmplx ga, gb, gs;
    const bool okA = lgamTerm(a, &ga);
    const bool okB = lgamTerm(b, &gb);
    const bool okS = lgamTerm(&sum, &gs);
    if (!okA || !okB) {
        // A pole of gamma(a) or gamma(b), or |a| or |b| out of range: the
        // error stands; the value is that of an infinite B.
        w->r = MAXNUM;
        w->i = 0.0;
        return;
    }
    if (!okS) {
        // gamma(a + b) at a pole or out of range: B vanishes.
        w->r = -MAXNUM;
        w->i = 0.0;
        return;
    }
    w->r = (ga.r + gb.r) - gs.r;
    w->i = (ga.i + gb.i) - gs.i;
}

void cbeta(const cmplx* a, const cmplx* b, cmplx* w) {
    if (cbetaDirect(a, b, w)) return;
    cmplx l;
    clbeta(a, b, &l);
    // clbeta's value for an infinite B, its error already reported.
    if (l.r == MAXNUM) {
        w->r = MAXNUM;
        w->i = 0.0;
        return;
    }
    // |B| = e^Re(ln B) beyond the largest double: overflow, with the phase
    // kept on a result of modulus MAXNUM.
    if (l.r > LOG_MAXNUM) {
        mtherr("cbeta", KERR_OVERFLOW);
        w->r = MAXNUM * std::cos(l.i);
        w->i = MAXNUM * std::sin(l.i);
        return;
    }
    cexp(&l, w);
}

} // namespace kestrum::kernels
