// The numeric foundation: polynomial and Chebyshev evaluation, the cube
// root, the integer power with its overflow report, and the by-address
// helpers.  Expected values are exact facts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "functions/error_model.h"
#include "kernels/foundation.h"

namespace kestrum::kernels {
namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

TEST(Foundation, Evaluators) {
    const double p[] = {1, 0, -1};  // x^2 - 1
    EXPECT_EQ(polevl(2, p, 2), 3.0);
    const double q[] = {0, -1};  // x^2 + 0 x - 1, leading 1 implied
    EXPECT_EQ(p1evl(2, q, 2), 3.0);
    // 1/2 c0 + c1 T1(t) + c2 T2(t) at t = 0 with c = (2, 0, 1): 1 - 1 = 0.
    const double c[] = {1, 0, 2};
    EXPECT_EQ(chbevl(0, c, 3), 0.0);
    // At x = 2t = 1: 1 + 0 + (2 (1/4) - 1) = 0.5.
    EXPECT_EQ(chbevl(1, c, 3), 0.5);
}

TEST(Foundation, CubeRoot) {
    struct Case {
        double x, want;
    };
    for (Case t : {Case{27, 3}, Case{-8, -2}, Case{0.001, 0.1}, Case{1e-300, 1e-100}, Case{64, 4},
                   Case{-0.125, -0.5}}) {
        EXPECT_NEAR(cbrt(t.x), t.want, std::fabs(t.want) * 4e-16) << t.x;
    }
    // Zero of either sign gives +0; infinities give themselves and NaN
    // stays NaN (frexp and the Newton steps would turn them into NaN).
    EXPECT_EQ(cbrt(0.0), 0.0);
    EXPECT_FALSE(std::signbit(cbrt(-0.0)));
    EXPECT_EQ(cbrt(inf), inf);
    EXPECT_EQ(cbrt(-inf), -inf);
    EXPECT_TRUE(std::isnan(cbrt(nan)));
    // Subnormals and the largest double.
    EXPECT_NEAR(cbrt(0x1p-1074), 0x1p-358, 0x1p-358 * 4e-16);
    EXPECT_NEAR(cbrt(std::numeric_limits<double>::max()), 5.643803094122362e102, 5.7e102 * 4e-16);
}

TEST(Foundation, IntegerPower) {
    struct Case {
        double x;
        std::int32_t n;
        double want;
        std::int32_t report;
    };
    const Case cases[] = {
        {0, 0, 1, NO_ERROR},          {0, -3, inf, NO_ERROR},    {2, -1, 0.5, NO_ERROR},
        {-2, 3, -8, NO_ERROR},        {2, 10, 1024, NO_ERROR},   {10, 400, inf, KERR_OVERFLOW},
        {-10, 401, -inf, KERR_OVERFLOW}, {10, -400, 0, NO_ERROR}, {-10, -401, 0, NO_ERROR},
        {3, 0, 1, NO_ERROR},          {0.5, 20, 0x1p-20, NO_ERROR},
    };
    for (const Case& c : cases) {
        merror = NO_ERROR;
        EXPECT_EQ(powi(c.x, c.n), c.want) << c.x << "^" << c.n;
        EXPECT_EQ(merror, c.report) << c.x << "^" << c.n;
    }
    merror = NO_ERROR;
    // A negative zero keeps its sign for odd positive powers.
    EXPECT_TRUE(std::signbit(powi(-0.0, 3)));
    EXPECT_FALSE(std::signbit(powi(-0.0, 2)));
    // An underflowed result of negative sign is an unsigned 0.
    EXPECT_FALSE(std::signbit(powi(-10, -401)));
}

TEST(Foundation, ByAddressHelpers) {
    auto dmod = [](double x, double y) { return d_mod(&x, &y); };
    EXPECT_EQ(dmod(5.5, 2), 1.5);
    // The fractional part of the rounded quotient -7/3 is scaled back.
    EXPECT_EQ(dmod(-7, 3), -1.0000000000000004);
    EXPECT_EQ(dmod(5, 0), 5.0);
    const float fx = 5.5f, fy = 2.0f;
    EXPECT_EQ(r_mod(&fx, &fy), 1.5);

    auto dsign = [](double a, double b) { return d_sign(&a, &b); };
    EXPECT_EQ(dsign(3, -0.0), 3.0);
    EXPECT_EQ(dsign(3, -1), -3.0);
    EXPECT_EQ(dsign(-3, nan), -3.0);

    auto powii = [](std::int32_t x, std::int32_t y) { return pow_ii(&x, &y); };
    EXPECT_EQ(powii(2, 10), 1024);
    EXPECT_EQ(powii(-3, 3), -27);
    EXPECT_EQ(powii(2, -1), 0);

    auto isign = [](std::int32_t a, std::int32_t b) { return i_sign(&a, &b); };
    EXPECT_EQ(isign(-4, 0), 4);
    EXPECT_EQ(isign(4, -1), -4);

    const double a = 2, b = 0.5;
    EXPECT_EQ(pow_dd(&a, &b), std::sqrt(2.0));
    const std::int32_t e = -2;
    EXPECT_EQ(pow_di(&a, &e), 0.25);
    const double h = 1000;
    EXPECT_EQ(d_lg10(&h), 3.0);
    merror = NO_ERROR;
}

} // namespace
} // namespace kestrum::kernels
