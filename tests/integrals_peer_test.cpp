// The Riemann zeta function and E_n against the peer library's tables,
// through the bridge.  Bounds are in units of 2^-52; rows whose value lies
// outside the normal double range are skipped.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/peer.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

struct PeerTable {
    const char* file;
    const char* function;                // our function
    std::vector<const char*> arguments;  // its arguments, by column name
    const char* value;                   // the expected value's column
    double bound;
};

// The zeta tables cover s > 1, s just above and below 1, s < 1 down to
// -30, and integers from -61 to 60; the E_n tables n = 0 ... 19 for small
// and for moderate z, and E_1 down to z = 1e-9.
const PeerTable tables[] = {
    {"zeta_data.csv", "Zeta", {"s"}, "zeta", 1.5},
    {"zeta_neg_data.csv", "Zeta", {"s"}, "zeta", 5},
    {"zeta_1_up_data.csv", "Zeta", {"s"}, "zeta", 3},
    {"zeta_1_below_data.csv", "Zeta", {"s"}, "zeta", 2},
    {"zeta_spots.csv", "Zeta", {"s"}, "zeta", 2.5},
    {"expint_data.csv", "Ei", {"n", "z"}, "expint_En", 7},
    {"expint_small_data.csv", "Ei", {"n", "z"}, "expint_En", 3.5},
    {"expint_1_data.csv", "Ei", {"n", "z"}, "expint_En", 4.5},
};

void PrintTo(const PeerTable& t, std::ostream* os) { *os << t.file; }

class IntegralsPeer : public ::testing::TestWithParam<PeerTable> {};

TEST_P(IntegralsPeer, WithinBound) {
    const PeerTable& t = GetParam();
    Csv csv;
    std::vector<int> in;
    int out = -1;
    if (!openPeerTable(t.file, t.arguments, t.value, &csv, &in, &out)) return;

    std::size_t used = 0, failures = 0;
    double worst = 0;
    std::ostringstream report;
    report.precision(17);
    for (const auto& row : csv.rows) {
        const long double expected = std::strtold(row[out].c_str(), nullptr);
        const long double magnitude = std::fabs(expected);
        if (magnitude > DBL_MAX || (magnitude != 0 && magnitude < DBL_MIN)) continue;
        std::vector<std::complex<double>> args;
        for (int c : in) args.emplace_back(std::strtod(row[c].c_str(), nullptr), 0.0);
        ++used;
        const EvalResult r = evaluate(t.function, args);
        ASSERT_TRUE(r.found) << t.function;
        const double err = r.ok ? errorUnits(r.value, expected, 0) : INFINITY;
        worst = std::max(worst, err);
        if (!(err <= t.bound) && ++failures <= 10) {
            report << "\n  " << t.function << "(" << args[0].real();
            for (std::size_t i = 1; i < args.size(); ++i) report << ", " << args[i].real();
            report << ") = " << (r.ok ? std::to_string(r.value.real()) : r.error) << ", expected "
                   << row[out] << ", error " << err;
        }
    }
    EXPECT_GT(used, 0u) << t.file;
    EXPECT_EQ(failures, 0u) << failures << " of " << used << " rows of " << t.file << " beyond " << t.bound
                            << " (worst " << worst << ")" << report.str();
}

std::string tableName(const ::testing::TestParamInfo<PeerTable>& info) {
    std::string n = info.param.file;
    n = n.substr(0, n.find('.'));
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Tables, IntegralsPeer, ::testing::ValuesIn(tables), tableName);

} // namespace
} // namespace kestrum::test
