// Side-by-side timing of kestrum and its peers on identical inputs.
//
// A Case is one function over one region: a fixed vector of argument points
// and a set of implementations, each timed over the whole vector.  The first
// implementation added is the kestrum kernel; its values on the points are
// the reference the others are checked against before they are timed (a
// mismatch skips that benchmark with a message).  When the function has a
// catalog record, its wrapper (called through the record's entry point) and
// the full NumericEvaluation path are added automatically.
//
// Benchmark names are "function|region|implementation" for the comparison
// table and "sweep|title|parameter|implementation" for the work-growth
// sweeps; bench/report.py turns the JSON output into the tables.
#pragma once

#include <benchmark/benchmark.h>

#include <complex>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bridge/manager.h"
#include "bridge/records.h"
#include "functions/error_model.h"

namespace kbench {

using Value = std::complex<double>;

// One argument tuple: up to four complex arguments (most functions only look
// at the real parts).
struct Point {
    double re[4] = {0, 0, 0, 0};
    double im[4] = {0, 0, 0, 0};
};

Point real(double a, double b = 0, double c = 0, double d = 0);

// How a peer's value is compared with the kernel's.
enum class Compare {
    Full,       // complex values
    RealOnly,   // real parts only (e.g. log|f| against a value with a phase)
    ImagMod2Pi, // real parts, and imaginary parts modulo 2 pi
};

// Deterministic inputs: every region has its own seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : gen_(seed) {}
    double uniform(double lo, double hi);
    // Log-uniform in [lo, hi], 0 < lo < hi.
    double logUniform(double lo, double hi);
    // Integer in [lo, hi].
    std::int64_t integer(std::int64_t lo, std::int64_t hi);
    bool coin();

private:
    std::mt19937_64 gen_;
};

constexpr std::size_t kPoints = 256;

// n points drawn by make(rng); the seed is derived from the case name so
// that every run times the same vectors.
std::vector<Point> points(const std::string& seedText, const std::function<Point(Rng&)>& make,
                          std::size_t n = kPoints);

struct CaseData {
    std::string function;  // as shown in the table
    std::string region;
    std::string catalogName;  // empty when the function has no user function
    unsigned nArgs = 1;
    std::vector<Point> points;
    Compare compare = Compare::Full;
    double tolerance = 1e-9;  // relative, for the peers
    std::vector<Value> reference;  // the kernel's values
    std::string referenceProblem;  // set when the kernel itself failed on a point
    std::string prefix;  // benchmark name prefix
};

using CasePtr = std::shared_ptr<CaseData>;

// A comparison case.  catalogName may be empty.
CasePtr makeCase(std::string function, std::string region, std::string catalogName, unsigned nArgs,
                 std::vector<Point> pts);

// A point of a work-growth sweep: its benchmarks are named
// "sweep|title|parameter|implementation".
CasePtr makeSweepPoint(std::string title, std::string parameter, unsigned nArgs, std::vector<Point> pts);

// Agreement of a peer value with the reference value.
bool agrees(Value ref, Value got, Compare how, double tol);
std::string describe(const Point& p, unsigned nArgs);
std::string describe(Value v);

// The timing loop shared by every implementation: the whole vector per
// iteration, and a counter with the time per call.
template <class Items, class F>
void timeOver(benchmark::State& state, const Items& pts, F f) {
    for (auto _ : state) {
        for (const auto& p : pts) benchmark::DoNotOptimize(f(p));
    }
    // A kernel may leave a report in the error cell (the wrappers clear it,
    // direct calls do not); later benchmarks expect it clear.
    kestrum::merror = -1;
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(pts.size()) * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

// The wrapper through its catalog entry point and the full NumericEvaluation
// path, when the catalog has the function.
void addEntryPoints(const CasePtr& c);

template <class F>
Value asValue(F& f, const Point& p) {
    return Value(f(p));
}

// The kestrum kernel, called directly.  Its values become the reference;
// a kernel that reports an error on one of the points makes every benchmark
// of the case skip with that message, since the inputs are then not the
// ordinary path.
template <class F>
void addKernel(const CasePtr& c, F f, const std::string& label = "kernel") {
    c->reference.clear();
    kestrum::merror = -1;
    for (std::size_t i = 0; i < c->points.size(); ++i) {
        c->reference.push_back(asValue(f, c->points[i]));
        if (kestrum::merror != -1 && c->referenceProblem.empty())
            c->referenceProblem = "kernel reports code " + std::to_string(kestrum::merror) + " at " +
                                  describe(c->points[i], c->nArgs);
        kestrum::merror = -1;
    }
    benchmark::RegisterBenchmark((c->prefix + label).c_str(), [c, f](benchmark::State& state) {
        if (!c->referenceProblem.empty()) {
            state.SkipWithError(c->referenceProblem.c_str());
            return;
        }
        timeOver(state, c->points, f);
    });
    if (!c->catalogName.empty()) addEntryPoints(c);
}

// Checks a few evenly spread points (eight, or all of a short vector);
// returns an empty string when they agree.
std::string check(const CaseData& c, const std::function<Value(const Point&)>& f, Compare how,
                  double tol);

// Another kestrum implementation or a peer, checked against the reference
// on a few points before it is timed.
template <class F>
void addPeer(const CasePtr& c, const std::string& label, F f) {
    benchmark::RegisterBenchmark((c->prefix + label).c_str(), [c, f, label](benchmark::State& state) {
        if (!c->referenceProblem.empty()) {
            state.SkipWithError(c->referenceProblem.c_str());
            return;
        }
        std::string problem =
            check(*c, [&f](const Point& p) { return Value(f(p)); }, c->compare, c->tolerance);
        if (!problem.empty()) {
            problem = label + " disagrees with the kestrum kernel: " + problem;
            state.SkipWithError(problem.c_str());
            return;
        }
        timeOver(state, c->points, f);
    });
}

// Registers the catalog with the bridge (once).
void initializeBridge();

// The catalog record for a name and argument count, or null.
const tagFUNCTIONINFO* findRecord(const std::string& name, unsigned nArgs);

// Families register their cases from main, in this order.
struct Family {
    Family(int order, const char* name, void (*registerCases)());
};
void registerAll();

} // namespace kbench
