// Accuracy of the complex Bessel, Hankel and Airy drivers: every row of the
// mpmath tables tests/data/bessel_complex_*.ref.csv (and *.drv.csv: the rows
// beyond the size limit and those of real argument) evaluated through the
// one-value face (kode 1 for the plain functions, 2 for the scaled "e"
// variants), held to the bound of its function and region
// (tests/data/bessel_complex.bounds.csv), with the drivers' ierr and nz as
// they must be for a representable value, and within the family's goal of
// 64 units times the point's condition number
// (tests/data/bessel_complex_*.cond.csv: cond_z + cond_v, at least 1).  Per
// region the median and the largest error are printed, with the largest ratio
// of the error to the condition number and the number of points beyond 64
// units times it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bessel/zbessel.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;
using bessel::i32;

struct Call {
    C value;
    i32 ierr = 0;
    i32 nz = 0;
};

// The driver call behind a catalog name; false for an unknown name.
bool callDriver(const std::string& name, const std::vector<C>& args, Call& out) {
    if (args.size() == 2) {
        // Jv, Je, Yv, Ye, Iv, Ie, Kv, Ke, H1v, H1e, H2v, H2e.
        const int kode = name.back() == 'e' ? 2 : 1;
        const double v = args[0].real();
        const C z = args[1];
        switch (name[0]) {
        case 'J': out.value = bessel::cbesj(v, z, kode, out.ierr, out.nz); return true;
        case 'Y': out.value = bessel::cbesy(v, z, kode, out.ierr, out.nz); return true;
        case 'I': out.value = bessel::cbesi(v, z, kode, out.ierr, out.nz); return true;
        case 'K': out.value = bessel::cbesk(v, z, kode, out.ierr, out.nz); return true;
        case 'H':
            out.value = bessel::cbesh(v, z, kode, name[1] == '1' ? 1 : 2, out.ierr, out.nz);
            return true;
        default: return false;
        }
    }
    if (args.size() != 1) return false;
    // Ai, Ae, Aip, Aep, Bi, Be, Bip, Bep.
    const int id = name.back() == 'p' ? 1 : 0;
    const int airyKode = name[1] == 'e' ? 2 : 1;
    const C z = args[0];
    if (name[0] == 'A') {
        out.value = bessel::cairy(z, id, airyKode, out.ierr, out.nz);
        return true;
    }
    if (name[0] == 'B') {
        out.nz = 0;
        out.value = bessel::cbiry(z, id, airyKode, out.ierr);
        return true;
    }
    return false;
}

// The ierr a representable value must come with: 3 beyond the square root of
// the size limit (32768 for the Bessel drivers, 1023.99... for Airy).
i32 expectedIerr(const std::vector<C>& args) {
    if (args.size() == 2) return (std::abs(args[1]) > 32768.0 || args[0].real() > 32768.0) ? 3 : 0;
    return std::abs(args[0]) > 1023.9999999999995 ? 3 : 0;
}

struct Stat {
    std::vector<double> errs;
    std::vector<double> ratios;  // error / condition number
    double worstRatio = 0;
    int beyondGoal = 0;     // error > 64 units x condition number
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

class BesselDriverTable : public ::testing::TestWithParam<std::string> {};

TEST_P(BesselDriverTable, WithinBounds) {
    static const Bounds bounds = loadBounds(dataDir() + "/bessel_complex.bounds.csv");
    const std::string refPath = GetParam();
    // name.ref.csv or name.drv.csv: both suffixes have the same length.
    const std::string condPath = refPath.substr(0, refPath.size() - std::string(".ref.csv").size()) + ".cond.csv";
    const auto rows = loadReference(refPath);
    const Csv cond = readCsv(condPath);
    ASSERT_FALSE(rows.empty()) << refPath;
    // The condition numbers belong to the rows in the same order.
    ASSERT_EQ(cond.rows.size(), rows.size()) << condPath << " does not match " << refPath;
    const int cf = cond.column("function"), cr = cond.column("region");
    const int cz = cond.column("cond_z"), cv = cond.column("cond_v");
    ASSERT_TRUE(cf >= 0 && cr >= 0 && cz >= 0 && cv >= 0) << condPath;

    std::map<std::pair<std::string, std::string>, Stat> stats;
    std::vector<std::pair<double, std::string>> misses;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RefRow& r = rows[i];
        ASSERT_EQ(cond.rows[i][cf], r.function) << condPath << " row " << i;
        ASSERT_EQ(cond.rows[i][cr], r.region) << condPath << " row " << i;
        const double condition = std::max(1.0, std::strtod(cond.rows[i][cz].c_str(), nullptr) + std::strtod(cond.rows[i][cv].c_str(), nullptr));
        auto bound = bounds.find({r.function, r.region});
        if (bound == bounds.end()) {
            ADD_FAILURE() << "no bound for " << r.function << " in region " << r.region;
            continue;
        }
        Call got;
        ASSERT_TRUE(callDriver(r.function, r.args, got)) << r.text;
        const i32 wantIerr = expectedIerr(r.args);
        double err = errorUnits(got.value, r.re, r.im);
        if (got.ierr != wantIerr || got.nz != 0) err = INFINITY;
        Stat& s = stats[{r.function, r.region}];
        s.errs.push_back(err);
        s.ratios.push_back(err / condition);
        s.worstRatio = std::max(s.worstRatio, err / condition);
        if (err > 64 * condition) ++s.beyondGoal;
        const bool goal = err <= 64 * condition;
        if (!(err <= bound->second) || !goal) {
            std::ostringstream m;
            m.precision(17);
            m << r.text << " : got " << got.value.real() << (got.value.imag() < 0 ? "" : "+") << got.value.imag()
              << "i, ierr " << got.ierr << " (want " << wantIerr << "), nz " << got.nz << ", error " << err
              << (err <= bound->second ? " <= " : " > ") << bound->second << ", condition " << condition
              << (goal ? "" : ": beyond 64 units x condition");
            misses.emplace_back(err, m.str());
        }
    }

    std::printf("%-5s %-16s %5s %10s %12s %10s %12s %6s\n", "func", "region", "n", "median", "max", "med/cond",
                "max/cond", ">64c");
    for (const auto& [key, s] : stats)
        std::printf("%-5s %-16s %5zu %10.3g %12.4g %10.3g %12.4g %6d\n", key.first.c_str(), key.second.c_str(),
                    s.errs.size(), median(s.errs), *std::max_element(s.errs.begin(), s.errs.end()),
                    median(s.ratios), s.worstRatio, s.beyondGoal);

    std::sort(misses.begin(), misses.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::ostringstream report;
    for (std::size_t i = 0; i < misses.size() && i < 25; ++i) report << "\n  " << misses[i].second;
    EXPECT_EQ(misses.size(), 0u) << misses.size() << " of " << rows.size() << " rows out of bounds or beyond the goal in " << refPath
                                 << report.str();
}

std::string tableName(const ::testing::TestParamInfo<std::string>& info) { return tableTestName(info.param); }

std::vector<std::string> driverTables() {
    std::vector<std::string> out;
    // The .drv.csv tables hold the rows beyond the size limit, which the
    // user functions report as a partial loss, and the rows of real argument,
    // which they give to the real kernels; only this test reads them.
    for (const char* suffix : {".ref.csv", ".drv.csv"})
        for (const auto& f : filesIn(dataDir(), suffix))
            if (std::filesystem::path(f).filename().string().rfind("bessel_complex_", 0) == 0) out.push_back(f);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Data, BesselDriverTable, ::testing::ValuesIn(driverTables()), tableName);

} // namespace
} // namespace kestrum::test
