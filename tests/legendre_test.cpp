// The Legendre functions: the extended-range arithmetic, the recurrence
// kernels and their caches, the extended-range routines for runs of degrees
// and orders, and the five user functions through the bridge: catalog rows,
// refused arguments, values at the ends of the double range, the sequence
// of spherical harmonics against mpmath and against Ylm, and the inputs that
// once hung, overflowed silently or were reported as overflows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/manager.h"
#include "functions/catalog.h"
#include "functions/error_model.h"
#include "legendre/dxlegf.h"
#include "legendre/recurrence.h"
#include "legendre/xrange.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;
using namespace kestrum::legendre;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.14159265358979323846;
const double ulp = 2.220446049250313e-16;

void setUp() {
    const std::int32_t zero = 0;
    const double dzero = 0.0;
    std::int32_t ierror = -1;
    dxset_(&zero, &zero, &dzero, &zero, &ierror);
    ASSERT_EQ(ierror, 0);
}

double units(double got, long double want) {
    return errorUnits(C(got, 0), want, 0);
}

// --- catalog ----------------------------------------------------------------

TEST(LegendreCatalog, RowsInOrderWithTheirTexts) {
    struct Row {
        const char* name;
        const char* parameters;
        const char* description;
        std::uint32_t nArgs, result;
    };
    const Row expected[] = {
        {"Plm", "l,m,x",
         "First kind Legendre polynomials and associated functions of degree l and integer order m. Plm(l,m,x) = "
         "(-1)^m (1-x^2)^(m/2) d^m( Pn(n,x) )/dx^m where l and x must be real and Pn(n,x) is the Legendre "
         "polynomial.",
         3, COMPLEX_SCALAR},
        {"Qlm", "l,m,x", "Second kind Legendre functions of degree l, integer order m and argument 0<=x<1. ", 3,
         COMPLEX_SCALAR},
        {"plm", "l,m,x",
         "Normalized first kind Legendre polynomials and associated functions of integer degree l and integer "
         "order m.",
         3, COMPLEX_SCALAR},
        {"Ylm", "l,m,theta,phi",
         "Spherical harmonic of integer degree l, integer order m, latitude theta in [-PI,PI] and longitude phi.", 4,
         COMPLEX_SCALAR},
        {"Yl", "l,theta,phi",
         "Sequence of spherical harmonic of integer degree l, integer order m=0..l, latitude theta in [-PI,PI] and "
         "longitude phi.",
         3, COMPLEX_ARRAY},
    };
    const auto catalog = functions::Catalog();
    std::size_t first = 0;
    while (first < catalog.size() && std::strcmp(catalog[first].lpstrName, "Plm") != 0) ++first;
    ASSERT_GE(first, 1u);
    ASSERT_LE(first + std::size(expected), catalog.size() - 1);
    EXPECT_STREQ(catalog[first - 1].lpstrName, "Chi");
    EXPECT_STREQ(catalog[first + std::size(expected)].lpstrName, "round");
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& r = catalog[first + i];
        EXPECT_STREQ(r.lpstrName, expected[i].name);
        EXPECT_STREQ(r.lpstrParameters, expected[i].parameters);
        EXPECT_STREQ(r.lpstrDescription, expected[i].description);
        EXPECT_EQ(r.nArgs, expected[i].nArgs) << r.lpstrName;
        EXPECT_EQ(r.returnType, expected[i].result) << r.lpstrName;
        for (std::uint32_t k = 0; k < 10; ++k) EXPECT_EQ(r.argType[k], k < r.nArgs ? COMPLEX_SCALAR : 0u);
    }
}

// --- extended-range arithmetic --------------------------------------------

TEST(ExtendedRange, ConstantsAreSetOnceForTheMachine) {
    setUp();
    EXPECT_EQ(dxblk1_.nbitsf, 53);
    EXPECT_EQ(dxblk2_.radix, 2.0);
    EXPECT_EQ(dxblk2_.radixl, std::ldexp(1.0, 511));
    EXPECT_EQ(dxblk2_.rad2l, std::ldexp(1.0, 1022));
    EXPECT_EQ(dxblk2_.l, 511);
    EXPECT_EQ(dxblk2_.l2, 1022);
    EXPECT_EQ(dxblk2_.kmax, 1073740802);
    // Other inputs later change nothing.
    const std::int32_t radix = 16, digits = 14, bits = 31;
    const double dzero = 1e-50;
    std::int32_t ierror = -1;
    dxset_(&radix, &digits, &dzero, &bits, &ierror);
    EXPECT_EQ(ierror, 0);
    EXPECT_EQ(dxblk2_.radix, 2.0);
    EXPECT_EQ(dxblk2_.l, 511);
}

TEST(ExtendedRange, SumsAdjustmentsAndReductions) {
    setUp();
    struct Sum {
        double x;
        std::int32_t ix;
        double y;
        std::int32_t iy;
        double z;
        std::int32_t iz;
    };
    const Sum sums[] = {
        {1, 0, 1, 0, 2, 0},
        {1.5, 1022, 1.5, 1022, 3 * std::ldexp(1.0, -511), 1533},
        // Opposite exponent signs far apart: the smaller one is negligible.
        {1, 4000, 1, -4000, 1, 4000},
        // 2^-2044 against 1: far below the last digit.
        {1, 0, 1, -2044, 1, 0},
        {1, -2044, 1, 0, 1, 0},
        // One exponent step apart: the sum is exact.
        {1, 0, 0.5, -1, 1.25, 0},
        {std::ldexp(1.0, 300), 600, std::ldexp(1.0, 400), 500, std::ldexp(1.0, 390), 511},
        {0, 7, 3, 9, 3, 9},
        {2, 0, -2, 0, 0, 0},
    };
    for (const auto& s : sums) {
        double z;
        std::int32_t iz, ierror = -1;
        dxadd_(&s.x, &s.ix, &s.y, &s.iy, &z, &iz, &ierror);
        EXPECT_EQ(ierror, 0);
        EXPECT_EQ(std::ldexp(z, iz - s.iz), s.z) << s.x << "*2^" << s.ix << " + " << s.y << "*2^" << s.iy;
    }

    struct Adjust {
        double x;
        std::int32_t ix;
        double z;
        std::int32_t iz, ierror;
    };
    const Adjust adjusts[] = {
        {std::ldexp(1.0, 600), 0, std::ldexp(1.0, -422), 1022, 0},
        {std::ldexp(1.0, -600), 0, std::ldexp(1.0, 422), -1022, 0},
        {0.0, 12, 0.0, 0, 0},
        {1.0, 1073740803, 1.0, 1073740803, XR_EXPONENT},
    };
    for (const auto& a : adjusts) {
        double x = a.x;
        std::int32_t ix = a.ix, ierror = -1;
        dxadj_(&x, &ix, &ierror);
        EXPECT_EQ(ierror, a.ierror) << a.x;
        if (a.ierror == 0) {
            EXPECT_EQ(x, a.z) << a.x;
            EXPECT_EQ(ix, a.iz) << a.x;
        }
    }
    double x = std::ldexp(1.0, 600);
    std::int32_t ix = 1073740802 - 1000, ierror = 0;
    dxadj_(&x, &ix, &ierror);
    EXPECT_EQ(ierror, XR_EXPONENT);

    struct Reduce {
        double x;
        std::int32_t ix;
        double z;
        std::int32_t iz;
    };
    const Reduce reductions[] = {
        {1, 1022, std::ldexp(1.0, 1022), 0},
        {2, 1022, 2, 1022},  // 2^1023 stays extended
        {1, -1022, std::ldexp(1.0, -1022), 0},
        {0.5, -1022, 0.5, -1022},  // 2^-1023 stays extended
        {0, 5, 0, 0},
        {-3, 0, -3, 0},
        {-0.75, 1000, -0.75 * std::ldexp(1.0, 1000), 0},
        {1, 3000, 1, 3000},
    };
    for (const auto& r : reductions) {
        double v = r.x;
        std::int32_t iv = r.ix, e = -1;
        dxred_(&v, &iv, &e);
        EXPECT_EQ(e, 0);
        EXPECT_EQ(v, r.z) << r.x << "*2^" << r.ix;
        EXPECT_EQ(iv, r.iz) << r.x << "*2^" << r.ix;
    }
}

// Adjusting or reducing an infinite or NaN mantissa is refused at once (it
// used to divide an infinity forever).
TEST(ExtendedRange, NonFiniteMantissasAreRefused) {
    setUp();
    for (double bad : {inf, -inf, nan}) {
        for (std::int32_t e : {0, 5, -5}) {
            double x = bad;
            std::int32_t ix = e, ierror = 0;
            dxadj_(&x, &ix, &ierror);
            EXPECT_EQ(ierror, XR_NOT_FINITE) << bad << " " << e;
            x = bad;
            ix = e;
            ierror = 0;
            dxred_(&x, &ix, &ierror);
            EXPECT_EQ(ierror, XR_NOT_FINITE) << bad << " " << e;
        }
        const double one = 1.0;
        const std::int32_t zero = 0;
        double z;
        std::int32_t iz, ierror = 0;
        dxadd_(&bad, &zero, &one, &zero, &z, &iz, &ierror);
        EXPECT_EQ(ierror, XR_NOT_FINITE) << bad;
    }
}

// --- recurrence kernels ---------------------------------------------------

TEST(LegendreRecurrence, ValuesAtSpecialPoints) {
    struct Case {
        bool normalised;
        std::int32_t l, m;
        double x;
        long double want;
    };
    const long double r3 = 1.7320508075688772935274463415L;
    const Case cases[] = {
        {false, 2, 0, 0.5, -0.125L},
        {false, 3, 0, -1, -1},
        {false, 4, 0, -1, 1},
        {false, -3, 0, 0.5, -0.125L},
        {false, 1, 1, 0.6, -0.8L},
        {false, 1, -1, 0.6, 0.4L},
        {false, 2, 2, 1, 0},
        {false, 1, 2, 0.3, 0},
        {false, 2, 0, 1.5, 2.875L},
        {false, 0, 0, 123.0, 1},
        {true, 0, 0, 0.3, 0.70710678118654752440084436210L},
        {true, 0, 0, -7.0, 0.70710678118654752440084436210L},
        {true, 1, 0, 0.25, 0.25L * 1.2247448713915890490986420373529L},
        {true, 1, 1, 0, -r3 / 2},
        {true, 1, -1, 0, r3 / 2},
        {true, 3, 3, 1, 0},
    };
    for (const auto& c : cases) {
        merror = NO_ERROR;
        const double got = c.normalised ? legendrepolnorm(c.l, c.m, c.x) : legendrepol(c.l, c.m, c.x);
        EXPECT_LE(units(got, c.want), 2) << (c.normalised ? "legendrepolnorm(" : "legendrepol(") << c.l << ", "
                                         << c.m << ", " << c.x << ") = " << got;
        EXPECT_EQ(merror, NO_ERROR);
    }
    // |x| > 1 with a nonzero order is a domain error.
    for (bool normalised : {false, true}) {
        merror = NO_ERROR;
        const double got = normalised ? legendrepolnorm(2, 1, 1.5) : legendrepol(2, 1, 1.5);
        EXPECT_EQ(got, 0.0);
        EXPECT_EQ(merror, KERR_DOMAIN);
    }
    // Degree 30000 at order 0: coefficients formed without 32-bit overflow.
    merror = NO_ERROR;
    const double v = legendrepolnorm(30000, 0, 0.5);
    EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1) << v;
    EXPECT_EQ(merror, NO_ERROR);
    merror = NO_ERROR;
}

// The value of a call made with no usable cache: a call at another point
// first makes the kernel start afresh.
double fresh(bool normalised, std::int32_t l, std::int32_t m, double x) {
    const double other = x == 0.125 ? 0.375 : 0.125;
    if (normalised) {
        legendrepolnorm(l + 1, m, other);
        return legendrepolnorm(l, m, x);
    }
    legendrepol(l + 1, m, other);
    return legendrepol(l, m, x);
}

TEST(LegendreRecurrence, CachedRunsGiveTheValuesOfFreshCalls) {
    struct Run {
        std::int32_t m;
        double x;
        std::vector<std::int32_t> degrees;
    };
    const Run runs[] = {
        {0, 0.3, {5, 7, 3, 3, 4, 40, 2, 41, 1, 0, 9}},
        {2, 0.3, {5, 7, 3, 2, 8, 1, 60, 59, 61}},
        {-2, 0.3, {5, 7, 3, 9}},
        {7, -0.85, {7, 30, 12, 31, 8, 100}},
        {0, 1.75, {4, 9, 2, 10}},  // order 0 outside [-1, 1]
        // Order 0 in blocks of six degrees up to 384, beyond it plainly.
        {0, -0.7, {5, 6, 7, 12, 13, 383, 384, 385, 390, 384, 11}},
        {40, 0.99, {40, 45, 41, 80, 79}},
        {3, -0.0, {4, 5, 3, 6}},
    };
    for (bool normalised : {false, true}) {
        for (const auto& r : runs) {
            std::vector<double> want;
            for (std::int32_t l : r.degrees) want.push_back(fresh(normalised, l, r.m, r.x));
            // Interleaved with calls at another order and another point, which
            // have caches of their own or replace them.
            for (std::size_t i = 0; i < r.degrees.size(); ++i) {
                const double got = normalised ? legendrepolnorm(r.degrees[i], r.m, r.x)
                                              : legendrepol(r.degrees[i], r.m, r.x);
                EXPECT_EQ(std::memcmp(&got, &want[i], sizeof got), 0)
                    << (normalised ? "norm " : "") << r.degrees[i] << ", " << r.m << ", " << r.x << ": " << got
                    << " vs " << want[i];
                if (i % 3 == 2) {
                    if (normalised) legendrepolnorm(r.degrees[i] + 2, r.m == 0 ? 1 : 0, r.x);
                    else legendrepol(r.degrees[i] + 2, r.m == 0 ? 1 : 0, r.x);
                }
            }
        }
        // A point that differs only in the sign of zero is another point.
        const double plus = normalised ? legendrepolnorm(3, 0, 0.0) : legendrepol(3, 0, 0.0);
        const double minus = normalised ? legendrepolnorm(3, 0, -0.0) : legendrepol(3, 0, -0.0);
        EXPECT_EQ(std::signbit(plus), std::signbit(fresh(normalised, 3, 0, 0.0)));
        EXPECT_EQ(std::signbit(minus), std::signbit(fresh(normalised, 3, 0, -0.0)));
    }
    merror = NO_ERROR;
}

// From order 151 the starting value (2m - 1)!! is beyond the double range: the
// call reports the domain error every time, and nothing of it is kept (it
// used to be cached and returned as a success on the next call).
TEST(LegendreRecurrence, AStartBeyondTheRangeIsNeverCached) {
    merror = NO_ERROR;
    for (int i = 0; i < 3; ++i) {
        const double v = legendrepol(160, 160, 0.5);
        EXPECT_FALSE(std::isfinite(v));
        EXPECT_EQ(merror, KERR_DOMAIN) << "call " << i;
        merror = NO_ERROR;
        const double w = legendrepol(165, 160, 0.5);
        EXPECT_FALSE(std::isfinite(w));
        EXPECT_EQ(merror, KERR_DOMAIN) << "call " << i;
        merror = NO_ERROR;
    }
    for (int i = 0; i < 2; ++i) {
        auto r = evaluate("Plm", {160, 160, 0.5});
        EXPECT_EQ(r.error, "domain: [1]") << "call " << i;
    }
}

// --- extended-range routines ----------------------------------------------

TEST(LegendreExtended, ArgumentChecksAndSpecialValues) {
    setUp();
    auto legf = [](double nu, std::int32_t nudiff, std::int32_t mu1, std::int32_t mu2, double theta, std::int32_t id,
                   std::vector<double>* p, std::vector<std::int32_t>* ip) {
        const std::int64_t n = std::max<std::int64_t>(1, static_cast<std::int64_t>(mu2) - mu1 + nudiff + 1);
        p->assign(n, -9.0);
        ip->assign(n, -9);
        std::int32_t ierror = -1;
        dxlegf_(&nu, &nudiff, &mu1, &mu2, &theta, &id, p->data(), ip->data(), &ierror);
        return ierror;
    };
    std::vector<double> p;
    std::vector<std::int32_t> ip;
    for (double theta : {0.3, 1.0, pi / 2}) {
        ASSERT_EQ(legf(1, 0, 0, 0, theta, KIND_P, &p, &ip), 0);
        EXPECT_LE(units(p[0], std::cos(static_cast<long double>(theta))), 2) << theta;
        EXPECT_EQ(ip[0], 0);
        ASSERT_EQ(legf(1, 0, 1, 1, theta, KIND_P, &p, &ip), 0);
        EXPECT_LE(units(p[0], -std::sin(static_cast<long double>(theta))), 2) << theta;
        ASSERT_EQ(legf(0, 0, 0, 0, theta, KIND_Q, &p, &ip), 0);
        // (At pi/2 the value is 0 to rounding.)
        if (theta < 1.5) {
            EXPECT_LE(errorUnits(C(p[0], 0), -std::log(std::tan(static_cast<long double>(theta) / 2)), 0), 8)
                << theta;
        }
        ASSERT_EQ(legf(0, 0, 1, 1, theta, KIND_Q, &p, &ip), 0);
        EXPECT_LE(units(p[0], -1 / std::sin(static_cast<long double>(theta))), 4) << theta;
    }
    // Refused arguments leave the outputs cleared.
    struct Refused {
        double nu;
        std::int32_t nudiff, mu1, mu2;
        double theta;
        std::int32_t id, ierror;
    };
    const Refused refused[] = {
        {1, 0, 0, 0, 0.0, KIND_P, LG_ANGLE},
        {1, 0, 0, 0, -0.5, KIND_P, LG_ANGLE},
        {1, 0, 0, 0, 1.5707963267948970, KIND_P, LG_ANGLE},
        {1, 0, 0, 0, nan, KIND_P, LG_ANGLE},
        {-0.6, 0, 0, 0, 1, KIND_P, LG_ARGUMENT},
        {nan, 0, 0, 0, 1, KIND_P, LG_ARGUMENT},
        {inf, 0, 0, 0, 1, KIND_Q, LG_ARGUMENT},
        {1073741824.5, 0, 0, 0, 1, KIND_Q, LG_ARGUMENT},
        {1, 0, 1073741824, 1073741824, 1, KIND_P, LG_ARGUMENT},
        {1, -1, 0, 0, 1, KIND_P, LG_ARGUMENT},
        {1, 0, 2, 1, 1, KIND_P, LG_ARGUMENT},
        {1, 0, -1, 0, 1, KIND_P, LG_ARGUMENT},
        {1, 0, 0, 0, 1, 5, LG_ARGUMENT},
        {1, 2, 0, 1, 1, KIND_P, LG_ARGUMENT},
        {2.5, 0, 0, 0, 1, KIND_NORMALISED, LG_ARGUMENT},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(legf(r.nu, r.nudiff, r.mu1, r.mu2, r.theta, r.id, &p, &ip), r.ierror)
            << r.nu << " " << r.mu1 << " " << r.mu2 << " " << r.theta;
        if (r.nudiff >= 0 && r.mu2 >= r.mu1 && r.mu2 - r.mu1 < 10) {
            for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i], 0.0);
        }
    }
    // An order above an integer degree gives zeros without an error.
    ASSERT_EQ(legf(2, 0, 3, 3, 1, KIND_P, &p, &ip), 0);
    EXPECT_EQ(p[0], 0.0);

    auto nrm = [](std::int32_t n, std::int32_t mu1, std::int32_t mu2, double arg, std::int32_t mode,
                  std::vector<double>* p, std::int32_t* isig) {
        std::vector<std::int32_t> ip(std::max(1, mu2 - mu1 + 1), -9);
        p->assign(ip.size(), -9.0);
        std::int32_t ierror = -1;
        dxnrmp_(&n, &mu1, &mu2, &arg, &mode, p->data(), ip.data(), isig, &ierror);
        return ierror;
    };
    std::int32_t isig = -1;
    for (std::int32_t mode : {1, 2, 7}) {
        ASSERT_EQ(nrm(0, 0, 0, 0.4, mode, &p, &isig), 0);
        EXPECT_LE(units(p[0], 0.70710678118654752440084436210L), 1);
        EXPECT_EQ(isig, 1);
    }
    ASSERT_EQ(nrm(3, 0, 2, -1, 1, &p, &isig), 0);
    EXPECT_LE(units(p[0], -1.8708286933869706927918743661583L), 1);
    EXPECT_EQ(p[1], 0.0);
    EXPECT_EQ(p[2], 0.0);
    ASSERT_EQ(nrm(2, 3, 5, 1, 2, &p, &isig), 0);
    EXPECT_EQ(p, std::vector<double>(3, 0.0));
    EXPECT_EQ(isig, 0);
    EXPECT_EQ(nrm(2, 0, 2, 3.2, 2, &p, &isig), LG_NRM_RANGE);
    EXPECT_EQ(nrm(2, 0, 2, nan, 2, &p, &isig), LG_NRM_RANGE);
    EXPECT_EQ(nrm(2, 0, 2, 1.5, 1, &p, &isig), LG_NRM_RANGE);
    EXPECT_EQ(nrm(2, 0, 2, nan, 1, &p, &isig), LG_NRM_RANGE);
    EXPECT_EQ(nrm(2, 2, 1, 0.5, 2, &p, &isig), LG_NRM_ARGUMENT);
    EXPECT_EQ(nrm(-1, 0, 0, 0.5, 2, &p, &isig), LG_NRM_ARGUMENT);
    EXPECT_EQ(nrm(2, 0, 2, 0.5, 3, &p, &isig), LG_NRM_ARGUMENT);
}

// Runs of degrees and of orders (the catalog asks for one value at a time)
// against mpmath: the recurrences in the degree upwards (P) and downwards
// (Q of higher orders), in the order upwards (Q) and downwards (P and the
// normalised functions).
TEST(LegendreExtended, RunsOfDegreesAndOrders) {
    setUp();
    const Csv csv = readCsv(dataDir() + "/legendre_runs.csv");
    ASSERT_FALSE(csv.rows.empty());
    const int routine = csv.column("routine"), kind = csv.column("kind"), nu1 = csv.column("nu1"),
              nudiff = csv.column("nudiff"), mu1 = csv.column("mu1"), mu2 = csv.column("mu2"),
              arg = csv.column("arg"), index = csv.column("index"), value = csv.column("value");
    double worst = 0;
    std::string worstRow;
    for (const auto& r : csv.rows) {
        const std::int32_t k = std::stoi(r[kind]), nd = std::stoi(r[nudiff]), m1 = std::stoi(r[mu1]),
                           m2 = std::stoi(r[mu2]), i = std::stoi(r[index]);
        const double a = std::strtod(r[arg].c_str(), nullptr);
        const std::size_t n = static_cast<std::size_t>(m2 - m1 + nd + 1);
        std::vector<double> p(n);
        std::vector<std::int32_t> ip(n);
        std::int32_t ierror = -1, isig = 0;
        if (r[routine] == "dxlegf") {
            const double nu = std::strtod(r[nu1].c_str(), nullptr);
            dxlegf_(&nu, &nd, &m1, &m2, &a, &k, p.data(), ip.data(), &ierror);
        } else {
            const std::int32_t deg = std::stoi(r[nu1]);
            dxnrmp_(&deg, &m1, &m2, &a, &k, p.data(), ip.data(), &isig, &ierror);
        }
        ASSERT_EQ(ierror, 0) << r[routine] << " " << r[nu1];
        const long double want = std::strtold(r[value].c_str(), nullptr);
        const double got = std::ldexp(p[i], ip[i]);
        if (want == 0) {
            EXPECT_EQ(got, 0.0) << r[routine] << " kind " << k << " nu " << r[nu1] << " entry " << i;
            continue;
        }
        const double e = units(got, want);
        if (!(e <= worst)) {
            worst = e;
            worstRow = r[routine] + " kind " + r[kind] + " nu " + r[nu1] + " arg " + r[arg] + " entry " + r[index];
        }
    }
    // The Q run of order 4 from degree 2 descends from degree 7 over terms
    // that cancel; the measured worst is 36 units.
    EXPECT_LE(worst, 45) << worstRow;
}

// --- user functions --------------------------------------------------------

TEST(LegendreFunctions, RefusedArgumentsAndFailures) {
    struct Case {
        const char* function;
        std::vector<C> args;
        const char* message;
    };
    const double big = 1073741824.0;  // 2^30
    const Case cases[] = {
        {"Plm", {{1, 1}, 0, 0.5}, "argument must be real: [1]"},
        {"Plm", {1, {0, 1}, 0.5}, "argument must be real: [2]"},
        {"Plm", {1, 0, {0.5, 1}}, "argument must be real: [3]"},
        {"Plm", {1, 0.5, 0.5}, "argument must be integer: [2]"},
        {"Plm", {1, nan, 0.5}, "argument must be integer: [2]"},
        {"Plm", {2, 1, 1.5}, "domain: [1]"},
        {"Plm", {1.5, 0, 1}, "domain: [3]"},
        {"Plm", {1.5, 0, -0.2}, "domain: [3]"},
        {"Plm", {1.5, 0, 1.0000000000000002}, "domain: [3]"},
        {"Qlm", {1, -1, 0.5}, "domain: [2]"},
        {"Qlm", {1, 0, 1}, "domain: [3]"},
        {"Qlm", {1, 0, -0.1}, "domain: [3]"},
        {"Qlm", {-0.6, 0, 0.5}, "domain: [1]"},
        {"Qlm", {1, 1.5, 0.5}, "argument must be integer: [2]"},
        {"plm", {2.5, 0, 0.1}, "argument must be integer: [1]"},
        {"plm", {2, 0.5, 0.1}, "argument must be integer: [2]"},
        {"plm", {2, 1, -1.5}, "domain: [1]"},
        {"Ylm", {1, 1, 3.2, 0}, "domain: [3]"},
        {"Ylm", {1.5, 1, 1, 0}, "argument must be integer: [1]"},
        {"Ylm", {1, 1.5, 1, 0}, "argument must be integer: [2]"},
        {"Ylm", {1, 1, 1, {0, 1}}, "argument must be real: [4]"},
        {"Yl", {2, 4, 0}, "domain: [2]"},
        {"Yl", {-1, 1, 0}, "domain: [1]"},
        {"Yl", {2.5, 1, 0}, "argument must be integer: [1]"},
        {"Yl", {2, {1, 1}, 0}, "argument must be real: [2]"},
        // Order 0 outside [-1, 1]: an overflow is reported, not returned as
        // an infinity or NaN.
        {"Plm", {2, 0, 1e200}, "overflow: [1]"},
        {"Plm", {4, 0, 1e200}, "overflow: [1]"},
        {"Plm", {3, 0, -1e200}, "overflow: [1]"},
        {"Plm", {200, 0, 1e5}, "overflow: [1]"},
        {"plm", {2, 0, 1e200}, "overflow: [1]"},
        {"plm", {4, 0, -1e200}, "overflow: [1]"},
        // Not a number, infinite, or too large to be counted: the argument at
        // fault is named (these used to loop for ever or for nu steps, or to
        // convert log10(NaN) to an integer).
        {"Qlm", {1e300, 0, 0.5}, "domain: [1]"},
        {"Qlm", {nan, 0, 0.5}, "domain: [1]"},
        {"Qlm", {inf, 0, 0.5}, "domain: [1]"},
        {"Qlm", {big, 0, 0.5}, "domain: [1]"},
        {"Qlm", {1, big, 0.5}, "domain: [2]"},
        {"Qlm", {1, 0, nan}, "domain: [3]"},
        {"Plm", {4.5e15 + 0.5, 0, 0.5}, "domain: [1]"},
        {"Plm", {big + 0.5, 0, 0.5}, "domain: [1]"},
        {"Plm", {-big - 1.5, 0, 0.5}, "domain: [1]"},
        {"Plm", {big, 0, 0.5}, "domain: [1]"},
        {"Plm", {nan, 0, 0.5}, "domain: [1]"},
        {"Plm", {inf, 0, 0.5}, "domain: [1]"},
        {"Plm", {2, inf, 0.5}, "domain: [2]"},
        {"Plm", {2, -big, 0.5}, "domain: [2]"},
        {"Plm", {2, 0, nan}, "domain: [3]"},
        {"Plm", {2, 0, inf}, "domain: [3]"},
        {"Plm", {2.5, 0, nan}, "domain: [3]"},
        {"plm", {inf, 0, 0.5}, "domain: [1]"},
        {"plm", {2, big, 0.5}, "domain: [2]"},
        {"plm", {2, 0, nan}, "domain: [3]"},
        {"Ylm", {1, 1, nan, 0}, "domain: [3]"},
        {"Ylm", {big, 1, 1, 0}, "domain: [1]"},
        {"Ylm", {2, -big, 1, 0}, "domain: [2]"},
        {"Ylm", {2, 1, 1, inf}, "domain: [4]"},
        {"Yl", {2, nan, 0}, "domain: [2]"},
        {"Yl", {big, 1, 0}, "domain: [1]"},
        {"Yl", {inf, 1, 0}, "domain: [1]"},
        {"Yl", {2, 1, nan}, "domain: [3]"},
        {"Yl", {1e8, 1, 0}, "insufficient memory: [1]"},
        // A value beyond the extended range of the exponent.
        {"Plm", {0.5, 50000000, 0.5}, "overflow: [3]"},
    };
    for (const auto& c : cases) {
        EvalResult r = evaluate(c.function, c.args);
        ASSERT_TRUE(r.found) << c.function;
        EXPECT_FALSE(r.ok) << c.function << " " << c.args[0].real() << ", " << c.args[1].real() << " gave "
                           << r.value;
        EXPECT_EQ(r.error, c.message) << c.function << "(" << c.args[0].real() << ", " << c.args[1].real() << ", "
                                      << c.args[2].real() << ")";
        EXPECT_EQ(merror, NO_ERROR);
    }
}

TEST(LegendreFunctions, ValuesAtSpecialPoints) {
    struct Case {
        const char* function;
        std::vector<C> args;
        long double re, im;
        double bound;
    };
    const long double q05 = 0.54930614433405484569762261846126285L;  // atanh(1/2)
    const Case cases[] = {
        {"Plm", {2, 0, 0.5}, -0.125L, 0, 0},
        {"Plm", {1, 1, 0.6}, -0.8L, 0, 1},
        {"Plm", {1, -1, 0.6}, 0.4L, 0, 1},
        {"Plm", {2, 0, 1.5}, 2.875L, 0, 0},
        {"Plm", {1, 0, 1e300}, static_cast<long double>(1e300), 0, 0},
        {"Qlm", {0, 0, 0.5}, q05, 0, 4},
        {"Qlm", {0, 1, 0.5}, -1.1547005383792515290182975610039L, 0, 4},
        {"Qlm", {1, 0, 0.5}, 0.5L * q05 - 1, 0, 4},
        {"plm", {0, 0, 42}, 0.70710678118654752440084436210L, 0, 0.5},
        {"plm", {1, 0, 0.25}, 0.25L * 1.2247448713915890490986420373529L, 0, 1},
        {"Ylm", {0, 0, 2.5, 1}, 0.28209479177387814347403972578L, 0, 1},
        {"Ylm", {0, 0, -pi, -7}, 0.28209479177387814347403972578L, 0, 1},
        {"Ylm", {0, 0, pi, 100}, 0.28209479177387814347403972578L, 0, 1},
    };
    for (const auto& c : cases) {
        EvalResult r = evaluate(c.function, c.args);
        ASSERT_TRUE(r.ok) << c.function << ": " << r.error;
        EXPECT_LE(errorUnits(r.value, c.re, c.im), c.bound) << c.function << " = " << r.value;
    }
    // Degrees n and -n - 1 give the same function.
    for (double n : {2.5, 0.75, 7.25}) {
        EXPECT_EQ(evaluate("Plm", {-n - 1, 2, 0.3}).value, evaluate("Plm", {n, 2, 0.3}).value) << n;
        EXPECT_EQ(evaluate("Plm", {-n - 1, -1, 0.3}).value, evaluate("Plm", {n, -1, 0.3}).value) << n;
    }
    for (double n : {2.0, 5.0, 12.0}) {
        EXPECT_EQ(evaluate("Plm", {-n - 1, 2, 0.3}).value, evaluate("Plm", {n, 2, 0.3}).value) << n;
        EXPECT_EQ(evaluate("plm", {-n - 1, -1, -0.3}).value, evaluate("plm", {n, -1, -0.3}).value) << n;
    }
}

// Values outside [2^-1022, 2^1022] come from the extended range in one
// rounding: a subnormal or 0 when they underflow (these used to be reported
// as overflows), an overflow only beyond DBL_MAX.
TEST(LegendreFunctions, ValuesAtTheEndsOfTheDoubleRange) {
    const Csv csv = readCsv(dataDir() + "/legendre_extremes.csv");
    ASSERT_FALSE(csv.rows.empty());
    for (const auto& r : csv.rows) {
        const std::vector<C> args = {std::strtod(r[1].c_str(), nullptr), std::strtod(r[2].c_str(), nullptr),
                                     std::strtod(r[3].c_str(), nullptr)};
        const long double want = std::strtold(r[4].c_str(), nullptr);
        EvalResult got = evaluate(r[0], args);
        const std::string what = r[0] + "(" + r[1] + ", " + r[2] + ", " + r[3] + ")";
        if (std::fabs(want) > 1.7976931348623157e308L) {
            EXPECT_EQ(got.error, "overflow: [3]") << what;
            continue;
        }
        ASSERT_TRUE(got.ok) << what << ": " << got.error;
        if (std::fabs(want) >= 2.2250738585072014e-308L) {
            // Orders 154 to 170: the order recurrence of Q and the 2m factors
            // of Gamma(nu + m + 1)/Gamma(nu - m + 1) round once each; the
            // measured worst is 95 units.
            EXPECT_LE(units(got.value.real(), want), 120) << what << " = " << got.value.real();
        } else {
            // Below the normal range the last place is 2^-1074.
            EXPECT_LE(std::fabs(got.value.real() - want), 0x1p-1074L) << what << " = " << got.value.real();
        }
    }
}

// Yl through the bridge: the column of Y_l^m, m = 0 ... l, or the message.
struct MatrixResult {
    bool ok = false;
    std::vector<C> rows;
    std::size_t cols = 0;
    std::string error;
};

MatrixResult evaluateYl(double l, double theta, double phi) {
    evaluate("round", {0.5});  // registers the catalog
    std::vector<Tabrix::Math::Numeric::TNumber> args = {Tabrix::Math::Numeric::TNumber::Complex(l, 0),
                                                        Tabrix::Math::Numeric::TNumber::Complex(theta, 0),
                                                        Tabrix::Math::Numeric::TNumber::Complex(phi, 0)};
    Tabrix::Math::Numeric::TNumber out;
    MatrixResult r;
    try {
        if (!Porvane::Manager::NumericEvaluation(Tabrix::Manager::Term("Yl", 3), args, out)) {
            r.error = "not found";
            return r;
        }
        const auto m = out.ToMatrix();
        r.cols = m.unit.GetLength(1);
        for (std::int32_t i = 0; i < m.unit.GetLength(0); ++i) {
            const auto z = m.unit.at(i, 0).ToComplex();
            r.rows.emplace_back(z.Re.ToDouble(), z.Im.ToDouble());
        }
        r.ok = true;
    } catch (const Porvane::EvaluationError& e) {
        r.error = e.what();
    }
    return r;
}

// Every row of the sequences against mpmath, tiny angles included (at
// 0 < |theta| < 1e-154 these used to hang, to give zeros or NaN, or to
// report an overflow for entries that underflow).  The error of a row is
// measured against the largest entry of its column: the descent in the
// order and the rotation of the phase carry rounding along the column,
// and rows near a zero of the function keep only that absolute accuracy.
TEST(LegendreFunctions, SequenceOfSphericalHarmonics) {
    const Csv csv = readCsv(dataDir() + "/legendre_yl.csv");
    ASSERT_FALSE(csv.rows.empty());
    std::map<std::string, std::vector<const std::vector<std::string>*>> columns;
    std::vector<std::string> order;
    for (const auto& r : csv.rows) {
        const std::string key = r[0] + "," + r[1] + "," + r[2];
        if (!columns.count(key)) order.push_back(key);
        columns[key].push_back(&r);
    }
    double worst = 0;
    std::string worstRow;
    for (const auto& key : order) {
        const auto& rows = columns[key];
        const auto& first = *rows[0];
        const double l = std::strtod(first[0].c_str(), nullptr);
        MatrixResult got = evaluateYl(l, std::strtod(first[1].c_str(), nullptr), std::strtod(first[2].c_str(), nullptr));
        ASSERT_TRUE(got.ok) << "Yl(" << key << "): " << got.error;
        ASSERT_EQ(got.rows.size(), static_cast<std::size_t>(l) + 1);
        ASSERT_EQ(got.cols, 1u);
        long double largest = 0;
        for (const auto* r : rows)
            largest = std::max(largest, std::hypot(std::strtold((*r)[4].c_str(), nullptr),
                                                   std::strtold((*r)[5].c_str(), nullptr)));
        for (const auto* r : rows) {
            const std::size_t m = std::stoul((*r)[3]);
            const long double re = std::strtold((*r)[4].c_str(), nullptr), im = std::strtold((*r)[5].c_str(), nullptr);
            const C v = got.rows[m];
            // Half a unit of the last subnormal place is the least rounding.
            const long double d = std::max(0.0L, std::hypot(v.real() - re, v.imag() - im) - 0x1p-1075L);
            const double e = static_cast<double>(d / (largest * 0x1p-52L));
            if (!(e <= worst)) {
                worst = e;
                worstRow = "Yl(" + key + ") row " + (*r)[3];
            }
        }
    }
    // Measured worst: 81 units, the rotation of e^(i phi) over the 400 rows
    // of Yl(400, pi/2, -1).
    EXPECT_LE(worst, 100) << worstRow;
}

// The rows of Yl are the values of Ylm, to the accuracy of the two
// methods: Ylm recurs in the degree and evaluates cos(m phi), sin(m phi);
// Yl descends in the order from m = l and rotates e^(i phi), both of which
// carry rounding along the column, so the difference is measured against
// the largest entry of the column.
TEST(LegendreFunctions, RowsOfYlAreValuesOfYlm) {
    struct Case {
        double l, theta, phi;
    };
    // (Near the poles Ylm inherits the rounding of cos(theta), amplified by
    // about l/sin(theta), or l^2/2 at order 0: Yl(310, 0.1, 0.2) and
    // Yl(60, 1e-6, 0) are left to the comparison with mpmath above.)
    const Case cases[] = {{2, 0.7, 0.3}, {2, -0.7, 0.3}, {9, 2.9, -1.0}, {30, 1.2, 0.5}, {40, 1.5, 2.0},
                          {20, 1e-200, 0.5}, {5, pi, 0.25}, {5, -pi, 0.25}, {3, 5e-324, 1}};
    double worst = 0;
    std::string worstCase;
    for (const auto& c : cases) {
        const MatrixResult yl = evaluateYl(c.l, c.theta, c.phi);
        ASSERT_TRUE(yl.ok) << c.l << " " << c.theta << ": " << yl.error;
        std::vector<C> ylm;
        double largest = 0;
        for (std::size_t m = 0; m < yl.rows.size(); ++m) {
            EvalResult v = evaluate("Ylm", {c.l, static_cast<double>(m), c.theta, c.phi});
            ASSERT_TRUE(v.ok) << v.error;
            ylm.push_back(v.value);
            largest = std::max(largest, std::abs(v.value));
        }
        for (std::size_t m = 0; m < yl.rows.size(); ++m) {
            const double d = std::abs(yl.rows[m] - ylm[m]) / (ulp * largest);
            if (!(d <= worst)) {
                worst = d;
                std::ostringstream s;
                s.precision(17);
                s << "Yl(" << c.l << ", " << c.theta << ", " << c.phi << ") row " << m << ": " << yl.rows[m]
                  << " vs " << ylm[m];
                worstCase = s.str();
            }
        }
    }
    // Measured worst: 12 units of the column's largest entry.
    EXPECT_LE(worst, 16) << worstCase;
}

} // namespace
} // namespace kestrum::test
