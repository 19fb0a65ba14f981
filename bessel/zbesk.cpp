// K and Hankel functions of complex argument for a run of orders: the
// drivers zbesk_ and zbesh_, K in the right half plane (zbknu_) and its
// analytic continuation into the left half plane (zacon_).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "bessel/zbessel.h"
#include "bessel/zgamma_tables.h"
#include "bessel/zsteps.h"
#include "kernels/double_double.h"
#include "kernels/foundation.h"

namespace kestrum::bessel {

namespace {

constexpr double PI = 3.1415926535897931;
constexpr double HPI = 1.5707963267948966;

const i32 I1 = 1, I2 = 2, I4 = 4, I9 = 9, I15 = 15, I16 = 16;

// The answer for an infinite order or argument, given before any loop.
// K(nu, w) of finite order tends to 0 as |w| grows, except where Re w tends
// to -infinity unscaled (the continuation term grows like e^|w|); with the
// scaling factor e^w it tends to 0 everywhere.  An infinite order at a
// finite nonzero argument is an overflow (K and H grow like (2 nu/e|z|)^nu);
// an infinite order together with an infinite argument has no limit.
// w is the argument handed to the K computation (z, or the rotated z of H).
// True when the call is answered.
bool nonfinite(double wr, double wi, double fnu, i32 kode, i32 n, double* cyr, double* cyi, i32* nz,
               i32* ierr) {
    const bool infz = std::isinf(wr) || std::isinf(wi);
    const bool infnu = std::isinf(fnu);
    if (!infz && !infnu) return false;
    *nz = 0;
    if (infz && infnu) {
        *ierr = 4;
    } else if (infnu || (kode == 1 && wr == -std::numeric_limits<double>::infinity())) {
        *ierr = 2;
    } else {
        for (i32 i = 0; i < n; ++i) cyr[i] = cyi[i] = 0.0;
        *nz = n;
    }
    return true;
}

} // namespace

// K(fnu + k, x), k < n, at real x > 0 in real arithmetic (zbesk_real.cpp):
// true with the values in y when they are all far from under- and
// overflow, else false for the complex path.
bool zbesk_real(double x, double fnu, i32 kode, i32 n, double* y, const Limits& l);

int zbesk_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr) {
    *ierr = 0;
    *nz = 0;
    if ((*zi == 0.0 && *zr == 0.0) || badInput(zr, zi, fnu, kode, n)) *ierr = 1;
    if (*ierr != 0) return 0;
    if (nonfinite(*zr, *zi, *fnu, *kode, *n, cyr, cyi, nz, ierr)) return 0;

    // The limits are constants of the machine: derived once.
    static const Limits l = limits();
    // |z| is |x| exactly on the real axis.
    const double az = *zi == 0.0 ? std::fabs(*zr) : z1abs_(zr, zi);
    const double fn = *fnu + static_cast<double>(*n - 1);
    if (!withinSize(az, fn, l, nz, ierr)) return 0;

    // Below 1000 times the smallest normal number K overflows at every order.
    static const double ufl = d1mach_(&I1) * 1.0e3;
    i32 nw = 0;
    i32 nn = *n;
    if (az < ufl) goto overflow;

    // The positive real axis in real arithmetic for runs of up to 16
    // orders, into a buffer: values near the under- or overflow thresholds
    // take the complex path below, which finds cyr as the caller left it.
    if (*zi == 0.0 && *zr >= 1.0e-3 && *zr <= 600.0 && fn <= l.fnul && *n <= 16) {
        double y[16];
        if (zbesk_real(*zr, *fnu, *kode, *n, y, l)) {
            for (i32 i = 0; i < *n; ++i) {
                cyr[i] = y[i];
                cyi[i] = 0.0;
            }
            return 0;
        }
    }

    if (*fnu > l.fnul) {
        // Uniform asymptotic expansions for large orders.
        i32 mr = 0;
        if (*zr < 0.0) mr = (*zi < 0.0) ? -1 : 1;
        zbunk_(zr, zi, fnu, kode, &mr, &nn, cyr, cyi, &nw, &l.tol, &l.elim, &l.alim);
        if (nw < 0) goto failure;
        *nz += nw;
        return 0;
    }

    if (fn > 1.0) {
        if (fn > 2.0) {
            i32 nuf = 0;
            const i32 ikflg = 2;
            zuoik_(zr, zi, fnu, kode, &ikflg, &nn, cyr, cyi, &nuf, &l.tol, &l.elim, &l.alim);
            if (nuf < 0) goto overflow;
            *nz += nuf;
            nn -= nuf;
            // Every member underflows: in the left half plane the
            // continuation term would overflow instead.
            if (nn == 0) {
                if (*zr < 0.0) goto overflow;
                return 0;
            }
        } else if (az <= l.tol) {
            const double aln = -fn * std::log(az * 0.5);
            if (aln > l.elim) goto overflow;
        }
    }

    if (*zr >= 0.0) {
        zbknu_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, &l.tol, &l.elim, &l.alim);
        if (nw < 0) goto failure;
        *nz = nw;
        return 0;
    }
    {
        // Left half plane: continuation from -z, upwards for Im z >= 0.
        const i32 mr = (*zi < 0.0) ? -1 : 1;
        zacon_(zr, zi, fnu, kode, &mr, &nn, cyr, cyi, &nw, &l.rl, &l.fnul, &l.tol, &l.elim, &l.alim);
        if (nw < 0) goto failure;
        *nz = nw;
        return 0;
    }

failure:
    if (nw == -1) goto overflow;
    *nz = 0;
    *ierr = 5;
    return 0;
overflow:
    *nz = 0;
    *ierr = 2;
    return 0;
}

int zbesh_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* m, const i32* n,
           double* cyr, double* cyi, i32* nz, i32* ierr) {
    *ierr = 0;
    *nz = 0;
    if ((*zr == 0.0 && *zi == 0.0) || *m < 1 || *m > 2 || badInput(zr, zi, fnu, kode, n)) *ierr = 1;
    if (*ierr != 0) return 0;

    const i32 nn = *n;
    // H(1)(z) and H(2)(z) come from K of zn = -i z and zn = i z.
    const i32 mm = 3 - *m - *m;
    const double fmm = static_cast<double>(mm);
    double znr = fmm * *zi;
    double zni = -fmm * *zr;
    if (nonfinite(znr, zni, *fnu, *kode, nn, cyr, cyi, nz, ierr)) return 0;

    const Limits l = limits();
    const double az = z1abs_(zr, zi);
    const double fn = *fnu + static_cast<double>(nn - 1);
    if (!withinSize(az, fn, l, nz, ierr)) return 0;

    const double ufl = d1mach_(&I1) * 1.0e3;
    i32 nw = 0;
    if (az < ufl) goto overflow;

    if (*fnu > l.fnul) {
        i32 mr = 0;
        if (znr < 0.0 || (znr == 0.0 && zni < 0.0 && *m == 2)) {
            mr = -mm;
            if (znr == 0.0 && zni < 0.0) {
                znr = -znr;
                zni = -zni;
            }
        }
        zbunk_(&znr, &zni, fnu, kode, &mr, &nn, cyr, cyi, &nw, &l.tol, &l.elim, &l.alim);
        if (nw < 0) goto failure;
        *nz += nw;
    } else {
        if (fn > 1.0) {
            if (fn > 2.0) {
                i32 nuf = 0;
                const i32 ikflg = 2;
                zuoik_(&znr, &zni, fnu, kode, &ikflg, &nn, cyr, cyi, &nuf, &l.tol, &l.elim, &l.alim);
                if (nuf < 0) goto overflow;
                *nz += nuf;
                // Every member underflows: no phase factor on the zeros.
                if (nn - nuf == 0) {
                    if (znr < 0.0) goto overflow;
                    return 0;
                }
            } else if (az <= l.tol) {
                const double aln = -fn * std::log(az * 0.5);
                if (aln > l.elim) goto overflow;
            }
        }
        if (znr < 0.0 || (znr == 0.0 && zni < 0.0 && *m == 2)) {
            const i32 mr = -mm;
            zacon_(&znr, &zni, fnu, kode, &mr, &nn, cyr, cyi, &nw, &l.rl, &l.fnul, &l.tol, &l.elim, &l.alim);
            if (nw < 0) goto failure;
            *nz = nw;
        } else {
            zbknu_(&znr, &zni, fnu, kode, &nn, cyr, cyi, &nw, &l.tol, &l.elim, &l.alim);
            if (nw < 0) goto failure;
            *nz = nw;
        }
    }

    {
        // H(m)(fnu, z) = csgn K(fnu, zn): csgn = (2/(pi i)) e^(-i pi fnu/2)
        // for H(1), -(2/(pi i)) e^(i pi fnu/2) for H(2), its angle reduced
        // by whole turns of the order first.
        const double nfmm = -fmm;
        const double sgn = kernels::d_sign(&HPI, &nfmm);
        const i32 inu = static_cast<i32>(*fnu);
        const i32 inuh = inu / 2;
        const i32 ir = inu - 2 * inuh;
        const double arg = (*fnu - static_cast<double>(inu - ir)) * sgn;
        const double rhpi = 1.0 / sgn;
        double csgnr = -rhpi * std::sin(arg);
        double csgni = rhpi * std::cos(arg);
        if (inuh % 2 != 0) {
            csgnr = -csgnr;
            csgni = -csgni;
        }
        const double ascle = ufl / l.tol;
        const double rtol = 1.0 / l.tol;
        for (i32 i = 0; i < nn; ++i) {
            double aa = cyr[i], bb = cyi[i];
            double atol = 1.0;
            // Values near underflow are lifted before the product.
            if (std::fmax(std::fabs(aa), std::fabs(bb)) <= ascle) {
                aa *= rtol;
                bb *= rtol;
                atol = l.tol;
            }
            const double str = aa * csgnr - bb * csgni;
            const double sti = aa * csgni + bb * csgnr;
            cyr[i] = str * atol;
            cyi[i] = sti * atol;
            // Next order: times -i for H(1), i for H(2).
            const double t = fmm * csgni;
            csgni = -fmm * csgnr;
            csgnr = t;
        }
    }
    return 0;

failure:
    if (nw == -1) goto overflow;
    *nz = 0;
    *ierr = 5;
    return 0;
overflow:
    *nz = 0;
    *ierr = 2;
    return 0;
}

int zbknu_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    constexpr double r1 = 2.0;
    constexpr double rthpi = 1.2533141373155003;  // sqrt(pi/2)
    constexpr double spi = 1.909859317102744;     // 6/pi
    constexpr double fpi = 1.8976999933151775;

    *nz = 0;
    const double caz = z1abs_(zr, zi);
    // Callers pass a finite nonzero argument and a moderate order; anything
    // else ends at once as not converged rather than in an endless loop.
    if (!(caz > 0.0 && caz <= std::numeric_limits<double>::max() && *fnu >= 0.0 && *fnu < 2147483647.0)) {
        *nz = -2;
        return 0;
    }

    const double csclr = 1.0 / *tol;
    const double crscr = *tol;
    const double cssr[3] = {csclr, 1.0, crscr};
    const double csrr[3] = {crscr, 1.0, csclr};
    double bry[3];
    bry[0] = d1mach_(&I1) * 1.0e3 / *tol;
    bry[1] = 1.0 / bry[0];
    bry[2] = d1mach_(&I2);

    i32 iflag = 0;
    i32 koded = *kode;
    double rzr, rzi, rzrl, rzil;
    twoOverZ(*zr, *zi, rzr, rzi, rzrl, rzil);
    i32 inu = static_cast<i32>(*fnu + 0.5);
    const double dnu = *fnu - static_cast<double>(inu);
    const double dnu2 = (std::fabs(dnu) > *tol) ? dnu * dnu : 0.0;

    double s1r = 0.0, s1i = 0.0, s2r = 0.0, s2i = 0.0;
    double ckr = 0.0, cki = 0.0;
    double zdr = *zr, zdi = *zi;
    i32 kflag = 2;  // level 1..3, index kflag - 1
    i32 i = 0;
    i32 inub = 1;   // first member of the forward recurrence
    i32 kk = 2;     // last member stored before the output recurrence

    if (std::fabs(dnu) != 0.5 && caz <= r1) {
        // Power series for K(dnu) and K(dnu + 1), |z| <= 2.
        double fc = 1.0;
        double smur, smui;
        i32 idum;
        zlog_(&rzr, &rzi, &smur, &smui, &idum);
        // Re(dnu ln(2/z)) = fmur + fmulo: for small |z| the exponent is
        // large, and its rounding would become the values' relative error.
        double fmulo = 0.0;
        double fmur = smur * dnu;
        if (dnu != 0.0) {
            double lzh = 0.0, lzl = 0.0;
            lnAbsZ(*zr, *zi, lzh, lzl);
            const kernels::DD lrz = kernels::ddAdd(kernels::DD{LN2_HI, LN2_LO}, kernels::DD{-lzh, -lzl});
            fmur = lrz.hi * dnu;
            fmulo = std::fma(lrz.hi, dnu, -fmur) + lrz.lo * dnu;
        }
        const double fmui = smui * dnu;
        double cshr, cshi, cchr, cchi;
        zshch_(&fmur, &fmui, &cshr, &cshi, &cchr, &cchi);
        {
            // sinh and cosh at fmu + fmulo.
            const double sr = cshr + fmulo * cchr, si = cshi + fmulo * cchi;
            cchr += fmulo * cshr;
            cchi += fmulo * cshi;
            cshr = sr;
            cshi = si;
        }
        if (dnu != 0.0) {
            fc = dnu * PI;
            fc /= std::sin(fc);
            smur = cshr / dnu;
            smui = cshi / dnu;
        }
        // t2 = 1/Gamma(1 + dnu), t1 = 1/Gamma(1 - dnu), g1 = (t1 - t2)/(2 dnu)
        // and g2 = (t1 + t2)/2 from the odd and even parts of the Taylor
        // series of 1/Gamma(1 + x) (|dnu| <= 1/2): g1 formed as the
        // difference would lose up to 150 units for |dnu| near 1/2.
        double godd = 0.0, geven = 0.0;
        {
            const int nr = static_cast<int>(sizeof(rgam1) / sizeof(rgam1[0]));
            const double d2 = dnu * dnu;
            int k = nr - 1;
            if (k % 2 == 0) --k;  // highest odd index
            for (; k >= 1; k -= 2) godd = rgam1[k] + d2 * godd;
            k = nr - 1;
            if (k % 2 == 1) --k;  // highest even index
            for (; k >= 0; k -= 2) geven = rgam1[k] + d2 * geven;
        }
        double t2 = geven + dnu * godd;
        double t1 = geven - dnu * godd;
        const double g1 = -godd;
        const double g2 = geven;
        double fr = fc * (cchr * g1 + smur * g2);
        double fi = fc * (cchi * g1 + smui * g2);
        double str, sti;
        zexp_(&fmur, &fmui, &str, &sti);
        double ptr, pti;
        const double half = 0.5, zero = 0.0;
        zdiv_(&half, &zero, &str, &sti, &ptr, &pti);
        ptr -= ptr * fmulo;
        pti -= pti * fmulo;
        str += str * fmulo;
        sti += sti * fmulo;
        double pr = 0.5 * str / t2;
        double pi = 0.5 * sti / t2;
        double qr = ptr / t1;
        double qi = pti / t1;
        s1r = fr;
        s1i = fi;
        s2r = pr;
        s2i = pi;
        double ak = 1.0;
        double a1 = 1.0;
        ckr = 1.0;
        cki = 0.0;
        double bk = 1.0 - dnu2;
        const bool both = inu > 0 || *n > 1;
        if (caz >= *tol) {
            const double czr = 0.25 * (*zr * *zr - *zi * *zi);
            const double czi = 0.5 * *zr * *zi;
            t1 = 0.25 * caz * caz;
            do {
                fr = (fr * ak + pr + qr) / bk;
                fi = (fi * ak + pi + qi) / bk;
                str = 1.0 / (ak - dnu);
                pr *= str;
                pi *= str;
                str = 1.0 / (ak + dnu);
                qr *= str;
                qi *= str;
                str = ckr * czr - cki * czi;
                const double rak = 1.0 / ak;
                cki = (ckr * czi + cki * czr) * rak;
                ckr = str * rak;
                s1r += ckr * fr - cki * fi;
                s1i += ckr * fi + cki * fr;
                if (both) {
                    str = pr - fr * ak;
                    sti = pi - fi * ak;
                    s2r += ckr * str - cki * sti;
                    s2i += ckr * sti + cki * str;
                }
                a1 = a1 * t1 * rak;
                bk = bk + ak + ak + 1.0;
                ak += 1.0;
            } while (a1 > *tol);
        }
        if (!both) {
            yr[0] = s1r;
            yi[0] = s1i;
            if (koded != 1) {
                zexp_(zr, zi, &str, &sti);
                zmlt_(&s1r, &s1i, &str, &sti, &yr[0], &yi[0]);
            }
            return 0;
        }
        // Both orders: the level from the size of the order's growth.
        kflag = 2;
        if ((*fnu + 1.0) * std::fabs(smur) > *alim) kflag = 3;
        const double sc = cssr[kflag - 1];
        const double p2r = s2r * sc;
        const double p2i = s2i * sc;
        s2r = p2r * rzr - p2i * rzi + (p2r * rzrl - p2i * rzil);
        s2i = p2r * rzi + p2i * rzr + (p2r * rzil + p2i * rzrl);
        s1r *= sc;
        s1i *= sc;
        if (koded != 1) {
            double er, ei;
            zexp_(zr, zi, &er, &ei);
            zmlt_(&s1r, &s1i, &er, &ei, &s1r, &s1i);
            zmlt_(&s2r, &s2i, &er, &ei, &s2r, &s2i);
        }
    } else {
        // |z| > 2, or a half-integer order: Miller's backward recurrence
        // normalised by the asymptotic form, or the closed form.
        double coefr, coefi;
        {
            double str, sti;
            zsqrt_(zr, zi, &str, &sti);
            const double rt = rthpi, zero = 0.0;
            zdiv_(&rt, &zero, &str, &sti, &coefr, &coefi);
        }
        kflag = 2;
        if (koded == 1) {
            if (*zr > *alim) {
                // Carried without e^-z; underflow handled at the end.
                koded = 2;
                iflag = 1;
                kflag = 2;
            } else {
                const double str = std::exp(-*zr) * cssr[kflag - 1];
                const double sti = -*zi;
                const double er = str * std::cos(sti);
                const double ei = str * std::sin(sti);
                zmlt_(&coefr, &coefi, &er, &ei, &coefr, &coefi);
            }
        }
        const double ak0 = std::fabs(std::cos(PI * dnu));
        const double fhs0 = std::fabs(0.25 - dnu2);
        if (std::fabs(dnu) == 0.5 || ak0 == 0.0 || fhs0 == 0.0) {
            // K(1/2, z) = K(-1/2, z) = sqrt(pi/(2z)) e^-z.
            s1r = s2r = coefr;
            s1i = s2i = coefi;
        } else {
            const double t2 = millerForwardFrom();
            const double theta = (*zr != 0.0) ? std::fabs(std::atan(*zi / *zr)) : HPI;
            double ak = ak0;
            double fhs = fhs0;
            double fk;
            if (caz >= t2) {
                // Start index from a forward recurrence of the three-term
                // relation until it exceeds the error test.
                if (!millerStartIndex(caz, *tol, ak, fhs, fk)) {
                    *nz = -2;
                    return 0;
                }
                fk += spi * theta * std::sqrt(t2 / caz);
                fhs = std::fabs(0.25 - dnu2);
            } else {
                // Start index from an empirical formula for moderate |z|.
                const double a2 = std::sqrt(caz);
                ak = fpi * ak / (*tol * std::sqrt(a2));
                const double aa = 3.0 * theta / (1.0 + caz);
                const double bb = 14.7 * theta / (28.0 + caz);
                ak = (std::log(ak) + caz * std::cos(aa) / (1.0 + 0.008 * caz)) / std::cos(bb);
                fk = 0.12125 * ak * ak / caz + 1.5;
            }
            // Backward recurrence; the sum of the members normalises.
            const i32 k = static_cast<i32>(fk);
            fk = static_cast<double>(k);
            double fks = fk * fk;
            double p1r = 0.0, p1i = 0.0;
            double p2r = *tol, p2i = 0.0;
            double csr = p2r, csi = p2i;
            for (i32 j = 0; j < k; ++j) {
                const double a1 = fks - fk;
                ak = (fks + fk) / (a1 + fhs);
                const double rak = 2.0 / (fk + 1.0);
                const double cbr = (fk + *zr) * rak;
                const double cbi = *zi * rak;
                const double ptr = p2r;
                const double pti = p2i;
                p2r = (ptr * cbr - pti * cbi - p1r) * ak;
                p2i = (pti * cbr + ptr * cbi - p1i) * ak;
                p1r = ptr;
                p1i = pti;
                csr += p2r;
                csi += p2i;
                fks = a1 - fk + 1.0;
                fk -= 1.0;
            }
            // K(dnu) = coef p2 / cs, by moduli to stay in range.
            double tm = z1abs_(&csr, &csi);
            double ptr = 1.0 / tm;
            s1r = p2r * ptr;
            s1i = p2i * ptr;
            csr *= ptr;
            csi = -csi * ptr;
            double str = coefr * s1r - coefi * s1i;
            double sti = coefr * s1i + coefi * s1r;
            s1r = str * csr - sti * csi;
            s1i = str * csi + sti * csr;
            if (inu > 0 || *n > 1) {
                // K(dnu + 1) from the ratio p1/p2 of the last two members.
                tm = z1abs_(&p2r, &p2i);
                ptr = 1.0 / tm;
                const double q1r = p1r * ptr;
                const double q1i = p1i * ptr;
                p2r *= ptr;
                p2i = -p2i * ptr;
                const double rr = q1r * p2r - q1i * p2i;
                const double ri = q1r * p2i + q1i * p2r;
                const double ur = dnu + 0.5 - rr;
                const double ui = -ri;
                zdiv_(&ur, &ui, zr, zi, &str, &sti);
                str += 1.0;
                s2r = s1r * str - s1i * sti;
                s2i = s1r * sti + s1i * str;
            } else {
                // The single member K(dnu).
                if (iflag == 1) goto underflow_finish;
                goto output;
            }
        }
    }

    // Forward recurrence to the first requested order: K(nu + 1) =
    // (2 nu/z) K(nu) + K(nu - 1).  The multiplier 2 nu/z is formed from the
    // order at each step rather than by adding 2/z step after step, whose
    // rounding errors would pile up over the steps and compound in the
    // product (a few hundred units at order 86).
    if (*n == 1) inu -= 1;
    if (inu <= 0) {
        if (*n <= 1) {
            s1r = s2r;
            s1i = s2i;
        }
        if (iflag == 1) goto underflow_finish;
        goto output;
    }
    if (iflag == 1) {
        // Underflow-aware recurrence: the values lack the factor e^-z;
        // look for two consecutive members that stay on scale.
        const double helim = 0.5 * *elim;
        const double elm = std::exp(-*elim);
        const double ascle = bry[0];
        double xd = *zr;
        const double yd = *zi;
        i32 ic = -1;
        int j = 1;
        double cyr[2] = {0.0, 0.0}, cyi[2] = {0.0, 0.0};
        bool found = false;
        for (i = 1; i <= inu; ++i) {
            const double str = s2r;
            const double sti = s2i;
            ckr = (dnu + static_cast<double>(i)) * rzr + (dnu + static_cast<double>(i)) * rzrl;
            cki = (dnu + static_cast<double>(i)) * rzi + (dnu + static_cast<double>(i)) * rzil;
            s2r = str * ckr - sti * cki + s1r;
            s2i = sti * ckr + str * cki + s1i;
            s1r = str;
            s1i = sti;
            const double as = z1abs_(&s2r, &s2i);
            const double alas = std::log(as);
            bool accepted = false;
            if (-xd + alas >= -*elim) {
                double lr, li;
                i32 idum;
                zlog_(&s2r, &s2i, &lr, &li, &idum);
                const double p2r = -xd + lr;
                const double p2i = -yd + li;
                const double p2m = std::exp(p2r) / *tol;
                const double p1r = p2m * std::cos(p2i);
                const double p1i = p2m * std::sin(p2i);
                i32 nw = 0;
                zuchk_(&p1r, &p1i, &nw, &ascle, tol);
                if (nw == 0) {
                    accepted = true;
                    j = 1 - j;
                    cyr[j] = p1r;
                    cyi[j] = p1i;
                    if (ic == i - 1) {
                        found = true;
                        break;
                    }
                    ic = i;
                }
            }
            if (!accepted && alas >= helim) {
                xd -= *elim;
                s1r *= elm;
                s1i *= elm;
                s2r *= elm;
                s2i *= elm;
            }
        }
        zdr = xd;
        zdi = yd;
        if (!found) {
            if (*n == 1) {
                s1r = s2r;
                s1i = s2i;
            }
            goto underflow_finish;
        }
        kflag = 1;
        inub = i + 1;
        s2r = cyr[j];
        s2i = cyi[j];
        j = 1 - j;
        s1r = cyr[j];
        s1i = cyi[j];
        if (inub > inu) {
            if (*n == 1) {
                s1r = s2r;
                s1i = s2i;
            }
            goto output;
        }
    }
    for (i = inub; i <= inu; ++i) {
        const double str = s2r;
        const double sti = s2i;
        ckr = (dnu + static_cast<double>(i)) * rzr + (dnu + static_cast<double>(i)) * rzrl;
        cki = (dnu + static_cast<double>(i)) * rzi + (dnu + static_cast<double>(i)) * rzil;
        s2r = ckr * str - cki * sti + s1r;
        s2i = ckr * sti + cki * str + s1i;
        s1r = str;
        s1i = sti;
        if (kflag >= 3) continue;
        const double p1 = csrr[kflag - 1];
        const double p2r = s2r * p1;
        const double p2i = s2i * p1;
        if (std::fmax(std::fabs(p2r), std::fabs(p2i)) <= bry[kflag - 1]) continue;
        ++kflag;
        const double sc = p1 * cssr[kflag - 1];
        s1r *= sc;
        s1i *= sc;
        s2r *= sc;
        s2i *= sc;
    }
    if (*n == 1) {
        s1r = s2r;
        s1i = s2i;
    }

output:
    yr[0] = s1r * csrr[kflag - 1];
    yi[0] = s1i * csrr[kflag - 1];
    if (*n == 1) return 0;
    yr[1] = s2r * csrr[kflag - 1];
    yi[1] = s2i * csrr[kflag - 1];
    if (*n == 2) return 0;
    kk = 2;
    {
    recur:
        for (i = kk + 1; i <= *n; ++i) {
            // Member i - 1 has order fnu + i - 2.
            const double str = s2r;
            const double sti = s2i;
            ckr = (*fnu + static_cast<double>(i - 2)) * rzr + (*fnu + static_cast<double>(i - 2)) * rzrl;
            cki = (*fnu + static_cast<double>(i - 2)) * rzi + (*fnu + static_cast<double>(i - 2)) * rzil;
            s2r = ckr * str - cki * sti + s1r;
            s2i = ckr * sti + cki * str + s1i;
            s1r = str;
            s1i = sti;
            const double p1 = csrr[kflag - 1];
            const double p2r = s2r * p1;
            const double p2i = s2i * p1;
            yr[i - 1] = p2r;
            yi[i - 1] = p2i;
            if (kflag >= 3) continue;
            if (std::fmax(std::fabs(p2r), std::fabs(p2i)) <= bry[kflag - 1]) continue;
            ++kflag;
            const double sc = cssr[kflag - 1];
            s1r = s1r * p1 * sc;
            s1i = s1i * p1 * sc;
            s2r = p2r * sc;
            s2i = p2i * sc;
        }
        return 0;

    underflow_finish:
        // The leading members that underflow are zeroed; the next two come
        // back on the scale 1/tol and the recurrence goes on at level 1.
        yr[0] = s1r;
        yi[0] = s1i;
        if (*n != 1) {
            yr[1] = s2r;
            yi[1] = s2i;
        }
        const double ascle = bry[0];
        zkscl_(&zdr, &zdi, fnu, n, yr, yi, nz, &rzr, &rzi, &ascle, tol, elim);
        const i32 rem = *n - *nz;
        if (rem <= 0) return 0;
        kk = *nz + 1;
        s1r = yr[kk - 1];
        s1i = yi[kk - 1];
        yr[kk - 1] = s1r * csrr[0];
        yi[kk - 1] = s1i * csrr[0];
        if (rem == 1) return 0;
        kk = *nz + 2;
        s2r = yr[kk - 1];
        s2i = yi[kk - 1];
        yr[kk - 1] = s2r * csrr[0];
        yi[kk - 1] = s2i * csrr[0];
        if (rem == 2) return 0;
        kflag = 1;
        goto recur;
    }
}

int zacon_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* rl, const double* fnul, const double* tol,
           const double* elim, const double* alim) {
    *nz = 0;
    const double znr = -*zr;
    const double zni = -*zi;
    i32 nw = 0;
    const i32 nn = *n;
    zbinu_(&znr, &zni, fnu, kode, &nn, yr, yi, &nw, rl, fnul, tol, elim, alim);
    if (nw < 0) {
        *nz = (nw == -2) ? -2 : -1;
        return 0;
    }
    const i32 n2 = std::min<i32>(2, *n);
    double cyr[2] = {0.0, 0.0}, cyi[2] = {0.0, 0.0};
    zbknu_(&znr, &zni, fnu, kode, &n2, cyr, cyi, &nw, tol, elim, alim);
    if (nw != 0) {
        *nz = (nw == -2) ? -2 : -1;
        return 0;
    }

    // K(nu, z) = e^(-i pi mr nu) K(nu, -z) - i pi mr I(nu, -z).
    double s1r = cyr[0], s1i = cyi[0];
    const double fmr = static_cast<double>(*mr);
    const double sgn = -kernels::d_sign(&PI, &fmr);
    double csgnr = 0.0, csgni = sgn;
    if (*kode != 1) {
        // The scaled I carries e^-|Re zn|; the scaled K needs e^z.
        const double yy = -zni;
        const double cpn = std::cos(yy);
        const double spn = std::sin(yy);
        csgnr = -csgni * spn;
        csgni = csgni * cpn;
    }
    const i32 inu = static_cast<i32>(*fnu);
    const double arg = (*fnu - static_cast<double>(inu)) * sgn;
    double cspnr = std::cos(arg);
    double cspni = std::sin(arg);
    if (inu % 2 != 0) {
        cspnr = -cspnr;
        cspni = -cspni;
    }
    i32 iuf = 0;
    double c1r = s1r, c1i = s1i;
    double c2r = yr[0], c2i = yi[0];
    const double ascle = 1.0e3 * d1mach_(&I1) / *tol;
    if (*kode != 1) {
        zs1s2_(&znr, &zni, &c1r, &c1i, &c2r, &c2i, &nw, &ascle, alim, &iuf);
        *nz += nw;
    }
    double sc1r = c1r, sc1i = c1i;
    yr[0] = cspnr * c1r - cspni * c1i + csgnr * c2r - csgni * c2i;
    yi[0] = cspnr * c1i + cspni * c1r + csgnr * c2i + csgni * c2r;
    if (*n == 1) return 0;

    cspnr = -cspnr;
    cspni = -cspni;
    double s2r = cyr[1], s2i = cyi[1];
    c1r = s2r;
    c1i = s2i;
    c2r = yr[1];
    c2i = yi[1];
    if (*kode != 1) {
        zs1s2_(&znr, &zni, &c1r, &c1i, &c2r, &c2i, &nw, &ascle, alim, &iuf);
        *nz += nw;
    }
    double sc2r = c1r, sc2i = c1i;
    yr[1] = cspnr * c1r - cspni * c1i + csgnr * c2r - csgni * c2i;
    yi[1] = cspnr * c1i + cspni * c1r + csgnr * c2i + csgni * c2r;
    if (*n == 2) return 0;
    cspnr = -cspnr;
    cspni = -cspni;

    // Forward recurrence of K(-z) with three-level scaling for the rest.
    double rzr, rzi, rzrl, rzil;
    twoOverZ(znr, zni, rzr, rzi, rzrl, rzil);
    const double cssr[3] = {1.0 / *tol, 1.0, *tol};
    const double csrr[3] = {*tol, 1.0, 1.0 / *tol};
    const double bry[3] = {ascle, 1.0 / ascle, d1mach_(&I2)};
    const double as2 = z1abs_(&s2r, &s2i);
    i32 kflag = 2;
    if (as2 <= bry[0]) {
        kflag = 1;
    } else if (as2 >= bry[1]) {
        kflag = 3;
    }
    double bscle = bry[kflag - 1];
    s1r *= cssr[kflag - 1];
    s1i *= cssr[kflag - 1];
    s2r *= cssr[kflag - 1];
    s2i *= cssr[kflag - 1];
    double csr = csrr[kflag - 1];
    for (i32 i = 3; i <= *n; ++i) {
        // Member i - 1 has order fnu + i - 2 (multiplier formed afresh, as
        // in zbknu_).
        const double ckr = (*fnu + static_cast<double>(i - 2)) * rzr + (*fnu + static_cast<double>(i - 2)) * rzrl;
        const double cki = (*fnu + static_cast<double>(i - 2)) * rzi + (*fnu + static_cast<double>(i - 2)) * rzil;
        double str = s2r;
        double sti = s2i;
        s2r = ckr * str - cki * sti + s1r;
        s2i = ckr * sti + cki * str + s1i;
        s1r = str;
        s1i = sti;
        c1r = s2r * csr;
        c1i = s2i * csr;
        str = c1r;
        sti = c1i;
        c2r = yr[i - 1];
        c2i = yi[i - 1];
        if (*kode != 1 && iuf >= 0) {
            zs1s2_(&znr, &zni, &c1r, &c1i, &c2r, &c2i, &nw, &ascle, alim, &iuf);
            *nz += nw;
            sc1r = sc2r;
            sc1i = sc2i;
            sc2r = c1r;
            sc2i = c1i;
            if (iuf == 3) {
                // Three K terms in a row rescaled: carry on from them.
                iuf = -4;
                s1r = sc1r * cssr[kflag - 1];
                s1i = sc1i * cssr[kflag - 1];
                s2r = sc2r * cssr[kflag - 1];
                s2i = sc2i * cssr[kflag - 1];
                str = sc2r;
                sti = sc2i;
            }
        }
        yr[i - 1] = cspnr * c1r - cspni * c1i + csgnr * c2r - csgni * c2i;
        yi[i - 1] = cspnr * c1i + cspni * c1r + csgnr * c2i + csgni * c2r;
        cspnr = -cspnr;
        cspni = -cspni;
        if (kflag >= 3) continue;
        if (std::fmax(std::fabs(c1r), std::fabs(c1i)) <= bscle) continue;
        ++kflag;
        bscle = bry[kflag - 1];
        s1r *= csr;
        s1i *= csr;
        s2r = str;
        s2i = sti;
        s1r *= cssr[kflag - 1];
        s1i *= cssr[kflag - 1];
        s2r *= cssr[kflag - 1];
        s2i *= cssr[kflag - 1];
        csr = csrr[kflag - 1];
    }
    return 0;
}

} // namespace kestrum::bessel
