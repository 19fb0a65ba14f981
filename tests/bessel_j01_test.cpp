// J0, J1, Y0, Y1 below 32 from the fitted pieces, J of orders 2-20 upwards
// from them, and Y of integer order upwards from them or from Hankel's
// expansion beyond 32, against mpmath (tests/data/bessel_j01.csv): at the
// edges of the pieces and of the series, next to every zero below 32, and
// on both sides of the upward recurrence's test for J.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "functions/error_model.h"
#include "kernels/bessel.h"
#include "kernels/bessel_j01.h"
#include "kernels/foundation.h"
#include "tests/support/bounds.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using kernels::MAXNUM;

// Per region the largest error within its bound, in units of 2^-52: in
// the regions j01_* plain relative error (the pieces are accurate in
// relative terms up to the zeros), and in jn_miller (J has no zero below
// its order), elsewhere in units of max(1, cond).
TEST(BesselJ01, WithinBoundsOfMpmath) {
    test::expectKernelTableWithinBounds(
        "bessel_j01.csv", "bessel_j01.bounds.csv",
        [](const std::string& kernel, double a, double b) { return kernel == "jv" ? kernels::jv(a, b) : kernels::yv(a, b); },
        [](const std::string& region) { return region.rfind("j01_", 0) == 0 || region == "jn_miller"; });
}

// The table's points for J above the order fall on both sides of the
// upward recurrence's test, and where it accepts, its value is the one jv
// returns.
TEST(BesselJ01, UpwardRecurrenceTestSeenOnBothSides) {
    const test::Csv csv = test::readCsv(test::dataDir() + "/bessel_j01.csv");
    int accepted = 0, refused = 0;
    for (const auto& row : csv.rows) {
        if (row[1] != "jn_upward") continue;
        const double n = std::stod(row[2]), x = std::stod(row[3]);
        double j = 0.0;
        if (kernels::jnUpward(static_cast<std::int32_t>(n), x, &j)) {
            ++accepted;
            EXPECT_EQ(kernels::jv(n, x), j) << n << ", " << x;
        } else {
            ++refused;
        }
    }
    EXPECT_GT(accepted, 20);
    EXPECT_GT(refused, 20);
}

// Y of integer order out of range on both sides of 32, upwards from the
// pieces and from Hankel's expansion: overflow with -MAXNUM (the recurrence
// stops at -infinity rather than forming inf - inf); at 0 a singularity.
TEST(BesselJ01, YnOutOfRange) {
    const struct {
        double n, x;
        std::int32_t code;
    } cases[] = {
        {1.0, 5e-324, KERR_OVERFLOW}, {20.0, 1e-20, KERR_OVERFLOW}, {1000.0, 31.0, KERR_OVERFLOW},
        {1000.0, 40.0, KERR_OVERFLOW}, {0.0, 0.0, KERR_SING}, {1.0, 0.0, KERR_SING},
    };
    for (const auto& c : cases) {
        merror = NO_ERROR;
        const double v = kernels::yv(c.n, c.x);
        EXPECT_EQ(merror, c.code) << c.n << ", " << c.x;
        EXPECT_EQ(v, -MAXNUM) << c.n << ", " << c.x;
        merror = NO_ERROR;
    }
    // Just inside the range: Y(200, 31) is about -1e135.
    merror = NO_ERROR;
    const double v = kernels::yv(200.0, 31.0);
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_TRUE(v < -1e130 && v > -1e140) << v;
    // J1 keeps the sign of zero; J0 and J1 are even and odd.
    EXPECT_TRUE(std::signbit(kernels::_j1(-0.0)));
    EXPECT_EQ(kernels::_j0(-3.7), kernels::_j0(3.7));
    EXPECT_EQ(kernels::_j1(-3.7), -kernels::_j1(3.7));
}

} // namespace
} // namespace kestrum
