// Every registered function over a grid of hard arguments, through the
// bridge: each call ends promptly with a value or one of the bridge's
// messages, leaves no report pending in the error cell, refuses complex
// arguments where it needs real ones, and returns no NaN or out-of-range
// value (or MAXNUM, the kernels' stand-in for an infinity) for ordinary
// input without a message, except where the table of
// accepted silent results (tests/data/silent_results.csv) says so.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <cstdlib>
#include <thread>

#include "bridge/manager.h"
#include "functions/catalog.h"
#include "functions/error_model.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double dmax = std::numeric_limits<double>::max();
const double tiny = std::numeric_limits<double>::denorm_min();

// Real values that break kernels: non-finite values, signed zeros, the
// extremes of the double range, integers and half-integers (poles, zeros,
// reflection), and the switch points of the kernels.
const std::vector<double> hard = {
    nan, inf, -inf, 0.0, -0.0, tiny, -tiny, dmax, -dmax, 1e300, -1e300, 1e-300, -1e-300,
    1, -1, 0.5, -0.5, 2, -2, 3, -3, 1.5, -1.5, 2.5, -2.5, 10, -10, 0.9999999999999999,
    1.0000000000000002, -0.9999999999999999, 13, 33, 34.5, 35, 171.5, 172, -34.5, -170.5,
    300, 1000, 1e8, 1e17, 4503599627370496.5, 2147483648.0, -2147483649.0, 0.25, 0.75};

// A smaller grid for functions of three or more arguments, whose full
// product over the hard values would be too large.
const std::vector<double> small = {nan, inf, -inf, 0.0, -0.0, tiny, 1e300, -1e300, 1, -1, 0.5, -2.5, 3, 1e-300, 35, 1000};

// Imaginary parts for the complex grid.
const std::vector<double> imaginary = {1, -1, 0.5, -2.5, 10, -1e3, 1e300, nan, inf, -inf, tiny, 1e-300};

// For each function, the parameters that take complex values ('c'); every
// other parameter ('r') must refuse a nonzero imaginary part.
const std::map<std::string, std::string> complexParameters = {
    // Bessel, Hankel, Airy and Struve functions: real order, complex argument.
    {"H1v", "rc"}, {"H1e", "rc"}, {"H2v", "rc"}, {"H2e", "rc"}, {"Jv", "rc"}, {"Je", "rc"},
    {"Yv", "rc"}, {"Ye", "rc"}, {"Iv", "rc"}, {"Ie", "rc"}, {"Kv", "rc"}, {"Ke", "rc"},
    {"jv", "rc"}, {"yv", "rc"}, {"h1v", "rc"}, {"h2v", "rc"}, {"Ai", "c"}, {"Ae", "c"},
    {"Bi", "c"}, {"Be", "c"}, {"Aip", "c"}, {"Aep", "c"}, {"Bip", "c"}, {"Bep", "c"},
    {"Struve", "rr"},
    // Gamma family.
    {"lgam", "c"}, {"rgam", "r"}, {"binomial", "rr"}, {"beta", "cc"}, {"lbeta", "cc"}, {"Psi", "c"},
    {"sfact", "r"},
    // Incomplete gamma and beta, hypergeometric functions.
    {"igam", "rr"}, {"igamc", "rr"}, {"igami", "rr"}, {"ibeta", "rrr"}, {"ibetai", "rrr"},
    {"hyp1f1", "rrr"}, {"hyp2f0", "rrr"}, {"hyp2f1", "rrrr"}, {"hyp1f2", "rrrr"}, {"hyp3f0", "rrrr"},
    // Elliptic integrals, Jacobian functions, Carlson's integrals.
    {"LegendreE", "rr"}, {"LegendreF", "rr"}, {"LegendreP", "rrr"}, {"LegendreEc", "r"},
    {"LegendreEc1", "r"}, {"LegendreKc", "r"}, {"LegendreKc1", "r"}, {"LegendrePc", "rr"},
    {"LegendrePc1", "rr"}, {"Rf", "rrr"}, {"Rd", "rrr"}, {"Rj", "rrrr"}, {"sn", "rr"}, {"cn", "rr"},
    {"dn", "rr"}, {"phi", "rr"},
    // Integrals, dilogarithm and zeta.
    {"Dawson", "r"}, {"FresnelC", "r"}, {"FresnelS", "r"}, {"dilog", "r"}, {"Zeta", "r"},
    {"Zeta2", "rr"}, {"Ei", "rr"}, {"Si", "r"}, {"Ci", "r"}, {"Shi", "r"}, {"Chi", "r"},
    // Legendre functions and spherical harmonics.
    {"Plm", "rrr"}, {"Qlm", "rrr"}, {"plm", "rrr"}, {"Ylm", "rrrr"}, {"Yl", "rrr"},
    // Utilities.
    {"round", "r"}, {"signum", "r"}, {"csgn", "c"}, {"mask", "c"},
};

// Where a function's values must lie, for finite results of real input.
const std::map<std::string, std::function<bool(C)>> ranges = {
    {"signum", [](C v) { return v == C(1) || v == C(-1); }},
    {"csgn", [](C v) { return v == C(1) || v == C(-1); }},
    {"mask", [](C v) { return v == C(1) || v == C(0); }},
    {"round", [](C v) { return v.imag() == 0 && (std::isinf(v.real()) || std::floor(v.real()) == v.real()); }},
    {"igam", [](C v) { return v.real() >= 0 && v.real() <= 1; }},
    {"igamc", [](C v) { return v.real() >= 0 && v.real() <= 1; }},
    {"ibeta", [](C v) { return v.real() >= 0 && v.real() <= 1; }},
    {"ibetai", [](C v) { return v.real() >= 0 && v.real() <= 1; }},
    {"igami", [](C v) { return v.real() >= 0; }},
    {"sn", [](C v) { return std::fabs(v.real()) <= 1; }},
    {"cn", [](C v) { return std::fabs(v.real()) <= 1; }},
    {"dn", [](C v) { return v.real() >= 0 && v.real() <= 1; }},
    {"Dawson", [](C v) { return std::fabs(v.real()) <= 0.5410442246; }},
    {"FresnelC", [](C v) { return std::fabs(v.real()) <= 0.7799; }},
    {"FresnelS", [](C v) { return std::fabs(v.real()) <= 0.7139; }},
    {"Si", [](C v) { return std::fabs(v.real()) <= 1.8519370520; }},
    {"LegendreEc", [](C v) { return v.real() >= 1 && v.real() <= 1.5707963267948968; }},
    {"LegendreEc1", [](C v) { return v.real() >= 1 && v.real() <= 1.5707963267948968; }},
    {"LegendreKc", [](C v) { return v.real() >= 1.5707963267948963; }},
    {"LegendreKc1", [](C v) { return v.real() >= 1.5707963267948963; }},
};

// Grid points where a function returns NaN, MAXNUM or an out-of-range value
// for non-NaN input without a message, and that outcome was judged right.
// A row names the function and its real arguments; '*' stands for any value.
struct AcceptedRow {
    std::string name;
    std::vector<std::string> args;  // exact decimal text or "*"
    std::string outcome, decision;
};

std::string describe(const std::string& name, const std::vector<C>& args) {
    std::ostringstream s;
    s.precision(17);
    s << name << "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s << ", ";
        s << args[i].real();
        if (!(args[i].imag() == 0)) s << (std::signbit(args[i].imag()) ? "" : "+") << args[i].imag() << "i";
    }
    s << ")";
    return s.str();
}

std::vector<AcceptedRow> loadAccepted() {
    std::vector<AcceptedRow> rows;
    Csv csv = readCsv(dataDir() + "/silent_results.csv");
    int call = csv.column("call"), out = csv.column("outcome"), why = csv.column("decision");
    for (const auto& row : csv.rows) {
        AcceptedRow a;
        const std::string& c = row[call];
        auto open = c.find('(');
        a.name = c.substr(0, open);
        std::istringstream in(c.substr(open + 1, c.size() - open - 2));
        std::string arg;
        while (std::getline(in, arg, ';')) a.args.push_back(arg);
        a.outcome = row[out];
        a.decision = row[why];
        rows.push_back(a);
    }
    return rows;
}

bool isAccepted(const std::vector<AcceptedRow>& table, const std::string& name, const std::vector<C>& args) {
    for (const auto& a : table) {
        if (a.name != name || a.args.size() != args.size()) continue;
        bool match = true;
        for (std::size_t i = 0; i < args.size() && match; ++i)
            match = args[i].imag() == 0 && (a.args[i] == "*" || std::strtod(a.args[i].c_str(), nullptr) == args[i].real());
        if (match) return true;
    }
    return false;
}

// Aborts the process when one call runs longer than the bound: an endless
// or runaway loop is a failure, however it would end.
class Watchdog {
public:
    explicit Watchdog(std::chrono::seconds bound) : bound_(bound), thread_([this] { watch(); }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(m_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void start(const std::string& what) {
        std::lock_guard<std::mutex> lock(m_);
        what_ = what;
        started_ = std::chrono::steady_clock::now();
        busy_ = true;
    }
    void stop() {
        std::lock_guard<std::mutex> lock(m_);
        busy_ = false;
    }

private:
    void watch() {
        std::unique_lock<std::mutex> lock(m_);
        while (!done_) {
            cv_.wait_for(lock, std::chrono::milliseconds(200));
            if (busy_ && std::chrono::steady_clock::now() - started_ > bound_) {
                std::fprintf(stderr, "HANG: %s did not return within %lld s\n", what_.c_str(),
                             static_cast<long long>(bound_.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }
    std::chrono::seconds bound_;
    std::mutex m_;
    std::condition_variable cv_;
    bool done_ = false, busy_ = false;
    std::string what_;
    std::chrono::steady_clock::time_point started_;
    std::thread thread_;
};

// A function with a matrix result through the bridge: the value reported
// is the first element that is NaN or out of the double range (MAXNUM),
// else the first element.
EvalResult evaluateMatrix(const std::string& name, const std::vector<C>& args) {
    evaluate("round", {C(0.5, 0)});  // registers the catalog
    std::vector<Tabrix::Math::Numeric::TNumber> numbers;
    for (auto z : args) numbers.push_back(Tabrix::Math::Numeric::TNumber::Complex(z.real(), z.imag()));
    Tabrix::Math::Numeric::TNumber out;
    EvalResult r;
    try {
        r.found = Porvane::Manager::NumericEvaluation(
            Tabrix::Manager::Term(name, static_cast<std::int32_t>(args.size())), numbers, out);
        if (!r.found) return r;
        const auto m = out.ToMatrix();
        r.ok = true;
        bool first = true;
        for (std::int32_t i = 0; i < m.unit.GetLength(0); ++i)
            for (std::int32_t j = 0; j < m.unit.GetLength(1); ++j) {
                const auto z = m.unit.at(i, j).ToComplex();
                const C v(z.Re.ToDouble(), z.Im.ToDouble());
                const bool bad = std::isnan(v.real()) || std::isnan(v.imag()) || std::fabs(v.real()) == dmax ||
                                 std::fabs(v.imag()) == dmax;
                if (first || bad) r.value = v;
                first = false;
                if (bad) return r;
            }
    } catch (const Porvane::EvaluationError& e) {
        r.found = true;
        r.error = e.what();
    }
    return r;
}

bool isMessage(const std::string& text, std::size_t nArgs) {
    static const std::set<std::string> messages = {
        "argument must be real", "insufficient memory", "interrupted", "unknown",
        "domain", "singularity", "overflow", "underflow", "total loss of precision",
        "partial loss of precision", "argument must be integer", "not converging"};
    auto colon = text.find(": [");
    if (colon == std::string::npos) return messages.count(text) > 0;
    if (!messages.count(text.substr(0, colon)) || text.back() != ']') return false;
    std::string n = text.substr(colon + 3, text.size() - colon - 4);
    return !n.empty() && n.find_first_not_of("0123456789") == std::string::npos && std::stoul(n) >= 1 &&
           std::stoul(n) <= nArgs;
}

// All argument tuples of the sweep for a function of n arguments, with the
// parameter kinds ("rc") telling which may be complex.
std::vector<std::vector<C>> grid(std::size_t n, const std::string& kinds) {
    std::vector<std::vector<C>> out;
    const auto& g = n <= 2 ? hard : small;
    // The real product grid.
    std::vector<std::size_t> idx(n, 0);
    for (;;) {
        std::vector<C> t;
        for (std::size_t i = 0; i < n; ++i) t.emplace_back(g[idx[i]], 0.0);
        out.push_back(t);
        std::size_t k = 0;
        while (k < n && ++idx[k] == g.size()) idx[k++] = 0;
        if (k == n) break;
    }
    // With many arguments: each argument over the full hard grid, the others
    // at ordinary values.
    if (n > 2) {
        for (std::size_t p = 0; p < n; ++p)
            for (double v : hard) {
                std::vector<C> t(n, C(0.5, 0));
                t[p] = v;
                out.push_back(t);
            }
    }
    // Complex values in one argument at a time, the others real.
    const std::vector<double> reals = {0.0, 1.0, -2.5, 0.5, 1e300, nan, inf, -3};
    const std::vector<double> others = {0.5, 2.0, -1.5};
    for (std::size_t p = 0; p < n; ++p) {
        for (double re : reals)
            for (double im : imaginary)
                for (double o : others) {
                    std::vector<C> t(n, C(o, 0));
                    t[p] = C(re, im);
                    out.push_back(t);
                }
    }
    // Complex values in every complex parameter at once.
    if (kinds.find('c') != std::string::npos && n > 1) {
        for (double re : reals)
            for (double im : imaginary) {
                std::vector<C> t(n, C(0.5, 0));
                for (std::size_t p = 0; p < n; ++p)
                    if (kinds[p] == 'c') t[p] = C(re, im);
                out.push_back(t);
            }
    }
    return out;
}

class Sweep : public ::testing::TestWithParam<std::string> {};

TEST_P(Sweep, EveryCallEndsWithAValueOrAMessage) {
    const std::string name = GetParam();
    std::size_t nArgs = 0;
    bool matrixResult = false;
    for (const auto& r : functions::Catalog())
        if (name == r.lpstrName) {
            nArgs = r.nArgs;
            matrixResult = r.returnType == COMPLEX_ARRAY;
        }
    auto run = [&](const std::vector<C>& args) {
        return matrixResult ? evaluateMatrix(name, args) : evaluate(name, args);
    };
    auto kindsIt = complexParameters.find(name);
    ASSERT_NE(kindsIt, complexParameters.end()) << "no entry for " << name << " in complexParameters";
    const std::string kinds = kindsIt->second;
    ASSERT_EQ(kinds.size(), nArgs) << name;

    static const std::vector<AcceptedRow> accepted = loadAccepted();
    auto range = ranges.find(name);
    Watchdog watchdog(std::chrono::seconds(20));
    std::vector<std::string> problems;
    auto problem = [&](const std::string& s) {
        if (problems.size() < 400) problems.push_back(s);
        else if (problems.size() == 400) problems.push_back("...");
    };

    merror = NO_ERROR;
    for (const auto& args : grid(nArgs, kinds)) {
        const std::string call = describe(name, args);
        watchdog.start(call);
        EvalResult r;
        try {
            r = run(args);
        } catch (const std::exception& e) {
            watchdog.stop();
            problem(call + ": raised a foreign exception: " + e.what());
            continue;
        }
        watchdog.stop();
        if (!r.found) {
            problem(call + ": not found");
            continue;
        }
        if (merror != NO_ERROR) {
            problem(call + ": left report " + std::to_string(merror) + " pending");
            merror = NO_ERROR;
        }
        if (!r.ok && !isMessage(r.error, nArgs)) problem(call + ": raised '" + r.error + "'");

        // A complex value where a real one is needed is refused.
        std::size_t firstComplex = 0;
        for (std::size_t p = 0; p < nArgs && !firstComplex; ++p)
            if (!(args[p].imag() == 0.0) && kinds[p] == 'r') firstComplex = p + 1;
        if (firstComplex) {
            if (r.ok) problem(call + ": accepted a complex argument " + std::to_string(firstComplex));
            else if (r.error.rfind("argument must be real", 0) == 0 &&
                     r.error != "argument must be real: [" + std::to_string(firstComplex) + "]")
                problem(call + ": " + r.error + ", expected argument " + std::to_string(firstComplex));
            continue;
        }

        // A silent NaN or out-of-range value for non-NaN input.
        if (!r.ok) continue;
        bool nanInput = false;
        for (const auto& a : args) nanInput = nanInput || std::isnan(a.real()) || std::isnan(a.imag());
        if (nanInput) continue;
        bool silentNaN = std::isnan(r.value.real()) || std::isnan(r.value.imag());
        // MAXNUM stands for an infinity or a pole in the kernels' conventions
        // (unless an argument is itself that large).
        bool hugeInput = false;
        for (const auto& a : args) hugeInput = hugeInput || std::fabs(a.real()) == dmax || std::fabs(a.imag()) == dmax;
        bool sentinel = !hugeInput && (std::fabs(r.value.real()) == dmax || std::fabs(r.value.imag()) == dmax);
        bool outOfRange = sentinel || (!silentNaN && range != ranges.end() && std::isfinite(r.value.real()) &&
                                       args.size() && !range->second(r.value));
        if ((silentNaN || outOfRange) && !isAccepted(accepted, name, args))
            problem(call + ": " + (silentNaN ? "NaN" : sentinel ? "MAXNUM" : "out-of-range value") +
                    " without a message");
    }

    // The benign tuple with one complex argument names exactly that argument.
    for (std::size_t p = 0; p < nArgs; ++p) {
        if (kinds[p] != 'r') continue;
        std::vector<C> args(nArgs, C(0.5, 0));
        args[p] = C(0.5, 1);
        auto r = run(args);
        EXPECT_EQ(r.error, "argument must be real: [" + std::to_string(p + 1) + "]") << describe(name, args);
    }

    std::ostringstream report;
    for (const auto& p : problems) report << "\n  " << p;
    EXPECT_TRUE(problems.empty()) << name << ":" << report.str();
}

std::vector<std::string> registered() {
    std::vector<std::string> names;
    for (const auto& r : functions::Catalog()) names.emplace_back(r.lpstrName);
    return names;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    // Names differ only by case for some functions (Jv, jv): keep them apart.
    std::string n;
    for (char c : info.param) {
        if (std::isupper(static_cast<unsigned char>(c))) n += "U";
        n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return n;
}

INSTANTIATE_TEST_SUITE_P(Catalog, Sweep, ::testing::ValuesIn(registered()), testName);

// The accepted silent results still give what the table says, and say why.
TEST(SilentResults, TableRowsStillHold) {
    const auto table = loadAccepted();
    for (const auto& row : table) {
        EXPECT_FALSE(row.decision.empty()) << row.name;
        // A wildcard is tried at a few ordinary values.
        for (double any : {0.5, 3.0, 1e10}) {
            std::vector<C> args;
            for (const auto& a : row.args) args.emplace_back(a == "*" ? any : std::strtod(a.c_str(), nullptr), 0.0);
            auto r = evaluate(row.name, args);
            ASSERT_TRUE(r.ok) << describe(row.name, args) << ": " << r.error;
            if (row.outcome == "nan") EXPECT_TRUE(std::isnan(r.value.real())) << describe(row.name, args);
            else EXPECT_EQ(r.value.real(), std::strtod(row.outcome.c_str(), nullptr)) << describe(row.name, args);
        }
    }
}

} // namespace
} // namespace kestrum::test
