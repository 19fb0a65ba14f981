// The real Bessel, Airy and Struve kernels at their own arguments against
// mpmath (tests/data/bessel_kernels.csv), per method region, and their
// failure reports.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "functions/error_model.h"
#include "kernels/bessel.h"
#include "kernels/foundation.h"
#include "tests/support/bounds.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using kernels::MAXNUM;

double kernelValue(const std::string& kernel, double a, double b) {
    if (kernel == "jv") return kernels::jv(a, b);
    if (kernel == "yv") return kernels::yv(a, b);
    if (kernel == "iv") return kernels::iv(a, b);
    if (kernel == "kn") return kernels::kn(static_cast<std::int32_t>(a), b);
    if (kernel == "struve") return kernels::struve(a, b);
    double ai, aip, bi, bip;
    kernels::airy(b, &ai, &aip, &bi, &bip);
    if (kernel == "ai") return ai;
    if (kernel == "aip") return aip;
    if (kernel == "bi") return bi;
    if (kernel == "bip") return bip;
    ADD_FAILURE() << "unknown kernel " << kernel;
    return std::numeric_limits<double>::quiet_NaN();
}

// Every row within the bound of its region, the error measured in units of
// max(1, cond) (cond: the condition number of the value for rounding of the
// inputs; next to the zeros of J0, J1, Y0, Y1 the relative error as it
// is), and no failure reported.
TEST(BesselKernels, WithinBoundsOfMpmath) {
    test::expectKernelTableWithinBounds("bessel_kernels.csv", "bessel_kernels.bounds.csv", kernelValue,
                                        [](const std::string& region) {
                                            return region.find("_zeros") != std::string::npos;
                                        });
}

// -- failure reports and symmetries -----------------------------------------

struct Report {
    double value;
    std::int32_t code;
};

template <typename F>
Report run(F f) {
    merror = NO_ERROR;
    const double v = f();
    const Report r{v, merror};
    merror = NO_ERROR;
    return r;
}

TEST(BesselKernels, JvRefusesAndReports) {
    using kernels::jv;
    // Non-integer order at negative x: domain.
    auto r = run([] { return jv(2.5, -1.0); });
    EXPECT_EQ(r.code, KERR_DOMAIN);
    EXPECT_EQ(r.value, 0.0);
    // Negative non-integer order beyond 5000 away from the series: refused,
    // and jvreal says so beforehand; the series still serves small x.
    r = run([] { return jv(-6000.5, 1000.0); });
    EXPECT_EQ(r.code, KERR_TLOSS);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_FALSE(kernels::jvreal(-6000.5, 1000.0));
    EXPECT_FALSE(kernels::jvreal(-5000.5, 1e4));
    EXPECT_TRUE(kernels::jvreal(-6000.5, 1.0));
    EXPECT_TRUE(kernels::jvreal(-6000.5, 270.0));
    EXPECT_TRUE(kernels::jvreal(-6000.0, 1000.0));
    EXPECT_TRUE(kernels::jvreal(-600.5, 1000.0));
    EXPECT_TRUE(kernels::jvreal(6000.5, 1000.0));
    EXPECT_TRUE(kernels::jvreal(-6000.5, std::numeric_limits<double>::infinity()));
    EXPECT_EQ(jv(-6000.5, std::numeric_limits<double>::infinity()), 0.0);
    // Below the order J of negative non-integer order is out of range:
    // overflow, not a wrong value.
    r = run([] { return jv(-600.5, 100.0); });
    EXPECT_EQ(r.code, KERR_OVERFLOW);
    EXPECT_EQ(std::fabs(r.value), MAXNUM);
    // (|J| there is about Gamma(600.5) (x/2)^-600.5 / pi, beyond the range.)
    r = run([] { return jv(-600.5, 1.0); });
    EXPECT_EQ(r.code, KERR_OVERFLOW);
    EXPECT_EQ(r.value, MAXNUM);
    // At x = 0: J0 = 1, positive orders 0, negative non-integer orders
    // singular.
    EXPECT_EQ(jv(0.0, 0.0), 1.0);
    EXPECT_EQ(jv(3.0, 0.0), 0.0);
    EXPECT_EQ(jv(2.5, 0.0), 0.0);
    r = run([] { return jv(-0.5, 0.0); });
    EXPECT_EQ(r.code, KERR_SING);
    EXPECT_EQ(r.value, MAXNUM);
    EXPECT_TRUE(std::isnan(jv(std::nan(""), 1.0)));
}

TEST(BesselKernels, JvrealAgreesWithTheKernel) {
    const double orders[] = {-4999.5, -5000.25, -7000.75, -1e5 - 0.5, -6000.0, 6500.5};
    const double xs[] = {0.5, 1.0, 100.0, 254.0, 255.0, 300.0, 1000.0, 2e4};
    for (double n : orders)
        for (double x : xs) {
            const auto r = run([&] { return kernels::jv(n, x); });
            EXPECT_EQ(kernels::jvreal(n, x), r.code != KERR_TLOSS) << n << ", " << x;
        }
}

TEST(BesselKernels, IntegerOrderSymmetries) {
    const double xs[] = {0.3, 2.0, 17.5, 60.0, 900.0};
    for (int n = 0; n <= 40; n += 3)
        for (double x : xs) {
            const double j = kernels::jv(n, x), s = n % 2 ? -1.0 : 1.0;
            EXPECT_EQ(kernels::jv(-n, x), s * j) << n << ", " << x;
            EXPECT_EQ(kernels::jv(n, -x), s * j) << n << ", " << x;
            EXPECT_EQ(kernels::yv(-n, x), s * kernels::yv(n, x)) << n << ", " << x;
        }
    EXPECT_EQ(kernels::jv(0.0, -2.0), kernels::_j0(2.0));
    EXPECT_EQ(kernels::jv(1.0, -2.0), -kernels::_j1(2.0));
    EXPECT_EQ(kernels::yv(-3.0, 2.5), -kernels::_yn(3, 2.5));
    EXPECT_EQ(kernels::yv(-2.0, 2.5), kernels::_yn(2, 2.5));
    // Out of range: overflow with -MAXNUM, at 0 a singularity; huge orders
    // by Hankel's expansion far beyond them, refused in between.
    const struct {
        double v, x;
        std::int32_t code;
        double value;
    } cases[] = {
        {1522102.0, 299.5, KERR_OVERFLOW, -MAXNUM}, {2.0, 0.0, KERR_SING, -MAXNUM},
        {-95.5, 0.028309656822654784, NO_ERROR, -kernels::jv(95.5, 0.028309656822654784)},
        {3e6, 2e6, KERR_TLOSS, 0.0},
    };
    for (const auto& c : cases) {
        const auto r = run([&] { return kernels::yv(c.v, c.x); });
        EXPECT_EQ(r.code, c.code) << c.v << ", " << c.x;
        EXPECT_EQ(r.value, c.value) << c.v << ", " << c.x;
    }
    const auto r = run([] { return kernels::yv(2e6, 1e14); });
    EXPECT_EQ(r.code, NO_ERROR);
    EXPECT_TRUE(std::fabs(r.value) < 1e-7 && r.value != 0.0);
    // J of negative non-integer order at small x beyond the range.
    const auto j = run([] { return kernels::jv(-95.5, 0.028309656822654784); });
    EXPECT_EQ(j.code, KERR_OVERFLOW);
}

TEST(BesselKernels, IvAtZeroNegativeXAndHalfIntegers) {
    using kernels::iv;
    EXPECT_EQ(iv(0.0, 0.0), 1.0);
    EXPECT_EQ(iv(2.0, 0.0), 0.0);
    EXPECT_EQ(iv(-2.0, 0.0), 0.0);
    auto r = run([] { return iv(-0.5, 0.0); });
    EXPECT_EQ(r.code, KERR_OVERFLOW);
    EXPECT_EQ(r.value, MAXNUM);
    r = run([] { return iv(0.5, -1.0); });
    EXPECT_EQ(r.code, KERR_DOMAIN);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(iv(3.0, -2.5), -iv(3.0, 2.5));
    EXPECT_EQ(iv(-4.0, -2.5), iv(4.0, 2.5));
    // Below the order I of negative non-integer order leaves the range:
    // overflow, not an infinity.
    r = run([] { return iv(-1698.1175164426907, 0.00062216984333016861); });
    EXPECT_EQ(r.code, KERR_OVERFLOW);
    EXPECT_EQ(std::fabs(r.value), MAXNUM);
    // Negative half-integer orders at tiny x overflow with a report rather
    // than returning a wrong finite value.
    r = run([] { return iv(-41.5, 1e-10); });
    EXPECT_EQ(r.code, KERR_OVERFLOW);
    EXPECT_EQ(r.value, -MAXNUM);
}

TEST(BesselKernels, KnReports) {
    using kernels::kn;
    const struct {
        std::int32_t n;
        double x;
        std::int32_t code;
        double value;
    } cases[] = {
        {32, 1.0, KERR_OVERFLOW, MAXNUM}, {0, 0.0, KERR_SING, MAXNUM},   {1, -1.0, KERR_DOMAIN, MAXNUM},
        {0, 710.0, KERR_UNDERFLOW, 0.0},  {31, 1e-10, KERR_OVERFLOW, MAXNUM},
        {1, 4.9406564584124654e-324, KERR_OVERFLOW, MAXNUM},
    };
    for (const auto& c : cases) {
        const auto r = run([&] { return kn(c.n, c.x); });
        EXPECT_EQ(r.code, c.code) << c.n << ", " << c.x;
        EXPECT_EQ(r.value, c.value) << c.n << ", " << c.x;
    }
    // K0 at the smallest subnormal: -ln(x/2) - gamma, finite.
    const auto r = run([] { return kn(0, 4.9406564584124654e-324); });
    EXPECT_EQ(r.code, NO_ERROR);
    EXPECT_NEAR(r.value, 744.44007192138122 + 0.69314718055994531 - 0.57721566490153287, 1e-12);
    EXPECT_EQ(kn(-2, 3.5), kn(2, 3.5));
    EXPECT_EQ(kn(-2, 0.5), kn(2, 0.5));
}

TEST(BesselKernels, AiryCutOff) {
    double ai, aip, bi, bip;
    EXPECT_EQ(kernels::airy(103.892, &ai, &aip, &bi, &bip), 0);
    EXPECT_GT(ai, 0.0);
    EXPECT_TRUE(std::isfinite(bi) && bi < MAXNUM);
    EXPECT_EQ(kernels::airy(std::nextafter(103.892, 200.0), &ai, &aip, &bi, &bip), -1);
    EXPECT_EQ(kernels::airy(200.0, &ai, &aip, &bi, &bip), -1);
    EXPECT_EQ(ai, 0.0);
    EXPECT_EQ(aip, 0.0);
    EXPECT_EQ(bi, MAXNUM);
    EXPECT_EQ(bip, MAXNUM);
}

TEST(BesselKernels, StruveHalfIntegersAndNegativeX) {
    using kernels::struve;
    const double xs[] = {0.5, 3.0, 25.0, 70.0};
    for (double x : xs) {
        EXPECT_EQ(struve(-0.5, x), kernels::jv(0.5, x)) << x;
        EXPECT_EQ(struve(-1.5, x), -kernels::jv(1.5, x)) << x;
        EXPECT_EQ(struve(-2.5, x), kernels::jv(2.5, x)) << x;
        // H of integer order n at -x is (-1)^(n+1) H(n, x), beyond 30 too.
        EXPECT_EQ(struve(2.0, -x), -struve(2.0, x)) << x;
        EXPECT_EQ(struve(3.0, -x), struve(3.0, x)) << x;
    }
    auto r = run([] { return struve(0.25, -2.0); });
    EXPECT_EQ(r.code, KERR_DOMAIN);
    EXPECT_EQ(r.value, 0.0);
    // Far below a huge order the series does not converge within its terms
    // and the asymptotic sum cancels against Y: a report, not a value.
    r = run([] { return struve(2147483648.0, 1e8); });
    EXPECT_EQ(r.code, KERR_TLOSS);
    EXPECT_EQ(r.value, 0.0);
}

TEST(BesselKernels, NonFiniteArguments) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Limits at infinite x, and the reports of infinite orders.
    const struct {
        const char* kernel;
        double a, b;
        double value;  // NaN: expect NaN
        std::int32_t code;
    } cases[] = {
        {"jv", 2.5, inf, 0.0, NO_ERROR},        {"jv", 3.0, -inf, 0.0, NO_ERROR},
        {"jv", inf, 1.0, nan, KERR_DOMAIN},     {"jv", -inf, 1.0, nan, KERR_DOMAIN},
        {"jv", 2.0, nan, nan, NO_ERROR},        {"yv", inf, 2.0, nan, KERR_DOMAIN},
        {"iv", 2.0, inf, MAXNUM, KERR_OVERFLOW}, {"iv", 3.0, -inf, -MAXNUM, KERR_OVERFLOW},
        {"iv", inf, 1.0, nan, KERR_DOMAIN},     {"kn", 2.0, inf, 0.0, KERR_UNDERFLOW},
        {"ai", 0.0, -inf, 0.0, NO_ERROR},       {"bi", 0.0, -inf, 0.0, NO_ERROR},
        {"aip", 0.0, -inf, nan, NO_ERROR},      {"ai", 0.0, nan, nan, NO_ERROR},
        {"struve", inf, 1.0, nan, KERR_DOMAIN}, {"struve", 0.0, inf, 0.0, NO_ERROR},
        {"struve", -2147483649.0, inf, 0.0, NO_ERROR}, {"struve", 1.0, inf, 2.0 / 3.141592653589793, NO_ERROR},
        {"struve", 2.5, inf, MAXNUM, KERR_OVERFLOW}, {"yv", 2.5, inf, 0.0, NO_ERROR},
        {"yv", 3e6, inf, 0.0, NO_ERROR},
    };
    for (const auto& c : cases) {
        const auto r = run([&] { return kernelValue(c.kernel, c.a, c.b); });
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(r.value)) << c.kernel << "(" << c.a << ", " << c.b << ") = " << r.value;
        } else {
            EXPECT_EQ(r.value, c.value) << c.kernel << "(" << c.a << ", " << c.b << ")";
        }
        EXPECT_EQ(r.code, c.code) << c.kernel << "(" << c.a << ", " << c.b << ")";
    }
}

}  // namespace
}  // namespace kestrum
