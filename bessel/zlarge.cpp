// I and K of large order from the uniform asymptotic expansions: the Debye
// form for |Im z| <= 1.7321 |Re z|, the Airy form about the turning point
// otherwise.  One or two members come from the expansion, the rest of the
// run by recurrence in the order on values kept at one of three scales;
// K in the left half plane adds the continuation term from I of -z.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>

#include "bessel/zbessel.h"
#include "kernels/foundation.h"

namespace kestrum::bessel {

namespace {

using cx = std::complex<double>;

constexpr double pi = 3.1415926535897931;
constexpr double hpi = 1.5707963267948966;
constexpr double aic = 1.2655121234846454;  // ln(2 sqrt(pi))

cx mul(cx a, cx b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

double cabs(cx u) {
    const double ur = u.real(), ui = u.imag();
    return z1abs_(&ur, &ui);
}

// 2/z as 2 conj(z)/|z|^2.
cx twoOver(cx z) {
    const double r = 1.0 / cabs(z);
    return {2.0 * (z.real() * r) * r, 2.0 * (-z.imag() * r) * r};
}

// zeta2 - zb = nu^2/(zb + zeta2) (zeta2^2 = nu^2 + zb^2): the exponent part
// that remains after the factor exp(zb) of the scaled functions is taken out.
cx scaledZeta2(cx zb, cx zeta2, double fn) {
    const cx st = zb + zeta2;
    const double rast = fn / cabs(st);
    return {st.real() * rast * rast, -st.imag() * rast * rast};
}

bool underflows(cx s, double ascle, double tol) {
    const double yr = s.real(), yi = s.imag();
    i32 nw = 0;
    zuchk_(&yr, &yi, &nw, &ascle, &tol);
    return nw != 0;
}

// The three scales of a recurrence near underflow (1), on scale (2) and near
// overflow (3), with the bounds at which a value moves to the next level.
struct Scales {
    double cssr[3], csrr[3], bry[3];
};

Scales scales(double tol) {
    const i32 i1 = 1, i2 = 2;
    Scales s{};
    s.cssr[0] = 1.0 / tol;
    s.cssr[1] = 1.0;
    s.cssr[2] = tol;
    s.csrr[0] = tol;
    s.csrr[1] = 1.0;
    s.csrr[2] = 1.0 / tol;
    s.bry[0] = 1.0e3 * d1mach_(&i1) / tol;
    s.bry[1] = 1.0 / s.bry[0];
    s.bry[2] = d1mach_(&i2);
    return s;
}

// One expansion of the Debye form; init 0 computes the terms afresh.
struct Debye {
    cx phi, zeta1, zeta2, sum;
    i32 init = 0;
    double cwrkr[16] = {}, cwrki[16] = {};
};

void debye(cx z, double fn, i32 ikflg, i32 phionly, double tol, Debye& d) {
    const double zr = z.real(), zi = z.imag();
    // With init != 0 only phi and the sum are formed from the kept terms;
    // the exponents stay those of the first computation.
    double phr = 0, phi = 0, sr = 0, si = 0;
    double z1r = d.zeta1.real(), z1i = d.zeta1.imag(), z2r = d.zeta2.real(), z2i = d.zeta2.imag();
    zunik_(&zr, &zi, &fn, &ikflg, &phionly, &tol, &d.init, &phr, &phi, &z1r, &z1i, &z2r, &z2i, &sr, &si,
           d.cwrkr, d.cwrki);
    d.phi = {phr, phi};
    d.zeta1 = {z1r, z1i};
    d.zeta2 = {z2r, z2i};
    if (phionly == 0) d.sum = {sr, si};
}

// One expansion of the Airy form.
struct Turning {
    cx phi, arg, zeta1, zeta2, asum, bsum;
};

void turning(cx z, double fn, i32 phionly, double tol, Turning& t) {
    const double zr = z.real(), zi = z.imag();
    double v[12] = {};
    zunhj_(&zr, &zi, &fn, &phionly, &tol, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
           &v[10], &v[11]);
    t.phi = {v[0], v[1]};
    t.arg = {v[2], v[3]};
    t.zeta1 = {v[4], v[5]};
    t.zeta2 = {v[6], v[7]};
    if (phionly == 0) {
        t.asum = {v[8], v[9]};
        t.bsum = {v[10], v[11]};
    }
}

// Ai(x) and Ai'(x), scaled by exp((2/3) x^(3/2)).  Returns 0 when both are
// usable, -1 when the Airy route overflowed, -2 when it delivered no value
// (no convergence, or |x| beyond the Airy size limit), 1 when a value
// underflowed to zero.
int airyPair(cx x, cx& ai, cx& dai) {
    const double xr = x.real(), xi = x.imag();
    const i32 id0 = 0, id1 = 1, kode2 = 2;
    double ar = 0, aiv = 0, dr = 0, di = 0;
    i32 nai = 0, ndai = 0, ierr1 = 0, ierr2 = 0;
    zairy_(&xr, &xi, &id0, &kode2, &ar, &aiv, &nai, &ierr1);
    zairy_(&xr, &xi, &id1, &kode2, &dr, &di, &ndai, &ierr2);
    for (const i32 e : {ierr1, ierr2}) {
        if (e == 2) return -1;
        if (e != 0 && e != 3) return -2;
    }
    ai = {ar, aiv};
    dai = {dr, di};
    return (nai != 0 || ndai != 0) ? 1 : 0;
}

// Exponent test of one member: |rs1| beyond elim is out of range; from
// alim on the amplitude (and, for the Airy form, the Airy argument) refine
// the exponent, and the first member of a pair picks the scale level.
// Returns false when out of range; rs1 is left as tested.
bool exponentTest(cx s1, cx phi, const cx* arg, bool first, double elim, double alim, int& level, double& rs1) {
    rs1 = s1.real();
    if (std::fabs(rs1) > elim) return false;
    if (first) level = 2;
    if (std::fabs(rs1) >= alim) {
        rs1 += std::log(cabs(phi));
        if (arg != nullptr) rs1 += -0.25 * std::log(cabs(*arg)) - aic;
        if (std::fabs(rs1) > elim) return false;
        if (first) level = rs1 >= 0.0 ? 3 : 1;
    }
    return true;
}

// The two terms of a scaled continuation, both already at the scale of the
// result: when neither stands clear of underflow the member is zero and
// counted.
void bothVanish(double& s1r, double& s1i, double& s2r, double& s2i, double ascle, i32& nz) {
    if (std::fmax(z1abs_(&s1r, &s1i), z1abs_(&s2r, &s2i)) > ascle) return;
    s1r = s1i = s2r = s2i = 0.0;
    ++nz;
}

// e^(Re s1) cssr(level) (cos Im s1, sin Im s1).
cx scaledExp(cx s1, double cssr) {
    const double e = std::exp(s1.real()) * cssr;
    return {e * std::cos(s1.imag()), e * std::sin(s1.imag())};
}

// The phase i^k, k taken mod 4.
cx ipow(std::int64_t k) {
    switch (((k % 4) + 4) % 4) {
    case 0: return {1.0, 0.0};
    case 1: return {0.0, 1.0};
    case 2: return {-1.0, 0.0};
    default: return {0.0, -1.0};
    }
}

// I for orders above fnul: Debye form (iform 1) or Airy form (iform 2).
int uniformI(int iform, const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n,
             double* yr, double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol,
             const double* elim, const double* alim) {
    *nz = 0;
    *nlast = 0;
    i32 nd = *n;
    const Scales sc = scales(*tol);
    const cx z{*zr, *zi};
    const i32 ikflg = 1;
    // The Airy form works on zn = -i zb with zb = z, or conj(z) below the
    // real axis (I is real on the positive axis).
    const bool lower = *zi <= 0.0;
    const cx zb = iform == 1 ? z : cx{*zr, std::fabs(*zi)};
    const cx zn = {std::fabs(*zi), -*zr};
    const cx cid = lower ? cx{0.0, 1.0} : cx{0.0, -1.0};
    const double fint = std::trunc(*fnu);
    const double ang = hpi * (*fnu - fint);
    const cx cang{std::cos(ang), std::sin(ang)};
    const std::int64_t inu = static_cast<std::int64_t>(fint);
    auto phase = [&](i32 count) {
        cx c = mul(cang, ipow(inu + count - 1));
        return lower ? std::conj(c) : c;
    };

    // Range test on the leading term at order max(fnu, 1).
    {
        const double fn = std::fmax(*fnu, 1.0);
        cx zeta1, zeta2;
        if (iform == 1) {
            Debye d;
            debye(z, fn, ikflg, 1, *tol, d);
            zeta1 = d.zeta1;
            zeta2 = d.zeta2;
        } else {
            Turning t;
            turning(zn, fn, 1, *tol, t);
            zeta1 = t.zeta1;
            zeta2 = t.zeta2;
        }
        const cx s1 = *kode == 1 ? -zeta1 + zeta2 : -zeta1 + scaledZeta2(zb, zeta2, fn);
        const double rs1 = s1.real();
        if (std::fabs(rs1) > *elim) {
            if (rs1 > 0.0) {
                *nz = -1;
                return 0;
            }
            *nz = *n;
            for (i32 i = 0; i < *n; ++i) yr[i] = yi[i] = 0.0;
            return 0;
        }
    }

    cx c2 = phase(nd);
    for (;;) {
        cx cy[2];
        int level = 2;
        double rs1 = 0.0;
        bool lost = false;      // out of range or underflowed
        bool underflow = false; // lost for a reason other than the exponent's sign
        const i32 nn = std::min<i32>(2, nd);
        for (i32 i = 1; i <= nn; ++i) {
            const double fn = *fnu + static_cast<double>(nd - i);
            cx s2, s1;
            if (iform == 1) {
                Debye d;
                debye(z, fn, ikflg, 0, *tol, d);
                s1 = *kode == 1 ? -d.zeta1 + d.zeta2 : -d.zeta1 + scaledZeta2(zb, d.zeta2, fn) + cx{0.0, *zi};
                if (!exponentTest(s1, d.phi, nullptr, i == 1, *elim, *alim, level, rs1)) {
                    lost = true;
                    break;
                }
                s2 = mul(d.phi, d.sum);
            } else {
                Turning t;
                turning(zn, fn, 0, *tol, t);
                s1 = *kode == 1 ? -t.zeta1 + t.zeta2
                                : -t.zeta1 + scaledZeta2(zb, t.zeta2, fn) + cx{0.0, std::fabs(*zi)};
                if (!exponentTest(s1, t.phi, &t.arg, i == 1, *elim, *alim, level, rs1)) {
                    lost = true;
                    break;
                }
                cx ai, dai;
                const int a = airyPair(t.arg, ai, dai);
                if (a < 0) {
                    *nz = a;
                    return 0;
                }
                if (a > 0) {
                    lost = underflow = true;
                    break;
                }
                s2 = mul(t.phi, mul(dai, t.bsum) + mul(ai, t.asum));
            }
            s2 = mul(s2, scaledExp(s1, sc.cssr[level - 1]));
            if (level == 1 && underflows(s2, sc.bry[0], *tol)) {
                lost = underflow = true;
                break;
            }
            if (iform == 2) {
                if (lower) s2 = std::conj(s2);
                s2 = mul(s2, c2);
                c2 = mul(c2, cid);
            }
            cy[i - 1] = s2;
            const cx out = s2 * sc.csrr[level - 1];
            yr[nd - i] = out.real();
            yi[nd - i] = out.imag();
        }

        if (!lost) {
            if (nd <= 2) return 0;
            // Down the orders from the two top members.
            const cx rz = twoOver(z);
            cx s1 = cy[0], s2 = cy[1];
            double c1r = sc.csrr[level - 1];
            double ascle = sc.bry[level - 1];
            i32 k = nd - 2;
            double fn = k;
            for (i32 i = 3; i <= nd; ++i) {
                const cx t = s2;
                s2 = s1 + mul((*fnu + fn) * rz, s2);
                s1 = t;
                const cx c = s2 * c1r;
                yr[k - 1] = c.real();
                yi[k - 1] = c.imag();
                --k;
                fn -= 1.0;
                if (level >= 3) continue;
                if (std::fmax(std::fabs(c.real()), std::fabs(c.imag())) <= ascle) continue;
                ++level;
                ascle = sc.bry[level - 1];
                s1 = s1 * c1r * sc.cssr[level - 1];
                s2 = c * sc.cssr[level - 1];
                c1r = sc.csrr[level - 1];
            }
            return 0;
        }

        // A top member out of range: overflow, or drop it and look again.
        if (!underflow && rs1 > 0.0) {
            *nz = -1;
            return 0;
        }
        yr[nd - 1] = yi[nd - 1] = 0.0;
        ++*nz;
        --nd;
        if (nd == 0) return 0;
        i32 nuf = 0;
        zuoik_(zr, zi, fnu, kode, &ikflg, &nd, yr, yi, &nuf, tol, elim, alim);
        if (nuf < 0) {
            *nz = -1;
            return 0;
        }
        nd -= nuf;
        *nz += nuf;
        if (nd == 0) return 0;
        if (*fnu + static_cast<double>(nd - 1) < *fnul) {
            *nlast = nd;
            return 0;
        }
        c2 = phase(nd);
    }
}

// K for orders above fnul; Re z < 0 by continuation (mr = +-1).
int uniformK(int iform, const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr,
             const i32* n, double* yr, double* yi, i32* nz, const double* tol, const double* elim,
             const double* alim) {
    *nz = 0;
    const Scales sc = scales(*tol);
    const cx zrr = *zr < 0.0 ? cx{-*zr, -*zi} : cx{*zr, *zi};
    const double yy = zrr.imag();
    const bool lower = yy <= 0.0;
    // Airy form: expansion at zn = -i zrr (real part negated below the axis),
    // zb = zrr or its conjugate.
    const cx zn = {lower ? -yy : yy, -zrr.real()};
    const cx zb = iform == 1 ? zrr : (lower ? std::conj(zrr) : zrr);
    const double fint = std::trunc(*fnu);
    const double fnf = *fnu - fint;
    const std::int64_t inu = static_cast<std::int64_t>(fint);
    const cx cr1{1.0, 1.7320508075688772};
    const cx cr2{-0.5, -0.8660254037844386};
    const double ang = -hpi * fnf;
    const double car = std::cos(ang), sar = std::sin(ang);
    // K(nu, z) from H2(nu, -i z): the phase of the first member.
    cx cs = mul(cr1, mul(cx{hpi * sar, -hpi * car}, std::conj(ipow(inu))));
    const cx mi{0.0, -1.0};

    // Scaled continuation: the result K(w) e^w, w = -zrr, is the sum of
    // cspn K(zrr) e^(-zrr) and csgn I(zrr) e^(-zrr).  The K terms are formed
    // with that factor from the start: K(zrr) e^(+zrr), rescaled afterwards,
    // overflows at large order where K(w) e^w itself is an ordinary number.
    const bool prescaled = *kode == 2 && *mr != 0;
    auto exponent = [&](cx zeta1, cx zeta2, double fn, double sign) {
        // sign +1: K (zeta1 - zeta2); -1: I (-zeta1 + zeta2).
        if (*kode == 1) return sign * (zeta1 - zeta2);
        cx e = zeta1 - scaledZeta2(zb, zeta2, fn);  // zeta1 - zeta2 + zb
        if (sign > 0.0 && prescaled) e -= 2.0 * zb;
        return sign * e;
    };

    Debye dslot[2];
    Turning tslot[2];
    cx cy[2];
    int kflag = 2;
    int kdflg = 1;
    int j = 1;  // slot of the member last evaluated (0 or 1)
    i32 i = 1;
    bool paired = false;
    double fn = *fnu;
    for (i = 1; i <= *n; ++i) {
        j = 1 - j;
        fn = *fnu + static_cast<double>(i - 1);
        double rs1 = 0.0;
        bool ok;
        cx s2;
        bool airyUnder = false;
        if (iform == 1) {
            Debye& d = dslot[j];
            d.init = 0;
            debye(zrr, fn, 2, 0, *tol, d);
            const cx s1 = exponent(d.zeta1, d.zeta2, fn, 1.0);
            ok = exponentTest(s1, d.phi, nullptr, kdflg == 1, *elim, *alim, kflag, rs1);
            if (ok) s2 = mul(mul(d.phi, d.sum), scaledExp(s1, sc.cssr[kflag - 1]));
        } else {
            Turning& t = tslot[j];
            turning(zn, fn, 0, *tol, t);
            const cx s1 = exponent(t.zeta1, t.zeta2, fn, 1.0);
            ok = exponentTest(s1, t.phi, &t.arg, kdflg == 1, *elim, *alim, kflag, rs1);
            if (ok) {
                cx ai, dai;
                const int a = airyPair(mul(t.arg, cr2), ai, dai);
                if (a < 0) {
                    *nz = a;
                    return 0;
                }
                if (a > 0) {
                    ok = false;
                    airyUnder = true;
                } else {
                    s2 = mul(mul(t.phi, mul(ai, t.asum) + mul(mul(cr2, dai), t.bsum)), cs);
                    s2 = mul(s2, scaledExp(s1, sc.cssr[kflag - 1]));
                }
            }
        }
        if (ok && kflag == 1 && underflows(s2, sc.bry[0], *tol)) ok = false;
        if (ok) {
            if (iform == 2) {
                if (lower) s2 = std::conj(s2);
                cs = mul(cs, mi);
            }
            cy[kdflg - 1] = s2;
            const cx out = s2 * sc.csrr[kflag - 1];
            yr[i - 1] = out.real();
            yi[i - 1] = out.imag();
            if (kdflg == 2) {
                paired = true;
                break;
            }
            kdflg = 2;
            continue;
        }
        // Out of range or underflowed: overflow when the exponent is
        // positive or when the continuation term would have to be added.
        // (Scaled, a lost K term is only a term of the sum, zero at its scale.)
        if ((!airyUnder && rs1 > 0.0) || (*zr < 0.0 && !prescaled)) {
            *nz = -1;
            return 0;
        }
        kdflg = 1;
        yr[i - 1] = yi[i - 1] = 0.0;
        ++*nz;
        if (iform == 2) cs = mul(cs, mi);
        if (i == 1) continue;
        if (yr[i - 2] == 0.0 && yi[i - 2] == 0.0) continue;
        yr[i - 2] = yi[i - 2] = 0.0;
        ++*nz;
    }
    if (!paired) i = *n;

    const cx rz = twoOver(zrr);
    cx ck = fn * rz;
    i32 ib = i + 1;
    Debye dtop;
    Turning ttop;
    bool recur = *n >= ib;
    if (recur) {
        // The highest order decides whether the rest of the run is on scale.
        fn = *fnu + static_cast<double>(*n - 1);
        const i32 ipard = *mr != 0 ? 0 : 1;
        cx s1, phid;
        if (iform == 1) {
            dtop.init = 0;
            debye(zrr, fn, 2, ipard, *tol, dtop);
            s1 = exponent(dtop.zeta1, dtop.zeta2, fn, 1.0);
            phid = dtop.phi;
        } else {
            turning(zn, fn, ipard, *tol, ttop);
            s1 = exponent(ttop.zeta1, ttop.zeta2, fn, 1.0);
            phid = ttop.phi;
        }
        double rs1 = s1.real();
        bool onScale = false;
        if (std::fabs(rs1) <= *elim) {
            if (std::fabs(rs1) < *alim) {
                onScale = true;
            } else {
                rs1 += std::log(cabs(phid));
                onScale = std::fabs(rs1) < *elim;
            }
        }
        if (!onScale) {
            if (rs1 > 0.0 || (*zr < 0.0 && !prescaled)) {
                *nz = -1;
                return 0;
            }
            *nz = *n;
            for (i32 k = 0; k < *n; ++k) yr[k] = yi[k] = 0.0;
            if (!prescaled) return 0;
            recur = false;
        }
    }
    if (recur) {
        // Up the orders from the pair.
        cx s1r = cy[0], s2r = cy[1];
        double c1r = sc.csrr[kflag - 1];
        double ascle = sc.bry[kflag - 1];
        for (i32 k = ib; k <= *n; ++k) {
            const cx t = s2r;
            s2r = mul(ck, s2r) + s1r;
            s1r = t;
            ck += rz;
            const cx c = s2r * c1r;
            yr[k - 1] = c.real();
            yi[k - 1] = c.imag();
            if (kflag >= 3) continue;
            if (std::fmax(std::fabs(c.real()), std::fabs(c.imag())) <= ascle) continue;
            ++kflag;
            ascle = sc.bry[kflag - 1];
            s1r = s1r * c1r * sc.cssr[kflag - 1];
            s2r = c * sc.cssr[kflag - 1];
            c1r = sc.csrr[kflag - 1];
        }
    }
    if (*mr == 0) return 0;

    // Continuation: K(nu, z) = cspn K(nu, -z) + csgn I(nu, -z), with the I
    // term from the I expansion at the same argument.
    *nz = 0;
    const double fmr = *mr;
    double p = pi;
    const double sgn = -kernels::d_sign(&p, &fmr);
    const double csgni = (iform == 2 && lower) ? -sgn : sgn;
    const std::int64_t ifn = inu + *n - 1;
    const double angc = fnf * sgn;
    cx cspn{std::cos(angc), std::sin(angc)};
    if (ifn % 2 != 0) cspn = -cspn;
    if (iform == 2) cs = mul(cx{sar * csgni, car * csgni}, ipow(ifn));
    const double asc = sc.bry[0];
    i32 kk = *n;
    kdflg = 1;
    ib -= 1;
    const i32 ic = ib - 1;
    int iflag = 2;
    i32 k = 1;
    bool done = false;
    for (k = 1; k <= *n; ++k) {
        fn = *fnu + static_cast<double>(kk - 1);
        cx s1, s2;
        double rs1 = 0.0;
        bool ok;
        bool underflowed = false;
        if (iform == 1) {
            Debye* d;
            Debye fresh;
            if (*n <= 2 || ((kk == ib || kk == ic) && !(kk == *n && ib < *n))) {
                d = &dslot[j];
                j = 1 - j;
            } else if (kk == *n && ib < *n) {
                d = &dtop;
            } else {
                fresh.init = 0;
                d = &fresh;
            }
            debye(zrr, fn, 1, 0, *tol, *d);
            s1 = exponent(d->zeta1, d->zeta2, fn, -1.0);
            ok = exponentTest(s1, d->phi, nullptr, kdflg == 1, *elim, *alim, iflag, rs1);
            if (ok) s2 = mul(mul(cx{0.0, csgni}, mul(d->phi, d->sum)), scaledExp(s1, sc.cssr[iflag - 1]));
        } else {
            Turning* t;
            Turning fresh;
            if (*n <= 2 || ((kk == ib || kk == ic) && !(kk == *n && ib < *n))) {
                t = &tslot[j];
                j = 1 - j;
            } else if (kk == *n && ib < *n) {
                t = &ttop;
            } else {
                turning(zn, fn, 0, *tol, fresh);
                t = &fresh;
            }
            s1 = exponent(t->zeta1, t->zeta2, fn, -1.0);
            ok = exponentTest(s1, t->phi, &t->arg, kdflg == 1, *elim, *alim, iflag, rs1);
            if (ok) {
                cx ai, dai;
                const int a = airyPair(t->arg, ai, dai);
                if (a < 0) {
                    *nz = a;
                    return 0;
                }
                if (a > 0) {
                    // An underflowed Airy value: the I term is lost as on any
                    // other underflow.
                    s2 = {0.0, 0.0};
                    underflowed = true;
                } else {
                    s2 = mul(mul(t->phi, mul(ai, t->asum) + mul(dai, t->bsum)), cs);
                    s2 = mul(s2, scaledExp(s1, sc.cssr[iflag - 1]));
                }
            }
        }
        if (!ok) {
            if (rs1 > 0.0) {
                *nz = -1;
                return 0;
            }
            s2 = {0.0, 0.0};
        } else if (!underflowed && iflag == 1 && underflows(s2, sc.bry[0], *tol)) {
            s2 = {0.0, 0.0};
        }
        if (iform == 2 && lower) s2 = std::conj(s2);
        cy[kdflg - 1] = s2;
        const cx c2 = s2;
        s2 *= sc.csrr[iflag - 1];
        double s1r = yr[kk - 1], s1i = yi[kk - 1], s2r = s2.real(), s2i = s2.imag();
        if (*kode != 1) bothVanish(s1r, s1i, s2r, s2i, asc, *nz);
        const cx v = mul({s1r, s1i}, cspn) + cx{s2r, s2i};
        yr[kk - 1] = v.real();
        yi[kk - 1] = v.imag();
        --kk;
        cspn = -cspn;
        if (iform == 2) cs = mul(cs, mi);
        if (c2.real() == 0.0 && c2.imag() == 0.0) {
            kdflg = 1;
            continue;
        }
        if (kdflg == 2) {
            done = true;
            break;
        }
        kdflg = 2;
    }
    if (!done) k = *n;
    const i32 il = *n - k;
    if (il == 0) return 0;

    // Down the orders for the rest of the I terms, each added to its K value.
    cx s1 = cy[0], s2 = cy[1];
    double csr = sc.csrr[iflag - 1];
    double ascle = sc.bry[iflag - 1];
    double fnr = static_cast<double>(inu + il);
    for (i32 m = 1; m <= il; ++m) {
        const cx t = s2;
        s2 = s1 + mul((fnr + fnf) * rz, s2);
        s1 = t;
        fnr -= 1.0;
        const cx ckv = s2 * csr;
        double c1r = yr[kk - 1], c1i = yi[kk - 1], c2r = ckv.real(), c2i = ckv.imag();
        if (*kode != 1) bothVanish(c1r, c1i, c2r, c2i, asc, *nz);
        const cx v = mul({c1r, c1i}, cspn) + cx{c2r, c2i};
        yr[kk - 1] = v.real();
        yi[kk - 1] = v.imag();
        --kk;
        cspn = -cspn;
        if (iflag >= 3) continue;
        if (std::fmax(std::fabs(ckv.real()), std::fabs(ckv.imag())) <= ascle) continue;
        ++iflag;
        ascle = sc.bry[iflag - 1];
        s1 = s1 * csr * sc.cssr[iflag - 1];
        s2 = ckv * sc.cssr[iflag - 1];
        csr = sc.csrr[iflag - 1];
    }
    return 0;
}

} // namespace

int zuni1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim,
           const double* alim) {
    return uniformI(1, zr, zi, fnu, kode, n, yr, yi, nz, nlast, fnul, tol, elim, alim);
}

int zuni2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, i32* nlast, const double* fnul, const double* tol, const double* elim,
           const double* alim) {
    return uniformI(2, zr, zi, fnu, kode, n, yr, yi, nz, nlast, fnul, tol, elim, alim);
}

int zunk1_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    return uniformK(1, zr, zi, fnu, kode, mr, n, yr, yi, nz, tol, elim, alim);
}

int zunk2_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    return uniformK(2, zr, zi, fnu, kode, mr, n, yr, yi, nz, tol, elim, alim);
}

int zbunk_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* mr, const i32* n,
           double* yr, double* yi, i32* nz, const double* tol, const double* elim, const double* alim) {
    if (std::fabs(*zi) > std::fabs(*zr) * 1.7321) return zunk2_(zr, zi, fnu, kode, mr, n, yr, yi, nz, tol, elim, alim);
    return zunk1_(zr, zi, fnu, kode, mr, n, yr, yi, nz, tol, elim, alim);
}

int zbuni_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* n, double* yr,
           double* yi, i32* nz, const i32* nui, i32* nlast, const double* fnul, const double* tol,
           const double* elim, const double* alim) {
    *nz = 0;
    const bool airy = std::fabs(*zi) > std::fabs(*zr) * 1.7321;
    auto expand = [&](const double* order, const i32* count, double* ur, double* ui, i32* nw) {
        if (airy) zuni2_(zr, zi, order, kode, count, ur, ui, nw, nlast, fnul, tol, elim, alim);
        else zuni1_(zr, zi, order, kode, count, ur, ui, nw, nlast, fnul, tol, elim, alim);
    };
    i32 nw = 0;
    if (*nui == 0) {
        expand(fnu, n, yr, yi, &nw);
        // Failures keep their kind: -1 overflow, -2 no usable value.
        *nz = nw;
        return 0;
    }

    // Two members at a raised order, then down to the requested ones.
    const double dfnu = *fnu + static_cast<double>(*n - 1);
    double fnui = *nui;
    const double gnu = dfnu + fnui;
    const i32 two = 2;
    double cyr[2] = {0.0, 0.0}, cyi[2] = {0.0, 0.0};
    expand(&gnu, &two, cyr, cyi, &nw);
    if (nw < 0) {
        *nz = nw;
        return 0;
    }
    if (nw != 0) {
        *nlast = *n;
        return 0;
    }
    const i32 i1 = 1;
    double bry[3];
    bry[0] = 1.0e3 * d1mach_(&i1) / *tol;
    bry[1] = 1.0 / bry[0];
    bry[2] = bry[1];
    const double str = z1abs_(&cyr[0], &cyi[0]);
    int iflag = 2;
    double ascle = bry[1], csclr = 1.0;
    if (str <= bry[0]) {
        iflag = 1;
        ascle = bry[0];
        csclr = 1.0 / *tol;
    } else if (str >= bry[1]) {
        iflag = 3;
        ascle = bry[2];
        csclr = *tol;
    }
    double cscrr = 1.0 / csclr;
    cx s1 = cx{cyr[1], cyi[1]} * csclr;
    cx s2 = cx{cyr[0], cyi[0]} * csclr;
    const cx rz = twoOver({*zr, *zi});
    auto rescale = [&](cx st) {
        if (iflag >= 3) return;
        if (std::fmax(std::fabs(st.real()), std::fabs(st.imag())) <= ascle) return;
        ++iflag;
        ascle = bry[iflag - 1];
        s1 *= cscrr;
        s2 = st;
        csclr *= *tol;
        cscrr = 1.0 / csclr;
        s1 *= csclr;
        s2 *= csclr;
    };
    for (i32 i = 1; i <= *nui; ++i) {
        const cx st = s2;
        s2 = mul((dfnu + fnui) * rz, s2) + s1;
        s1 = st;
        fnui -= 1.0;
        rescale(s2 * cscrr);
    }
    cx st = s2 * cscrr;
    yr[*n - 1] = st.real();
    yi[*n - 1] = st.imag();
    if (*n == 1) return 0;
    fnui = *n - 1;
    for (i32 k = *n - 1; k >= 1; --k) {
        const cx t = s2;
        s2 = mul((*fnu + fnui) * rz, s2) + s1;
        s1 = t;
        st = s2 * cscrr;
        yr[k - 1] = st.real();
        yi[k - 1] = st.imag();
        fnui -= 1.0;
        rescale(st);
    }
    return 0;
}

} // namespace kestrum::bessel
