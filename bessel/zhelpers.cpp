// ln Gamma for positive arguments, small complex-arithmetic routines on
// pairs of doubles, and the underflow tests and rescaling of scaled values
// shared by the complex Bessel routines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bessel/zbessel.h"
#include "bessel/zgamma_tables.h"
#include "bessel/zsteps.h"
#include "kernels/double_double.h"

namespace kestrum::bessel {

namespace {

// ln((k - 1)!) for k = 1..100.
const double gln[100] = {
    0.0, 0.0, 0.6931471805599453, 1.791759469228055,
    3.1780538303479458, 4.787491742782046, 6.579251212010101, 8.525161361065415,
    10.60460290274525, 12.801827480081469, 15.104412573075516, 17.502307845873887,
    19.987214495661885, 22.552163853123425, 25.19122118273868, 27.89927138384089,
    30.671860106080672, 33.50507345013689, 36.39544520803305, 39.339884187199495,
    42.335616460753485, 45.38013889847691, 48.47118135183523, 51.60667556776438,
    54.78472939811232, 58.00360522298052, 61.261701761002, 64.55753862700634,
    67.88974313718154, 71.25703896716801, 74.65823634883016, 78.0922235533153,
    81.55795945611504, 85.05446701758152, 88.58082754219768, 92.1361756036871,
    95.7196945421432, 99.33061245478743, 102.96819861451381, 106.63176026064346,
    110.32063971475739, 114.0342117814617, 117.77188139974507, 121.53308151543864,
    125.3172711493569, 129.12393363912722, 132.95257503561632, 136.80272263732635,
    140.67392364823425, 144.5657439463449, 148.47776695177302, 152.40959258449735,
    156.3608363030788, 160.3311282166309, 164.32011226319517, 168.32744544842765,
    172.3527971391628, 176.39584840699735, 180.45629141754378, 184.53382886144948,
    188.6281734236716, 192.7390472878449, 196.86618167289, 201.00931639928152,
    205.1681994826412, 209.34258675253685, 213.53224149456327, 217.73693411395422,
    221.95644181913033, 226.1905483237276, 230.43904356577696, 234.70172344281826,
    238.97838956183432, 243.2688490029827, 247.57291409618688, 251.8904022097232,
    256.22113555000954, 260.5649409718632, 264.9216497985528, 269.2910976510198,
    273.6731242856937, 278.0675734403661, 282.4742926876304, 286.893133295427,
    291.3239500942703, 295.76660135076065, 300.22094864701415, 304.6868567656687,
    309.1641935801469, 313.65282994987905, 318.1526396202093, 322.66349912672615,
    327.1852877037752, 331.7178871969285, 336.26118197919845, 340.815058870799,
    345.37940706226686, 349.95411804077025, 354.5390855194408, 359.1342053695754,
};

// B(2k) / (2k (2k - 1)), k = 1..22: coefficients of the Stirling series.
const double cf[22] = {
    0.08333333333333333, -0.002777777777777778, 0.0007936507936507937, -0.0005952380952380953,
    0.0008417508417508417, -0.0019175269175269176, 0.00641025641025641, -0.029550653594771242,
    0.17964437236883057, -1.3924322169059011, 13.402864044168393, -156.84828462600203,
    2193.1033333333335, -36108.77125372499, 691472.268851313, -15238221.539407415,
    382900751.39141417, -10882266035.784391, 347320283765.00226, -12369602142269.275,
    488788064793079.3, -2.1320333960919372e+16,
};

const double con = 1.8378770664093456;  // ln(2 pi)
const double pi = 3.1415926535897931;
const double hpi = 1.5707963267948966;

// Angle of ur + i ui for ur != 0: atan(ui/ur) moved into (-pi, pi].
double zangle(double ur, double ui) {
    double theta = std::atan(ui / ur);
    if (ur < 0.0) {
        if (theta <= 0.0) {
            theta += pi;
        } else {
            theta -= pi;
        }
    }
    return theta;
}

// ln Gamma(x) for 0 < x < 7 as hi + lo to a few units of 2^-56 absolute: the
// Taylor series of ln Gamma about 2 at an exactly formed t in [-1/2, 1/2),
// the shift to that interval as the log of an exact (double-double) product.
// The Stirling series shifted up to 7 would form the value as a difference of
// terms near 10 and lose up to 2e-15 absolute.
kernels::DD lngamma_small(double x) {
    double t;
    kernels::DD shift{0.0, 0.0};  // ln Gamma(x) = ln Gamma(2 + t) + shift
    if (x >= 2.5) {
        // x - 1, ..., x - m and t = x - 2 - m are exact for x < 8.
        const int m = static_cast<int>(x - 1.5);
        kernels::DD prod{x - 1.0, 0.0};
        for (int j = 2; j <= m; ++j) {
            prod = kernels::ddMul(prod, kernels::DD{x - j, 0.0});
        }
        t = x - 2.0 - m;
        lnAbsZ(prod.hi, 0.0, shift.hi, shift.lo);
        shift = kernels::ddAdd(shift, kernels::DD{prod.lo / prod.hi, 0.0});
    } else if (x >= 1.5) {
        t = x - 2.0;
    } else if (x >= 0.5) {
        // ln Gamma(x) = ln Gamma(x + 1) - ln x, with x + 1 = 2 + t.
        t = x - 1.0;
        shift.hi = -std::log1p(t);
    } else {
        // ln Gamma(x) = ln Gamma(x + 2) - ln x - ln(1 + x).
        t = x;
        double lh = 0.0, ll = 0.0;
        lnAbsZ(x, 0.0, lh, ll);
        shift = kernels::ddAdd(kernels::DD{-lh, -ll}, kernels::DD{-std::log1p(x), 0.0});
    }
    const int nl = static_cast<int>(sizeof(lgam2) / sizeof(lgam2[0]));
    double s = lgam2[nl - 1];
    for (int k = nl - 2; k >= 0; --k) {
        s = lgam2[k] + t * s;
    }
    return kernels::ddAdd(shift, kernels::DD{t * s, 0.0});
}

} // namespace

Limits limits() {
    const i32 i4 = 4, i5 = 5, i9 = 9, i14 = 14, i15 = 15, i16 = 16;
    Limits l;
    l.tol = std::fmax(d1mach_(&i4), 1.0e-18);
    const i32 k1 = i1mach_(&i15), k2 = i1mach_(&i16);
    const double r1m5 = d1mach_(&i5);
    const i32 k = std::min(std::abs(k1), std::abs(k2));
    l.elim = 2.303 * (static_cast<double>(static_cast<float>(k)) * r1m5 - 3.0);
    const i32 k3 = i1mach_(&i14) - 1;
    const double aa = r1m5 * static_cast<double>(static_cast<float>(k3));
    l.dig = std::fmin(aa, 18.0);
    l.alim = l.elim + std::fmax(-(aa * 2.303), -41.45);
    l.rl = 1.2 * l.dig + 3.0;
    l.fnul = 10.0 + 6.0 * (l.dig - 3.0);
    const double bb = static_cast<double>(static_cast<float>(i1mach_(&i9))) * 0.5;
    l.size = std::fmin(0.5 / l.tol, bb);
    l.rsize = std::sqrt(l.size);
    return l;
}

bool badInput(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n) {
    return std::isnan(*zr) || std::isnan(*zi) || std::isnan(*fnu) || *fnu < 0.0 || *kode < 1 || *kode > 2 ||
           *n < 1;
}

bool withinSize(double az, double fn, const Limits& l, i32* nz, i32* ierr) {
    if (az > l.size || fn > l.size) {
        *nz = 0;
        *ierr = 4;
        return false;
    }
    if (az > l.rsize || fn > l.rsize) *ierr = 3;
    return true;
}

double dgamln_(const double* z, i32* ierr) {
    *ierr = 0;
    const double x = *z;
    if (!(x > 0.0)) {  // also NaN
        *ierr = 1;
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == std::numeric_limits<double>::infinity()) {
        return x;
    }
    if (x <= 101.0) {
        const double nz = std::trunc(x);
        if (x - nz <= 0.0 && nz <= 100.0) {
            return gln[static_cast<int>(nz) - 1];
        }
    }
    if (x < 7.0) {
        return lngamma_small(x).hi;
    }
    // x >= 7: the Stirling series reaches full precision without shifting
    // the argument upwards first.
    const i32 i4 = 4;
    const double wdtol = std::fmax(d1mach_(&i4), 5.0e-19);
    double p = 1.0 / x;
    double s = cf[0] * p;
    if (p >= wdtol) {
        const double q = p * p;
        const double t = cf[0] * p * wdtol;
        for (int k = 1; k < 22; ++k) {
            p *= q;
            const double term = cf[k] * p;
            if (std::fabs(term) < t) {
                break;
            }
            s += term;
        }
    }
    const double tlg = std::log(x);
    return x * (tlg - 1.0) + 0.5 * (con - tlg) + s;
}

void lnGammaDD(double x, double& hi, double& lo) {
    if (x < 7.0) {
        const kernels::DD r = lngamma_small(x);
        hi = r.hi;
        lo = r.lo;
        return;
    }
    // Stirling: (x - 1/2) ln x - x + ln(2 pi)/2 + sum B(2k) / (2k (2k - 1) x^(2k-1)),
    // the first two terms in double-double (ln x from lnAbsZ).
    double p = 1.0 / x;
    double s = cf[0] * p;
    const double q = p * p;
    for (int k = 1; k < 22 && x < 1.0e9; ++k) {
        p *= q;
        const double term = cf[k] * p;
        if (std::fabs(term) < 1.0e-19 * s) {
            break;
        }
        s += term;
    }
    double lh = 0.0, ll = 0.0;
    lnAbsZ(x, 0.0, lh, ll);
    const double xm = x - 0.5;
    const double ph = xm * lh;
    kernels::DD r{ph, std::fma(xm, lh, -ph) + xm * ll};
    r = kernels::ddAdd(r, kernels::DD{-x, 0.0});
    r = kernels::ddAdd(r, kernels::DD{0.5 * con + s, 0.0});
    hi = r.hi;
    lo = r.lo;
}

double z1abs_(const double* zr, const double* zi) {
    const double u = std::fabs(*zr);
    const double v = std::fabs(*zi);
    const double s = u + v;
    if (s == 0.0) {
        return 0.0;
    }
    if (u > v) {
        const double q = v / u;
        return u * std::sqrt(1.0 + q * q);
    }
    const double q = u / v;
    return v * std::sqrt(1.0 + q * q);
}

int zdiv_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi) {
    const double bm = 1.0 / z1abs_(vr, vi);
    const double cc = *vr * bm;
    const double cd = *vi * bm;
    const double car = (*ur * cc + *ui * cd) * bm;
    const double cai = (*ui * cc - *ur * cd) * bm;
    *wr = car;
    *wi = cai;
    return 0;
}

int zmlt_(const double* ur, const double* ui, const double* vr, const double* vi, double* wr, double* wi) {
    const double car = *ur * *vr - *ui * *vi;
    const double cai = *ur * *vi + *ui * *vr;
    *wr = car;
    *wi = cai;
    return 0;
}

int zexp_(const double* ur, const double* ui, double* wr, double* wi) {
    const double m = std::exp(*ur);
    const double car = m * std::cos(*ui);
    const double cai = m * std::sin(*ui);
    *wr = car;
    *wi = cai;
    return 0;
}

int zlog_(const double* ur, const double* ui, double* wr, double* wi, i32* ierr) {
    *ierr = 0;
    const double x = *ur;
    const double y = *ui;
    if (x == 0.0) {
        if (y == 0.0) {
            *ierr = 1;
            return 0;
        }
        *wi = y > 0.0 ? hpi : -hpi;
        *wr = std::log(std::fabs(y));
        return 0;
    }
    if (y == 0.0) {
        if (x > 0.0) {
            *wr = std::log(x);
            *wi = 0.0;
        } else {
            *wr = std::log(std::fabs(x));
            *wi = pi;
        }
        return 0;
    }
    const double theta = zangle(x, y);
    *wr = std::log(z1abs_(ur, ui));
    *wi = theta;
    return 0;
}

int zsqrt_(const double* ur, const double* ui, double* wr, double* wi) {
    const double drt = 0.70710678118654757;
    const double x = *ur;
    const double y = *ui;
    const double m = std::sqrt(z1abs_(ur, ui));
    if (x == 0.0) {
        if (y > 0.0) {
            *wr = m * drt;
            *wi = m * drt;
        } else if (y < 0.0) {
            *wr = m * drt;
            *wi = -m * drt;
        } else {
            *wr = 0.0;
            *wi = 0.0;
        }
        return 0;
    }
    if (y == 0.0) {
        if (x > 0.0) {
            *wr = std::sqrt(x);
            *wi = 0.0;
        } else {
            *wr = 0.0;
            *wi = std::sqrt(std::fabs(x));
        }
        return 0;
    }
    const double half = 0.5 * zangle(x, y);
    *wr = m * std::cos(half);
    *wi = m * std::sin(half);
    return 0;
}

int zshch_(const double* zr, const double* zi, double* cshr, double* cshi, double* cchr, double* cchi) {
    const double sh = std::sinh(*zr);
    const double ch = std::cosh(*zr);
    const double sn = std::sin(*zi);
    const double cn = std::cos(*zi);
    *cshr = sh * cn;
    *cshi = ch * sn;
    *cchr = ch * cn;
    *cchi = sh * sn;
    return 0;
}

// A scaled value y above exp(-alim) in magnitude counts as underflowed when
// its smaller component is below ascle while its larger one is less than
// 1/tol above it: multiplied by tol, its phase would be lost.
int zuchk_(const double* yr, const double* yi, i32* nz, const double* ascle, const double* tol) {
    *nz = 0;
    const double a = std::fabs(*yr);
    const double b = std::fabs(*yi);
    const double st = std::fmin(a, b);
    if (st > *ascle) {
        return 0;
    }
    const double ss = std::fmax(a, b);
    if (ss < st / *tol) {
        *nz = 1;
    }
    return 0;
}

// ln|z| = hi + lo to about 2^-60 absolute for z != 0 (and to a few units of
// 2^-52 relative near |z| = 1): |z|^2 of the argument scaled by a power of
// two as a double-double S = m 2^k with m in [1/sqrt 2, sqrt 2), and
// ln m = 2 atanh(s), s = (m - 1)/(m + 1), with s in double-double and the
// tail 2 s^3/3 + 2 s^5/5 + ... (at most 4e-3) in double.  Used where a large
// multiple of ln|z| enters an exponent, or a small difference ln 2 - ln|z|.
void lnAbsZ(double zr, double zi, double& hi, double& lo) {
    const int e = std::ilogb(std::fmax(std::fabs(zr), std::fabs(zi)));
    const double a = std::ldexp(zr, -e), b = std::ldexp(zi, -e);
    const double aa = a * a, bb = b * b;
    const kernels::DD sq = kernels::ddAdd(kernels::DD{aa, std::fma(a, a, -aa)}, kernels::DD{bb, std::fma(b, b, -bb)});
    int k = 0;
    double m = std::frexp(sq.hi, &k);
    if (m < 0.70710678118654752) {
        m += m;
        --k;
    }
    lnReduced(m, std::ldexp(sq.lo, -k), e, k, hi, lo);
}

// 2/z = (rr + rrlo) + i (ri + rilo) to about 106 bits.  The forward
// recurrences of K multiply by (nu + k) 2/z at every step, so that a
// rounding of 2/z would grow coherently to nu times itself; with the low
// parts added to each multiplier only the multiplier's own rounding, which
// varies from step to step, is left.
void twoOverZ(double zr, double zi, double& rr, double& ri, double& rrlo, double& rilo) {
    const int e = std::ilogb(std::fmax(std::fabs(zr), std::fabs(zi)));
    const double a = std::ldexp(zr, -e), b = std::ldexp(zi, -e);
    const double aa = a * a, bb = b * b;
    const kernels::DD d = kernels::ddAdd(kernels::DD{aa, std::fma(a, a, -aa)}, kernels::DD{bb, std::fma(b, b, -bb)});
    const double nr = a + a, ni = -(b + b);
    const double qr = nr / d.hi, qi = ni / d.hi;
    const double lr = (std::fma(-qr, d.hi, nr) - qr * d.lo) / d.hi;
    const double li = (std::fma(-qi, d.hi, ni) - qi * d.lo) / d.hi;
    rr = std::ldexp(qr, -e);
    ri = std::ldexp(qi, -e);
    rrlo = std::ldexp(lr, -e);
    rilo = std::ldexp(li, -e);
}

// s1 (the K term) and s2 (the I term) of an analytic continuation on scaled
// evaluation: s1 is multiplied by exp(-2 zr) when that stays above
// exp(-alim), and both are zeroed when neither is above ascle.
int zs1s2_(const double* zrr, const double* zri, double* s1r, double* s1i, double* s2r, double* s2i, i32* nz,
           const double* ascle, const double* alim, i32* iuf) {
    *nz = 0;
    double as1 = z1abs_(s1r, s1i);
    const double as2 = z1abs_(s2r, s2i);
    if ((*s1r != 0.0 || *s1i != 0.0) && as1 != 0.0) {
        const double aln = -*zrr - *zrr + std::log(as1);
        const double s1dr = *s1r;
        const double s1di = *s1i;
        *s1r = 0.0;
        *s1i = 0.0;
        as1 = 0.0;
        if (aln >= -*alim) {
            if (std::fabs(*zrr) < 350.0) {
                // e^(-2 z) is an ordinary number: multiply by it.  Through
                // exp(log(s1) - 2 z) the rounding of the exponent would
                // become a relative error of 0.9 units per unit of 2 Re z.
                const double e = std::exp(-2.0 * *zrr);
                const double c = std::cos(2.0 * *zri), sn = std::sin(2.0 * *zri);
                const double er = e * c, ei = -e * sn;
                *s1r = s1dr * er - s1di * ei;
                *s1i = s1dr * ei + s1di * er;
            } else {
                double c1r = 0.0, c1i = 0.0;
                i32 idum = 0;
                zlog_(&s1dr, &s1di, &c1r, &c1i, &idum);
                c1r = c1r - *zrr - *zrr;
                c1i = c1i - *zri - *zri;
                zexp_(&c1r, &c1i, s1r, s1i);
            }
            as1 = z1abs_(s1r, s1i);
            *iuf += 1;
        }
    }
    if (std::fmax(as1, as2) > *ascle) {
        return 0;
    }
    *s1r = 0.0;
    *s1i = 0.0;
    *s2r = 0.0;
    *s2i = 0.0;
    *nz = 1;
    *iuf = 0;
    return 0;
}

// Leading members of a forward recurrence of K that may underflow: the
// underflowed ones become zero, the recurrence goes on in scaled values
// until two consecutive members are back on scale, and those that survive
// are left divided by tol.
int zkscl_(const double* zrr, const double* zri, const double* fnu, const i32* n, double* yr, double* yi,
           i32* nz, const double* rzr, const double* rzi, const double* ascle, const double* tol,
           const double* elim) {
    double cyr[2] = {0.0, 0.0};
    double cyi[2] = {0.0, 0.0};
    i32 nw = 0;
    i32 idum = 0;
    *nz = 0;
    if (*n < 1) {
        return 0;
    }
    i32 ic = 0;
    const i32 nn = *n < 2 ? *n : 2;
    for (i32 i = 0; i < nn; ++i) {
        const double s1r = yr[i];
        const double s1i = yi[i];
        cyr[i] = s1r;
        cyi[i] = s1i;
        const double as = z1abs_(&s1r, &s1i);
        const double acs = -*zrr + std::log(as);
        *nz += 1;
        yr[i] = 0.0;
        yi[i] = 0.0;
        if (acs < -*elim) {
            continue;
        }
        double csr = 0.0, csi = 0.0;
        zlog_(&s1r, &s1i, &csr, &csi, &idum);
        csr -= *zrr;
        csi -= *zri;
        const double str = std::exp(csr) / *tol;
        csr = str * std::cos(csi);
        csi = str * std::sin(csi);
        zuchk_(&csr, &csi, &nw, ascle, tol);
        if (nw != 0) {
            continue;
        }
        yr[i] = csr;
        yi[i] = csi;
        ic = i + 1;
        *nz -= 1;
    }
    if (*n == 1) {
        return 0;
    }
    if (ic <= 1) {
        yr[0] = 0.0;
        yi[0] = 0.0;
        *nz = 2;
    }
    if (*n == 2 || *nz == 0) {
        return 0;
    }
    const double fn = *fnu + 1.0;
    double ckr = fn * *rzr;
    double cki = fn * *rzi;
    double s1r = cyr[0], s1i = cyi[0];
    double s2r = cyr[1], s2i = cyi[1];
    const double helim = 0.5 * *elim;
    const double elm = std::exp(-*elim);
    double zdr = *zrr;
    const double zdi = *zri;
    i32 kk = 0;
    bool paired = false;
    for (i32 i = 3; i <= *n; ++i) {
        kk = i;
        const double csr0 = s2r;
        const double csi0 = s2i;
        s2r = ckr * csr0 - cki * csi0 + s1r;
        s2i = cki * csr0 + ckr * csi0 + s1i;
        s1r = csr0;
        s1i = csi0;
        ckr += *rzr;
        cki += *rzi;
        const double as = z1abs_(&s2r, &s2i);
        const double alas = std::log(as);
        const double acs = -zdr + alas;
        *nz += 1;
        yr[i - 1] = 0.0;
        yi[i - 1] = 0.0;
        if (acs >= -*elim) {
            double csr = 0.0, csi = 0.0;
            zlog_(&s2r, &s2i, &csr, &csi, &idum);
            csr -= zdr;
            csi -= zdi;
            const double str = std::exp(csr) / *tol;
            csr = str * std::cos(csi);
            csi = str * std::sin(csi);
            zuchk_(&csr, &csi, &nw, ascle, tol);
            if (nw == 0) {
                yr[i - 1] = csr;
                yi[i - 1] = csi;
                *nz -= 1;
                if (ic == kk - 1) {
                    paired = true;
                    break;
                }
                ic = kk;
                continue;
            }
        }
        if (alas < helim) {
            continue;
        }
        zdr -= *elim;
        s1r *= elm;
        s1i *= elm;
        s2r *= elm;
        s2i *= elm;
    }
    if (paired) {
        *nz = kk - 2;
    } else {
        *nz = *n;
        if (ic == *n) {
            *nz = *n - 1;
        }
    }
    for (i32 i = 0; i < *nz; ++i) {
        yr[i] = 0.0;
        yi[i] = 0.0;
    }
    return 0;
}

} // namespace kestrum::bessel
