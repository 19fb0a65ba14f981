// The gamma family against the peer library's tables (gamma, log-gamma,
// digamma, beta and binomial coefficients), evaluated through the bridge.
// Bounds are in units of 2^-52 of relative error, per table; rows whose
// expected value lies outside the double range are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/peer.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

struct PeerTable {
    const char* file;
    const char* function;              // user function evaluated
    std::vector<const char*> inputs;   // columns passed as arguments, in order
    const char* expected;              // column holding the expected value
    bool reciprocal;                   // compare with 1/expected (rgam against gamma)
    bool realPart;                     // compare the real part only (ln|gamma| of negative z)
    double bound;                      // max error, units of 2^-52
    const char* why;                   // what limits the bound
};

const PeerTable tables[] = {
    {"test_gamma_data__factorials.csv", "rgam", {"z"}, "tgamma", true, false, 3, ""},
    {"test_gamma_data__near_0.csv", "rgam", {"z"}, "tgamma", true, false, 4, ""},
    {"test_gamma_data__near_1.csv", "rgam", {"z"}, "tgamma", true, false, 4, ""},
    {"test_gamma_data__near_2.csv", "rgam", {"z"}, "tgamma", true, false, 4, ""},
    {"test_gamma_data__near_m10.csv", "rgam", {"z"}, "tgamma", true, false, 3, ""},
    {"test_gamma_data__near_m55.csv", "rgam", {"z"}, "tgamma", true, false, 2.5, ""},
    {"test_gamma_data__factorials.csv", "lgam", {"z"}, "lgamma", false, true, 2, ""},
    {"test_gamma_data__near_0.csv", "lgam", {"z"}, "lgamma", false, true, 2, ""},
    {"test_gamma_data__near_1.csv", "lgam", {"z"}, "lgamma", false, true, 2, ""},
    {"test_gamma_data__near_2.csv", "lgam", {"z"}, "lgamma", false, true, 1, ""},
    {"test_gamma_data__near_m10.csv", "lgam", {"z"}, "lgamma", false, true, 2, ""},
    {"test_gamma_data__near_m55.csv", "lgam", {"z"}, "lgamma", false, true, 2, ""},
    {"digamma_data.csv", "Psi", {"x"}, "digamma", false, false, 2, ""},
    {"digamma_neg_data.csv", "Psi", {"x"}, "digamma", false, false, 3, ""},
    {"digamma_root_data.csv", "Psi", {"x"}, "digamma", false, false, 1.5, ""},
    {"digamma_small_data.csv", "Psi", {"x"}, "digamma", false, false, 2, ""},
    {"digamma_spots.csv", "Psi", {"x"}, "digamma", false, false, 1, ""},
    {"beta_small_data.csv", "beta", {"a", "b"}, "beta", false, false, 4, ""},
    {"beta_med_data.csv", "beta", {"a", "b"}, "beta", false, false, 6, ""},
    {"beta_exp_data.csv", "beta", {"a", "b"}, "beta", false, false, 16, ""},
    {"binomial_data.csv", "binomial", {"n", "k"}, "binomial_coefficient", false, false, 3, ""},
    {"binomial_large_data.csv", "binomial", {"n", "k"}, "binomial_coefficient", false, false, 3.5, ""},
};

void PrintTo(const PeerTable& t, std::ostream* os) { *os << t.function << " on " << t.file; }

class GammaPeer : public ::testing::TestWithParam<PeerTable> {};

TEST_P(GammaPeer, WithinBound) {
    const PeerTable& t = GetParam();
    Csv csv;
    std::vector<int> in;
    int out = -1;
    if (!openPeerTable(t.file, t.inputs, t.expected, &csv, &in, &out)) return;

    PeerWorst worst;
    for (const auto& row : csv.rows) {
        long double want = std::strtold(row[out].c_str(), nullptr);
        if (t.reciprocal) want = 1.0L / want;
        // Skip what a double cannot hold.
        if (outsideDoubles(std::fabs(want))) continue;
        std::vector<std::complex<double>> args;
        for (int c : in) args.emplace_back(std::strtod(row[c].c_str(), nullptr), 0.0);
        EvalResult r = evaluate(t.function, args);
        ASSERT_TRUE(r.found) << t.function;
        std::ostringstream what;
        what.precision(17);
        what << t.function << "(" << args[0].real() << (args.size() > 1 ? ", " + row[in[1]] : "") << ")";
        if (!r.ok) {
            ADD_FAILURE() << what.str() << " raised " << r.error;
            continue;
        }
        const std::complex<double> got = t.realPart ? std::complex<double>(r.value.real(), 0) : r.value;
        worst.add(errorUnits(got, want, 0), [&] {
            what << " = " << got.real() << ", expected " << static_cast<double>(want);
            return what.str();
        });
    }
    expectWithin(worst, t.file, t.bound, t.why);
}

std::string peerName(const ::testing::TestParamInfo<PeerTable>& info) {
    return peerTestName(info.param.function, info.param.file);
}

INSTANTIATE_TEST_SUITE_P(GammaFamily, GammaPeer, ::testing::ValuesIn(tables), peerName);

} // namespace
} // namespace kestrum::test
