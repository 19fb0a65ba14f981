// Uniform asymptotic expansions of I and K for large orders: the Debye
// expansion (zunik_), the expansion about the turning point in terms of Airy
// functions (zunhj_), and the overflow/underflow pre-test built on their
// leading terms (zuoik_).
#include <cmath>

#include "bessel/zbessel.h"
#include "bessel/zuniform_tables.h"
#include "kernels/foundation.h"

namespace kestrum::bessel {

namespace {

const double con[2] = {0.3989422804014327, 1.2533141373155003};  // 1/sqrt(2 pi), sqrt(pi/2)
const double aic = 1.2655121234846454;                            // ln(2 sqrt(pi))
const double ex1 = 0.33333333333333331;
const double ex2 = 0.66666666666666663;
const double hpi = 1.5707963267948966;
const double gpi = 3.1415926535897931;
const double thpi = 4.7123889803846897;

} // namespace

int zunik_(const double* zrr, const double* zri, const double* fnu, const i32* ikflg, const i32* phionly,
           const double* tol, i32* init, double* phir, double* phii, double* zeta1r, double* zeta1i,
           double* zeta2r, double* zeta2i, double* sumr, double* sumi, double* cwrkr, double* cwrki) {
    const double coner = 1.0, conei = 0.0;
    i32 idum = 0;
    if (*init == 0) {
        const double rfn = 1.0 / *fnu;
        const i32 i1 = 1;
        const double test = d1mach_(&i1) * 1000.0;
        double ac = *fnu * test;
        // On this exit zeta2 - zeta1 is -2 |ln(test)|, about -1403 for doubles, so a caller that
        // tests the exponent sees a certain underflow. The sums and *init are not written.
        if (std::fabs(*zrr) <= ac && std::fabs(*zri) <= ac) {
            // Argument negligible against the order.
            *zeta1r = 2.0 * std::fabs(std::log(test)) + *fnu;
            *zeta1i = 0.0;
            *zeta2r = *fnu;
            *zeta2i = 0.0;
            *phir = 1.0;
            *phii = 0.0;
            return 0;
        }
        double tr = *zrr * rfn;
        double ti = *zri * rfn;
        const double ssr = coner + (tr * tr - ti * ti);
        const double ssi = conei + (tr * ti + ti * tr);
        double srr = 0.0, sri = 0.0;
        zsqrt_(&ssr, &ssi, &srr, &sri);
        double str = coner + srr;
        double sti = conei + sri;
        double znr = 0.0, zni = 0.0;
        zdiv_(&str, &sti, &tr, &ti, &znr, &zni);
        zlog_(&znr, &zni, &str, &sti, &idum);
        *zeta1r = *fnu * str;
        *zeta1i = *fnu * sti;
        *zeta2r = *fnu * srr;
        *zeta2i = *fnu * sri;
        zdiv_(&coner, &conei, &srr, &sri, &tr, &ti);  // p = 1/sqrt(1 + t^2)
        const double prr = tr * rfn;                 // p/nu
        const double pri = ti * rfn;
        // Kept without the factor from con, because a later call that reuses the work arrays may
        // ask for the other function.
        zsqrt_(&prr, &pri, &cwrkr[15], &cwrki[15]);
        *phir = cwrkr[15] * con[*ikflg - 1];
        *phii = cwrki[15] * con[*ikflg - 1];
        // *init is still 0 here, so the next call with the same *init computes everything again.
        if (*phionly != 0) {
            return 0;
        }
        double t2r = 0.0, t2i = 0.0;
        zdiv_(&coner, &conei, &ssr, &ssi, &t2r, &t2i);
        cwrkr[0] = 1.0;
        cwrki[0] = 0.0;
        double crfnr = 1.0, crfni = 0.0;
        ac = 1.0;
        int l = 1;  // c[0] is u_0 = 1, cell 1
        i32 k = 2;
        // Term k uses k coefficients, highest power first: c[1] and c[2] for k = 2, c[3] to c[5]
        // for k = 3. After a break k is the number of terms stored; a loop that runs out leaves
        // 16, hence the clamp to 15 below.
        for (; k <= 15; ++k) {
            double sr = 0.0, si = 0.0;
            for (i32 j = 1; j <= k; ++j) {
                // One Horner step in t2 = 1/(1 + t^2). The new real part waits in s0 because the
                // imaginary part still needs the old one.
                const double s0 = sr * t2r - si * t2i + c[l];
                si = sr * t2i + si * t2r;
                sr = s0;
                ++l;
            }
            // crfn becomes (p/nu)^(k-1), the factor taken out of the polynomial in t2.
            const double cr0 = crfnr * prr - crfni * pri;
            crfni = crfnr * pri + crfni * prr;
            crfnr = cr0;
            cwrkr[k - 1] = crfnr * sr - crfni * si;
            cwrki[k - 1] = crfnr * si + crfni * sr;
            ac = ac / *fnu;
            const double tst = std::fabs(cwrkr[k - 1]) + std::fabs(cwrki[k - 1]);
            // A term can be small just because its polynomial is near a zero, so the bare power of
            // 1/nu must be below tol as well. With nu = 100 and tol = 1e-15 the earliest stop is k
            // = 9, where ac = 1e-16.
            if (ac < *tol && tst < *tol) {
                break;
            }
        }
        *init = k > 15 ? 15 : k;
    }
    double sr = 0.0, si = 0.0;
    if (*ikflg == 2) {
        double tr = 1.0;
        for (i32 i = 0; i < *init; ++i) {
            sr += tr * cwrkr[i];
            si += tr * cwrki[i];
            tr = -tr;
        }
    } else {
        for (i32 i = 0; i < *init; ++i) {
            sr += cwrkr[i];
            si += cwrki[i];
        }
    }
    *sumr = sr;
    *sumi = si;
    *phir = cwrkr[15] * con[*ikflg - 1];
    *phii = cwrki[15] * con[*ikflg - 1];
    return 0;
}

// Sets phi, arg, zeta1 and zeta2, and unless *phionly is 1 also the sums asum and bsum. The size
// of w2 = 1 - (z/nu)^2 selects the method: a power series where w2 is small, otherwise closed
// formulas with Debye polynomials, which divide by w. The clamps in the second branch fit an
// argument with Re z >= 0 and Im z <= 0, which is what zuoik_ passes.
int zunhj_(const double* zr, const double* zi, const double* fnu, const i32* phionly, const double* tol,
           double* phir, double* phii, double* argr, double* argi, double* zeta1r, double* zeta1i,
           double* zeta2r, double* zeta2i, double* asumr, double* asumi, double* bsumr, double* bsumi) {
    const double coner = 1.0;
    i32 idum = 0;
    const double rfnu = 1.0 / *fnu;
    const i32 i1 = 1;
    const double test = d1mach_(&i1) * 1000.0;
    const double ac = *fnu * test;
    // As in zunik_, the exponent is forced to about -1403. arg is set to 1 so that a caller can
    // still take its logarithm; the sums are not written.
    if (std::fabs(*zr) <= ac && std::fabs(*zi) <= ac) {
        // Argument negligible against the order.
        *zeta1r = 2.0 * std::fabs(std::log(test)) + *fnu;
        *zeta1i = 0.0;
        *zeta2r = *fnu;
        *zeta2i = 0.0;
        *phir = 1.0;
        *phii = 0.0;
        *argr = 1.0;
        *argi = 0.0;
        return 0;
    }
    const double zbr = *zr * rfnu;
    const double zbi = *zi * rfnu;
    const double rfnu2 = rfnu * rfnu;
    const double fn13 = kernels::pow_dd(fnu, &ex1);
    const double fn23 = fn13 * fn13;
    const double rfn13 = 1.0 / fn13;
    const double w2r = coner - zbr * zbr + zbi * zbi;
    const double w2i = -(zbr * zbi) - zbr * zbi;
    const double aw2 = z1abs_(&w2r, &w2i);

    // With |w2| at most 1/4 the powers fall quickly: for tol = 1e-15 the largest case stops at
    // 0.25^25 = 8.9e-16, so kmax = 26 of the 30 tabulated terms.
    if (aw2 <= 0.25) {
        // Near the turning point: power series in w2.
        double pr[30], pi[30], ap[30];
        pr[0] = 1.0;
        pi[0] = 0.0;
        ap[0] = 1.0;
        double sumar = gama[0];
        double sumai = 0.0;
        int kmax = 1;
        // Below tol the constant term is enough. pr, pi and ap are filled only up to kmax - 1, so
        // the later loops must not run past kmax.
        if (aw2 >= *tol) {
            kmax = 30;
            for (int k = 1; k < 30; ++k) {
                pr[k] = pr[k - 1] * w2r - pi[k - 1] * w2i;
                pi[k] = pr[k - 1] * w2i + pi[k - 1] * w2r;
                sumar += pr[k] * gama[k];
                sumai += pi[k] * gama[k];
                ap[k] = ap[k - 1] * aw2;
                if (ap[k] < *tol) {
                    kmax = k + 1;
                    break;
                }
            }
        }
        // zeta = w2 times the series, so sqrt(zeta) = w za with za the root of the series. Nothing
        // here divides by w2, and z = nu, where w2 = 0, needs no special case.
        const double zetar = w2r * sumar - w2i * sumai;
        const double zetai = w2r * sumai + w2i * sumar;
        *argr = zetar * fn23;
        *argi = zetai * fn23;
        double zar = 0.0, zai = 0.0;
        zsqrt_(&sumar, &sumai, &zar, &zai);
        double str = 0.0, sti = 0.0;
        zsqrt_(&w2r, &w2i, &str, &sti);
        *zeta2r = str * *fnu;
        *zeta2i = sti * *fnu;
        // Makes zeta1 - zeta2 equal to (2/3) nu zeta^(3/2), the exponent of the Airy function.
        str = coner + ex2 * (zetar * zar - zetai * zai);
        sti = ex2 * (zetar * zai + zetai * zar);
        *zeta1r = str * *zeta2r - sti * *zeta2i;
        *zeta1i = str * *zeta2i + sti * *zeta2r;
        const double za2r = zar + zar;
        const double za2i = zai + zai;
        zsqrt_(&za2r, &za2i, &str, &sti);
        *phir = str * rfn13;
        *phii = sti * rfn13;
        if (*phionly == 1) {
            return 0;
        }
        double sumbr = 0.0, sumbi = 0.0;
        for (int k = 0; k < kmax; ++k) {
            sumbr += pr[k] * beta[k];
            sumbi += pi[k] * beta[k];
        }
        double asr = 0.0, asi = 0.0;
        double bsr = sumbr, bsi = sumbi;
        // The first block of beta was summed above, while the leading term of asum is just the 1
        // added at the end. So alfa starts at block 0 and beta at block 1.
        int l1 = 0;
        int l2 = 30;
        const double btol = *tol * (std::fabs(bsr) + std::fabs(bsi));
        double atol = *tol;
        double pp = 1.0;
        bool aopen = true, bopen = true;
        // When 1/nu^2 is below tol, the further terms are too small to matter and the leading ones
        // stand alone.
        if (rfnu2 >= *tol) {
            for (int is = 2; is <= 7; ++is) {
                // Each pass is weighted by pp, so its inner series may stop sooner by the same
                // factor. For nu = 10 and tol = 1e-15 the first pass has pp = 1e-2 and atol =
                // 1e-13, the second 1e-4 and 1e-11.
                atol = atol / rfnu2;
                pp = pp * rfnu2;
                if (aopen) {
                    double sr = 0.0, si = 0.0;
                    for (int k = 0; k < kmax; ++k) {
                        sr += pr[k] * alfa[l1 + k];
                        si += pi[k] * alfa[l1 + k];
                        if (ap[k] < atol) {
                            break;
                        }
                    }
                    asr += sr * pp;
                    asi += si * pp;
                    if (pp < *tol) {
                        aopen = false;
                    }
                }
                if (bopen) {
                    double sr = 0.0, si = 0.0;
                    for (int k = 0; k < kmax; ++k) {
                        sr += pr[k] * beta[l2 + k];
                        si += pi[k] * beta[l2 + k];
                        if (ap[k] < atol) {
                            break;
                        }
                    }
                    bsr += sr * pp;
                    bsi += si * pp;
                    if (pp < btol) {
                        bopen = false;
                    }
                }
                if (!aopen && !bopen) {
                    break;
                }
                // Both offsets move on even if one sum is closed, which keeps the open one on the
                // block that matches pp.
                l1 += 30;
                l2 += 30;
            }
        }
        *asumr = asr + coner;
        *asumi = asi;
        pp = rfnu * rfn13;
        *bsumr = bsr * pp;
        *bsumi = bsi * pp;
        return 0;
    }

    // Away from the turning point.
    double wr = 0.0, wi = 0.0;
    zsqrt_(&w2r, &w2i, &wr, &wi);
    // For an argument in the fourth quadrant w lies in the first, so a negative part can only be
    // rounding. Left in, it could push the angle of zth into the wrong quadrant.
    if (wr < 0.0) {
        wr = 0.0;
    }
    if (wi < 0.0) {
        wi = 0.0;
    }
    double str = coner + wr;
    double sti = wi;
    double zar = 0.0, zai = 0.0;
    zdiv_(&str, &sti, &zbr, &zbi, &zar, &zai);
    double zcr = 0.0, zci = 0.0;
    zlog_(&zar, &zai, &zcr, &zci, &idum);
    // ln((1 + w)/zb) belongs in the strip with real part >= 0 and imaginary part in [0, pi/2]; the
    // clamps hold it there.
    if (zci < 0.0) {
        zci = 0.0;
    }
    if (zci > hpi) {
        zci = hpi;
    }
    if (zcr < 0.0) {
        zcr = 0.0;
    }
    // zth = zeta^(3/2), from (2/3) zeta^(3/2) = ln((1 + w)/zb) - w.
    const double zthr = (zcr - wr) * 1.5;
    const double zthi = (zci - wi) * 1.5;
    *zeta1r = zcr * *fnu;
    *zeta1i = zci * *fnu;
    *zeta2r = wr * *fnu;
    *zeta2i = wi * *fnu;
    const double azth = z1abs_(&zthr, &zthi);
    // The angle of zth is needed in [0, 3 pi/2], beyond the range of atan, so that two thirds of
    // it lands in [0, pi]. For z = 2 nu, zth = -1.027i takes the angle 3 pi/2, which becomes pi,
    // and zeta = -1.018 comes out on the negative real axis.
    double ang = thpi;
    if (!(zthr >= 0.0 && zthi < 0.0)) {
        ang = hpi;
        if (zthr != 0.0) {
            ang = std::atan(zthi / zthr);
            if (zthr < 0.0) {
                ang += gpi;
            }
        }
    }
    double pp = kernels::pow_dd(&azth, &ex2);
    ang *= ex2;
    const double zetar = pp * std::cos(ang);
    double zetai = pp * std::sin(ang);
    // At an angle of pi the rounded sine can fall just below zero; zeta must stay in the upper
    // half plane.
    if (zetai < 0.0) {
        zetai = 0.0;
    }
    *argr = zetar * fn23;
    *argi = zetai * fn23;
    double rtztr = 0.0, rtzti = 0.0;
    // zth/zeta is sqrt(zeta); divided by w it gives the same za as in the series branch, and phi
    // follows from it in the same way.
    zdiv_(&zthr, &zthi, &zetar, &zetai, &rtztr, &rtzti);
    zdiv_(&rtztr, &rtzti, &wr, &wi, &zar, &zai);
    const double tzar = zar + zar;
    const double tzai = zai + zai;
    zsqrt_(&tzar, &tzai, &str, &sti);
    *phir = str * rfn13;
    *phii = sti * rfn13;
    if (*phionly == 1) {
        return 0;
    }

    // Sums from the Debye polynomials: tfn = 1/(nu w), rzth = 1/(nu zth),
    // t2 = 1/w2.
    double d = *fnu * aw2;
    // Reciprocals are formed as conjugate over squared modulus; |w|^2 is aw2, already at hand.
    const double tfnr = wr / d;
    const double tfni = -wi / d;
    d = *fnu * azth * azth;
    const double rzthr = zthr / d;
    const double rzthi = -zthi / d;
    d = aw2 * aw2;
    const double t2r = w2r / d;
    const double t2i = -w2i / d;
    // zcr and zci are reused from here on for ar[1]/(nu zth), which the B sums below need.
    zcr = rzthr * ar[1];
    zci = rzthi * ar[1];
    double upr[14], upi[14];
    str = t2r * c[1] + c[2];
    sti = t2i * c[1];
    upr[1] = str * tfnr - sti * tfni;
    upi[1] = str * tfni + sti * tfnr;
    double bsr = upr[1] + zcr;
    double bsi = upi[1] + zci;
    double asr = 0.0, asi = 0.0;
    if (rfnu >= *tol) {
        double przthr = rzthr, przthi = rzthi;
        double ptfnr = tfnr, ptfni = tfni;
        upr[0] = coner;
        upi[0] = 0.0;
        pp = 1.0;
        const double btol = *tol * (std::fabs(bsr) + std::fabs(bsi));
        double crr[12], cri[12], drr[12], dri[12];
        // ks counts the stored powers of rzth, kp1 is the number of coefficients in the current
        // polynomial, and l is a 1-based position in c. The first pass through the k loop makes
        // them 1, 3 and 4 and reads c[3] to c[5].
        int ks = 0;
        int kp1 = 2;
        int l = 3;
        bool aopen = true, bopen = true;
        for (int lr = 2; lr <= 12; lr += 2) {
            const int lrp1 = lr + 1;
            // The next two Debye terms, and the matching powers of rzth.
            for (int k = lr; k <= lrp1; ++k) {
                ++ks;
                ++kp1;
                ++l;
                double zr0 = c[l - 1];
                double zi0 = 0.0;
                for (int j = 2; j <= kp1; ++j) {
                    ++l;
                    const double s0 = zr0 * t2r - zi0 * t2i + c[l - 1];
                    zi0 = zr0 * t2i + zi0 * t2r;
                    zr0 = s0;
                }
                const double p0 = ptfnr * tfnr - ptfni * tfni;
                ptfni = ptfnr * tfni + ptfni * tfnr;
                ptfnr = p0;
                upr[kp1 - 1] = ptfnr * zr0 - ptfni * zi0;
                upi[kp1 - 1] = ptfni * zr0 + ptfnr * zi0;
                // The order matters: crr takes the power ks of rzth, then przth is multiplied up,
                // and drr takes the power ks + 1.
                crr[ks - 1] = przthr * br[ks];
                cri[ks - 1] = przthi * br[ks];
                const double q0 = przthr * rzthr - przthi * rzthi;
                przthi = przthr * rzthi + przthi * rzthr;
                przthr = q0;
                drr[ks - 1] = przthr * ar[ks + 1];
                dri[ks - 1] = przthi * ar[ks + 1];
            }
            pp = pp * rfnu2;
            if (aopen) {
                // The A term of order lr pairs Debye terms and powers of rzth whose orders add up
                // to lr. For lr = 2 it is u2 + cr1 u1 + cr2 u0, which is why upr[0] had to be set
                // to 1.
                double sr = upr[lrp1 - 1];
                double si = upi[lrp1 - 1];
                int ju = lrp1;
                for (int jr = 1; jr <= lr; ++jr) {
                    --ju;
                    sr += crr[jr - 1] * upr[ju - 1] - cri[jr - 1] * upi[ju - 1];
                    si += crr[jr - 1] * upi[ju - 1] + cri[jr - 1] * upr[ju - 1];
                }
                asr += sr;
                asi += si;
                const double tst = std::fabs(sr) + std::fabs(si);
                if (pp < *tol && tst < *tol) {
                    aopen = false;
                }
            }
            if (bopen) {
                // The B term has total order lr + 1, so it already needs the second Debye term of
                // this pass: for lr = 2, u3 + zc u2 + dr1 u1 + dr2 u0.
                double sr = upr[lr + 1] + upr[lrp1 - 1] * zcr - upi[lrp1 - 1] * zci;
                double si = upi[lr + 1] + upr[lrp1 - 1] * zci + upi[lrp1 - 1] * zcr;
                int ju = lrp1;
                for (int jr = 1; jr <= lr; ++jr) {
                    --ju;
                    sr += drr[jr - 1] * upr[ju - 1] - dri[jr - 1] * upi[ju - 1];
                    si += drr[jr - 1] * upi[ju - 1] + dri[jr - 1] * upr[ju - 1];
                }
                bsr += sr;
                bsi += si;
                const double tst = std::fabs(sr) + std::fabs(si);
                if (pp < btol && tst < btol) {
                    bopen = false;
                }
            }
            if (!aopen && !bopen) {
                break;
            }
        }
    }
    *asumr = asr + coner;
    *asumi = asi;
    str = -bsr * rfn13;
    sti = -bsi * rfn13;
    zdiv_(&str, &sti, &rtztr, &rtzti, bsumr, bsumi);
    return 0;
}

namespace {

// Leading-term exponent of I (ikflg 1) or K (ikflg 2) at order gnu for the
// argument zr' (right half plane) in the form iform; kode 2 removes the
// scaling factor.  Fills cz, aphi and, for iform 2, aarg; phi and arg are
// kept for the fine test.
struct Leading {
    double czr, czi, phir, phii, argr, argi, aphi, aarg;
};

// Asks for phi only, so the sums handed over are placeholders that stay unused. init starts at 0
// on each call because the order changes between calls and nothing can be reused.
Leading leading_term(int iform, double zrr, double zri, double znr, double zni, double gnu, i32 ikflg,
                     const i32* kode, const double* tol) {
    Leading t{};
    double zeta1r = 0.0, zeta1i = 0.0, zeta2r = 0.0, zeta2i = 0.0;
    const i32 one = 1;
    if (iform == 1) {
        i32 init = 0;
        double sumr = 0.0, sumi = 0.0;
        double cwrkr[16] = {}, cwrki[16] = {};
        zunik_(&zrr, &zri, &gnu, &ikflg, &one, tol, &init, &t.phir, &t.phii, &zeta1r, &zeta1i, &zeta2r,
               &zeta2i, &sumr, &sumi, cwrkr, cwrki);
    } else {
        double asumr = 0.0, asumi = 0.0, bsumr = 0.0, bsumi = 0.0;
        zunhj_(&znr, &zni, &gnu, &one, tol, &t.phir, &t.phii, &t.argr, &t.argi, &zeta1r, &zeta1i, &zeta2r,
               &zeta2i, &asumr, &asumi, &bsumr, &bsumi);
        t.aarg = z1abs_(&t.argr, &t.argi);
    }
    t.czr = -zeta1r + zeta2r;
    t.czi = -zeta1i + zeta2i;
    if (*kode == 2) {
        t.czr -= zrr;
        t.czi -= zri;
    }
    t.aphi = z1abs_(&t.phir, &t.phii);
    return t;
}

// Exponent refined by the amplitude: rcz + ln|phi|, less ln|arg|/4 + aic
// for the Airy form.
double refined(const Leading& t, int iform) {
    double r = t.czr + std::log(t.aphi);
    if (iform == 2) {
        // For large |arg| the Airy function has the amplitude 1/(2 sqrt(pi) |arg|^(1/4)); this is
        // its logarithm.
        r = r - 0.25 * std::log(t.aarg) - aic;
    }
    return r;
}

// Whether the value with exponent cz (refined to rcz) underflows once
// rescaled by 1/tol: its phase is checked with zuchk_.
bool fine_underflow(const Leading& t, int iform, double rcz, const double* tol) {
    i32 idum = 0;
    double lr = 0.0, li = 0.0;
    zlog_(&t.phir, &t.phii, &lr, &li, &idum);
    // The phase is that of the exponential, plus that of phi, less a quarter of that of arg in the
    // Airy form, matching the amplitude in refined.
    double czi = t.czi + li;
    if (iform == 2) {
        double ar0 = 0.0, ai0 = 0.0;
        zlog_(&t.argr, &t.argi, &ar0, &ai0, &idum);
        czi = czi - 0.25 * ai0;
    }
    // Dividing by tol lifts a tiny value clear of the underflow limit, so that its two parts can
    // be formed and tested. ascle is raised by the same factor.
    const double ax = std::exp(rcz) / *tol;
    const double cr = ax * std::cos(czi);
    const double ci = ax * std::sin(czi);
    const i32 i1 = 1;
    const double ascle = 1000.0 * d1mach_(&i1) / *tol;
    i32 nw = 0;
    zuchk_(&cr, &ci, &nw, &ascle, tol);
    return nw != 0;
}

} // namespace

int zuoik_(const double* zr, const double* zi, const double* fnu, const i32* kode, const i32* ikflg,
           const i32* n, double* yr, double* yi, i32* nuf, const double* tol, const double* elim,
           const double* alim) {
    *nuf = 0;
    if (*n < 1) {
        return 0;
    }
    i32 nn = *n;
    double zrr = *zr;
    double zri = *zi;
    // The expansions are used in the right half plane, so z is replaced by -z when its real part
    // is negative.
    if (*zr < 0.0) {
        zrr = -*zr;
        zri = -*zi;
    }
    const double ax = std::fabs(*zr) * 1.7321;
    const double ay = std::fabs(*zi);
    // The Airy form is taken more than about 60 degrees from the real axis: z = 1 + 2i gives 2 >
    // 1.7321 and form 2, z = 2 + 3i gives 3 < 3.4642 and form 1.
    const int iform = ay > ax ? 2 : 1;
    // The first test is made at the order where the sequence is largest: the lowest for I, the
    // highest for K. The floor keeps small orders usable: fnu = 0.3 is tested at 1 for I, and fnu
    // = 0.5 with n = 3 at 3 for K.
    double gnu = std::fmax(*fnu, 1.0);
    if (*ikflg != 1) {
        const double fnn = static_cast<double>(nn);
        gnu = std::fmax(*fnu + fnn - 1.0, fnn);
    }
    // Airy form at zn = -i zr', taken into the fourth quadrant.
    double znr = zri;
    const double zni = -zrr;
    // Mirroring in the imaginary axis leaves the magnitudes alone: z' = 1 - 2i gives zn = -2 - i,
    // which becomes 2 - i.
    if (zri <= 0.0) {
        znr = -znr;
    }

    Leading t = leading_term(iform, zrr, zri, znr, zni, gnu, *ikflg, kode, tol);
    if (*ikflg == 2) {
        t.czr = -t.czr;
        t.czi = -t.czi;
    }
    const double rcz = t.czr;
    bool underflow = false;
    // The bare exponent settles the clear cases. Only between alim and elim, on either side, is
    // the amplitude worth computing.
    if (rcz > *elim) {
        *nuf = -1;
        return 0;
    }
    if (rcz >= *alim) {
        if (refined(t, iform) > *elim) {
            *nuf = -1;
            return 0;
        }
    } else if (rcz < -*elim) {
        underflow = true;
    } else if (rcz <= -*alim) {
        const double r = refined(t, iform);
        // The phase test runs only if the refined exponent has not already decided on underflow.
        underflow = r <= -*elim || fine_underflow(t, iform, r, tol);
    }
    if (underflow) {
        for (i32 i = 0; i < nn; ++i) {
            yr[i] = 0.0;
            yi[i] = 0.0;
        }
        *nuf = nn;
        return 0;
    }
    if (*ikflg == 2 || *n == 1) {
        return 0;
    }
    // I sequence: drop the top members that underflow.
    while (true) {
        gnu = *fnu + static_cast<double>(nn - 1);
        t = leading_term(iform, zrr, zri, znr, zni, gnu, 1, kode, tol);
        bool top = false;
        if (t.czr < -*elim) {
            top = true;
        } else if (t.czr > -*alim) {
            return 0;
        } else {
            const double r = refined(t, iform);
            top = r <= -*elim || fine_underflow(t, iform, r, tol);
        }
        if (!top) {
            return 0;
        }
        yr[nn - 1] = 0.0;
        yi[nn - 1] = 0.0;
        --nn;
        ++*nuf;
        if (nn == 0) {
            return 0;
        }
    }
}

} // namespace kestrum::bessel
