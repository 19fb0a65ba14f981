// Y, the Airy functions and I and K of large order, through the complex
// routines themselves: mpmath reference points by region, closed forms at
// half-integer orders, the size limits, the underflow and overflow answers,
// runs of orders against single calls, and refused or infinite inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bessel/zbessel.h"
#include "support/reference.h"

namespace kestrum {
namespace {

using bessel::i32;
using cx = std::complex<double>;
using cxl = std::complex<long double>;

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

struct Out {
    cx v;
    i32 nz = 0, ierr = 0;
};

Out airy(bool bi, int id, int kode, cx z) {
    Out o;
    const double zr = z.real(), zi = z.imag();
    const i32 d = id, k = kode;
    double r = -7.0, i = -7.0;
    if (bi) bessel::zbiry_(&zr, &zi, &d, &k, &r, &i, &o.ierr);
    else bessel::zairy_(&zr, &zi, &d, &k, &r, &i, &o.nz, &o.ierr);
    o.v = {r, i};
    return o;
}

// A run of n orders from fnu; which: 'Y', 'I', 'K'.
struct Seq {
    std::vector<cx> v;
    i32 nz = 0, ierr = 0;
};

Seq run(char which, double fnu, cx z, int kode, int n) {
    Seq o;
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, nn = n;
    std::vector<double> yr(n, -7.0), yi(n, -7.0), wr(n), wi(n);
    if (which == 'Y') bessel::zbesy_(&zr, &zi, &fnu, &k, &nn, yr.data(), yi.data(), &o.nz, wr.data(), wi.data(), &o.ierr);
    if (which == 'I') bessel::zbesi_(&zr, &zi, &fnu, &k, &nn, yr.data(), yi.data(), &o.nz, &o.ierr);
    if (which == 'K') bessel::zbesk_(&zr, &zi, &fnu, &k, &nn, yr.data(), yi.data(), &o.nz, &o.ierr);
    for (int j = 0; j < n; ++j) o.v.emplace_back(yr[j], yi[j]);
    return o;
}

// Norm-wise relative distance in units of 2^-52.
double units(cx got, cx want) {
    return std::abs(got - want) / std::abs(want) / 0x1p-52;
}

Out evaluate(const test::RefRow& r) {
    const std::string& f = r.function;
    const bool scaled = f.back() == '2';
    const int kode = scaled ? 2 : 1;
    const std::string base = scaled ? f.substr(0, f.size() - 1) : f;
    if (base == "Ai") return airy(false, 0, kode, r.args[0]);
    if (base == "Aip") return airy(false, 1, kode, r.args[0]);
    if (base == "Bi") return airy(true, 0, kode, r.args[0]);
    if (base == "Bip") return airy(true, 1, kode, r.args[0]);
    const Seq o = run(base[0], r.args[0].real(), r.args[1], kode, 1);
    return {o.v[0], o.nz, o.ierr};
}

// Every reference point within the bound of its function and region (units
// of 2^-52, the measured maximum with headroom); ierr 0, or 3 beyond the
// square root of the size limit.
void checkTable(const std::string& table) {
    const auto rows = test::loadReference(test::dataDir() + "/" + table);
    const auto bounds = test::loadBounds(test::dataDir() + "/bessel_airy_kernels_bounds.csv");
    std::map<std::pair<std::string, std::string>, std::vector<double>> errs;
    for (const auto& r : rows) {
        const Out o = evaluate(r);
        const bool loss = r.region == "loss" || std::abs(r.args.back()) > 32768.0;
        EXPECT_TRUE(o.ierr == 0 || (loss && o.ierr == 3)) << r.text << ": ierr " << o.ierr;
        EXPECT_EQ(o.nz, 0) << r.text;
        errs[{r.function, r.region}].push_back(test::errorUnits(o.v, r.re, r.im));
    }
    for (auto& [key, e] : errs) {
        std::sort(e.begin(), e.end());
        const double worst = e.back(), median = e[e.size() / 2];
        const auto b = bounds.find(key);
        if (b == bounds.end()) {
            ADD_FAILURE() << "no bound for " << key.first << "," << key.second << " (max " << worst << ", median "
                          << median << ")";
            continue;
        }
        EXPECT_LE(worst, b->second) << key.first << "," << key.second << " median " << median;
    }
}

TEST(ComplexAiry, ReferencePointsInEverySector) { checkTable("bessel_airy_kernels.csv"); }

TEST(ComplexBesselLarge, ReferencePointsYAndLargeOrders) { checkTable("bessel_large_kernels.csv"); }

TEST(ComplexAiry, ValuesAtZeroAndTinyArguments) {
    // The tiny-argument branch gives the constants themselves, unscaled.
    const struct {
        bool bi;
        int id;
        double want;
    } cases[] = {{false, 0, 0.35502805388781722}, {false, 1, -0.25881940379280682},
                 {true, 0, 0.61492662744600068}, {true, 1, 0.44828835735382638}};
    for (const auto& c : cases) {
        for (int kode : {1, 2}) {
            const Out o = airy(c.bi, c.id, kode, {0.0, 0.0});
            EXPECT_EQ(o.ierr, 0);
            EXPECT_EQ(o.v, cx(c.want, 0.0)) << c.bi << c.id << kode;
        }
    }
    // Ai(z) = Ai(0) + Ai'(0) z + O(z^3) for |z| below tol.
    const cx z{3e-17, -4e-17};
    const Out a = airy(false, 0, 1, z);
    EXPECT_EQ(a.v, cx(0.35502805388781722, 0.0) - 0.25881940379280682 * z);
}

TEST(ComplexAiry, NegativeRealAxisFromBothSides) {
    // Ai and Bi are entire: the two sides of the negative axis and the axis
    // itself agree, and the values there are real.
    for (double x : {-2.0, -3.3, -31.7}) {
        for (bool bi : {false, true}) {
            for (int id : {0, 1}) {
                const Out on = airy(bi, id, 1, {x, 0.0}), neg = airy(bi, id, 1, {x, -0.0});
                const Out up = airy(bi, id, 1, {x, 1e-12}), down = airy(bi, id, 1, {x, -1e-12});
                EXPECT_EQ(on.v, neg.v);
                // Real up to the rounding of the continuation, which grows
                // with zeta = (2/3)|x|^(3/2).
                const double zeta = 2.0 / 3.0 * std::pow(-x, 1.5);
                EXPECT_LE(std::fabs(on.v.imag()), 256 * 0x1p-52 * (1 + zeta) * std::fabs(on.v.real())) << x << bi << id;
                EXPECT_LE(std::abs(up.v - on.v), 1e-12 * std::abs(on.v) + 1e-11 * std::fabs(x)) << x << bi << id;
                EXPECT_LE(std::abs(up.v - std::conj(down.v)), 1e-14 * std::abs(on.v)) << x << bi << id;
            }
        }
    }
}

TEST(ComplexAiry, SizeLimits) {
    // Beyond 1023.9999999999995: ierr 3 with values; beyond
    // 1048575.9999999992: ierr 4 and no values, for every Airy call.
    const struct {
        double r;
        i32 ierr;
    } cases[] = {{1000.0, 0}, {1024.0, 3}, {1.0e6, 3}, {1048575.0, 3}, {1048577.0, 4}, {1e300, 4}};
    for (const auto& c : cases) {
        for (double t : {0.5, 2.5, -1.8}) {
            const cx z = std::polar(c.r, t);
            for (bool bi : {false, true}) {
                for (int id : {0, 1}) {
                    const Out o = airy(bi, id, 2, z);
                    EXPECT_EQ(o.ierr, c.ierr) << c.r << " " << t << bi << id;
                    if (c.ierr == 3) {
                        EXPECT_TRUE(std::isfinite(o.v.real()) && o.v != cx(0, 0)) << c.r << t;
                    }
                }
            }
        }
    }
}

TEST(ComplexAiry, UnderflowAndOverflowOnThePositiveAxis) {
    // Ai(200) ~ 1e-820: counted underflow, zero, no error; Bi(200) overflows.
    for (int id : {0, 1}) {
        const Out a = airy(false, id, 1, {200.0, 0.0});
        EXPECT_EQ(a.ierr, 0);
        EXPECT_EQ(a.nz, 1);
        EXPECT_EQ(a.v, cx(0.0, 0.0));
        EXPECT_EQ(airy(true, id, 1, {200.0, 0.0}).ierr, 2);
        // Scaled, both are ordinary numbers.
        const Out as = airy(false, id, 2, {200.0, 0.0}), bs = airy(true, id, 2, {200.0, 0.0});
        EXPECT_EQ(as.ierr, 0);
        EXPECT_EQ(as.nz, 0);
        EXPECT_EQ(bs.ierr, 0);
        EXPECT_GT(std::abs(as.v), 1e-3);
        EXPECT_GT(std::abs(bs.v), 1e-3);
    }
    // Ai of a large argument in the left half plane grows like exp(|zeta|):
    // overflow, not a silent infinity.
    EXPECT_EQ(airy(false, 0, 1, {-150.0, 100.0}).ierr, 2);
}

TEST(ComplexAiry, RefusedAndInfiniteInputs) {
    for (const cx z : {cx(nan, 0.0), cx(0.0, nan), cx(nan, nan)}) {
        for (bool bi : {false, true}) {
            for (int kode : {1, 2}) {
                const Out o = airy(bi, 0, kode, z);
                EXPECT_EQ(o.ierr, 1);
                EXPECT_EQ(o.v, cx(-7.0, -7.0)) << "outputs are left unwritten";
            }
        }
    }
    for (const cx z : {cx(inf, 0.0), cx(-inf, 0.0), cx(0.0, inf), cx(inf, -inf)}) {
        for (bool bi : {false, true}) {
            EXPECT_EQ(airy(bi, 1, 1, z).ierr, 4);
            EXPECT_EQ(airy(bi, 0, 2, z).ierr, 4);
        }
    }
    EXPECT_EQ(airy(false, 2, 1, {1.0, 0.0}).ierr, 1);
    EXPECT_EQ(airy(true, 0, 3, {1.0, 0.0}).ierr, 1);
}

// Y(1/2 + k, z) from sin and cos: Y_(1/2) = -sqrt(2/(pi z)) cos z,
// Y_(-1/2) = sqrt(2/(pi z)) sin z, then Y_(v+1) = (2v/z) Y_v - Y_(v-1).
std::vector<cxl> yHalf(cxl z, int n) {
    const long double pi = 3.141592653589793238462643383279502884L;
    const cxl f = std::sqrt(2.0L / (pi * z));
    cxl prev = f * std::sin(z), cur = -f * std::cos(z);
    std::vector<cxl> out;
    long double v = 0.5L;
    for (int k = 0; k < n; ++k) {
        out.push_back(cur);
        const cxl next = (2.0L * v / z) * cur - prev;
        prev = cur;
        cur = next;
        v += 1.0L;
    }
    return out;
}

TEST(ComplexBesselY, HalfIntegerOrdersFromClosedForms) {
    for (const cx z : {cx(1.3, 0.0), cx(7.1, 0.0), cx(0.4, 0.9), cx(-2.5, 1.7), cx(-3.0, -0.6), cx(5.0, -4.0),
                       cx(-0.7, 0.0), cx(30.0, 2.0)}) {
        const auto want = yHalf(cxl(z.real(), z.imag()), 4);
        const Seq plain = run('Y', 0.5, z, 1, 4);
        const Seq scaled = run('Y', 0.5, z, 2, 4);
        ASSERT_EQ(plain.ierr, 0) << z;
        ASSERT_EQ(scaled.ierr, 0) << z;
        const double s = std::exp(-std::fabs(z.imag()));
        for (int k = 0; k < 4; ++k) {
            const cx w(static_cast<double>(want[k].real()), static_cast<double>(want[k].imag()));
            // Measured at most 4.2 units plain, 7.3 scaled.
            EXPECT_LE(units(plain.v[k], w), 10.0) << z << " order " << k + 0.5;
            EXPECT_LE(units(scaled.v[k], w * s), 10.0) << z << " order " << k + 0.5;
        }
    }
}

TEST(ComplexBesselY, ScaledRecombinationFarFromTheRealAxis) {
    // |Im z| = 800: the unscaled Y overflows, the scaled one is of size
    // 1/sqrt(|z|); exp(-2|Im z|) is taken as 0 in the recombination.
    const cx z{3.0, 800.0};
    // Y_(1/2)(z) exp(-800) = -sqrt(2/(pi z)) (e^(-3i) + e^(3i - 1600))/2.
    const long double pi = 3.141592653589793238462643383279502884L;
    const cxl scaledWant = -std::sqrt(2.0L / (pi * cxl(3.0L, 800.0L))) * std::exp(cxl(0.0L, -3.0L)) * 0.5L;
    const Seq o = run('Y', 0.5, z, 2, 1);
    EXPECT_EQ(o.ierr, 0);
    // Measured 1.24 units.
    EXPECT_LE(units(o.v[0], cx(static_cast<double>(scaledWant.real()), static_cast<double>(scaledWant.imag()))), 2.0);
    EXPECT_EQ(run('Y', 0.5, z, 1, 1).ierr, 2);
}

TEST(ComplexBesselY, RefusedAndInfiniteInputs) {
    EXPECT_EQ(run('Y', 1.0, {0.0, 0.0}, 1, 1).ierr, 1);
    EXPECT_EQ(run('Y', -1.0, {1.0, 0.0}, 1, 1).ierr, 1);
    EXPECT_EQ(run('Y', 1.0, {1.0, 0.0}, 3, 1).ierr, 1);
    EXPECT_EQ(run('Y', 1.0, {1.0, 0.0}, 1, 0).ierr, 1);
    for (int kode : {1, 2}) {
        for (const auto& [fnu, z] : {std::pair{nan, cx(1.0, 0.0)}, std::pair{1.0, cx(nan, 0.0)},
                                     std::pair{1.0, cx(2.0, nan)}}) {
            const Seq o = run('Y', fnu, z, kode, 2);
            EXPECT_EQ(o.ierr, 1);
            EXPECT_EQ(o.v[0], cx(-7.0, -7.0));
        }
        // Both infinite: no limit.  An infinite order: overflow.
        EXPECT_EQ(run('Y', inf, {inf, 0.0}, kode, 2).ierr, 4);
        EXPECT_EQ(run('Y', inf, {1.0, 0.0}, kode, 2).ierr, 2);
        // Along the real direction Y decays: zeros, counted.
        for (const cx z : {cx(inf, 0.0), cx(-inf, 3.0)}) {
            const Seq o = run('Y', 1.5, z, kode, 2);
            EXPECT_EQ(o.ierr, 0);
            EXPECT_EQ(o.nz, 2);
            EXPECT_EQ(o.v[1], cx(0.0, 0.0));
        }
    }
    // Towards an infinite imaginary part Y grows like e^|Im z|; scaled by
    // e^-|Im z| it decays.
    EXPECT_EQ(run('Y', 1.0, {-3.0, -inf}, 1, 1).ierr, 2);
    const Seq s = run('Y', 1.0, {-3.0, -inf}, 2, 1);
    EXPECT_EQ(s.ierr, 0);
    EXPECT_EQ(s.nz, 1);
    EXPECT_EQ(s.v[0], cx(0.0, 0.0));
}

TEST(ComplexBesselY, SizeLimits) {
    // Order or |z| beyond 32768: ierr 3 with values; |z| beyond 1073741824:
    // ierr 4.
    for (int kode : {1, 2}) {
        const Seq big = run('Y', 40000.0, {45000.0, 10.0}, kode, 1);
        EXPECT_EQ(big.ierr, 3);
        EXPECT_TRUE(std::isfinite(big.v[0].real()) && big.v[0] != cx(0, 0));
        const Seq far = run('Y', 2.0, {40000.0, -3.0}, kode, 2);
        EXPECT_EQ(far.ierr, 3);
        EXPECT_TRUE(std::isfinite(far.v[1].real()) && far.v[1] != cx(0, 0));
        EXPECT_EQ(run('Y', 2.0, {2.0e9, 1.0}, kode, 1).ierr, 4);
    }
}

TEST(ComplexBesselLarge, RunsOfOrdersAgainstReference) {
    // The "run" points hold runs of consecutive orders that start below
    // fnul = 85.92 and end above it, or lie wholly above it, in both
    // expansions and both half planes: one call per run, every member
    // checked (single calls of the same points: the table test).
    const auto rows = test::loadReference(test::dataDir() + "/bessel_large_kernels.csv");
    const auto bounds = test::loadBounds(test::dataDir() + "/bessel_airy_kernels_bounds.csv");
    std::map<std::tuple<std::string, double, double>, std::vector<const test::RefRow*>> groups;
    for (const auto& r : rows) {
        if (r.region.rfind("run", 0) == 0) groups[{r.function, r.args[1].real(), r.args[1].imag()}].push_back(&r);
    }
    ASSERT_FALSE(groups.empty());
    for (auto& [key, members] : groups) {
        const std::string& f = std::get<0>(key);
        const cx z{std::get<1>(key), std::get<2>(key)};
        std::sort(members.begin(), members.end(),
                  [](const test::RefRow* a, const test::RefRow* b) { return a->args[0].real() < b->args[0].real(); });
        std::size_t first = 0;
        while (first < members.size()) {
            std::size_t last = first;
            while (last + 1 < members.size() && members[last + 1]->args[0].real() - members[first]->args[0].real() < 10)
                ++last;
            const double fnu = members[first]->args[0].real();
            const int n = static_cast<int>(members[last]->args[0].real() - fnu) + 1;
            const Seq o = run(f[0], fnu, z, f.back() == '2' ? 2 : 1, n);
            EXPECT_EQ(o.ierr, 0) << f << " " << fnu << " " << z;
            EXPECT_EQ(o.nz, 0) << f << " " << fnu << " " << z;
            for (std::size_t m = first; m <= last; ++m) {
                const auto& r = *members[m];
                const int k = static_cast<int>(r.args[0].real() - fnu);
                const double e = test::errorUnits(o.v[k], r.re, r.im);
                EXPECT_LE(e, bounds.at({f, r.region})) << r.text << " as member " << k + 1 << " of " << n;
            }
            // The first two members alone: the continuation of K reuses
            // the two expansions it kept and evaluates no new one.
            const Seq two = run(f[0], fnu, z, f.back() == '2' ? 2 : 1, 2);
            EXPECT_EQ(two.ierr, 0);
            for (std::size_t m = first; m <= last; ++m) {
                const auto& r = *members[m];
                const int k = static_cast<int>(r.args[0].real() - fnu);
                if (k < 2) {
                    EXPECT_LE(test::errorUnits(two.v[k], r.re, r.im), bounds.at({f, r.region})) << r.text;
                }
            }
            first = last + 1;
        }
    }
}

TEST(ComplexBesselLarge, ScaledExponent) {
    // ln|I(100, 50 + 20i) exp(-50)| = -79.258 (mpmath: -79.25807...): the
    // scaled exponent is nu^2/(z + zeta2), not nu/(z + zeta2) (-139.03).
    const Seq i2 = run('I', 100.0, {50.0, 20.0}, 2, 1);
    ASSERT_EQ(i2.ierr, 0);
    EXPECT_NEAR(std::log(std::abs(i2.v[0])), -79.258, 5e-4);
    // Scaled and plain agree where both are representable, for I and K, in
    // the Debye and the Airy form (measured at most 64 units for I, 72 for K).
    for (const cx z : {cx(50.0, 20.0), cx(20.0, 90.0), cx(-60.0, 30.0), cx(-15.0, -95.0)}) {
        const Seq ip = run('I', 100.0, z, 1, 1), is = run('I', 100.0, z, 2, 1);
        EXPECT_LE(units(ip.v[0] * std::exp(-std::fabs(z.real())), is.v[0]), 90.0) << z;
        const Seq kp = run('K', 100.0, z, 1, 1), ks = run('K', 100.0, z, 2, 1);
        EXPECT_LE(units(kp.v[0] * std::exp(z), ks.v[0]), 90.0) << z;
    }
}

TEST(ComplexBesselLarge, RaisedOrderStartThatUnderflowsLeavesTheRunToTheCaller) {
    // I(100.5, 0.01) ~ 1e-390: the two starting members underflow.
    const double zr = 0.01, zi = 0.0, fnu = 0.5, fnul = 85.921358647162123, tol = 0x1p-52;
    const double elim = 700.92179369444591, alim = 664.87164553371019;
    const i32 kode = 1, n = 2, nui = 100;
    double yr[2] = {}, yi[2] = {};
    i32 nz = -9, nlast = -9;
    bessel::zbuni_(&zr, &zi, &fnu, &kode, &n, yr, yi, &nz, &nui, &nlast, &fnul, &tol, &elim, &alim);
    EXPECT_EQ(nz, 0);
    EXPECT_EQ(nlast, n);
}

TEST(ComplexBesselLarge, TopMembersUnderflowBelowFnul) {
    // I(v, z) for v = 80..94 and |z| = 0.015: the members above v = 83 or so
    // underflow (|I(86, z)| ~ exp(-721)); once the top order falls below fnul
    // the expansion hands the remaining low orders back through nlast.  Both
    // forms: z on the real axis (Debye) and at arg z = 1.3 (Airy form).
    const double fnul = 85.921358647162123, tol = 0x1p-52;
    const double elim = 700.92179369444591, alim = 664.87164553371019;
    const double fnu = 80.0;
    const i32 kode = 1, n = 15;
    using Routine = decltype(&bessel::zuni1_);
    for (const auto& [routine, theta] : {std::pair<Routine, double>{bessel::zuni1_, 0.0},
                                         std::pair<Routine, double>{bessel::zuni2_, 1.3}}) {
        SCOPED_TRACE(theta);
        double yr[15], yi[15];
        std::fill(yr, yr + n, -7.0);
        std::fill(yi, yi + n, -7.0);
        const cx z1 = std::polar(0.015, theta);
        const double zr = z1.real(), zi = z1.imag();
        i32 nz = -9, nlast = -9;
        routine(&zr, &zi, &fnu, &kode, &n, yr, yi, &nz, &nlast, &fnul, &tol, &elim, &alim);
        ASSERT_GT(nlast, 0);
        EXPECT_LT(fnu + nlast - 1, fnul);
        EXPECT_EQ(nz, n - nlast);
        for (int k = nlast; k < n; ++k) EXPECT_EQ(cx(yr[k], yi[k]), cx(0, 0)) << k;
        // At |z| = 0.02 the order 86 survives: the whole run is computed,
        // its top members zeroed and counted.
        const cx z2 = std::polar(0.02, theta);
        const double z2r = z2.real(), z2i = z2.imag();
        routine(&z2r, &z2i, &fnu, &kode, &n, yr, yi, &nz, &nlast, &fnul, &tol, &elim, &alim);
        EXPECT_EQ(nlast, 0);
        EXPECT_GE(nz, 1);
        EXPECT_LE(nz, 9);
        EXPECT_EQ(cx(yr[n - nz], yi[n - nz]), cx(0, 0));
        EXPECT_NE(cx(yr[n - nz - 1], yi[n - nz - 1]), cx(0, 0));
        // I(80, z) = (z/2)^80/80! (1 + q/81 + q^2/(2 81 82) + ...), q = z^2/4.
        const cxl h(z2r / 2, z2i / 2), q = h * h;
        const cxl want = std::pow(h, 80) / std::tgamma(81.0L) *
                         (1.0L + q / 81.0L + q * q / (2.0L * 81 * 82) + q * q * q / (6.0L * 81 * 82 * 83));
        const cx w(static_cast<double>(want.real()), static_cast<double>(want.imag()));
        // The exponent of a value near exp(-650) carries |zeta| ~ 650 units.
        EXPECT_LE(units({yr[0], yi[0]}, w), 2048.0);
    }
}

TEST(ComplexBesselLarge, AiryValueBeyondItsLimitIsAFailureNotAValue) {
    // K(1e6, 1e9 i) and I(1e6, 1e9 i) need Ai at |arg| ~ 1.3e6, beyond the
    // Airy size limit: no value is returned (ierr 5), never a silent one.
    const Seq k = run('K', 1.0e6, {0.0, 1.0e9}, 1, 1);
    EXPECT_EQ(k.ierr, 5);
    EXPECT_EQ(k.nz, 0);
    const Seq i = run('I', 1.0e6, {0.0, 1.0e9}, 2, 1);
    EXPECT_EQ(i.ierr, 5);
    EXPECT_EQ(i.nz, 0);
    // At a tenth of the argument the Airy values are within range (ierr 3
    // for |z| > 32768, values computed).
    const Seq k3 = run('K', 1.0e6, {0.0, 1.0e8}, 2, 1);
    EXPECT_EQ(k3.ierr, 3);
    EXPECT_TRUE(std::isfinite(k3.v[0].real()) && k3.v[0] != cx(0, 0));
}

} // namespace
} // namespace kestrum
