// Shared test support: evaluation through the bridge as a host does, the
// reference tables under tests/data, and error measurement in units of
// 2^-52.
#pragma once

#include <complex>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrum::test {

struct EvalResult {
    bool found = false;  // a registered function matched the name and count
    bool ok = false;     // it returned a value rather than raising
    std::complex<double> value;
    std::string error;   // the raised message when !ok
};

// Evaluates name(args...) through Porvane::Manager::NumericEvaluation
// (registering the catalog on first use).
EvalResult evaluate(const std::string& name, const std::vector<std::complex<double>>& args);

// One row of a reference table.
struct RefRow {
    std::string function;
    std::string region;
    std::vector<std::complex<double>> args;
    long double re = 0, im = 0;
    std::string text;  // the row as written, for messages
};

// A reference table: comment lines start with '#'; the header is
// "function,region,a_re,a_im,...,re,im"; inputs are exact doubles in
// round-trip text, expected values have at least 20 significant digits.
std::vector<RefRow> loadReference(const std::string& path);

// Bounds: "function,region,max" lines (max in units of 2^-52).
using Bounds = std::map<std::pair<std::string, std::string>, double>;
Bounds loadBounds(const std::string& path);

// Relative error of got against the exact value in units of 2^-52, the
// norm-wise relative error |got - exact| / |exact| for a complex value;
// absolute when the exact value is 0.
double errorUnits(std::complex<double> got, long double re, long double im);

// Every file in dir with the given suffix, sorted.
std::vector<std::string> filesIn(const std::string& dir, const std::string& suffix);
// A test name for the table at path: its file name up to the first '.',
// every character other than a letter or digit as '_'.
std::string tableTestName(const std::string& path);

// Plain CSV: the header names and the rows as text fields.
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    int column(const std::string& name) const;  // -1 when absent
};
Csv readCsv(const std::string& path);

std::string dataDir();      // tests/data of the source tree
std::string peerDataDir();  // the peer library's tables; may not exist

} // namespace kestrum::test
