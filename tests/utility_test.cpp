// The error model and the utility functions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "functions/error_model.h"
#include "kernels/foundation.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The steps share one global cell, so their order matters. A masked partial loss must leave both
// an empty cell and a pending overflow as they were, which is why the overflow is raised between
// two masked reports.
TEST(ErrorModel, MaskedPartialLossLeavesTheCellAndUnknownCodesMapToZero) {
    merror = NO_ERROR;
    maskploss = 0;
    mtherr("t", KERR_PLOSS);
    EXPECT_EQ(merror, NO_ERROR);
    mtherr("t", KERR_OVERFLOW);
    mtherr("t", KERR_PLOSS);
    EXPECT_EQ(merror, KERR_OVERFLOW);
    maskploss = 1;
    mtherr("t", 7);
    EXPECT_EQ(merror, KERR_UNKNOWN);
    // The unknown code comes out as 65536 + 4. Taking it also empties the cell, so a second take
    // returns 0.
    EXPECT_EQ(takeError(), 65536 + 4);
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_EQ(takeError(), 0);
    mtherr("t", KERR_PLOSS);
    EXPECT_EQ(takeError(), 65536 + 10);
}

// An argument of 2 is valid for all three functions, so the errors seen here can only come from
// the cell. The final round succeeds only if csgn cleared the cell when it delivered its error.
TEST(ErrorModel, PendingErrorIsDeliveredByTheNextWrapperThatLooks) {
    merror = KERR_DOMAIN;
    auto r = test::evaluate("signum", {{2, 0}});
    EXPECT_EQ(r.error, "domain: [1]");
    mtherr("t", 9);
    r = test::evaluate("csgn", {{2, 0}});
    EXPECT_EQ(r.error, "unknown: [1]");
    EXPECT_TRUE(test::evaluate("round", {{2, 0}}).ok);
}

TEST(Round, TiesGoToEven) {
    // 0.49999999999999994 is the largest double below 0.5, and 4503599627370497 is 2^52 + 1.
    // Rounding by floor(x + 0.5) would turn them into 1 and 2^52 + 2, because the addition itself
    // rounds. The comparison is by ==, so the sign of a zero result is not checked.
    const double cases[][2] = {
        {2.5, 2},   {3.5, 4},     {-2.5, -2}, {-3.5, -4}, {-0.5, 0},  {0.5, 0},  {1.5, 2},
        {2.5000001, 3},           {0.49999999999999994, 0},           {-1.2, -1}, {4503599627370497.0, 4503599627370497.0},
        {inf, inf}, {-inf, -inf}, {1e300, 1e300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kernels::round(c[0]), c[1]) << c[0];
        auto r = test::evaluate("round", {{c[0], 0}});
        ASSERT_TRUE(r.ok) << c[0];
        EXPECT_EQ(r.value.real(), c[1]) << c[0];
    }
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(kernels::round(nan)));
}

TEST(Utilities, ValuesAndMessages) {
    // For csgn the real part decides, and the imaginary part only counts when the real part is
    // zero of either sign: -1+5i gives -1, -0.0+3i gives 1. Zero maps to 1 and a deciding NaN to
    // -1.
    struct Case {
        const char* name;
        std::complex<double> x;
        double expected;  // NaN: expect the error below
        const char* error;
    } cases[] = {
        {"round", {2, 1}, nan, "argument must be real: [1]"},
        {"round", {2, nan}, nan, "argument must be real: [1]"},
        {"round", {2.5, -0.0}, 2, nullptr},
        {"signum", {0, 0}, 1, nullptr},
        {"signum", {-0.0, 0}, 1, nullptr},
        {"signum", {-3, 0}, -1, nullptr},
        {"signum", {nan, 0}, -1, nullptr},
        {"signum", {1, 1}, nan, "argument must be real: [1]"},
        {"csgn", {0, -2}, -1, nullptr},
        {"csgn", {0, 0}, 1, nullptr},
        {"csgn", {-0.0, 3}, 1, nullptr},
        {"csgn", {-1, 5}, -1, nullptr},
        {"csgn", {2, -5}, 1, nullptr},
        {"csgn", {nan, 1}, -1, nullptr},
        {"csgn", {0, nan}, -1, nullptr},
    };
    for (const auto& c : cases) {
        auto r = test::evaluate(c.name, {c.x});
        ASSERT_TRUE(r.found) << c.name;
        if (c.error) {
            EXPECT_EQ(r.error, c.error) << c.name << c.x;
        } else {
            ASSERT_TRUE(r.ok) << c.name << c.x << r.error;
            // Comparing the complex value also requires a zero imaginary part.
            EXPECT_EQ(r.value, std::complex<double>(c.expected, 0)) << c.name << c.x;
        }
    }
}

TEST(Utilities, MaskSwitchesPartialLossReports) {
    maskploss = 1;
    // Each call returns the previous setting, so the second result, 0, reflects the first call.
    // That -0.0 counts as zero shows only in the masked loss below.
    auto first = test::evaluate("mask", {{0, 0}});
    auto second = test::evaluate("mask", {{-0.0, 0}});
    EXPECT_EQ(first.value.real(), 1);
    EXPECT_EQ(second.value.real(), 0);
    merror = NO_ERROR;
    mtherr("t", KERR_PLOSS);
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_EQ(test::evaluate("mask", {{0, nan}}).value.real(), 0);  // NaN counts as nonzero
    EXPECT_EQ(maskploss, 1);
    // The 1 returned here was stored by the NaN call.
    EXPECT_EQ(test::evaluate("mask", {{1, 0}}).value.real(), 1);
    // mask neither reads nor resets the cell.
    merror = KERR_DOMAIN;
    EXPECT_TRUE(test::evaluate("mask", {{1, 0}}).ok);
    EXPECT_EQ(merror, KERR_DOMAIN);
    // Left pending, the domain error would surface in the next wrapper that looks.
    merror = NO_ERROR;
}

} // namespace
} // namespace kestrum
