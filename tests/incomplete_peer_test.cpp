// The peer library's tables of the incomplete gamma and beta integrals, their
// inverses and the hypergeometric functions, evaluated through the bridge.
// A row whose value lies outside the normal double range is skipped.  Every
// value returned must lie within the table's bound (units of 2^-52); a row
// may instead be answered with a report (loss of precision, underflow, ...),
// which is how the functions decline what their methods cannot deliver, but
// no more rows than measured may be declined.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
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
    const char* function;
    std::vector<const char*> inputs;  // columns, in the function's argument order
    const char* value;                // the expected column
    double bound;                     // units of 2^-52
    std::size_t maxDeclined;          // rows answered with a report
};

std::ostream& operator<<(std::ostream& os, const PeerTable& t) { return os << t.file << ":" << t.value; }

// A written 0 (all digits of the mantissa zero), as opposed to a tiny
// value that only parses as 0.
bool exactZero(const std::string& text) {
    for (char c : text) {
        if (c == 'e' || c == 'E') break;
        if (c >= '1' && c <= '9') return false;
    }
    return true;
}

class IncompletePeer : public ::testing::TestWithParam<PeerTable> {};

TEST_P(IncompletePeer, WithinBounds) {
    const PeerTable& t = GetParam();
    Csv csv;
    std::vector<int> in;
    int out = -1;
    if (!openPeerTable(t.file, t.inputs, t.value, &csv, &in, &out)) return;

    struct Miss {
        double err;
        std::string what;
    };
    std::vector<Miss> misses;
    std::vector<std::string> declined;
    std::size_t used = 0;
    double worst = 0;
    for (const auto& row : csv.rows) {
        const long double expected = std::strtold(row[out].c_str(), nullptr);
        const long double mag = std::fabs(expected);
        if (!std::isfinite(static_cast<double>(expected)) || mag > DBL_MAX || (mag != 0 && mag < DBL_MIN))
            continue;
        if (mag == 0 && !exactZero(row[out])) continue;  // below even the long double range
        std::vector<std::complex<double>> args;
        for (int c : in) args.emplace_back(std::strtod(row[c].c_str(), nullptr), 0.0);
        ++used;
        std::ostringstream text;
        text.precision(17);
        text << t.function << "(";
        for (std::size_t i = 0; i < args.size(); ++i) text << (i ? ", " : "") << args[i].real();
        text << ") = " << row[out];
        EvalResult got = evaluate(t.function, args);
        ASSERT_TRUE(got.found) << t.function;
        if (!got.ok) {
            declined.push_back(text.str() + " : " + got.error);
            continue;
        }
        const double err = errorUnits(got.value, expected, 0);
        worst = std::max(worst, err);
        if (!(err <= t.bound)) {
            std::ostringstream s;
            s.precision(17);
            s << text.str() << " : got " << got.value.real() << ", error " << err;
            misses.push_back({err, s.str()});
        }
    }
    std::sort(misses.begin(), misses.end(), [](const Miss& a, const Miss& b) { return a.err > b.err; });
    std::ostringstream report;
    for (std::size_t i = 0; i < misses.size() && i < 15; ++i) report << "\n  " << misses[i].what;
    EXPECT_TRUE(misses.empty()) << misses.size() << " of " << used << " rows beyond " << t.bound << " in "
                                << t.file << report.str();
    std::ostringstream dec;
    for (std::size_t i = 0; i < declined.size() && i < 15; ++i) dec << "\n  " << declined[i];
    EXPECT_LE(declined.size(), t.maxDeclined) << "declined in " << t.file << ":" << dec.str();
    EXPECT_GT(used, declined.size()) << t.file << ": nothing evaluated";
    RecordProperty("rows", static_cast<int>(used));
    RecordProperty("declined", static_cast<int>(declined.size()));
    RecordProperty("worst_units", std::to_string(worst));
}

// Bounds are about 1.5 times the largest error measured.  Where they are
// large the method sets them: the inverse of the incomplete gamma integral
// for small a, whose root x is conditioned as 1/a and comes out to about
// |ln x|/2 rounding units; the tails of the incomplete integrals, whose
// exponent of size L costs about L rounding units; the
// series of the hypergeometric functions, whose estimates let through a
// cancellation of up to about 1e4 (larger ones are declined); the long
// continued fractions of ibeta for large a or b, whose rounding grows with
// their length (beyond 1e-12 they are declined).
const PeerTable tables[] = {
    // Incomplete gamma: P = igam, Q = igamc; the inverse of Q.
    {"igamma_small_data.csv", "igam", {"a", "z"}, "gamma_p", 4, 0},
    {"igamma_small_data.csv", "igamc", {"a", "z"}, "gamma_q", 4, 0},
    {"igamma_med_data.csv", "igam", {"a", "z"}, "gamma_p", 650, 0},
    {"igamma_med_data.csv", "igamc", {"a", "z"}, "gamma_q", 43, 0},
    {"igamma_big_data.csv", "igam", {"a", "z"}, "gamma_p", 360, 0},
    {"igamma_big_data.csv", "igamc", {"a", "z"}, "gamma_q", 290, 0},
    {"igamma_int_data.csv", "igam", {"a", "z"}, "gamma_p", 150, 0},
    {"igamma_int_data.csv", "igamc", {"a", "z"}, "gamma_q", 7, 0},
    {"gamma_inv_small_data.csv", "igami", {"a", "p"}, "gamma_q_inv", 830, 0},
    {"gamma_inv_data.csv", "igami", {"a", "p"}, "gamma_q_inv", 4, 0},
    {"gamma_inv_big_data.csv", "igami", {"a", "p"}, "gamma_q_inv", 4, 0},
    // Incomplete beta (regularised) and its inverse.
    {"ibeta_small_data.csv", "ibeta", {"a", "b", "x"}, "ibeta", 36, 0},
    {"ibeta_data.csv", "ibeta", {"a", "b", "x"}, "ibeta", 400, 0},
    {"ibeta_int_data.csv", "ibeta", {"a", "b", "x"}, "ibeta", 12, 0},
    {"ibeta_large_data.csv", "ibeta", {"a", "b", "x"}, "ibeta", 800, 0},
    {"ibeta_large_asym_data.csv", "ibeta", {"a", "b", "x"}, "ibeta", 4.2e5, 100},
    {"ibeta_asym.csv", "ibeta", {"a", "b", "x"}, "ibeta", 4, 101},
    {"ibeta_inv_data.csv", "ibetai", {"a", "b", "p"}, "ibeta_inv", 2.9e5, 2},
    // Hypergeometric functions.
    {"hypergeometric_1F1.csv", "hyp1f1", {"a", "b", "z"}, "hypergeometric_1F1", 7200, 407},
    {"hypergeometric_1F1_small_random.csv", "hyp1f1", {"a", "b", "z"}, "hypergeometric_1F1", 5200, 121},
    {"hypergeometric_1F1_big.csv", "hyp1f1", {"a", "b", "z"}, "hypergeometric_1F1", 460, 169},
    {"hypergeometric_1f1_neg_int.csv", "hyp1f1", {"a", "b", "z"}, "hypergeometric_1F1", 250, 4},
    {"hypergeometric_1F1_spots.csv", "hyp1f1", {"a", "b", "z"}, "hypergeometric_1F1", 6100, 130},
    {"hypergeometric_2F0.csv", "hyp2f0", {"a1", "a2", "z"}, "hypergeometric_2F0", 2300, 2},
    {"hypergeometric_2F0_large_z.csv", "hyp2f0", {"a1", "a2", "z"}, "hypergeometric_2F0", 16, 0},
    {"hypergeometric_2F0_integer_a2.csv", "hyp2f0", {"a1", "a2", "z"}, "hypergeometric_2F0", 65, 0},
    {"hypergeometric_2F0_half.csv", "hyp2f0", {"a1", "a2", "z"}, "hypergeometric_2F0", 150, 1},
    {"hypergeometric_1F2.csv", "hyp1f2", {"a1", "b1", "b2", "z"}, "hypergeometric_1F2", 3700, 23},
    {"hypergeometric_2F1.csv", "hyp2f1", {"a1", "a2", "b1", "z"}, "hypergeometric_2F1", 5100, 194},
};

std::string tableName(const ::testing::TestParamInfo<PeerTable>& info) {
    std::string n = std::string(info.param.file) + "_" + info.param.function;
    n = n.substr(0, n.find(".csv")) + "_" + info.param.function;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Tables, IncompletePeer, ::testing::ValuesIn(tables), tableName);

} // namespace
} // namespace kestrum::test
