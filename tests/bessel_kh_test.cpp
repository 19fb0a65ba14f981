// K and Hankel functions of complex argument through the drivers zbesk_ and
// zbesh_: mpmath reference points on every route, the closed forms at
// half-integer orders, scaled against plain values, runs of orders against
// single calls, the error codes and the underflow counts, and NaN and
// infinite input.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bessel/zbessel.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using bessel::i32;
using C = std::complex<double>;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double PI = 3.1415926535897931;
const C I(0.0, 1.0);

struct Result {
    std::vector<C> y;
    i32 nz = -99, ierr = -99;
};

// Sentinel left in outputs the driver did not write.
const double UNWRITTEN = 12345.0;

// m = 0: K; m = 1, 2: H(1), H(2).
Result call(int m, double fnu, C z, int kode, int n) {
    std::vector<double> yr(static_cast<size_t>(std::max(n, 1)), UNWRITTEN), yi(yr.size(), UNWRITTEN);
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, nn = n, mm = m;
    Result r;
    if (m == 0)
        bessel::zbesk_(&zr, &zi, &fnu, &k, &nn, yr.data(), yi.data(), &r.nz, &r.ierr);
    else
        bessel::zbesh_(&zr, &zi, &fnu, &k, &mm, &nn, yr.data(), yi.data(), &r.nz, &r.ierr);
    for (size_t i = 0; i < yr.size(); ++i) r.y.emplace_back(yr[i], yi[i]);
    return r;
}

double units(C got, C want) {
    if (got == want) return 0.0;
    return std::abs(got - want) / std::abs(want) / 0x1p-52;
}

// ---- mpmath reference points --------------------------------------------

TEST(BesselKH, ReferencePoints) {
    const auto rows = test::loadReference(test::dataDir() + "/bessel_kh_kernels.csv");
    const auto bounds = test::loadBounds(test::dataDir() + "/bessel_kh_kernels_bounds.csv");
    ASSERT_FALSE(rows.empty());
    std::map<std::pair<std::string, std::string>, double> worst;
    for (const auto& row : rows) {
        const std::string& f = row.function;
        const int m = (f[0] == 'K') ? 0 : (f[1] == '1' ? 1 : 2);
        const int kode = (f.back() == 'e') ? 2 : 1;
        const double fnu = row.args[0].real();
        const C z = row.args[1];
        const Result r = call(m, fnu, z, kode, 1);
        const auto key = std::make_pair(f, row.region);
        const auto b = bounds.find(key);
        ASSERT_NE(b, bounds.end()) << "no bound for " << f << "," << row.region;
        EXPECT_TRUE(r.ierr == 0 || r.ierr == 3) << row.text << " ierr " << r.ierr;
        EXPECT_EQ(r.nz, 0) << row.text;
        const double e = test::errorUnits(r.y[0], row.re, row.im);
        EXPECT_LE(e, b->second) << row.text << " got " << r.y[0];
        worst[key] = std::max(worst[key], e);
    }
    for (const auto& [key, e] : worst) std::printf("  %-4s %-8s max %8.2f\n", key.first.c_str(), key.second.c_str(), e);
}

// ---- Closed forms at half-integer orders ----------------------------------

// K(1/2 + j, z) and H(m)(1/2 + j, z), j = 0, 1, 2, from the finite sums;
// scaled by e^z, e^(-iz), e^(iz) for kode 2.
C closedForm(int m, int j, C z, int kode) {
    const C rz = 1.0 / z;
    if (m == 0) {
        const C poly = (j == 0) ? C(1.0) : (j == 1) ? 1.0 + rz : 1.0 + 3.0 * rz + 3.0 * rz * rz;
        const C base = std::sqrt(PI / (2.0 * z)) * poly;
        return kode == 1 ? base * std::exp(-z) : base;
    }
    // H(1)(1/2 + j, z) = (-i)^(j+1) sqrt(2/(pi z)) e^(iz) sum_k (j+k)!/(k!(j-k)!) (i/(2z))^k
    // and H(2) its mirror with i -> -i.
    const C s = (m == 1) ? I : -I;
    const C t = s * rz * 0.5;
    const C poly = (j == 0) ? C(1.0) : (j == 1) ? 1.0 + 2.0 * t : 1.0 + 6.0 * t + 12.0 * t * t;
    C pre = std::sqrt(2.0 / (PI * z));
    for (int k = 0; k <= j; ++k) pre *= -s;
    const C base = pre * poly;
    return kode == 1 ? base * std::exp(s * z) : base;
}

// True where the K argument (z for K, -iz for H(1), iz for H(2)) lies in
// the left half plane or, for H(2), on the lower imaginary axis: there the
// value comes by continuation from K and I of the opposite argument, and
// carries the error of I.
bool continued(int m, C z) {
    const C w = (m == 0) ? z : (m == 1) ? -I * z : I * z;
    return w.real() < 0.0 || (m == 2 && w.real() == 0.0 && w.imag() < 0.0);
}

TEST(BesselKH, HalfIntegerOrdersAgreeWithClosedForms) {
    // Every quadrant, both sides of both axes, the upper side of the
    // negative real axis, |z| from tiny to beyond the start-index switch.
    const C points[] = {
        {1e-3, 2e-3},  {0.7, 0.0},   {1.3, 1.1},    {-1.3, 1.1},  {-1.3, -1.1}, {1.3, -1.1}, {0.0, 1.9},
        {0.0, -1.9},   {-2.0, 0.0},  {5.5, 3.25},   {-5.5, 3.25}, {-5.5, -3.25}, {5.5, -3.25}, {0.0, 17.0},
        {-17.0, 0.0},  {30.0, 40.0}, {-30.0, 40.0}, {-30.0, -40.0}, {30.0, -40.0}, {400.0, -3.0}, {-3.0, 400.0},
    };
    double worst[2] = {0.0, 0.0};
    for (const C z : points) {
        for (int m = 0; m <= 2; ++m) {
            const bool cont = continued(m, z);
            const double bound = cont ? 24.0 : 8.0;
            for (int kode = 1; kode <= 2; ++kode) {
                const Result r = call(m, 0.5, z, kode, 3);
                const C want0 = closedForm(m, 0, z, kode);
                // Values beyond the double range are the range tests' case.
                if (!(std::abs(want0) < 1e300 && std::abs(want0) > 1e-280)) continue;
                ASSERT_EQ(r.ierr, 0) << "m " << m << " kode " << kode << " z " << z;
                EXPECT_EQ(r.nz, 0);
                for (int j = 0; j < 3; ++j) {
                    const C want = closedForm(m, j, z, kode);
                    const double e = units(r.y[static_cast<size_t>(j)], want);
                    worst[cont] = std::max(worst[cont], e);
                    EXPECT_LE(e, bound)
                        << "m " << m << " kode " << kode << " order " << j + 0.5 << " z " << z << " got "
                        << r.y[static_cast<size_t>(j)] << " want " << want;
                }
            }
        }
    }
    std::printf("  direct max %.2f, continued max %.2f\n", worst[0], worst[1]);
}

// ---- Scaled against plain values, runs against single calls ----------------

TEST(BesselKH, ScaledValuesAreThePlainOnesTimesTheFactor) {
    const double orders[] = {0.0, 0.37, 1.0, 2.81, 14.2, 60.5, 97.3};
    const C points[] = {{0.4, 0.3}, {-0.4, 0.3}, {3.0, -7.0}, {-9.0, -2.0}, {25.0, 31.0}, {-45.0, 1.0}, {0.0, 12.0}};
    for (const double fnu : orders) {
        for (const C z : points) {
            for (int m = 0; m <= 2; ++m) {
                const Result plain = call(m, fnu, z, 1, 1);
                const Result scaled = call(m, fnu, z, 2, 1);
                if (plain.ierr != 0) continue;  // overflow of the plain value
                ASSERT_EQ(scaled.ierr, 0) << fnu << " " << z;
                const C factor = (m == 0) ? std::exp(-z) : (m == 1) ? std::exp(I * z) : std::exp(-I * z);
                // Both carry errors that grow with the order: the forward
                // recurrence and the exponent of the uniform expansions.
                EXPECT_LE(units(plain.y[0], scaled.y[0] * factor), 16.0 + 4.0 * fnu)
                    << "m " << m << " fnu " << fnu << " z " << z;
            }
        }
    }
}

TEST(BesselKH, RunsOfOrdersMatchSingleCalls) {
    // The members of a run come by recurrence from the first two, a single
    // call starts afresh at its order: they agree to the recurrence's
    // rounding (bound: the measured maximum with a quarter of headroom,
    // rounded up; at least 1), or to the error
    // of the uniform expansions where both come from them.
    struct Case {
        int m;
        double fnu;
        C z;
        int kode, n;
        double bound;
    };
    const Case cases[] = {
        {0, 0.0, {1.5, 0.5}, 1, 6, 1},        // series, both starting orders
        {0, 0.3125, {0.01, 0.0}, 1, 80, 1},   // K up to 1e301: the three scales
        {0, 0.6875, {12.0, -5.0}, 2, 20, 1},  // Miller, empirical start
        {0, 2.1875, {-3.0, 4.0}, 1, 12, 8},   // continuation, upper half plane
        {0, 2.1875, {-3.0, -4.0}, 2, 12, 8},  // continuation, lower half plane, scaled
        {0, 5.5625, {-80.0, 20.0}, 2, 9, 8},  // continuation with zs1s2_ rescaling
        {0, 90.1875, {-40.0, 60.0}, 1, 4, 164}, // uniform expansions, continuation
        {1, 0.25, {-7.0, 0.0}, 1, 10, 2},     // H(1) on the negative real axis
        {2, 0.25, {-7.0, 0.0}, 1, 10, 2},     // H(2) there, by continuation
        {1, 3.875, {2.0, -30.0}, 2, 15, 7},   // H(1) in the lower half plane
        {2, 10.125, {50.0, 8.0}, 2, 7, 3},
    };
    // Orders with few binary digits, so that fnu + i is exact.
    for (const auto& c : cases) {
        const Result run = call(c.m, c.fnu, c.z, c.kode, c.n);
        ASSERT_EQ(run.ierr, 0) << c.m << " " << c.fnu << " " << c.z;
        ASSERT_EQ(run.nz, 0);
        double worst = 0.0;
        for (int i = 0; i < c.n; ++i) {
            const Result one = call(c.m, c.fnu + i, c.z, c.kode, 1);
            ASSERT_EQ(one.ierr, 0) << c.fnu + i;
            const double e = units(run.y[static_cast<size_t>(i)], one.y[0]);
            worst = std::max(worst, e);
            EXPECT_LE(e, c.bound) << "m " << c.m << " order " << c.fnu + i << " z " << c.z << " run "
                                  << run.y[static_cast<size_t>(i)] << " single " << one.y[0];
        }
        std::printf("  m %d fnu %g z (%g, %g): max %.2f\n", c.m, c.fnu, c.z.real(), c.z.imag(), worst);
    }
}

// ---- Error codes --------------------------------------------------------

// The arguments of one call().
struct Call {
    int m;
    double fnu;
    C z;
    int kode, n;
};

TEST(BesselKH, InputErrorsLeaveTheOutputsUnwritten) {
    const Call cases[] = {
        {0, 1.0, {0.0, 0.0}, 1, 1}, {0, -1.0, {1.0, 0.0}, 1, 1}, {0, 1.0, {1.0, 0.0}, 0, 1},
        {0, 1.0, {1.0, 0.0}, 3, 1}, {0, 1.0, {1.0, 0.0}, 1, 0},  {1, 1.0, {0.0, 0.0}, 1, 1},
        {2, -0.5, {1.0, 1.0}, 1, 1}, {1, 1.0, {1.0, 0.0}, 0, 1}, {2, 1.0, {1.0, 0.0}, 1, -2},
        {3, 1.0, {1.0, 0.0}, 1, 1}, {-1, 1.0, {1.0, 0.0}, 2, 1},
        // NaN order or argument: refused before any series or recurrence.
        {0, nan, {1.0, 0.0}, 1, 1}, {0, 0.5, {nan, 0.0}, 1, 1}, {0, 0.5, {1.0, nan}, 2, 3},
        {1, nan, {1.0, 1.0}, 1, 1}, {2, 2.5, {nan, nan}, 2, 1}, {1, 0.0, {-3.0, nan}, 1, 2},
    };
    for (const auto& c : cases) {
        const Result r = call(c.m, c.fnu, c.z, c.kode, c.n);
        EXPECT_EQ(r.ierr, 1) << c.m << " " << c.fnu << " " << c.z << " " << c.kode << " " << c.n;
        EXPECT_EQ(r.nz, 0);
        for (const C v : r.y) EXPECT_EQ(v, C(UNWRITTEN, UNWRITTEN));
    }
}

TEST(BesselKH, OverflowIsErrorTwo) {
    const Call cases[] = {
        {0, 0.0, {1e-306, 0.0}, 2, 1},    // |z| below 1000 times the smallest normal
        {1, 0.0, {0.0, -2e-306}, 1, 1},
        {2, 0.3, {1.5e-305, 1.5e-305}, 1, 1},
        {0, 1.5, {1e-300, 0.0}, 1, 1},    // z^-1.5 beyond the range
        {1, 1.9, {0.0, 1e-200}, 1, 1},
        {0, 2.5, {1e-200, 1e-200}, 1, 1}, // through the pre-test of the expansions
        {0, 40.0, {1e-8, 0.0}, 2, 3},
        {0, 0.3, {-800.0, 0.0}, 1, 1},    // continuation term e^800
        {0, 5.0, {-800.0, 10.0}, 1, 4},
        {0, 150.0, {0.1, 0.1}, 1, 1},     // large order
        {0, 150.0, {-720.0, 1.0}, 1, 1},
        {1, 0.5, {3.0, -800.0}, 1, 1},    // H(1) grows like e^(-iz) below the axis
        {2, 7.0, {3.0, 800.0}, 1, 2},
        {2, 0.0, {1.0, 1.0}, 1, 300},     // the top orders overflow
    };
    for (const auto& c : cases) {
        const Result r = call(c.m, c.fnu, c.z, c.kode, c.n);
        EXPECT_EQ(r.ierr, 2) << c.m << " " << c.fnu << " " << c.z << " " << c.kode << " " << c.n;
        EXPECT_EQ(r.nz, 0);
    }
}

TEST(BesselKH, SizeLimitsGiveErrorsThreeAndFour) {
    // Beyond 32768: values with loss of significance (here exact closed
    // forms to compare with; measured within 1.4 units).
    for (const C z : {C(40000.0, 0.0), C(-3.0, 40000.0), C(25000.0, -25000.0)}) {
        const Result k = call(0, 0.5, z, 2, 1);
        EXPECT_EQ(k.ierr, 3) << z;
        EXPECT_LE(units(k.y[0], closedForm(0, 0, z, 2)), 2.0) << z;
        const Result h = call(1, 0.5, z, 2, 1);
        EXPECT_EQ(h.ierr, 3) << z;
        EXPECT_LE(units(h.y[0], closedForm(1, 0, z, 2)), 2.0) << z;
    }
    // The largest order fnu + n - 1 beyond 32768 counts as well.
    {
        const int n = 32770;
        const Result r = call(0, 0.5, C(3e8, 0.0), 2, n);
        EXPECT_EQ(r.ierr, 3);
        EXPECT_LE(units(r.y[0], closedForm(0, 0, C(3e8, 0.0), 2)), 2.0);
        EXPECT_LE(units(r.y[1], closedForm(0, 1, C(3e8, 0.0), 2)), 2.0);
    }
    // Beyond 1073741824: no values, nz = 0.
    struct Case {
        int m;
        double fnu;
        C z;
        int n;
    };
    const Case four[] = {
        {0, 0.0, {2e9, 0.0}, 1},  {1, 1.0, {0.0, -2e9}, 1}, {2, 0.5, {-1.5e9, 1e9}, 2},
        {0, 2e9, {1.0, 1.0}, 1},  {1, 1.1e9, {3.0, 0.0}, 1}, {0, 1073741800.0, {1.0, 0.0}, 30},
    };
    for (const auto& c : four) {
        const Result r = call(c.m, c.fnu, c.z, 2, c.n);
        EXPECT_EQ(r.ierr, 4) << c.m << " " << c.fnu << " " << c.z;
        EXPECT_EQ(r.nz, 0);
    }
}

// ---- Underflow counts -----------------------------------------------------

TEST(BesselKH, UnderflowedMembersAreZeroAndCounted) {
    // Whole runs below e^-elim = 4e-305: nz = n, no error (right half plane
    // of the K argument).
    struct Case {
        int m;
        double fnu;
        C z;
        int n;
    };
    const Case all[] = {
        {0, 0.3, {700.0, 0.0}, 1},   {0, 0.0, {705.0, -30.0}, 5}, {0, 1.0, {700.0, 500.0}, 2},
        {1, 0.3, {10.0, 700.0}, 1},  {1, 4.5, {-60.0, 702.0}, 3}, {2, 0.0, {1.0, -702.0}, 4},
        {0, 120.0, {800.0, 1.0}, 2},
    };
    for (const auto& c : all) {
        const Result r = call(c.m, c.fnu, c.z, 1, c.n);
        EXPECT_EQ(r.ierr, 0) << c.m << " " << c.fnu << " " << c.z;
        EXPECT_EQ(r.nz, c.n) << c.m << " " << c.fnu << " " << c.z;
        for (int i = 0; i < c.n; ++i) EXPECT_EQ(r.y[static_cast<size_t>(i)], C(0.0, 0.0));
        // The scaled values are on scale.
        const Result s = call(c.m, c.fnu, c.z, 2, c.n);
        EXPECT_EQ(s.ierr, 0);
        EXPECT_EQ(s.nz, 0);
        EXPECT_GT(std::abs(s.y[0]), 1e-3);
    }

    // A run at Re z = 700: the low orders fall below e^-elim (and are
    // zeroed, first members first), the higher ones, where K grows like
    // e^(nu^2/2z), are returned on their true scale.  Values above e^-elim
    // stay even where they are far below the scale of the recurrence.
    struct Partial {
        int m;
        double fnu;
        C z;
        int n;
        bool someZero;
    };
    const Partial part[] = {
        {0, 0.0, {700.0, 0.0}, 86, true},    {0, 0.25, {700.5, 40.0}, 80, true}, {1, 0.5, {-50.0, 700.0}, 80, true},
        {0, 0.3125, {697.0, -0.7}, 2, false}, {2, 0.0, {1.0, -696.0}, 3, false},
        // The climb from order 0.25 to 70.25 finds its members back on scale.
        {0, 70.25, {700.0, 40.0}, 10, false},
    };
    for (const auto& c : part) {
        const Result r = call(c.m, c.fnu, c.z, 1, c.n);
        const Result s = call(c.m, c.fnu, c.z, 2, c.n);
        ASSERT_EQ(r.ierr, 0);
        ASSERT_EQ(s.ierr, 0);
        EXPECT_EQ(s.nz, 0);
        if (c.someZero) {
            EXPECT_GT(r.nz, 0);
            EXPECT_LT(r.nz, c.n);
        } else {
            EXPECT_EQ(r.nz, 0);
        }
        // Plain = scaled times e^-w, w the K argument z, -iz or iz.
        const C w = (c.m == 0) ? c.z : (c.m == 1) ? -I * c.z : I * c.z;
        const double mag = std::exp(-w.real());
        const C phase = std::exp(C(0.0, -w.imag()));
        for (int i = 0; i < c.n; ++i) {
            const C want = s.y[static_cast<size_t>(i)] * mag * phase;
            const C got = r.y[static_cast<size_t>(i)];
            if (i < r.nz) {
                EXPECT_EQ(got, C(0.0, 0.0)) << i;
                // Only K values below e^-elim = 3.9e-305, or with a
                // component below tol times the underflow scale, 2.2e-305,
                // whose phase would be lost, are zeroed (H(m) = csgn K).
                const double nu = c.fnu + i;
                const C csgn = (c.m == 0)   ? C(1.0)
                               : (c.m == 1) ? 2.0 / (PI * I) * std::exp(C(0.0, -PI * nu / 2.0))
                                            : -2.0 / (PI * I) * std::exp(C(0.0, PI * nu / 2.0));
                const C k = want / csgn;
                const double small = std::min(std::fabs(k.real()), std::fabs(k.imag()));
                EXPECT_TRUE(std::abs(k) < 3.9e-305 || small < 2.3e-305) << i << " " << k;
            } else {
                // Carried as exp(log(K e^z) - z) with an exponent near
                // -700, whose rounding (half an ulp of 700: 256 units) sets
                // the error; measured 219.
                EXPECT_LE(units(got, want), 320.0) << "order " << c.fnu + i << " got " << got << " want " << want;
            }
        }
    }
}

// ---- NaN and infinities -------------------------------------------------------

TEST(BesselKH, InfiniteOrderOrArgumentGetsALimitOrAnErrorCode) {
    // Infinite order at a finite argument: K and H grow beyond every bound.
    for (int m = 0; m <= 2; ++m) {
        for (int kode = 1; kode <= 2; ++kode) {
            const Result r = call(m, inf, C(2.0, 1.0), kode, 2);
            EXPECT_EQ(r.ierr, 2) << m;
            EXPECT_EQ(r.nz, 0);
            // Both infinite: no limit.
            const Result b = call(m, inf, C(inf, 0.0), kode, 1);
            EXPECT_EQ(b.ierr, 4) << m;
        }
    }
    // Infinite argument: the values tend to 0 wherever the function (or
    // its scaled form) decays, counted as underflowed; where the plain
    // function grows without bound, overflow.
    struct Case {
        int m;
        C z;
        int kode;
        int ierr;
    };
    const Case cases[] = {
        {0, {inf, 0.0}, 1, 0},   {0, {inf, -5.0}, 2, 0},   {0, {2.0, inf}, 1, 0},  {0, {-2.0, -inf}, 1, 0},
        {0, {inf, inf}, 1, 0},   {0, {-inf, 0.0}, 1, 2},   {0, {-inf, 3.0}, 2, 0}, {0, {-inf, -inf}, 1, 2},
        {1, {0.0, inf}, 1, 0},   {1, {inf, 0.0}, 1, 0},    {1, {-inf, 0.0}, 1, 0}, {1, {1.0, -inf}, 1, 2},
        {1, {1.0, -inf}, 2, 0},  {2, {0.0, -inf}, 1, 0},   {2, {0.0, inf}, 1, 2},  {2, {-inf, inf}, 2, 0},
    };
    for (const auto& c : cases) {
        const Result r = call(c.m, 1.25, c.z, c.kode, 3);
        EXPECT_EQ(r.ierr, c.ierr) << c.m << " " << c.z << " kode " << c.kode;
        if (c.ierr == 0) {
            EXPECT_EQ(r.nz, 3);
            for (const C v : r.y) EXPECT_EQ(v, C(0.0, 0.0));
        } else {
            EXPECT_EQ(r.nz, 0);
        }
    }
}

TEST(BesselKH, RightHalfPlaneKernelRefusesWhatItCannotSum) {
    // zbknu_ is also reached from the Airy and I routines: a NaN or
    // infinite argument ends at once as not converged.
    const double tol = 0x1p-52, elim = 700.92179369444591, alim = 664.87164553371019;
    const i32 kode = 1, n = 2;
    for (const C z : {C(nan, 1.0), C(1.0, nan), C(inf, 0.0)}) {
        const double zr = z.real(), zi = z.imag(), fnu = 0.3;
        double yr[2], yi[2];
        i32 nz = 0;
        bessel::zbknu_(&zr, &zi, &fnu, &kode, &n, yr, yi, &nz, &tol, &elim, &alim);
        EXPECT_EQ(nz, -2) << z;
    }
    const double zr = 1.0, zi = 1.0, fnu = nan;
    double yr[2], yi[2];
    i32 nz = 0;
    bessel::zbknu_(&zr, &zi, &fnu, &kode, &n, yr, yi, &nz, &tol, &elim, &alim);
    EXPECT_EQ(nz, -2);
}

} // namespace
} // namespace kestrum
