// Bessel function of the second kind Y from the two Hankel functions, the
// Airy functions Ai, Ai', Bi, Bi' of complex argument, and the one-member
// analytic continuation of K that the Ai route uses in the left half plane.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>

#include "bessel/zbessel.h"
#include "bessel/zbesy_real.h"
#include "kernels/foundation.h"

namespace kestrum::bessel {

namespace {

using cx = std::complex<double>;

constexpr double pi = 3.1415926535897931;
constexpr double tth = 0.66666666666666663;

cx mul(cx a, cx b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

cx csqrt(cx u) {
    const double ur = u.real(), ui = u.imag();
    double wr, wi;
    zsqrt_(&ur, &ui, &wr, &wi);
    return {wr, wi};
}

cx cexp(cx u) {
    const double ur = u.real(), ui = u.imag();
    double wr, wi;
    zexp_(&ur, &ui, &wr, &wi);
    return {wr, wi};
}

cx cdiv(cx u, cx v) {
    const double ur = u.real(), ui = u.imag(), vr = v.real(), vi = v.imag();
    double wr, wi;
    zdiv_(&ur, &ui, &vr, &vi, &wr, &wi);
    return {wr, wi};
}

double cabs(cx u) {
    const double ur = u.real(), ui = u.imag();
    return z1abs_(&ur, &ui);
}

// The two Maclaurin sums in z^3 that Ai, Bi and their derivatives (fid 0
// or 1) are made of, added to *s1 and *s2 (each starting at 1) until the
// terms fall below tol; nothing is added where |z|^3 is below tol.
void maclaurin(cx z, double az, double fid, double tol, cx* s1, cx* s2) {
    const double aa = az * az;
    if (aa < tol / az) return;
    const cx z3 = mul(mul(z, z), z);
    const double az3 = az * aa;
    double d1 = (fid + 2.0) * (fid + fid + 3.0);
    double d2 = (3.0 - fid - fid) * (4.0 - fid);
    double ad = std::fmin(d1, d2);
    double ak = 24.0 + 9.0 * fid, bk = 30.0 - 9.0 * fid;
    cx t1{1.0, 0.0}, t2{1.0, 0.0};
    double atrm = 1.0;
    for (int k = 1; k <= 25; ++k) {
        t1 = mul(t1, z3) / d1;
        *s1 += t1;
        t2 = mul(t2, z3) / d2;
        *s2 += t2;
        atrm = atrm * az3 / ad;
        d1 += ak;
        d2 += bk;
        ad = std::fmin(d1, d2);
        if (atrm < tol * ad) break;
        ak += 18.0;
        bk += 18.0;
    }
}

// The Airy drivers' input test: id other than 0 or 1, kode other than 1 or
// 2, or a NaN argument is refused with ierr 1; an infinite argument, where
// the functions have no limit, with ierr 4.  True when refused.
bool refused(const double* zr, const double* zi, const i32* id, const i32* kode, i32* ierr) {
    if (*id < 0 || *id > 1 || *kode < 1 || *kode > 2 || std::isnan(*zr) || std::isnan(*zi)) {
        *ierr = 1;
        return true;
    }
    if (std::isinf(*zr) || std::isinf(*zi)) {
        *ierr = 4;
        return true;
    }
    return false;
}

// The Airy drivers' size limit: the Bessel limit to the power 2/3, since the
// Bessel routines see zeta = (2/3) z^(3/2).
double airySize(double size) {
    double t = tth;
    return kernels::pow_dd(&size, &t);
}

} // namespace

int zbesy_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* cyr,
           double* cyi, i32* nz, double* cwrkr, double* cwrki, i32* ierr) {
    *ierr = 0;
    *nz = 0;
    if ((*zr == 0.0 && *zi == 0.0) || badInput(zr, zi, fnu, kode, n)) *ierr = 1;
    if (*ierr != 0) return 0;
    // Infinite order or argument, answered before any loop as K and H are:
    // Y of finite order tends to 0 as |z| grows along the real direction and
    // grows like e^|Im z| otherwise (to 0 with the factor e^-|Im z|); an
    // infinite order at a finite argument overflows; both infinite have no
    // limit.
    {
        const bool infz = std::isinf(*zr) || std::isinf(*zi), infnu = std::isinf(*fnu);
        if (infz || infnu) {
            if (infz && infnu) {
                *ierr = 4;
            } else if (infnu || (*kode == 1 && std::isinf(*zi))) {
                *ierr = 2;
            } else {
                for (i32 i = 0; i < *n; ++i) cyr[i] = cyi[i] = 0.0;
                *nz = *n;
            }
            return 0;
        }
    }

    // On the positive real axis Y is real and e^(-|Im z|) is 1 for either
    // kode: real arithmetic where it serves.
    if (*zi == 0.0 && *zr > 0.0 && yRealAxis(*zr, *fnu, *n, cyr, cyi)) return 0;

    i32 nz1 = 0, nz2 = 0;
    const i32 m1 = 1, m2 = 2, one = 1;
    // Scaled, H1 e^(-iz) (above the axis) or H2 e^(iz) (below) carries
    // e^(2|Im z|) more than Y e^(-|Im z|) and may overflow where Y does not:
    // then that Hankel function is taken unscaled and given e^(-|Im z|)
    // itself.
    bool plain1 = false, plain2 = false;
    zbesh_(zr, zi, fnu, kode, &m1, n, cyr, cyi, &nz1, ierr);
    if (*kode == 2 && *ierr == 2) {
        zbesh_(zr, zi, fnu, &one, &m1, n, cyr, cyi, &nz1, ierr);
        plain1 = true;
    }
    if (*ierr != 0 && *ierr != 3) {
        *nz = 0;
        return 0;
    }
    zbesh_(zr, zi, fnu, kode, &m2, n, cwrkr, cwrki, &nz2, ierr);
    if (*kode == 2 && *ierr == 2) {
        zbesh_(zr, zi, fnu, &one, &m2, n, cwrkr, cwrki, &nz2, ierr);
        plain2 = true;
    }
    if (*ierr != 0 && *ierr != 3) {
        *nz = 0;
        return 0;
    }
    *nz = std::min(nz1, nz2);

    if (*kode == 1) {
        for (i32 i = 0; i < *n; ++i) {
            const double str = cwrkr[i] - cyr[i];
            const double sti = cwrki[i] - cyi[i];
            cyr[i] = -sti * 0.5;
            cyi[i] = str * 0.5;
        }
        return 0;
    }

    // Scaled Hankel values carry exp(-iz) and exp(iz); bring both to the
    // common factor exp(-|Im z|), with exp(-2|Im z|) on the smaller one.
    const i32 i1 = 1, i4 = 4, i5 = 5, i15 = 15, i16 = 16;
    const double tol = std::fmax(d1mach_(&i4), 1.0e-18);
    const i32 k1 = i1mach_(&i15), k2 = i1mach_(&i16);
    const i32 k = std::min(std::abs(k1), std::abs(k2));
    const float r1m5 = static_cast<float>(d1mach_(&i5));
    const double elim = 2.303 * (static_cast<double>(static_cast<float>(k)) * static_cast<double>(r1m5) - 3.0);
    const double exr = std::cos(*zr), exi = std::sin(*zr);
    const double tay = std::fabs(*zi + *zi);
    const double ey = tay < elim ? std::exp(-tay) : 0.0;
    cx c1, c2;
    if (*zi >= 0.0) {
        c1 = {exr * ey, exi * ey};
        c2 = {exr, -exi};
    } else {
        c1 = {exr, exi};
        c2 = {exr * ey, -exi * ey};
    }
    *nz = 0;
    const double rtol = 1.0 / tol;
    const double ascle = d1mach_(&i1) * rtol * 1.0e3;
    // h e^(-|Im z|) for an unscaled Hankel value h, in steps that stay in
    // the normal range (e^(-|Im z|) alone may be subnormal or zero).
    auto lowered = [&](double hr, double hi) {
        cx h{hr, hi};
        for (double a = std::fabs(*zi); a > 0.0 && h != cx{0.0, 0.0};) {
            const double step = std::fmin(a, 600.0);
            h *= std::exp(-step);
            a -= step;
        }
        return h;
    };
    // A scaled Hankel value times its factor c, small values lifted by 1/tol
    // before the product and lowered after it.
    auto term = [&](double aa, double bb, cx c) {
        double atol = 1.0;
        if (std::fmax(std::fabs(aa), std::fabs(bb)) <= ascle) {
            aa *= rtol;
            bb *= rtol;
            atol = tol;
        }
        return mul({aa, bb}, c) * atol;
    };
    for (i32 i = 0; i < *n; ++i) {
        cx st = plain2 ? lowered(cwrkr[i], cwrki[i]) : term(cwrkr[i], cwrki[i], c2);
        st -= plain1 ? lowered(cyr[i], cyi[i]) : term(cyr[i], cyi[i], c1);
        cyr[i] = -st.imag() * 0.5;
        cyi[i] = st.real() * 0.5;
        if (st.real() == 0.0 && st.imag() == 0.0 && ey == 0.0) ++*nz;
    }
    return 0;
}

int zairy_(const double* zr, const double* zi, const i32* id, const i32* kode, double* air, double* aii,
           i32* nz, i32* ierr) {
    constexpr double c1 = 0.35502805388781722, c2 = 0.25881940379280682, coef = 0.18377629847393068;
    *ierr = 0;
    *nz = 0;
    if (refused(zr, zi, id, kode, ierr)) return 0;
    const Limits lim = limits();
    const double size = airySize(lim.size);

    const cx z{*zr, *zi};
    const double az = cabs(z);
    const double tol = lim.tol;
    const double fid = *id;

    if (az <= 1.0) {
        cx s1{1.0, 0.0}, s2{1.0, 0.0};
        if (az < tol) {
            // Tiny argument: the leading terms, unscaled.
            const i32 i1 = 1;
            const double a = 1.0e3 * d1mach_(&i1);
            cx s{0.0, 0.0};
            if (*id == 0) {
                if (az > a) s = c2 * z;
                const cx v = cx{c1, 0.0} - s;
                *air = v.real();
                *aii = v.imag();
            } else {
                if (az > std::sqrt(a)) s = mul(z, z) * 0.5;
                const cx v = cx{-c2, 0.0} + c1 * s;
                *air = v.real();
                *aii = v.imag();
            }
            return 0;
        }
        maclaurin(z, az, fid, tol, &s1, &s2);
        cx v;
        if (*id == 0) {
            v = c1 * s1 - c2 * mul(z, s2);
        } else {
            v = -c2 * s2;
            if (az > tol) v += (c1 / (1.0 + fid)) * mul(mul(z, z), s1);
        }
        if (*kode == 2) v = mul(v, cexp(tth * mul(z, csqrt(z))));
        *air = v.real();
        *aii = v.imag();
        return 0;
    }

    // |z| > 1: K of order 1/3 or 2/3 of zeta = (2/3) z^(3/2).
    const double fnu = (1.0 + fid) / 3.0;
    const double elim = lim.elim, alim = lim.alim, rl = lim.rl;
    const double alaz = std::log(az);
    if (az > size) {
        *ierr = 4;
        *nz = 0;
        return 0;
    }
    if (az > std::sqrt(size)) *ierr = 3;

    const cx csq = csqrt(z);
    cx zta = tth * mul(z, csq);
    int iflag = 0;
    double sfac = 1.0;
    if (*zr < 0.0) zta.real(-std::fabs(zta.real()));
    if (*zi == 0.0 && *zr <= 0.0) zta.real(0.0);
    double aa = zta.real();
    double cyr = 0.0, cyi = 0.0;
    const double ztar = zta.real(), ztai = zta.imag();
    const i32 one = 1;
    i32 nn = 0;
    if (aa >= 0.0 && *zr > 0.0) {
        if (*kode != 2 && aa >= alim) {
            aa = -aa - 0.25 * alaz;
            iflag = 2;
            sfac = 1.0 / tol;
            if (aa < -elim) {
                // Underflow in the right half plane is a zero value, no error.
                *nz = 1;
                *air = 0.0;
                *aii = 0.0;
                return 0;
            }
        }
        zbknu_(&ztar, &ztai, &fnu, kode, &one, &cyr, &cyi, nz, &tol, &elim, &alim);
        if (*nz < 0) {
            *ierr = *nz == -1 ? 2 : 5;
            *nz = 0;
            return 0;
        }
    } else {
        if (*kode != 2 && aa <= -alim) {
            aa = -aa + 0.25 * alaz;
            iflag = 1;
            sfac = tol;
            if (aa > elim) {
                *nz = 0;
                *ierr = 2;
                return 0;
            }
        }
        const i32 mr = *zi < 0.0 ? -1 : 1;
        zacai_(&ztar, &ztai, &fnu, kode, &mr, &one, &cyr, &cyi, &nn, &rl, &tol, &elim, &alim);
        if (nn < 0) {
            *ierr = nn == -1 ? 2 : 5;
            *nz = 0;
            return 0;
        }
        *nz += nn;
    }
    cx s1 = cx{cyr, cyi} * coef;
    cx v;
    if (iflag == 0) {
        v = *id == 0 ? mul(csq, s1) : -mul(z, s1);
    } else {
        s1 *= sfac;
        v = *id == 0 ? mul(csq, s1) : -mul(z, s1);
        v /= sfac;
    }
    *air = v.real();
    *aii = v.imag();
    return 0;
}

int zbiry_(const double* zr, const double* zi, const i32* id, const i32* kode, double* bir, double* bii,
           i32* ierr) {
    constexpr double c1 = 0.61492662744600068, c2 = 0.44828835735382638, coef = 0.57735026918962573;
    *ierr = 0;
    if (refused(zr, zi, id, kode, ierr)) return 0;
    const Limits lim = limits();
    const double size = airySize(lim.size);

    const cx z{*zr, *zi};
    const double az = cabs(z);
    const double tol = lim.tol;
    const double fid = *id;

    if (az <= 1.0) {
        cx s1{1.0, 0.0}, s2{1.0, 0.0};
        if (az < tol) {
            *bir = *id == 0 ? c1 : c2;
            *bii = 0.0;
            return 0;
        }
        maclaurin(z, az, fid, tol, &s1, &s2);
        cx v;
        if (*id == 0) {
            v = c1 * s1 + c2 * mul(z, s2);
        } else {
            v = c2 * s2;
            if (az > tol) v += (c1 / (1.0 + fid)) * mul(mul(z, z), s1);
        }
        if (*kode == 2) {
            const cx zta = tth * mul(z, csqrt(z));
            v *= std::exp(-std::fabs(zta.real()));
        }
        *bir = v.real();
        *bii = v.imag();
        return 0;
    }

    // |z| > 1: I of orders +-1/3 or +-2/3 of zeta.
    double fnu = (1.0 + fid) / 3.0;
    const double elim = lim.elim, alim = lim.alim, rl = lim.rl, fnul = lim.fnul;
    if (az > size) {
        *ierr = 4;
        return 0;
    }
    if (az > std::sqrt(size)) *ierr = 3;

    const cx csq = csqrt(z);
    cx zta = tth * mul(z, csq);
    double sfac = 1.0;
    if (*zr < 0.0) zta.real(-std::fabs(zta.real()));
    if (*zi == 0.0 && *zr <= 0.0) zta.real(0.0);
    const double aa = zta.real();
    if (*kode != 2 && std::fabs(aa) >= alim) {
        const double bb = std::fabs(aa) + 0.25 * std::log(az);
        sfac = tol;
        if (bb > elim) {
            *ierr = 2;
            return 0;
        }
    }
    double fmr = 0.0;
    if (!(aa >= 0.0 && *zr > 0.0)) {
        fmr = *zi < 0.0 ? -pi : pi;
        zta = -zta;
    }
    double cyr[2] = {0.0, 0.0}, cyi[2] = {0.0, 0.0};
    const double ztar = zta.real(), ztai = zta.imag();
    i32 nz = 0;
    const i32 one = 1, two = 2;
    zbinu_(&ztar, &ztai, &fnu, kode, &one, cyr, cyi, &nz, &rl, &fnul, &tol, &elim, &alim);
    if (nz < 0) {
        *ierr = nz == -1 ? 2 : 5;
        return 0;
    }
    const double ag = fmr * fnu;
    cx s1 = mul({std::cos(ag), std::sin(ag)}, {cyr[0], cyi[0]}) * sfac;

    fnu = (2.0 - fid) / 3.0;
    zbinu_(&ztar, &ztai, &fnu, kode, &two, cyr, cyi, &nz, &rl, &fnul, &tol, &elim, &alim);
    if (nz < 0) {
        *ierr = nz == -1 ? 2 : 5;
        return 0;
    }
    const cx y1 = cx{cyr[0], cyi[0]} * sfac;
    const cx y2 = cx{cyr[1], cyi[1]} * sfac;
    // I of order fnu - 1 from the recurrence.
    const cx s2 = cdiv((fnu + fnu) * y1, zta) + y2;
    const double ag2 = fmr * (fnu - 1.0);
    s1 = coef * (s1 + mul(s2, {std::cos(ag2), std::sin(ag2)}));
    cx v = *id == 0 ? mul(csq, s1) : mul(z, s1);
    v /= sfac;
    *bir = v.real();
    *bii = v.imag();
    return 0;
}

int zacai_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* rl, const double* tol, const double* elim,
           const double* alim) {
    *nz = 0;
    const double znr = -*zr, zni = -*zi;
    const double az = z1abs_(zr, zi);
    const double dfnu = *fnu + static_cast<double>(*n - 1);
    i32 nw = 0;
    // I(fnu, -z) by the method its size calls for.
    if (az <= 2.0 || az * az * 0.25 <= dfnu + 1.0) {
        zseri_(&znr, &zni, fnu, kode, n, yr, yi, &nw, tol, elim, alim);
    } else {
        if (az >= *rl) {
            zasyi_(&znr, &zni, fnu, kode, n, yr, yi, &nw, rl, tol, elim, alim);
        } else {
            zmlri_(&znr, &zni, fnu, kode, n, yr, yi, &nw, tol);
        }
        if (nw < 0) {
            *nz = nw == -2 ? -2 : -1;
            return 0;
        }
    }
    // K(fnu, -z).
    double cyr[2] = {0.0, 0.0}, cyi[2] = {0.0, 0.0};
    const i32 one = 1;
    zbknu_(&znr, &zni, fnu, kode, &one, cyr, cyi, &nw, tol, elim, alim);
    if (nw != 0) {
        *nz = nw == -2 ? -2 : -1;
        return 0;
    }
    const double fmr = *mr;
    double p = pi;
    const double sgn = -kernels::d_sign(&p, &fmr);
    cx csgn{0.0, sgn};
    if (*kode != 1) csgn = mul(csgn, {std::cos(*zi), std::sin(*zi)});
    const double inu = std::trunc(*fnu);
    const double arg = (*fnu - inu) * sgn;
    cx cspn{std::cos(arg), std::sin(arg)};
    if (std::fmod(inu, 2.0) != 0.0) cspn = -cspn;
    double c1r = cyr[0], c1i = cyi[0], c2r = yr[0], c2i = yi[0];
    if (*kode != 1) {
        i32 iuf = 0;
        const i32 i1 = 1;
        const double ascle = 1.0e3 * d1mach_(&i1) / *tol;
        zs1s2_(&znr, &zni, &c1r, &c1i, &c2r, &c2i, &nw, &ascle, alim, &iuf);
        *nz += nw;
    }
    const cx v = mul(cspn, {c1r, c1i}) + mul(csgn, {c2r, c2i});
    yr[0] = v.real();
    yi[0] = v.imag();
    return 0;
}

} // namespace kestrum::bessel
