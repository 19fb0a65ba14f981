// kn and iv at the switches of their methods (tests/data/bessel_ik.csv):
// the boundary x = 1 between the power series of K0, K1 and the fitted
// pieces, every boundary of the pieces with its neighbours, and the limits
// of the power series of I (|x| = 30, orders near 170, the factor
// (x/2)^v / Gamma(v + 1) out of range, orders whose v + 1 rounds), and the
// driver zbesk_ at the limits of its real-axis path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kernels/error_model.h"
#include "bessel/zbessel.h"
#include "kernels/bessel.h"
#include "kernels/foundation.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

// One order of zbesk_ on the real axis (kode 1 or 2); nz and ierr must be 0.
double driverK(double v, double x, bessel::i32 kode) {
    const double zi = 0.0;
    double fr = 0.0, fi = 1.0;
    bessel::i32 one = 1, nz = -1, ierr = -1;
    bessel::zbesk_(&x, &zi, &v, &kode, &one, &fr, &fi, &nz, &ierr);
    EXPECT_EQ(nz, 0) << "zbesk_(" << v << ", " << x << ", kode " << kode << ")";
    EXPECT_EQ(ierr, 0) << "zbesk_(" << v << ", " << x << ", kode " << kode << ")";
    EXPECT_EQ(fi, 0.0) << "zbesk_(" << v << ", " << x << ", kode " << kode << ")";
    return fr;
}

// Every row within the bound of its region (units of 2^-52), no failure
// reported.  KESTRUM_BESSEL_REPORT=1 prints the maximum and median.
TEST(BesselIkSwitches, WithinBoundsOfMpmath) {
    const auto bounds = test::loadBounds(test::dataDir() + "/bessel_ik.bounds.csv");
    const test::Csv csv = test::readCsv(test::dataDir() + "/bessel_ik.csv");
    ASSERT_FALSE(csv.rows.empty());
    std::map<std::pair<std::string, std::string>, std::vector<double>> errors;
    for (const auto& row : csv.rows) {
        const double a = std::stod(row[2]), b = std::stod(row[3]);
        const long double want = std::strtold(row[4].c_str(), nullptr);
        merror = NO_ERROR;
        const double got = row[0] == "kn"       ? kernels::kn(static_cast<std::int32_t>(a), b)
                           : row[0] == "iv"     ? kernels::iv(a, b)
                           : row[0] == "zbesk1" ? driverK(a, b, 1)
                                                : driverK(a, b, 2);
        EXPECT_EQ(merror, NO_ERROR) << row[0] << "(" << row[2] << ", " << row[3] << ") reported " << merror;
        merror = NO_ERROR;
        const double err = test::errorUnits(got, want, 0);
        const auto key = std::make_pair(row[0], row[1]);
        errors[key].push_back(err);
        const auto bound = bounds.find(key);
        ASSERT_NE(bound, bounds.end()) << "no bound for " << row[0] << "," << row[1];
        EXPECT_LE(err, bound->second) << row[0] << "(" << row[2] << ", " << row[3] << ") = " << got << ", want "
                                      << row[4];
    }
    if (std::getenv("KESTRUM_BESSEL_REPORT")) {
        for (auto& [key, e] : errors) {
            std::sort(e.begin(), e.end());
            std::printf("%-4s %-10s n %3zu max %8.3g median %7.3g\n", key.first.c_str(), key.second.c_str(), e.size(),
                        e.back(), e[e.size() / 2]);
        }
    }
}

// Past the ends of the recurrence: 1/x beyond the range, and the growth of
// the orders, are overflows; beyond x = MAXLOG an underflow (as before the
// fitted pieces).
TEST(BesselIkSwitches, KnRangeReports) {
    struct Case {
        std::int32_t n;
        double x, value;
        int code;
    } cases[] = {
        {1, 1e-310, kernels::MAXNUM, KERR_OVERFLOW},
        {0, 1e-310, 0.0, NO_ERROR},  // finite: -ln(x/2) - gamma
        {31, 1e-10, kernels::MAXNUM, KERR_OVERFLOW},
        {3, 709.0, 0.0, KERR_UNDERFLOW},
    };
    for (const auto& c : cases) {
        merror = NO_ERROR;
        const double got = kernels::kn(c.n, c.x);
        EXPECT_EQ(merror, c.code) << "kn(" << c.n << ", " << c.x << ")";
        if (c.code != NO_ERROR) EXPECT_EQ(got, c.value) << "kn(" << c.n << ", " << c.x << ")";
        else EXPECT_NEAR(got, 713.9173103438126, 1e-10) << "kn(0, 1e-310)";
    }
    merror = NO_ERROR;
}

} // namespace
} // namespace kestrum
