// The foundation of the complex Bessel routines: ln Gamma, the complex
// helpers on pairs of doubles, the underflow tests and rescaling, and the
// uniform asymptotic expansions with their overflow/underflow pre-test.
// Expected values come from tests/data/bessel_helpers.csv (mpmath, see
// tools/gen_bessel_helpers.py) or are exact facts.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>
#include <vector>

#include "bessel/machine.h"
#include "bessel/zbessel.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using bessel::i32;
using C = std::complex<double>;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();
const double tol = 0x1p-52;
const double elim = 700.92179369444591;
const double alim = 664.87164553371019;
const double ascle = 1000 * 2.2250738585072014e-308 / tol;


const std::vector<test::RefRow>& rows() {
    static const auto all = test::loadReference(test::dataDir() + "/bessel_helpers.csv");
    return all;
}

std::vector<test::RefRow> rowsOf(const std::string& function) {
    std::vector<test::RefRow> out;
    for (const auto& r : rows())
        if (r.function == function) out.push_back(r);
    return out;
}

// The row of `function` with the same first two arguments as `key`.
const test::RefRow& partner(const std::string& function, const test::RefRow& key) {
    for (const auto& r : rows())
        if (r.function == function && r.args[0] == key.args[0] && r.args[1] == key.args[1]) return r;
    ADD_FAILURE() << "no " << function << " row for " << key.text;
    return key;
}

C expected(const test::RefRow& r) { return C(static_cast<double>(r.re), static_cast<double>(r.im)); }

TEST(BesselHelpers, ValuesAgainstTheReference) {
    struct Case {
        const char* function;
        double bound;  // units of 2^-52, measured maximum with headroom
    };
    const Case cases[] = {{"dgamln", 24}, {"z1abs", 2}, {"zdiv", 4}, {"zlog", 2}, {"zsqrt", 2}};
    for (const Case& c : cases) {
        const auto rs = rowsOf(c.function);
        ASSERT_FALSE(rs.empty()) << c.function;
        for (const auto& r : rs) {
            const double ur = r.args[0].real(), ui = r.args[0].imag();
            const double vr = r.args[1].real(), vi = r.args[1].imag();
            C got;
            i32 ierr = -1;
            const std::string f = c.function;
            if (f == "dgamln") {
                got = bessel::dgamln_(&ur, &ierr);
                EXPECT_EQ(ierr, 0) << r.text;
            } else if (f == "z1abs") {
                got = bessel::z1abs_(&ur, &ui);
            } else if (f == "zdiv") {
                double wr = 0, wi = 0;
                bessel::zdiv_(&ur, &ui, &vr, &vi, &wr, &wi);
                got = C(wr, wi);
            } else if (f == "zlog") {
                double wr = 0, wi = 0;
                bessel::zlog_(&ur, &ui, &wr, &wi, &ierr);
                EXPECT_EQ(ierr, 0) << r.text;
                got = C(wr, wi);
            } else {
                double wr = 0, wi = 0;
                bessel::zsqrt_(&ur, &ui, &wr, &wi);
                got = C(wr, wi);
            }
            const C want = expected(r);
            if (r.region == "zero") {
                // Next to a zero of ln Gamma: an absolute error.
                EXPECT_LE(std::abs(got - want), 16 * tol) << r.text << " got " << got;
            } else if (std::abs(want) < 2.2250738585072014e-308) {
                // A subnormal result: within its spacing.
                EXPECT_LE(std::abs(got - want), std::numeric_limits<double>::denorm_min()) << r.text;
            } else {
                // A subnormal modulus inside zsqrt_ keeps only its own
                // relative spacing, denorm_min / |u|, halved by the root.
                const double spacing = std::numeric_limits<double>::denorm_min() / std::abs(r.args[0]) / tol;
                const double bound = r.region == "subnormal" ? 4 + 0.5 * spacing : c.bound;
                EXPECT_LE(test::errorUnits(got, r.re, r.im), bound) << r.text << " got " << got;
            }
        }
    }
}

TEST(BesselHelpers, LnGammaRefusesNonPositiveArguments) {
    for (double z : {0.0, -0.0, -3.0, -0.5, -inf, nan}) {
        i32 ierr = 0;
        EXPECT_TRUE(std::isnan(bessel::dgamln_(&z, &ierr))) << z;
        EXPECT_EQ(ierr, 1) << z;
    }
    i32 ierr = 1;
    const double big = inf;
    EXPECT_EQ(bessel::dgamln_(&big, &ierr), inf);
    EXPECT_EQ(ierr, 0);
}

TEST(BesselHelpers, ExactCasesOfTheComplexRoutines) {
    // log of zero: flagged, outputs untouched.
    double wr = 7, wi = 8;
    i32 ierr = 0;
    const double zero = 0.0;
    bessel::zlog_(&zero, &zero, &wr, &wi, &ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_EQ(wr, 7);
    EXPECT_EQ(wi, 8);
    bessel::zsqrt_(&zero, &zero, &wr, &wi);
    EXPECT_EQ(wr, 0);
    EXPECT_EQ(wi, 0);
    EXPECT_EQ(bessel::z1abs_(&zero, &zero), 0);

    // Results may share storage with the inputs.
    double ar = 1, ai = 2;
    const double br = 3, bi = -4;
    bessel::zmlt_(&ar, &ai, &br, &bi, &ar, &ai);
    EXPECT_EQ(C(ar, ai), C(11, 2));
    bessel::zdiv_(&ar, &ai, &br, &bi, &ar, &ai);
    EXPECT_LE(test::errorUnits(C(ar, ai), 1, 2), 4);
    double er = std::log(2.0), ei = 0.0;
    bessel::zexp_(&er, &ei, &er, &ei);
    EXPECT_LE(test::errorUnits(C(er, ei), 2, 0), 2);

    // sinh and cosh: sinh(i pi/2) = i, cosh(i pi/2) = 0 to rounding.
    const double hr = 0.0, hi = 1.5707963267948966;
    double sr, si, cr, ci;
    bessel::zshch_(&hr, &hi, &sr, &si, &cr, &ci);
    EXPECT_EQ(C(sr, si), C(0, 1));
    EXPECT_EQ(cr, std::cos(hi));
    EXPECT_EQ(ci, 0);
}

TEST(BesselHelpers, UnderflowTestOfAScaledValue) {
    struct Case {
        double yr, yi;
        i32 nz;
    };
    const Case cases[] = {
        {1e-280, 1e-280, 0},  // smaller part above ascle: stands
        {1e-290, 1e-300, 1},  // both tiny: the larger is within 1/tol of the smaller
        {1.0, 1e-300, 0},     // the larger part is far above: the value is accurate enough
        {1e-200, 0.0, 0},     // a real value: the phase is exact
        {-1e-290, 5e-291, 1},
    };
    for (const Case& c : cases) {
        i32 nz = -1;
        bessel::zuchk_(&c.yr, &c.yi, &nz, &ascle, &tol);
        EXPECT_EQ(nz, c.nz) << c.yr << " " << c.yi;
    }
}

TEST(BesselHelpers, ContinuationTermsOnScaledEvaluation) {
    // The K term is multiplied by exp(-2 z) when that stays on scale
    // (measured: the same rounding as std::exp, 0 units).
    {
        double s1r = 1, s1i = 1, s2r = 0.5, s2i = 0;
        const double zr = 10, zi = 0.5;
        i32 nz = -1, iuf = 0;
        bessel::zs1s2_(&zr, &zi, &s1r, &s1i, &s2r, &s2i, &nz, &ascle, &alim, &iuf);
        const C want = C(1, 1) * std::exp(C(-20, -1));
        EXPECT_LE(test::errorUnits(C(s1r, s1i), want.real(), want.imag()), 2);
        EXPECT_EQ(C(s2r, s2i), C(0.5, 0));
        EXPECT_EQ(nz, 0);
        EXPECT_EQ(iuf, 1);
    }
    // exp(-2 z) below exp(-alim): the K term is dropped, the I term stays.
    {
        double s1r = 1, s1i = 0, s2r = 1, s2i = 0;
        const double zr = 400, zi = 0;
        i32 nz = -1, iuf = 2;
        bessel::zs1s2_(&zr, &zi, &s1r, &s1i, &s2r, &s2i, &nz, &ascle, &alim, &iuf);
        EXPECT_EQ(C(s1r, s1i), C(0, 0));
        EXPECT_EQ(C(s2r, s2i), C(1, 0));
        EXPECT_EQ(nz, 0);
        EXPECT_EQ(iuf, 2);
    }
    // Both below ascle: both zero, counted, and the run of rescalings ends.
    {
        double s1r = 1, s1i = 0, s2r = 1e-300, s2i = 0;
        const double zr = 400, zi = 0;
        i32 nz = -1, iuf = 2;
        bessel::zs1s2_(&zr, &zi, &s1r, &s1i, &s2r, &s2i, &nz, &ascle, &alim, &iuf);
        EXPECT_EQ(C(s1r, s1i), C(0, 0));
        EXPECT_EQ(C(s2r, s2i), C(0, 0));
        EXPECT_EQ(nz, 1);
        EXPECT_EQ(iuf, 0);
    }
}

TEST(BesselHelpers, RescaledForwardRecurrenceOfK) {
    const auto cases = rowsOf("zkscl_nz");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const double fnu = c.args[0].real();
        const C z = c.args[1];
        const i32 n = static_cast<i32>(c.args[2].real());
        const i32 want = static_cast<i32>(c.re);
        std::vector<double> yr(n, nan), yi(n, nan);
        for (const auto& r : rowsOf("zkscl_in")) {
            if (r.region != c.region) continue;
            const int i = static_cast<int>(r.args[0].real() - fnu);
            yr[i] = static_cast<double>(r.re);
            yi[i] = static_cast<double>(r.im);
        }
        const C rz = 2.0 / z;
        const double zr = z.real(), zi = z.imag(), rzr = rz.real(), rzi = rz.imag();
        i32 nz = -1;
        bessel::zkscl_(&zr, &zi, &fnu, &n, yr.data(), yi.data(), &nz, &rzr, &rzi, &ascle, &tol, &elim);
        ASSERT_EQ(nz, want) << c.text;
        for (i32 i = 0; i < nz; ++i) EXPECT_EQ(C(yr[i], yi[i]), C(0, 0)) << c.region << " member " << i + 1;
        int checked = 0;
        for (const auto& r : rowsOf("zkscl_out")) {
            if (r.region != c.region) continue;
            const int i = static_cast<int>(r.args[0].real() - fnu);
            // Survivors are exp(log(s2) - z) / tol: the rounding of the
            // exponent, of size |z|, becomes a relative error (measured at
            // most 0.3 units per unit of |z|).  Over the 613 steps of the
            // long recurrence the coefficient ck, advanced by adding the
            // rounded rz, drifts by a few units per step and the drift adds
            // up (measured 21013 units; the same recurrence with exact
            // coefficients is within 1 unit).
            const double bound = r.region == "rescaled recurrence" ? 32768 : 16 + 0.5 * std::abs(z);
            EXPECT_LE(test::errorUnits(C(yr[i], yi[i]), r.re, r.im), bound) << r.text;
            ++checked;
        }
        EXPECT_EQ(checked, std::min<i32>(2, n - nz)) << c.region;
    }
}

// I and K from the Debye expansion: phi exp(-+(zeta1 - zeta2)) sum.
C debye(const double* phr, const double* phi, double z1r, double z1i, double z2r, double z2i, double sr,
        double si, int ikflg) {
    const C e = ikflg == 1 ? C(-z1r + z2r, -z1i + z2i) : C(z1r - z2r, z1i - z2i);
    return C(*phr, *phi) * std::exp(e) * C(sr, si);
}

TEST(BesselHelpers, DebyeExpansionReusesItsTermsForK) {
    const auto is = rowsOf("zunik_I");
    ASSERT_FALSE(is.empty());
    for (const auto& r : is) {
        const double fnu = r.args[0].real(), zr = r.args[1].real(), zi = r.args[1].imag();
        const i32 full = 0;
        double phr, phi, z1r, z1i, z2r, z2i, sr, si, wr[16], wi[16];
        i32 init = 0, ikflg = 1;
        bessel::zunik_(&zr, &zi, &fnu, &ikflg, &full, &tol, &init, &phr, &phi, &z1r, &z1i, &z2r, &z2i, &sr, &si,
                       wr, wi);
        ASSERT_GE(init, 2);
        ASSERT_LE(init, 15);
        const C i = debye(&phr, &phi, z1r, z1i, z2r, z2i, sr, si, 1);
        // The exponent zeta1 - zeta2 carries a rounding error proportional
        // to its size, which exp turns into a relative error.
        // (measured: at most 0.93 units per unit of |zeta1| + |zeta2|).
        const double bound = 16 + 1.5 * (std::abs(C(z1r, z1i)) + std::abs(C(z2r, z2i)));
        EXPECT_LE(test::errorUnits(i, r.re, r.im), bound) << r.text;
        // K from the kept terms.
        ikflg = 2;
        const i32 kept = init;
        bessel::zunik_(&zr, &zi, &fnu, &ikflg, &full, &tol, &init, &phr, &phi, &z1r, &z1i, &z2r, &z2i, &sr, &si,
                       wr, wi);
        EXPECT_EQ(init, kept);
        const C k = debye(&phr, &phi, z1r, z1i, z2r, z2i, sr, si, 2);
        const auto& kr = partner("zunik_K", r);
        EXPECT_LE(test::errorUnits(k, kr.re, kr.im), bound) << kr.text;
        // The same as a fresh computation of K.
        double phr2, phi2, sr2, si2, w2r[16], w2i[16];
        i32 init2 = 0;
        bessel::zunik_(&zr, &zi, &fnu, &ikflg, &full, &tol, &init2, &phr2, &phi2, &z1r, &z1i, &z2r, &z2i, &sr2,
                       &si2, w2r, w2i);
        EXPECT_EQ(init2, kept);
        EXPECT_EQ(C(sr2, si2), C(sr, si));
        EXPECT_EQ(C(phr2, phi2), C(phr, phi));
    }
    // phi only: nothing is kept; at a small order all 15 terms are.
    const double fnu = 1.5, zr = 0.3, zi = 0.2;
    const i32 ikflg = 1, phionly = 1, full = 0;
    double phr, phi, z1r, z1i, z2r, z2i, sr, si, wr[16], wi[16];
    i32 init = 0;
    bessel::zunik_(&zr, &zi, &fnu, &ikflg, &phionly, &tol, &init, &phr, &phi, &z1r, &z1i, &z2r, &z2i, &sr, &si, wr,
                   wi);
    EXPECT_EQ(init, 0);
    bessel::zunik_(&zr, &zi, &fnu, &ikflg, &full, &tol, &init, &phr, &phi, &z1r, &z1i, &z2r, &z2i, &sr, &si, wr,
                   wi);
    EXPECT_EQ(init, 15);
}

TEST(BesselHelpers, TurningPointExpansionGivesJ) {
    const auto phis = rowsOf("zunhj_phi");
    ASSERT_FALSE(phis.empty());
    for (const auto& r : phis) {
        const double fnu = r.args[0].real(), zr = r.args[1].real(), zi = r.args[1].imag();
        const i32 full = 0;
        double phr, phi, ar, ai, z1r, z1i, z2r, z2i, asr, asi, bsr, bsi;
        bessel::zunhj_(&zr, &zi, &fnu, &full, &tol, &phr, &phi, &ar, &ai, &z1r, &z1i, &z2r, &z2i, &asr, &asi, &bsr,
                       &bsi);
        EXPECT_LE(test::errorUnits(C(phr, phi), r.re, r.im), 8) << r.text;
        const auto& ra = partner("zunhj_arg", r);
        if (ra.re == 0 && ra.im == 0) {
            EXPECT_EQ(C(ar, ai), C(0, 0)) << ra.text;
            EXPECT_EQ(C(z1r, z1i), C(z2r, z2i)) << ra.text;
        } else {
            // Near the turning point 1 - zb^2 cancels (measured 22 units
            // at 299/300).
            EXPECT_LE(test::errorUnits(C(ar, ai), ra.re, ra.im), 48) << ra.text;
        }
        // phi (Ai(arg) asum + Ai'(arg) bsum), with Ai at the exact argument.
        const C j = C(phr, phi) * (expected(partner("zunhj_ai", r)) * C(asr, asi) +
                                   expected(partner("zunhj_aip", r)) * C(bsr, bsi));
        const auto& rj = partner("zunhj_J", r);
        EXPECT_LE(test::errorUnits(j, rj.re, rj.im), 24) << rj.text;
    }
}

TEST(BesselHelpers, OverflowAndUnderflowPretest) {
    const auto cases = rowsOf("zuoik");
    ASSERT_FALSE(cases.empty());
    for (const auto& c : cases) {
        const double fnu = c.args[0].real(), zr = c.args[1].real(), zi = c.args[1].imag();
        const i32 n = static_cast<i32>(c.args[2].real());
        const i32 ikflg = static_cast<i32>(c.args[2].imag());
        const i32 kode = static_cast<i32>(c.args[3].real());
        const i32 want = static_cast<i32>(c.re);
        std::vector<double> yr(n, 7.0), yi(n, 7.0);
        i32 nuf = -2;
        bessel::zuoik_(&zr, &zi, &fnu, &kode, &ikflg, &n, yr.data(), yi.data(), &nuf, &tol, &elim, &alim);
        ASSERT_EQ(nuf, want) << c.text;
        // Zeroed: all members when nuf = n, else the top nuf ones; the
        // others are not written.
        const i32 zeroed = nuf < 0 ? 0 : nuf;
        for (i32 i = 0; i < n; ++i) {
            const C y(yr[i], yi[i]);
            EXPECT_EQ(y, i >= n - zeroed ? C(0, 0) : C(7, 7)) << c.region << " member " << i + 1;
        }
    }
}

TEST(BesselHelpers, NonFiniteInputEndsEveryLoop) {
    for (double bad : {nan, inf}) {
        const double one = 1.0, fnu = 100.0;
        const i32 n = 5, kode = 1;
        std::vector<double> yr(n, 1.0), yi(n, 1.0);
        for (i32 ikflg : {1, 2}) {
            i32 nuf = -2;
            bessel::zuoik_(&bad, &one, &fnu, &kode, &ikflg, &n, yr.data(), yi.data(), &nuf, &tol, &elim, &alim);
            EXPECT_GE(nuf, -1);
            EXPECT_LE(nuf, n);
            bessel::zuoik_(&one, &one, &bad, &kode, &ikflg, &n, yr.data(), yi.data(), &nuf, &tol, &elim, &alim);
            EXPECT_GE(nuf, -1);
            EXPECT_LE(nuf, n);
        }
        const double rz = 0.5;
        i32 nz = -1;
        std::vector<double> kr(n, bad), ki(n, 1.0);
        bessel::zkscl_(&one, &one, &fnu, &n, kr.data(), ki.data(), &nz, &rz, &rz, &ascle, &tol, &elim);
        EXPECT_GE(nz, 0);
        EXPECT_LE(nz, n);
    }
}

} // namespace
} // namespace kestrum
