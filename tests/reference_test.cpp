// Every row of every reference table (tests/data/*.ref.csv), evaluated
// through the bridge and held to the bound of its function and region
// (tests/data/*.bounds.csv), in units of 2^-52.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

// Merges all bounds files into one map. filesIn sorts its result, so when two files bound the same
// function and region, the one later in name order wins.
Bounds allBounds() {
    Bounds all;
    for (const auto& f : filesIn(dataDir(), ".bounds.csv")) {
        for (const auto& [key, value] : loadBounds(f)) all[key] = value;
    }
    return all;
}

class ReferenceTable : public ::testing::TestWithParam<std::string> {};

TEST_P(ReferenceTable, WithinBounds) {
    // Loaded once per process and shared by all table instances.
    static const Bounds bounds = allBounds();
    const auto rows = loadReference(GetParam());
    ASSERT_FALSE(rows.empty()) << GetParam() << " holds no rows";
    struct Miss {
        double err;
        std::string what;
    };
    std::vector<Miss> misses;
    for (const auto& r : rows) {
        auto bound = bounds.find({r.function, r.region});
        // A missing bound fails the test on its own and the row is skipped, so it does not appear
        // in the count of misses below.
        if (bound == bounds.end()) {
            ADD_FAILURE() << "no bound for " << r.function << " in region " << r.region;
            continue;
        }
        EvalResult got = evaluate(r.function, r.args);
        if (!got.found) {
            // An infinite error puts rows without any value at the top of the sorted report.
            misses.push_back({INFINITY, r.text + " : no such function"});
            continue;
        }
        if (!got.ok) {
            misses.push_back({INFINITY, r.text + " : raised " + got.error});
            continue;
        }
        double err = errorUnits(got.value, r.re, r.im);
        // Written as a negated <= so that a NaN error counts as a miss; err > bound would let it
        // pass.
        if (!(err <= bound->second)) {
            std::ostringstream s;
            s.precision(17);
            s << r.text << " : got " << got.value.real() << (got.value.imag() < 0 ? "" : "+")
              << got.value.imag() << "i, error " << err << " > " << bound->second;
            misses.push_back({err, s.str()});
        }
    }
    std::sort(misses.begin(), misses.end(), [](const Miss& a, const Miss& b) { return a.err > b.err; });
    std::ostringstream report;
    // Only the 20 worst rows are printed, while the count in the message covers all of them.
    for (std::size_t i = 0; i < misses.size() && i < 20; ++i) report << "\n  " << misses[i].what;
    EXPECT_EQ(misses.size(), 0u) << misses.size() << " of " << rows.size() << " rows out of bounds in " << GetParam()
                            << report.str();
}

std::string tableName(const ::testing::TestParamInfo<std::string>& info) { return tableTestName(info.param); }

INSTANTIATE_TEST_SUITE_P(Data, ReferenceTable, ::testing::ValuesIn(filesIn(dataDir(), ".ref.csv")), tableName);
// With no table in the data directory the value list is empty, which GoogleTest would otherwise
// report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReferenceTable);

} // namespace
} // namespace kestrum::test
