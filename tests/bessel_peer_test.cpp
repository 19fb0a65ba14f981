// The Bessel, spherical Bessel and Airy functions against the peer
// library's tables, evaluated through the bridge.  Bounds are in units of
// 2^-52 of relative error, per table; rows whose expected value lies
// outside the normal double range are skipped.
//
// The tables whose rows go (in part) to the complex drivers are
// instantiated as BesselComplexPath/....
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "functions/error_model.h"
#include "tests/support/peer.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

struct PeerTable {
    const char* file;
    const char* function;             // user function evaluated
    std::vector<const char*> inputs;  // columns passed as arguments, in order
    const char* expected;             // column holding the expected value
    double bound;                     // max error, units of 2^-52
    const char* why;                  // what limits the bound
    // Complex path: evaluated with the partial-loss report off (the drivers
    // report it beyond |z| = 2^15 however good the value), and rows below
    // 1e-290 skipped, where the drivers flush to 0 (their underflow
    // threshold e^-700.9 less the order's margin).
    bool drivers = false;
};

void PrintTo(const PeerTable& t, std::ostream* os) { *os << t.function << " on " << t.file; }

class BesselPeer : public ::testing::TestWithParam<PeerTable> {};

TEST_P(BesselPeer, WithinBound) {
    const PeerTable& t = GetParam();
    Csv csv;
    std::vector<int> in;
    int out = -1;
    if (!openPeerTable(t.file, t.inputs, t.expected, &csv, &in, &out)) return;

    PeerWorst worst;
    for (const auto& row : csv.rows) {
        const long double want = std::strtold(row[out].c_str(), nullptr);
        // Skip what a double cannot hold (and the subnormal range, where a
        // relative error means nothing); a nonzero value written that reads
        // as 0 lies below even the long double range.
        const bool underflowed = want == 0 && row[out].find_first_of("123456789") < row[out].find_first_of("eE");
        const long double smallest = t.drivers ? 1e-290L : 2.2250738585072014e-308L;
        if (outsideDoubles(std::fabs(want), smallest) || underflowed) continue;
        std::vector<std::complex<double>> args;
        for (int c : in) args.emplace_back(std::strtod(row[c].c_str(), nullptr), 0.0);
        if (t.drivers) maskploss = 0;
        EvalResult r = evaluate(t.function, args);
        maskploss = 1;
        ASSERT_TRUE(r.found) << t.function;
        std::ostringstream what;
        what.precision(17);
        what << t.function << "(" << args[0].real();
        for (std::size_t i = 1; i < args.size(); ++i) what << ", " << args[i].real();
        what << ")";
        if (!r.ok) {
            ADD_FAILURE() << what.str() << " raised " << r.error << ", expected " << static_cast<double>(want);
            continue;
        }
        worst.add(errorUnits(r.value, want, 0), [&] {
            what << " = " << r.value.real() << ", expected " << static_cast<double>(want);
            return what.str();
        });
    }
    expectWithin(worst, t.file, t.bound, t.why);
}

// Jv and jv are both tested: capitals are marked.
std::string peerName(const ::testing::TestParamInfo<PeerTable>& info) {
    return peerTestName(info.param.function, info.param.file, true);
}

// Every row by the real kernels.
const PeerTable realTables[] = {
    {"bessel_j_data.csv", "Jv", {"v", "x"}, "cyl_bessel_j", 21, "next to the zeros of J at x of 15 and more"},
    {"bessel_j_int_data.csv", "Jv", {"v", "x"}, "cyl_bessel_j", 24, "next to the zeros of J at x of 30 and more"},
    {"bessel_j_large_data.csv", "Jv", {"v", "x"}, "cyl_bessel_j", 340,
     "x up to 4e4 next to a zero, where the condition number x J'/J is up to 7e5"},
    {"bessel_j_spots.csv", "Jv", {"v", "x"}, "cyl_bessel_j", 58, "the same at x = 1e6"},
    {"bessel_y01_data.csv", "Yv", {"v", "x"}, "cyl_neumann", 2, ""},
    {"bessel_yn_data.csv", "Yv", {"v", "x"}, "cyl_neumann", 700, "forward recurrence of Y next to a zero"},
    {"sph_bessel_data.csv", "jv", {"n", "x"}, "sph_bessel", 62, "J of order n + 1/2 next to a zero at x of 1000"},
    {"airy_spots.csv", "Ai", {"x"}, "airy_ai", 3, ""},
    {"airy_spots.csv", "Bi", {"x"}, "airy_bi", 3, ""},
    {"airy_spots.csv", "Aip", {"x"}, "airy_ai_prime", 3, ""},
    {"airy_spots.csv", "Bip", {"x"}, "airy_bi_prime", 3, ""},
};

// Rows beyond the real paths (non-integer orders of Y and K, I beyond x =
// 28 or order 30, K beyond order 31, the spherical Neumann function).
const PeerTable complexTables[] = {
    {"bessel_k_int_data.csv", "Kv", {"v", "x"}, "cyl_bessel_k", 175, "K of order 88 at 125", true},
    {"bessel_y_spots.csv", "Yv", {"v", "x"}, "cyl_neumann", 2.9e4, "Y at x = 2e4, condition number x Y'/Y about 3e4", true},
    {"bessel_yv_data.csv", "Yv", {"v", "x"}, "cyl_neumann", 1.5e5, "Y at x = 3.2e4, condition number about 2e5", true},
    {"bessel_i_data.csv", "Iv", {"v", "x"}, "cyl_bessel_i", 275, "I of order 99 at 25", true},
    {"bessel_i_int_data.csv", "Iv", {"v", "x"}, "cyl_bessel_i", 36, "", true},
    {"bessel_i_spots.csv", "Iv", {"v", "x"}, "cyl_bessel_i", 60, "", true},
    {"bessel_k_data.csv", "Kv", {"v", "x"}, "cyl_bessel_k", 400, "K of order 99 at 503", true},
    {"bessel_k_spots.csv", "Kv", {"v", "x"}, "cyl_bessel_k", 275, "K of order 141 at 100", true},
    {"sph_neumann_data.csv", "yv", {"n", "x"}, "sph_neumann", 40, "", true},
};

INSTANTIATE_TEST_SUITE_P(BesselFamily, BesselPeer, ::testing::ValuesIn(realTables), peerName);
INSTANTIATE_TEST_SUITE_P(BesselComplexPath, BesselPeer, ::testing::ValuesIn(complexTables), peerName);

} // namespace
} // namespace kestrum::test
