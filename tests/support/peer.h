// Shared by the tests against the peer library's tables: which expected
// values a double can be compared with, the worst error over a table and
// its checks, and the test names.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/reference.h"

namespace kestrum::test {

// Whether an expected value of magnitude `size` lies beyond the doubles or
// below `smallest` (the subnormal range by default, where a relative error
// means nothing); 0 is kept.
inline bool outsideDoubles(long double size, long double smallest = 2.2250738585072014e-308L) {
    return !(size <= 1.7976931348623157e308L) || (size != 0 && size < smallest);
}

// The columns of a table's arguments, in order, and of its expected
// value; a missing one is a failure of the test (false).
inline bool peerColumns(const Csv& csv, const char* file, const std::vector<const char*>& arguments,
                        const char* expected, std::vector<int>* in, int* out) {
    in->clear();
    for (const char* c : arguments) {
        in->push_back(csv.column(c));
        if (in->back() < 0) {
            ADD_FAILURE() << file << ": no column " << c;
            return false;
        }
    }
    *out = csv.column(expected);
    if (*out < 0) ADD_FAILURE() << file << ": no column " << expected;
    return *out >= 0;
}

// Reads a peer table and finds the columns of its arguments and of its
// expected value.  False where the table is absent (the test is then
// marked skipped) or a column is missing (a failure); the caller returns.
inline bool openPeerTable(const char* file, const std::vector<const char*>& arguments, const char* expected, Csv* csv,
                          std::vector<int>* in, int* out) {
    const std::string path = peerDataDir() + "/" + file;
    if (!std::filesystem::exists(path)) {
        [&] { GTEST_SKIP() << "no peer table " << path; }();
        return false;
    }
    *csv = readCsv(path);
    return peerColumns(*csv, file, arguments, expected, in, out);
}

// The worst error over the rows of a table and the row it came from.
struct PeerWorst {
    double err = 0;
    std::string row;
    std::size_t used = 0;

    // Counts a row of error e; describe() gives the row's text, asked for
    // only when e is a new worst (a NaN error always is).
    template <class Describe>
    void add(double e, Describe describe) {
        ++used;
        if (!(e <= err)) {
            err = e;
            row = describe();
        }
    }
};

// A table must give rows, and its worst error must lie within the bound;
// the worst is recorded as the test's property "worst".
inline void expectWithin(const PeerWorst& w, const char* file, double bound, const char* why) {
    EXPECT_GT(w.used, 0u) << file;
    EXPECT_LE(w.err, bound) << file << " (" << w.used << " rows), worst " << w.row << "; limit: " << why;
    ::testing::Test::RecordProperty("worst", std::to_string(w.err));
}

// The test name of a function on a table: function_file without the
// ending, other characters than letters and digits as '_'.  With
// markUpper, each capital is preceded by 'U', so that names differing only
// by case (Jv, jv) stay apart.
inline std::string peerTestName(const char* function, const char* file, bool markUpper = false) {
    std::string n = std::string(function) + "_" + file;
    n = n.substr(0, n.find('.'));
    std::string s;
    for (char c : n) {
        if (markUpper && std::isupper(static_cast<unsigned char>(c))) s += "U";
        s += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return s;
}

} // namespace kestrum::test
