// Y of real order on the positive real axis, where zbesy_ computes in real
// arithmetic: the driver's outcome (ierr, nz, a zero imaginary part) around
// the switches between the real methods and the limits of that path, the
// values of a call with several orders, and what the path must hand to the
// complex one.  The values through the user functions are in
// tests/data/bessel_yreal.ref.csv (reference_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <vector>

#include "bessel/zbessel.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using bessel::i32;

struct Call {
    std::vector<double> re, im;
    i32 nz = -1, ierr = -1;
};

Call zbesy(double v, double x, i32 n, i32 kode = 1, double zi = 0.0) {
    Call c;
    c.re.assign(n, NAN);
    c.im.assign(n, NAN);
    std::vector<double> wr(n), wi(n);
    bessel::zbesy_(&x, &zi, &v, &kode, &n, c.re.data(), c.im.data(), &c.nz, wr.data(), wi.data(), &c.ierr);
    return c;
}

// Every row of the Yv table's sequences: one call with n orders, each value
// within the bound, ierr and nz 0, the imaginary parts exactly 0, for both
// kode (on the real axis the scaling factor is 1).
TEST(BesselYReal, SequencesOfOrders) {
    const auto rows = loadReference(dataDir() + "/bessel_yreal_seq.csv");
    const Bounds bounds = loadBounds(dataDir() + "/bessel_yreal.bounds.csv");
    ASSERT_FALSE(rows.empty());
    const double bound = bounds.at({"Y", "yreal_sequence"});
    double worst = 0;
    for (const auto& r : rows) {
        const double v = r.args[0].real(), x = r.args[1].real();
        const i32 n = static_cast<i32>(r.args[2].real()), i = static_cast<i32>(r.args[3].real());
        for (i32 kode : {1, 2}) {
            const Call c = zbesy(v, x, n, kode);
            ASSERT_EQ(c.ierr, 0) << r.text;
            ASSERT_EQ(c.nz, 0) << r.text;
            EXPECT_EQ(c.im[i], 0.0) << r.text;
            const double err = errorUnits({c.re[i], c.im[i]}, r.re, r.im);
            worst = std::max(worst, err);
            EXPECT_LE(err, bound) << r.text << " kode " << kode << ": got " << c.re[i];
        }
    }
    std::printf("Y sequences: max %.3g units\n", worst);
}

// Both sides of each switch and limit give the same outcome as the complex
// path would: ierr 0 and nz 0 inside the size limit, ierr 3 beyond its
// square root (about 32768), the overflow of huge values (ierr 2), and
// x = -0 in the imaginary part treated as the real axis.
TEST(BesselYReal, OutcomesAtTheLimits) {
    struct Case {
        double v, x;
        i32 n, ierr;
    };
    for (const Case& k : {Case{0.3, 32766.9, 1, 0}, Case{0.3, 32768.5, 1, 3}, Case{2.5, 40000.0, 2, 3},
                          Case{59.8, 3.0, 1, 0}, Case{59.5, 3.0, 2, 0}, Case{12.4, 1e-300, 1, 2},
                          Case{58.3, 1e-6, 1, 2}, Case{59.0, 0.002, 1, 0}, Case{0.4, 1e-310, 1, 2}}) {
        const Call c = zbesy(k.v, k.x, k.n);
        EXPECT_EQ(c.ierr, k.ierr) << k.v << " " << k.x;
        if (k.ierr == 0 || k.ierr == 3) {
            EXPECT_EQ(c.nz, 0) << k.v << " " << k.x;
            for (i32 i = 0; i < k.n; ++i) {
                EXPECT_TRUE(std::isfinite(c.re[i]) && c.re[i] != 0.0) << k.v << " " << k.x;
                EXPECT_EQ(c.im[i], 0.0) << k.v << " " << k.x;
            }
        }
    }
    // Below the axis, x - 0i, the same values.
    for (double v : {0.3, 4.5, 17.25}) {
        for (double x : {0.9, 7.0, 45.0}) {
            const Call a = zbesy(v, x, 1, 1, 0.0), b = zbesy(v, x, 1, 1, -0.0);
            EXPECT_EQ(a.re[0], b.re[0]) << v << " " << x;
            EXPECT_EQ(b.im[0], 0.0) << v << " " << x;
        }
    }
}

} // namespace
} // namespace kestrum::test
