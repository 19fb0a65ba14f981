// I and J functions of complex argument for a run of orders: the drivers
// zbesi_ and zbesj_, the right-half-plane selector zbinu_, and its methods:
// power series (zseri_), large-argument expansion (zasyi_), Miller's
// backward recurrence normalised by a Neumann series (zmlri_), and the
// Wronskian with K (zwrsk_) fed by the ratios of zrati_.
#include <algorithm>
#include <cmath>
#include <limits>

#include "bessel/zbessel.h"
#include "kernels/double_double.h"

namespace kestrum::bessel {

namespace {

constexpr double PI = 3.14159265358979324;
constexpr double HPI = 1.57079632679489662;

const i32 I1 = 1, I4 = 4, I5 = 5, I9 = 9, I14 = 14, I15 = 15, I16 = 16;

// The answer for an infinite order or argument, given before any loop.
// wr is the real part of the argument of the I computation (Re z for I,
// Im z for J).  With a finite argument, I and J of order tending to
// infinity tend to 0.  With a finite order, |I| grows like e^|wr| / sqrt|w|:
// unscaled that is an overflow where |wr| is infinite and tends to 0 where
// only the other part is; scaled by e^-|wr| it tends to 0 everywhere.  Both
// infinite together have no limit.  True when the call is answered.
bool nonfinite(double wr, double wi, double fnu, i32 kode, i32 n, double* cyr, double* cyi, i32* nz,
               i32* ierr) {
    const bool infz = std::isinf(wr) || std::isinf(wi);
    const bool infnu = std::isinf(fnu);
    if (!infz && !infnu) return false;
    *nz = 0;
    if (infz && infnu) {
        *ierr = 4;
    } else if (infz && kode == 1 && std::isinf(wr)) {
        *ierr = 2;
    } else {
        for (i32 i = 0; i < n; ++i) cyr[i] = cyi[i] = 0.0;
        *nz = n;
    }
    return true;
}

// Checks and limits shared by both drivers; wr, wi as for nonfinite.  False
// when the call ends here; ierr may be 3 on a true return.
bool driverChecks(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n,
                  double wr, double wi, double* cyr, double* cyi, i32* nz, i32* ierr, Limits& lim) {
    *ierr = 0;
    *nz = 0;
    if (badInput(zr, zi, fnu, kode, n)) *ierr = 1;
    if (*ierr != 0) return false;
    if (nonfinite(wr, wi, *fnu, *kode, *n, cyr, cyi, nz, ierr)) return false;
    lim = limits();
    const double az = z1abs_(zr, zi);
    const double fn = *fnu + static_cast<double>(*n - 1);
    return withinSize(az, fn, lim, nz, ierr);
}

// Multiplies the first count members by csgn, advancing csgn by step after
// each (a sign change or a factor of +-i).  Members below the underflow
// scale are lifted by 1/tol for the product and brought back after it.
void applyPhase(double* cyr, double* cyi, i32 count, double csgnr, double csgni, double stepr, double stepi,
                double tol) {
    const i32 one = 1;
    const double ascle = 1.0e3 * d1mach_(&one) / tol;
    const double rtol = 1.0 / tol;
    for (i32 i = 0; i < count; ++i) {
        double aa = cyr[i], bb = cyi[i];
        double atol = 1.0;
        if (std::max(std::fabs(aa), std::fabs(bb)) <= ascle) {
            aa *= rtol;
            bb *= rtol;
            atol = tol;
        }
        const double str = aa * csgnr - bb * csgni;
        const double sti = aa * csgni + bb * csgnr;
        cyr[i] = str * atol;
        cyi[i] = sti * atol;
        const double nr = csgnr * stepr - csgni * stepi;
        csgni = csgnr * stepi + csgni * stepr;
        csgnr = nr;
    }
}

} // namespace

int zbesi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr) {
    Limits lim{};
    if (!driverChecks(zr, zi, fnu, kode, n, *zr, *zi, cyr, cyi, nz, ierr, lim)) return 0;

    // Left half plane: I(nu, z) = e^(+-i pi nu) I(nu, -z), the sign that of
    // Im z (the upper sign on the real axis).
    double znr = *zr, zni = *zi;
    double csgnr = 1.0, csgni = 0.0;
    if (*zr < 0.0) {
        znr = -*zr;
        zni = -*zi;
        const i32 inu = static_cast<i32>(*fnu);
        double arg = (*fnu - static_cast<double>(inu)) * PI;
        if (*zi < 0.0) arg = -arg;
        csgnr = std::cos(arg);
        csgni = std::sin(arg);
        if (inu % 2 == 1) {
            csgnr = -csgnr;
            csgni = -csgni;
        }
    }
    zbinu_(&znr, &zni, fnu, kode, n, cyr, cyi, nz, &lim.rl, &lim.fnul, &lim.tol, &lim.elim, &lim.alim);
    if (*nz < 0) {
        *ierr = (*nz == -2) ? 5 : 2;
        *nz = 0;
        return 0;
    }
    if (*zr >= 0.0) return 0;
    applyPhase(cyr, cyi, *n - *nz, csgnr, csgni, -1.0, 0.0, lim.tol);
    return 0;
}

int zbesj_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, i32* ierr) {
    Limits lim{};
    if (!driverChecks(zr, zi, fnu, kode, n, *zi, -*zr, cyr, cyi, nz, ierr, lim)) return 0;

    // J(nu, z) = e^(i pi nu / 2) I(nu, -i z) for Im z >= 0 and
    // e^(-i pi nu / 2) I(nu, i z) below the real axis.  The phase is formed
    // from the fractional part of the order and a power of i.
    const i32 inu = static_cast<i32>(*fnu);
    const i32 inuh = inu / 2;
    const i32 ir = inu - 2 * inuh;
    const double arg = (*fnu - static_cast<double>(inu - ir)) * HPI;
    double csgnr = std::cos(arg);
    double csgni = std::sin(arg);
    if (inuh % 2 == 1) {
        csgnr = -csgnr;
        csgni = -csgni;
    }
    double cii = 1.0;
    double znr = *zi, zni = -*zr;
    if (*zi < 0.0) {
        znr = -znr;
        zni = -zni;
        csgni = -csgni;
        cii = -cii;
    }
    zbinu_(&znr, &zni, fnu, kode, n, cyr, cyi, nz, &lim.rl, &lim.fnul, &lim.tol, &lim.elim, &lim.alim);
    if (*nz < 0) {
        *ierr = (*nz == -2) ? 5 : 2;
        *nz = 0;
        return 0;
    }
    applyPhase(cyr, cyi, *n - *nz, csgnr, csgni, 0.0, cii, lim.tol);
    return 0;
}

int zbinu_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, const double* rl, const double* fnul, const double* tol, const double* elim,
           const double* alim) {
    *nz = 0;
    const double az = z1abs_(zr, zi);
    i32 nn = *n;
    double dfnu = *fnu + static_cast<double>(nn - 1);
    i32 nw = 0;
    double cwr[2] = {0.0, 0.0}, cwi[2] = {0.0, 0.0};

    enum class Step { Select, Miller, Wronskian, Test, Large, Fail };
    Step step = Step::Select;

    if (az <= 2.0 || az * az * 0.25 <= dfnu + 1.0) {
        // Power series; members whose terms underflow drop off the top.
        zseri_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, tol, elim, alim);
        const i32 inw = std::abs(nw);
        *nz += inw;
        nn -= inw;
        if (nn == 0 || nw >= 0) return 0;
        dfnu = *fnu + static_cast<double>(nn - 1);
    }
    if (az >= *rl) {
        if (dfnu <= 1.0 || az + az >= dfnu * dfnu) {
            // Large argument against the order: asymptotic expansion.
            zasyi_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, rl, tol, elim, alim);
            if (nw < 0) step = Step::Fail;
            else return 0;
        } else {
            step = Step::Test;
        }
    } else {
        step = dfnu <= 1.0 ? Step::Miller : Step::Test;
    }

    for (;;) {
        switch (step) {
        case Step::Test: {
            // Drop the top members that underflow; refuse an overflow.
            const i32 ikflg = 1;
            zuoik_(zr, zi, fnu, kode, &ikflg, &nn, cyr, cyi, &nw, tol, elim, alim);
            if (nw < 0) {
                step = Step::Fail;
                break;
            }
            *nz += nw;
            nn -= nw;
            if (nn == 0) return 0;
            dfnu = *fnu + static_cast<double>(nn - 1);
            if (dfnu > *fnul || az > *fnul) step = Step::Large;
            else step = Step::Select;
            break;
        }
        case Step::Select:
            step = az > *rl ? Step::Wronskian : Step::Miller;
            break;
        case Step::Miller:
            zmlri_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, tol);
            if (nw < 0) {
                step = Step::Fail;
                break;
            }
            return 0;
        case Step::Wronskian: {
            // K at the two lowest orders: an overflow of K means I
            // underflows throughout; an underflow of K, that I overflows.
            const i32 ikflg = 2, two = 2;
            zuoik_(zr, zi, fnu, kode, &ikflg, &two, cwr, cwi, &nw, tol, elim, alim);
            if (nw < 0) {
                *nz += nn;
                for (i32 i = 0; i < nn; ++i) {
                    cyr[i] = 0.0;
                    cyi[i] = 0.0;
                }
                return 0;
            }
            if (nw > 0) {
                nw = -1;
                step = Step::Fail;
                break;
            }
            zwrsk_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, cwr, cwi, tol, elim, alim);
            if (nw < 0) {
                step = Step::Fail;
                break;
            }
            return 0;
        }
        case Step::Large: {
            // Uniform expansions; the members below fnul left over come
            // back through nlast.
            i32 nui = static_cast<i32>(*fnul - dfnu) + 1;
            nui = std::max(nui, 0);
            i32 nlast = 0;
            zbuni_(zr, zi, fnu, kode, &nn, cyr, cyi, &nw, &nui, &nlast, fnul, tol, elim, alim);
            if (nw < 0) {
                step = Step::Fail;
                break;
            }
            *nz += nw;
            if (nlast == 0) return 0;
            nn = nlast;
            step = Step::Select;
            break;
        }
        case Step::Fail:
            *nz = (nw == -2) ? -2 : -1;
            return 0;
        }
    }
}

int zseri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    *nz = 0;
    const double az = z1abs_(zr, zi);
    if (az == 0.0) {
        yr[0] = (*fnu == 0.0) ? 1.0 : 0.0;
        yi[0] = 0.0;
        for (i32 i = 1; i < *n; ++i) {
            yr[i] = 0.0;
            yi[i] = 0.0;
        }
        return 0;
    }
    const double arm = 1.0e3 * d1mach_(&I1);
    const double rtr1 = std::sqrt(arm);
    double crscr = 1.0;
    int iflag = 0;
    double ss = 1.0, ascle = 0.0;
    const double hzr = 0.5 * *zr, hzi = 0.5 * *zi;
    double czr = 0.0, czi = 0.0;
    if (az > rtr1) {
        czr = hzr * hzr - hzi * hzi;
        czi = 2.0 * hzr * hzi;
    }
    const double acz = z1abs_(&czr, &czi);
    i32 nn = *n;
    // ln(z/2).  Near and below the end of the normal range z/2 and |z|
    // would be rounded to a few bits: the logarithm is taken of z 2^600 and
    // 601 ln 2 taken off in two parts (the first exact in the product).
    double ckr = 0.0, cki = 0.0;
    i32 idum = 0;
    if (az >= 4.0 * d1mach_(&I1)) {
        zlog_(&hzr, &hzi, &ckr, &cki, &idum);
    } else {
        const double sr = std::ldexp(*zr, 600), si = std::ldexp(*zi, 600);
        zlog_(&sr, &si, &ckr, &cki, &idum);
        ckr = (ckr - 601.0 * LN2_HI) - 601.0 * LN2_LO;
    }
    // ln|z/2| again as hi + lo: for small |z| the real exponent is large and
    // its rounding would become the relative error of the value.
    double lzh = 0.0, lzl = 0.0;
    lnAbsZ(*zr, *zi, lzh, lzl);
    const kernels::DD lhz = kernels::ddAdd(kernels::DD{lzh, lzl}, kernels::DD{-LN2_HI, -LN2_LO});
    // On the axes arg(z/2) is a multiple of pi/2 rounded: its low part, so
    // that the phase v arg(z/2) does not take v times the rounding.
    double ckilo = 0.0;
    if (std::fabs(cki) == HPI) ckilo = std::copysign(6.123233995736766e-17, cki);
    if (std::fabs(cki) == PI) ckilo = std::copysign(1.2246467991473532e-16, cki);
    double wr[2] = {0.0, 0.0}, wi[2] = {0.0, 0.0};

    for (;;) {
        // Top member nn: (z/2)^dfnu / Gamma(dfnu + 1) on the log scale, the
        // real part as ak1r + ak1lo.
        double dfnu = *fnu + static_cast<double>(nn - 1);
        double fnup = dfnu + 1.0;
        double ak1i = cki * dfnu;
        const double pe = lhz.hi * dfnu;
        kernels::DD ex{pe, std::fma(lhz.hi, dfnu, -pe) + lhz.lo * dfnu};
        double gh = 0.0, gl = 0.0;
        lnGammaDD(fnup, gh, gl);
        ex = kernels::ddAdd(ex, kernels::DD{-gh, -gl});
        if (*kode == 2) ex = kernels::ddAdd(ex, kernels::DD{-*zr, 0.0});
        const double ak1r = ex.hi, ak1lo = ex.lo;
        bool underflow = ak1r <= -*elim;
        double coefr = 0.0, coefi = 0.0, atol = 0.0;
        int il = 0;
        if (!underflow) {
            if (ak1r <= -*alim) {
                iflag = 1;
                ss = 1.0 / *tol;
                crscr = *tol;
                ascle = arm * ss;
            }
            const double aa = std::exp(ak1r) * (iflag == 1 ? ss : 1.0) * (1.0 + ak1lo);
            // (Off the axes the rounding of arg(z/2) itself dominates.)
            const double ak1ilo = ckilo == 0.0 ? 0.0 : std::fma(cki, dfnu, -ak1i) + ckilo * dfnu;
            const double cs = std::cos(ak1i), sn = std::sin(ak1i);
            coefr = aa * (cs - ak1ilo * sn);
            coefi = aa * (sn + ak1ilo * cs);
            atol = *tol * acz / fnup;
            il = std::min<i32>(2, nn);
            for (int i = 1; i <= il; ++i) {
                dfnu = *fnu + static_cast<double>(nn - i);
                fnup = dfnu + 1.0;
                double s1r = 1.0, s1i = 0.0;
                if (acz >= *tol * fnup) {
                    double tr = 1.0, ti = 0.0;
                    double ak = fnup + 2.0;
                    double s = fnup;
                    double aa2 = 2.0;
                    // Written so that a NaN ends the loop.
                    do {
                        const double rs = 1.0 / s;
                        const double str = tr * czr - ti * czi;
                        const double sti = tr * czi + ti * czr;
                        tr = str * rs;
                        ti = sti * rs;
                        s1r += tr;
                        s1i += ti;
                        s += ak;
                        ak += 2.0;
                        aa2 = aa2 * acz * rs;
                    } while (aa2 > atol);
                }
                const double s2r = s1r * coefr - s1i * coefi;
                const double s2i = s1r * coefi + s1i * coefr;
                wr[i - 1] = s2r;
                wi[i - 1] = s2i;
                if (iflag == 1) {
                    i32 nw = 0;
                    zuchk_(&s2r, &s2i, &nw, &ascle, tol);
                    if (nw != 0) {
                        underflow = true;
                        break;
                    }
                }
                const i32 m = nn - i;  // zero-based index of member nn - i + 1
                yr[m] = s2r * crscr;
                yi[m] = s2i * crscr;
                if (i != il) {
                    // Coefficient of the next lower order: times dfnu / (z/2).
                    double qr = 0.0, qi = 0.0;
                    zdiv_(&coefr, &coefi, &hzr, &hzi, &qr, &qi);
                    coefr = qr * dfnu;
                    coefi = qi * dfnu;
                }
            }
        }
        if (underflow) {
            ++*nz;
            yr[nn - 1] = 0.0;
            yi[nn - 1] = 0.0;
            if (acz > dfnu) {
                *nz = -*nz;
                return 0;
            }
            --nn;
            if (nn == 0) return 0;
            continue;
        }
        break;
    }

    if (nn <= 2) return 0;
    // Backward recurrence I(nu - 1) = I(nu + 1) + (2 nu / z) I(nu).
    double rzr, rzi, rzrl, rzil;
    twoOverZ(*zr, *zi, rzr, rzi, rzrl, rzil);
    i32 k = nn - 2;  // one-based index of the member computed next
    double ak = static_cast<double>(k);
    if (iflag == 1) {
        // On the scale 1/tol until the members are clear of underflow.
        double s1r = wr[0], s1i = wi[0], s2r = wr[1], s2i = wi[1];
        while (k >= 1) {
            const double ckr2 = (ak + *fnu) * rzr + (ak + *fnu) * rzrl, cki2 = (ak + *fnu) * rzi + (ak + *fnu) * rzil;
            const double ptr = s2r, pti = s2i;
            s2r = s1r + (ckr2 * ptr - cki2 * pti);
            s2i = s1i + (ckr2 * pti + cki2 * ptr);
            s1r = ptr;
            s1i = pti;
            yr[k - 1] = s2r * *tol;
            yi[k - 1] = s2i * *tol;
            ak -= 1.0;
            --k;
            if (z1abs_(&yr[k], &yi[k]) > ascle) break;
        }
    }
    while (k >= 1) {
        const double ckr2 = (ak + *fnu) * rzr + (ak + *fnu) * rzrl, cki2 = (ak + *fnu) * rzi + (ak + *fnu) * rzil;
        yr[k - 1] = ckr2 * yr[k] - cki2 * yi[k] + yr[k + 1];
        yi[k - 1] = ckr2 * yi[k] + cki2 * yr[k] + yi[k + 1];
        ak -= 1.0;
        --k;
    }
    return 0;
}

int zmlri_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* tol) {
    const double scle = d1mach_(&I1) / *tol;
    *nz = 0;
    const double az = z1abs_(zr, zi);
    const i32 iaz = static_cast<i32>(az);
    const i32 ifnu = static_cast<i32>(*fnu);
    const i32 inu = ifnu + *n - 1;
    double at = static_cast<double>(iaz) + 1.0;
    const double raz = 1.0 / az;
    const double str0 = *zr * raz, sti0 = -*zi * raz;
    double ckr = str0 * at * raz, cki = sti0 * at * raz;
    double rzr, rzi, rzrl, rzil;
    twoOverZ(*zr, *zi, rzr, rzi, rzrl, rzil);
    double p1r = 0.0, p1i = 0.0, p2r = 1.0, p2i = 0.0;
    double ack = (at + 1.0) * raz;
    double rho = ack + std::sqrt(ack * ack - 1.0);
    double rho2 = rho * rho;
    double tst = (rho2 + rho2) / ((rho2 - 1.0) * (rho - 1.0));
    tst /= *tol;

    // Index at which the Neumann series has converged.
    double ak = at;
    int i = 1;
    bool found = false;
    for (; i <= 80; ++i) {
        const double ptr = p2r, pti = p2i;
        p2r = p1r - (ckr * ptr - cki * pti);
        p2i = p1i - (cki * ptr + ckr * pti);
        p1r = ptr;
        p1i = pti;
        ckr += rzr;
        cki += rzi;
        if (z1abs_(&p2r, &p2i) > tst * ak * ak) {
            found = true;
            break;
        }
        ak += 1.0;
    }
    if (!found) {
        *nz = -2;
        return 0;
    }
    ++i;

    // Index at which the ratios of the top order have converged.
    int k = 0;
    if (inu >= iaz) {
        p1r = 0.0;
        p1i = 0.0;
        p2r = 1.0;
        p2i = 0.0;
        at = static_cast<double>(inu) + 1.0;
        ckr = str0 * at * raz;
        cki = sti0 * at * raz;
        ack = at * raz;
        tst = std::sqrt(ack / *tol);
        int itime = 1;
        found = false;
        for (k = 1; k <= 80; ++k) {
            const double ptr = p2r, pti = p2i;
            p2r = p1r - (ckr * ptr - cki * pti);
            p2i = p1i - (ckr * pti + cki * ptr);
            p1r = ptr;
            p1i = pti;
            ckr += rzr;
            cki += rzi;
            const double ap = z1abs_(&p2r, &p2i);
            if (ap < tst) continue;
            if (itime == 2) {
                found = true;
                break;
            }
            ack = z1abs_(&ckr, &cki);
            const double flam = ack + std::sqrt(ack * ack - 1.0);
            const double fkap = ap / z1abs_(&p1r, &p1i);
            rho = std::min(flam, fkap);
            tst *= std::sqrt(rho / (rho * rho - 1.0));
            itime = 2;
        }
        if (!found) {
            *nz = -2;
            return 0;
        }
    }

    // Backward recurrence from kk, summing the normalisation series.
    const i32 kk = std::max<i32>(i + iaz, k + 1 + inu);
    double fkk = static_cast<double>(kk);
    const double fnf = *fnu - static_cast<double>(ifnu);
    const double tfnf = fnf + fnf;
    // bk = Gamma(kk + tfnf + 1) / (kk! Gamma(tfnf + 1)) as the product of
    // (j + tfnf) / j, j = 1..kk: the difference of the three logarithms of
    // Gamma would lose their size (some hundred units at kk = 40) in the
    // exponent, and bk scales every term of the normalising sum.
    i32 ierr = 0;
    double bk = 1.0;
    for (i32 j = 1; j <= kk; ++j) {
        const double fj = static_cast<double>(j);
        bk *= (fj + tfnf) / fj;
    }
    double sumr = 0.0, sumi = 0.0;
    p1r = 0.0;
    p1i = 0.0;
    p2r = scle;
    p2i = 0.0;
    auto stepDown = [&]() {
        const double ptr = p2r, pti = p2i;
        const double tr = fkk + fnf;
        const double t2r = tr * rzr + tr * rzrl, t2i = tr * rzi + tr * rzil;
        p2r = p1r + (ptr * t2r - pti * t2i);
        p2i = p1i + (ptr * t2i + pti * t2r);
        p1r = ptr;
        p1i = pti;
        const double a = 1.0 - tfnf / (fkk + tfnf);
        const double ackk = bk * a;
        sumr += (ackk + bk) * p1r;
        sumi += (ackk + bk) * p1i;
        bk = ackk;
        fkk -= 1.0;
    };
    for (i32 s = 0; s < kk - inu; ++s) stepDown();
    yr[*n - 1] = p2r;
    yi[*n - 1] = p2i;
    for (i32 m = *n - 2; m >= 0; --m) {
        stepDown();
        yr[m] = p2r;
        yi[m] = p2i;
    }
    for (i32 s = 0; s < ifnu; ++s) stepDown();

    // Normalisation: (z/2)^fnf e^z / Gamma(1 + fnf) over the sum.
    // e^(Re z) is taken by itself: added to the small rest of the exponent
    // it would be rounded to an ulp of Re z (0.9 units per unit of Re z).
    // Likewise e^(i Im z) below.
    double lr = 0.0, li = 0.0;
    zlog_(&rzr, &rzi, &lr, &li, &ierr);
    double g4 = 1.0 + fnf;
    const double ap = dgamln_(&g4, &ierr);
    double ptr = -fnf * lr - ap;
    double pti = -fnf * li;
    p2r += sumr;
    p2i += sumi;
    const double ap2 = z1abs_(&p2r, &p2i);
    const double rp = 1.0 / ap2;
    double er = 0.0, ei = 0.0;
    zexp_(&ptr, &pti, &er, &ei);
    const double ezr = (*kode == 2) ? rp : std::exp(*zr) * rp;
    er *= ezr;
    ei *= ezr;
    {
        // e^(i Im z) by itself too, for the same reason.
        const double c = std::cos(*zi), sn = std::sin(*zi);
        const double t = er * c - ei * sn;
        ei = er * sn + ei * c;
        er = t;
    }
    const double cr = p2r * rp, ci = -p2i * rp;
    const double cnr = er * cr - ei * ci;
    const double cni = er * ci + ei * cr;
    for (i32 m = 0; m < *n; ++m) {
        const double yr0 = yr[m], yi0 = yi[m];
        yr[m] = yr0 * cnr - yi0 * cni;
        yi[m] = yr0 * cni + yi0 * cnr;
    }
    return 0;
}

int zasyi_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const double* rl, const double* tol, const double* elim, const double* alim) {
    constexpr double RTPI = 0.159154943091895336;  // 1/(2 pi)
    *nz = 0;
    const double az = z1abs_(zr, zi);
    const double arm = 1.0e3 * d1mach_(&I1);
    const double rtr1 = std::sqrt(arm);
    const i32 il = std::min<i32>(2, *n);
    const double dfnu = *fnu + static_cast<double>(*n - il);
    // ak1 = 1/sqrt(2 pi z)
    const double raz = 1.0 / az;
    double str = *zr * raz, sti = -*zi * raz;
    double t1r = RTPI * str * raz, t1i = RTPI * sti * raz;
    double ak1r = 0.0, ak1i = 0.0;
    zsqrt_(&t1r, &t1i, &ak1r, &ak1i);
    double czr = *zr, czi = *zi;
    if (*kode == 2) czr = 0.0;
    if (std::fabs(czr) > *elim) {
        *nz = -1;
        return 0;
    }
    const double dnu2 = dfnu + dfnu;
    int koded = 1;
    if (!(std::fabs(czr) > *alim && *n > 2)) {
        koded = 0;
        double er = 0.0, ei = 0.0;
        zexp_(&czr, &czi, &er, &ei);
        const double nr = ak1r * er - ak1i * ei;
        ak1i = ak1r * ei + ak1i * er;
        ak1r = nr;
    }
    double fdn = 0.0;
    if (dnu2 > rtr1) fdn = dnu2 * dnu2;
    const double ezr = 8.0 * *zr, ezi = 8.0 * *zi;
    const double aez = 8.0 * az;
    const double s = *tol / aez;
    const i32 jl = static_cast<i32>(*rl + *rl) + 2;
    double p1r = 0.0, p1i = 0.0;
    if (*zi != 0.0) {
        // e^(-z) term of the expansion: its phase for the top order.
        i32 inu = static_cast<i32>(*fnu);
        const double arg = (*fnu - static_cast<double>(inu)) * PI;
        inu = inu + *n - il;
        const double ak = -std::sin(arg);
        double bk = std::cos(arg);
        if (*zi < 0.0) bk = -bk;
        p1r = ak;
        p1i = bk;
        if (inu % 2 == 1) {
            p1r = -p1r;
            p1i = -p1i;
        }
    }
    for (i32 k = 1; k <= il; ++k) {
        double sqk = fdn - 1.0;
        const double atol = s * std::fabs(sqk);
        double sgn = 1.0;
        double cs1r = 1.0, cs1i = 0.0, cs2r = 1.0, cs2i = 0.0, ckr = 1.0, cki = 0.0;
        double ak = 0.0, aa = 1.0, bb = aez;
        double dkr = ezr, dki = ezi;
        bool done = false;
        for (i32 j = 1; j <= jl; ++j) {
            double qr = 0.0, qi = 0.0;
            zdiv_(&ckr, &cki, &dkr, &dki, &qr, &qi);
            ckr = qr * sqk;
            cki = qi * sqk;
            cs2r += ckr;
            cs2i += cki;
            sgn = -sgn;
            cs1r += ckr * sgn;
            cs1i += cki * sgn;
            dkr += ezr;
            dki += ezi;
            aa = aa * std::fabs(sqk) / bb;
            bb += aez;
            ak += 8.0;
            sqk -= ak;
            if (aa <= atol) {
                done = true;
                break;
            }
        }
        if (!done) {
            *nz = -2;
            return 0;
        }
        double s2r = cs1r, s2i = cs1i;
        if (*zr + *zr < *elim) {
            const double mzr = -2.0 * *zr, mzi = -2.0 * *zi;
            double er = 0.0, ei = 0.0;
            zexp_(&mzr, &mzi, &er, &ei);
            const double tr = er * p1r - ei * p1i;
            const double ti = er * p1i + ei * p1r;
            s2r += tr * cs2r - ti * cs2i;
            s2i += tr * cs2i + ti * cs2r;
        }
        fdn = fdn + 8.0 * dfnu + 4.0;
        p1r = -p1r;
        p1i = -p1i;
        const i32 m = *n - il + k - 1;
        yr[m] = s2r * ak1r - s2i * ak1i;
        yi[m] = s2r * ak1i + s2i * ak1r;
    }
    if (*n <= 2) return 0;
    double rzr, rzi, rzrl, rzil;
    twoOverZ(*zr, *zi, rzr, rzi, rzrl, rzil);
    double ak = static_cast<double>(*n - 2);
    for (i32 k = *n - 2; k >= 1; --k) {
        const double ckr = (ak + *fnu) * rzr + (ak + *fnu) * rzrl, cki = (ak + *fnu) * rzi + (ak + *fnu) * rzil;
        yr[k - 1] = ckr * yr[k] - cki * yi[k] + yr[k + 1];
        yi[k - 1] = ckr * yi[k] + cki * yr[k] + yi[k + 1];
        ak -= 1.0;
    }
    if (koded == 0) return 0;
    double er = 0.0, ei = 0.0;
    zexp_(&czr, &czi, &er, &ei);
    for (i32 m = 0; m < *n; ++m) {
        const double a = yr[m], b = yi[m];
        yr[m] = a * er - b * ei;
        yi[m] = a * ei + b * er;
    }
    return 0;
}

int zwrsk_(const double* zrr, const double* zri, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, double* cwr, double* cwi, const double* tol, const double* elim,
           const double* alim) {
    *nz = 0;
    // K at the orders fnu and fnu + 1.
    const i32 two = 2;
    i32 nw = 0;
    zbknu_(zrr, zri, fnu, kode, &two, cwr, cwi, &nw, tol, elim, alim);
    if (nw != 0) {
        *nz = (nw == -2) ? -2 : -1;
        return 0;
    }
    zrati_(zrr, zri, fnu, n, yr, yi, tol);

    // I(fnu) = 1 / (z (K(fnu + 1) + r(1) K(fnu))), then up by the ratios.
    double cinur = 1.0, cinui = 0.0;
    if (*kode == 2) {
        cinur = std::cos(*zri);
        cinui = std::sin(*zri);
    }
    const double acw = z1abs_(&cwr[1], &cwi[1]);
    const double ascle = 1.0e3 * d1mach_(&I1) / *tol;
    double csclr = 1.0;
    if (acw <= ascle) csclr = 1.0 / *tol;
    else if (acw >= 1.0 / ascle) csclr = *tol;
    const double c1r = cwr[0] * csclr, c1i = cwi[0] * csclr;
    const double c2r = cwr[1] * csclr, c2i = cwi[1] * csclr;
    double str = yr[0], sti = yi[0];
    const double ptr = str * c1r - sti * c1i + c2r;
    const double pti = str * c1i + sti * c1r + c2i;
    double ctr = *zrr * ptr - *zri * pti;
    double cti = *zrr * pti + *zri * ptr;
    const double act = z1abs_(&ctr, &cti);
    const double ract = 1.0 / act;
    ctr *= ract;
    cti = -cti * ract;
    const double qr = cinur * ract, qi = cinui * ract;
    cinur = qr * ctr - qi * cti;
    cinui = qr * cti + qi * ctr;
    yr[0] = cinur * csclr;
    yi[0] = cinui * csclr;
    for (i32 i = 1; i < *n; ++i) {
        const double nr = str * cinur - sti * cinui;
        cinui = str * cinui + sti * cinur;
        cinur = nr;
        str = yr[i];
        sti = yi[i];
        yr[i] = cinur * csclr;
        yi[i] = cinui * csclr;
    }
    return 0;
}

int zrati_(const double* zr, const double* zi, const double* fnu, const i32* n, double* cyr, double* cyi,
           const double* tol) {
    constexpr double RT2 = 1.41421356237309505;
    const double az = z1abs_(zr, zi);
    const i32 inu = static_cast<i32>(*fnu);
    const i32 idnu = inu + *n - 1;
    const i32 magz = static_cast<i32>(az);
    const double amagz = static_cast<double>(magz + 1);
    const double fdnu = static_cast<double>(idnu);
    const double fnup = std::max(amagz, fdnu);
    i32 id = idnu - magz - 1;
    id = std::min<i32>(id, 0);
    int itime = 1;
    i32 k = 1;
    double rzr, rzi, rzrl, rzil;
    twoOverZ(*zr, *zi, rzr, rzi, rzrl, rzil);
    double t1r = rzr * fnup, t1i = rzi * fnup;
    double p2r = -t1r, p2i = -t1i;
    double p1r = 1.0, p1i = 0.0;
    t1r += rzr;
    t1i += rzi;
    double ap2 = z1abs_(&p2r, &p2i);
    double ap1 = z1abs_(&p1r, &p1i);
    // Forward recurrence until the ratios are settled to tol; the test
    // is written so that a NaN ends the search.
    const double test1 = std::sqrt((ap2 + ap2) / (ap1 * *tol));
    double test = test1;
    const double rap1 = 1.0 / ap1;
    p1r *= rap1;
    p1i *= rap1;
    p2r *= rap1;
    p2i *= rap1;
    ap2 *= rap1;
    for (;;) {
        ++k;
        ap1 = ap2;
        const double ptr = p2r, pti = p2i;
        p2r = p1r - (t1r * ptr - t1i * pti);
        p2i = p1i - (t1r * pti + t1i * ptr);
        p1r = ptr;
        p1i = pti;
        t1r += rzr;
        t1i += rzi;
        ap2 = z1abs_(&p2r, &p2i);
        if (ap1 <= test) continue;
        if (itime == 2) break;
        const double ak = z1abs_(&t1r, &t1i) * 0.5;
        const double flam = ak + std::sqrt(ak * ak - 1.0);
        const double rho = std::min(ap2 / ap1, flam);
        test = test1 * std::sqrt(rho / (rho * rho - 1.0));
        itime = 2;
    }
    // Backward recurrence of the ratios from the index found.
    const i32 kk = k + 1 - id;
    double t1 = static_cast<double>(kk);
    const double dfnu = *fnu + static_cast<double>(*n - 1);
    p1r = 1.0 / ap2;
    p1i = 0.0;
    p2r = 0.0;
    p2i = 0.0;
    for (i32 i = 1; i <= kk; ++i) {
        const double ptr = p1r, pti = p1i;
        const double rap = dfnu + t1;
        const double ttr = rzr * rap + rzrl * rap, tti = rzi * rap + rzil * rap;
        p1r = (ptr * ttr - pti * tti) + p2r;
        p1i = (ptr * tti + pti * ttr) + p2i;
        p2r = ptr;
        p2i = pti;
        t1 -= 1.0;
    }
    if (p1r == 0.0 && p1i == 0.0) {
        p1r = *tol;
        p1i = *tol;
    }
    zdiv_(&p2r, &p2i, &p1r, &p1i, &cyr[*n - 1], &cyi[*n - 1]);
    if (*n == 1) return 0;
    const double cdfnur = *fnu * rzr, cdfnui = *fnu * rzi;
    for (i32 kx = *n - 1; kx >= 1; --kx) {
        const double t = static_cast<double>(kx);
        double ptr = cdfnur + (t * rzr + cyr[kx]) + (*fnu + t) * rzrl;
        double pti = cdfnui + (t * rzi + cyi[kx]) + (*fnu + t) * rzil;
        double ak = z1abs_(&ptr, &pti);
        if (ak == 0.0) {
            ptr = *tol;
            pti = *tol;
            ak = *tol * RT2;
        }
        const double rak = 1.0 / ak;
        cyr[kx - 1] = rak * ptr * rak;
        cyi[kx - 1] = -rak * pti * rak;
    }
    return 0;
}

} // namespace kestrum::bessel
