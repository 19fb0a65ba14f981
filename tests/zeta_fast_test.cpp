// The shortcut of the Riemann zeta function above x = 50 (1 + 2^-x where the
// smaller terms cannot move the rounding) against the full sum, where it is
// most likely to go wrong: where 1 + 2^-x lies next to a point halfway
// between two doubles, so that 3^-x decides the rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "kernels/zeta.h"

namespace kestrum::test {
namespace {

TEST(ZetaAboveFifty, AgreesWithTheFullSumNextToHalfwayPoints) {
    // 1 + b with b = 2^-51 (1 + 2^-2 j) lies halfway between doubles for odd
    // j (b = 2^-51 + an odd multiple of 2^-53); the doubles x around
    // -log2(b) give b within a few 2^-28 b of it, inside and outside the
    // band the shortcut leaves to the sum.
    int near = 0;
    for (int j : {1, 3, 5, 7}) {
        const double centre = 51.0 - std::log2(1.0 + 0.25 * j);
        double x = centre;
        for (int i = 0; i < 40000; ++i) x = std::nextafter(x, 0.0);
        for (int i = 0; i < 80000; ++i, x = std::nextafter(x, 100.0)) {
            const double b = std::pow(2.0, -x);
            const double t = 1.0 + b;
            const double err = (1.0 - t) + b;
            if (std::fabs(std::fabs(err) - 0x1p-53) < 0x1p-26 * b) ++near;
            const double fast = kernels::rzeta(x);
            const double full = 1.0 + kernels::zetac(x);
            ASSERT_EQ(std::memcmp(&fast, &full, sizeof fast), 0) << "x = " << x;
        }
    }
    // The scan must have reached the band around the halfway points.
    EXPECT_GT(near, 1000);
}

TEST(ZetaAboveFifty, OneFromFiftyFourOn) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double x : {53.9, 54.0, 54.5, 60.0, 126.9, 127.0, 1e300, inf}) EXPECT_EQ(kernels::rzeta(x), 1.0) << x;
    // 2^-52.9 is more than half a unit of 1.
    EXPECT_EQ(kernels::rzeta(52.9), 1.0 + 0x1p-52);
}

} // namespace
} // namespace kestrum::test
