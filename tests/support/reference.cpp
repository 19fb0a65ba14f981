/*
 * Runs functions through the bridge and scores their results against expected values read from CSV
 * files. loadReference and loadBounds turn text into rows and limits, evaluate calls one function
 * and folds a raised evaluation error into its result, and errorUnits reduces the distance from
 * the expected value to one number that can be held to a limit. The readers share split, skip
 * empty lines and lines starting with '#', and throw std::runtime_error when a file cannot be
 * opened. filesIn and tableTestName supply what a suite with one instance per table needs.
 */
#include "tests/support/reference.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "bridge/manager.h"

namespace kestrum::test {

using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TNumber;

EvalResult evaluate(const std::string& name, const std::vector<std::complex<double>>& args) {
    // A function-local static runs Initialize on the first call only, however many tests evaluate.
    static const bool initialized = [] {
        Porvane::Manager::Initialize();
        return true;
    }();
    (void)initialized;
    std::vector<TNumber> numbers;
    // Real arguments also go in as complex numbers, with imaginary part 0.
    for (auto z : args) numbers.push_back(TNumber::Complex(z.real(), z.imag()));
    TNumber out;
    EvalResult r;
    try {
        r.found = Porvane::Manager::NumericEvaluation(
            Tabrix::Manager::Term(name, static_cast<std::int32_t>(args.size())), numbers, out);
        if (r.found) {
            TComplex z = out.ToComplex();
            r.value = {z.Re.ToDouble(), z.Im.ToDouble()};
            r.ok = true;
        }
    } catch (const Porvane::EvaluationError& e) {
        // The throw skipped the assignment to found, so it is set here: a function that raises was
        // still matched. Other exception types pass through to the caller.
        r.found = true;
        r.error = e.what();
    }
    return r;
}

namespace {

// Splits at every comma, with no quoting, and trims spaces and the carriage return of CRLF files.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) {
        while (!field.empty() && (field.back() == '\r' || field.back() == ' ')) field.pop_back();
        std::size_t b = field.find_first_not_of(' ');
        out.push_back(b == std::string::npos ? "" : field.substr(b));
    }
    // getline yields nothing after a final comma, so the empty last field is added here: "a,b,"
    // gives three fields.
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// strtod rather than stod: subnormal inputs are exact doubles, not errors.
double toDouble(const std::string& s) {
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The first test catches text with no number in it, an empty field included; the second
    // catches trailing characters, as in "1.5x".
    if (end == s.c_str() || *end != '\0') throw std::invalid_argument("not a number: " + s);
    return v;
}

long double toLongDouble(const std::string& s) {
    char* end = nullptr;
    long double v = std::strtold(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0') throw std::invalid_argument("not a number: " + s);
    return v;
}

} // namespace

std::vector<RefRow> loadReference(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<RefRow> rows;
    std::string line;
    std::size_t columns = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line);
        if (columns == 0) {
            // Four columns are fixed (function, region, re, im) and the rest must be pairs, so one
            // argument makes 6 columns and two make 8. columns stays 0 until this header has been
            // accepted.
            if (f.size() < 4 || f[0] != "function" || (f.size() - 4) % 2 != 0)
                throw std::runtime_error(path + ": bad header " + line);
            columns = f.size();
            continue;
        }
        if (f.size() != columns) throw std::runtime_error(path + ": bad row " + line);
        RefRow r;
        r.function = f[0];
        r.region = f[1];
        // Stops before the last two columns, which hold the expected value: with 8 columns i takes
        // 2 and 4.
        for (std::size_t i = 2; i + 2 < columns; i += 2) r.args.emplace_back(toDouble(f[i]), toDouble(f[i + 1]));
        r.re = toLongDouble(f[columns - 2]);
        r.im = toLongDouble(f[columns - 1]);
        r.text = line;
        rows.push_back(std::move(r));
    }
    return rows;
}

Bounds loadBounds(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Bounds b;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line);
        // Lines without exactly three fields are passed over silently, unlike in loadReference. A
        // repeated key keeps its last value.
        if (f.size() != 3 || f[0] == "function") continue;
        b[{f[0], f[1]}] = toDouble(f[2]);
    }
    return b;
}

double errorUnits(std::complex<double> got, long double re, long double im) {
    const long double eps = 2.220446049250313080847263336181640625e-16L;  // 2^-52
    // Subtracting in long double keeps the digits of the expected value beyond double precision,
    // where long double is wider.
    const long double dr = static_cast<long double>(got.real()) - re;
    const long double di = static_cast<long double>(got.imag()) - im;
    // A NaN result is infinitely wrong, even when NaN is expected.
    if (std::isnan(got.real()) || std::isnan(got.imag())) return INFINITY;
    // Equal infinities, or equal values, are exact.
    if (got.real() == re && got.imag() == im) return 0.0;
    // For an expected 3+4i the divisor is 5, so a result off by 5 * 2^-52 scores 1 unit.
    const long double num = std::hypot(dr, di);
    const long double den = std::hypot(re, im);
    if (den == 0) return static_cast<double>(num / eps);
    return static_cast<double>(num / den / eps);
}

std::string tableTestName(const std::string& path) {
    std::string n = std::filesystem::path(path).filename().string();
    n = n.substr(0, n.find('.'));
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

std::vector<std::string> filesIn(const std::string& dir, const std::string& suffix) {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code overload, a directory that cannot be opened gives an empty list instead
    // of an exception.
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
        const std::string p = e.path().string();
        // The length test must come first, since the unsigned subtraction would wrap for a path
        // shorter than the suffix.
        if (p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(p);
    }
    // Directory order is unspecified; sorting keeps the order of tests and of merged bounds
    // stable.
    std::sort(out.begin(), out.end());
    return out;
}

int Csv::column(const std::string& name) const {
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name) return static_cast<int>(i);
    return -1;
}

Csv readCsv(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Csv csv;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The first line that is neither empty nor a comment becomes the header. Row lengths are
        // not compared with it, so a row can have fewer fields than column() may index.
        if (csv.header.empty()) csv.header = split(line);
        else csv.rows.push_back(split(line));
    }
    return csv;
}

std::string dataDir() { return KESTRUM_TEST_DATA; }
std::string peerDataDir() { return KESTRUM_PEER_DATA; }

} // namespace kestrum::test
