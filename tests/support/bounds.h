// Shared by the tests that hold a reference table to per-region bounds: the
// worst error of each (function, region) and the point where it fell, and
// the check of each region's worst against its bound.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernels/error_model.h"
#include "tests/support/reference.h"

namespace kestrum::test {

// The largest error per (function, region), with the point where it fell.
using Worst = std::map<std::pair<std::string, std::string>, std::pair<double, std::string>>;

// Keeps err at `where` as its region's worst when it is larger than the
// worst so far; a NaN error is, and stays, the worst.
inline void noteWorst(Worst& worst, const std::string& function, const std::string& region, double err,
                      const std::string& where) {
    auto& w = worst[{function, region}];
    if (!(err <= w.first) && !std::isnan(w.first)) w = {err, where};
}

// Every region's worst error within its bound; a region without a bound
// fails.
inline void expectWithinBounds(const Worst& worst, const Bounds& bounds) {
    for (const auto& [key, w] : worst) {
        auto bound = bounds.find(key);
        if (bound == bounds.end()) {
            ADD_FAILURE() << "no bound for " << key.first << " in " << key.second << " (max " << w.first << " at "
                          << w.second << ")";
            continue;
        }
        EXPECT_LE(w.first, bound->second) << key.first << " in " << key.second << ": " << w.second;
    }
}

// The rows of a kernel table (kernel,region,a,b,value,cond, as
// tools/refgen.py's write_kernel_rows writes it) through
// value(kernel, a, b): no failure reported, and per region the largest
// error within its bound, in units of 2^-52 divided by max(1, cond) (cond:
// the condition number of the value for rounding of the inputs), or as it
// is where relative(region) says the kernel is accurate in relative terms.
// KESTRUM_BESSEL_REPORT=1 prints per region the maximum and median of that
// error and of the plain relative error.
template <class Value, class Relative>
void expectKernelTableWithinBounds(const std::string& table, const std::string& boundsFile, Value value,
                                   Relative relative) {
    const auto bounds = loadBounds(dataDir() + "/" + boundsFile);
    const Csv csv = readCsv(dataDir() + "/" + table);
    ASSERT_FALSE(csv.rows.empty()) << table;
    std::map<std::pair<std::string, std::string>, std::vector<double>> errors, raw;
    Worst worst;
    for (const auto& row : csv.rows) {
        // (strtod: stod refuses subnormal inputs.)
        const double a = std::strtod(row[2].c_str(), nullptr), b = std::strtod(row[3].c_str(), nullptr);
        const long double want = std::strtold(row[4].c_str(), nullptr);
        const double cond = std::strtod(row[5].c_str(), nullptr);
        merror = NO_ERROR;
        const double got = value(row[0], a, b);
        EXPECT_EQ(merror, NO_ERROR) << row[0] << "(" << row[2] << ", " << row[3] << ") reported " << merror;
        merror = NO_ERROR;
        const double plain = errorUnits(got, want, 0);
        const double err = plain / (relative(row[1]) ? 1.0 : std::max(1.0, cond));
        const auto key = std::make_pair(row[0], row[1]);
        errors[key].push_back(err);
        raw[key].push_back(plain);
        noteWorst(worst, row[0], row[1], err, row[0] + "(" + row[2] + ", " + row[3] + ")");
    }
    if (std::getenv("KESTRUM_BESSEL_REPORT") != nullptr) {
        for (auto& [key, e] : errors) {
            std::sort(e.begin(), e.end());
            auto& r = raw[key];
            std::sort(r.begin(), r.end());
            const auto& w = worst[key];
            std::printf("%-7s %-26s n %4zu  /cond max %8.3g median %7.3g  raw max %8.3g median %7.3g  %s\n",
                        key.first.c_str(), key.second.c_str(), e.size(), w.first, e[e.size() / 2], r.back(),
                        r[r.size() / 2], w.second.c_str());
        }
    }
    expectWithinBounds(worst, bounds);
}

} // namespace kestrum::test
