// J0, J1, Y0, Y1 below 32 from the fitted pieces, J of orders 2-20 upwards
// from them, and Y of integer order upwards from them or from Hankel's
// expansion beyond 32, against mpmath (tests/data/bessel_j01.csv): at the
// edges of the pieces and of the series, next to every zero below 32, and
// on both sides of the upward recurrence's test for J.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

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
// KESTRUM_BESSEL_REPORT=1 prints the maximum and median per region.
TEST(BesselJ01, WithinBoundsOfMpmath) {
    const auto bounds = test::loadBounds(test::dataDir() + "/bessel_j01.bounds.csv");
    const test::Csv csv = test::readCsv(test::dataDir() + "/bessel_j01.csv");
    ASSERT_FALSE(csv.rows.empty());
    std::map<std::pair<std::string, std::string>, std::vector<double>> errors;
    test::Worst worst;
    for (const auto& row : csv.rows) {
        // (strtod: stod refuses subnormal inputs.)
        const double a = std::strtod(row[2].c_str(), nullptr), b = std::strtod(row[3].c_str(), nullptr);
        const long double want = std::strtold(row[4].c_str(), nullptr);
        const double cond = std::strtod(row[5].c_str(), nullptr);
        merror = NO_ERROR;
        const double got = row[0] == "jv" ? kernels::jv(a, b) : kernels::yv(a, b);
        EXPECT_EQ(merror, NO_ERROR) << row[0] << "(" << row[2] << ", " << row[3] << ") reported " << merror;
        merror = NO_ERROR;
        const bool relative = row[1].rfind("j01_", 0) == 0 || row[1] == "jn_miller";
        const double err = test::errorUnits(got, want, 0) / (relative ? 1.0 : std::max(1.0, cond));
        const auto key = std::make_pair(row[0], row[1]);
        errors[key].push_back(err);
        test::noteWorst(worst, row[0], row[1], err, row[0] + "(" + row[2] + ", " + row[3] + ")");
    }
    const bool report = std::getenv("KESTRUM_BESSEL_REPORT") != nullptr;
    for (auto& [key, e] : errors) {
        const auto& w = worst[key];
        if (report) {
            std::sort(e.begin(), e.end());
            std::printf("%-4s %-16s n %4zu  max %8.3g median %7.3g  %s\n", key.first.c_str(), key.second.c_str(),
                        e.size(), w.first, e[e.size() / 2], w.second.c_str());
        }
    }
    test::expectWithinBounds(worst, bounds);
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
