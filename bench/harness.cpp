/*
 * Builds the benchmark cases and checks answers before timing them. Points are drawn from a
 * generator seeded by text, stored in a shared case record, and compared with the reference values
 * that the kernel left there. For a function with a catalog record, two more benchmarks are
 * registered, one calling the record's entry point and one going through the bridge. Their
 * arguments are converted at registration, while their checks run when the benchmark itself runs.
 * Families put themselves on a list first, and a later call walks that list in order to register
 * the cases.
 */
#include "bench/harness.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "functions/catalog.h"

namespace kbench {

using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TNumber;

// The imaginary parts keep Point's default of 0, so these points lie on the real axis.
Point real(double a, double b, double c, double d) {
    Point p;
    p.re[0] = a;
    p.re[1] = b;
    p.re[2] = c;
    p.re[3] = d;
    return p;
}

double Rng::uniform(double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(gen_);
}

// Needs 0 < lo, since the draw is uniform between the logarithms. With lo = 0.01 and hi = 100,
// about half the values fall below 1, where a plain uniform draw would put about one in a hundred.
double Rng::logUniform(double lo, double hi) {
    return std::exp(uniform(std::log(lo), std::log(hi)));
}

std::int64_t Rng::integer(std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(gen_);
}

// Takes a draw from the shared generator, so adding or removing a coin() in a case shifts the
// values drawn after it.
bool Rng::coin() {
    return integer(0, 1) == 1;
}

std::vector<Point> points(const std::string& seedText, const std::function<Point(Rng&)>& make,
                          std::size_t n) {
    // FNV-1a of the text: a seed that does not depend on registration order.
    std::uint64_t h = 1469598103934665603ull;
    // The unsigned char matters: a signed byte of 0x80 or above would be sign-extended before the
    // XOR, and the seed would then differ between platforms.
    for (unsigned char ch : seedText) h = (h ^ ch) * 1099511628211ull;
    Rng rng(h);
    std::vector<Point> out;
    out.reserve(n);
    // One generator feeds the points in turn, so a point depends on how many draws the earlier
    // ones took.
    for (std::size_t i = 0; i < n; ++i) out.push_back(make(rng));
    return out;
}

namespace {

// '|' separates the fields of a benchmark name.
void checkName(const std::string& text) {
    if (text.find('|') != std::string::npos) {
        std::fprintf(stderr, "benchmark name field contains '|': %s\n", text.c_str());
        std::abort();
    }
}

} // namespace

CasePtr makeCase(std::string function, std::string region, std::string catalogName, unsigned nArgs,
                 std::vector<Point> pts) {
    checkName(function);
    checkName(region);
    auto c = std::make_shared<CaseData>();
    // The prefix has to be built before the moves below, which leave function and region
    // unspecified. "f" and "x > 0" give "f|x > 0|", to which the implementation label is appended.
    c->prefix = function + "|" + region + "|";
    c->function = std::move(function);
    c->region = std::move(region);
    c->catalogName = std::move(catalogName);
    c->nArgs = nArgs;
    c->points = std::move(pts);
    return c;
}

// catalogName stays empty, which is what keeps addKernel from adding the wrapper and bridge rows
// to a sweep.
CasePtr makeSweepPoint(std::string title, std::string parameter, unsigned nArgs, std::vector<Point> pts) {
    checkName(title);
    checkName(parameter);
    auto c = std::make_shared<CaseData>();
    c->prefix = "sweep|" + title + "|" + parameter + "|";
    c->function = std::move(title);
    c->region = std::move(parameter);
    c->nArgs = nArgs;
    c->points = std::move(pts);
    return c;
}

namespace {

// Relative comparison against the larger magnitude; NaN agrees only with NaN. With tol = 1e-9, 100
// and 100.00000005 agree, because the difference 5e-8 is below 1e-7.
bool close(double a, double b, double tol) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    if (a == b) return true;  // equal infinities included
    // Without this test an infinity would match any finite number, as both the difference and tol
    // * scale would be infinite.
    if (std::isinf(a) || std::isinf(b)) return false;
    const double scale = std::max(std::fabs(a), std::fabs(b));
    // Values at the bottom of the range agree when both are negligible.
    return std::fabs(a - b) <= tol * scale || scale < 1e-300;
}

// Maps an angle to the nearest representative around zero, within about [-pi, pi]: 6.3 becomes
// about 0.0168.
double reducedAngle(double a) {
    return std::remainder(a, 2 * 3.141592653589793);
}

} // namespace

bool agrees(Value ref, Value got, Compare how, double tol) {
    switch (how) {
    case Compare::Full: {
        // Once a NaN is present only its position counts: the same components must be NaN on both
        // sides, and the remaining component is not compared.
        if (std::isnan(ref.real()) || std::isnan(ref.imag()) || std::isnan(got.real()) || std::isnan(got.imag()))
            return std::isnan(ref.real()) == std::isnan(got.real()) &&
                   std::isnan(ref.imag()) == std::isnan(got.imag());
        // Accepts equal infinities before the scale test below turns away the other infinite
        // values.
        if (ref == got) return true;
        // The scale is the modulus of the whole number, so a tiny component is not held to its own
        // relative accuracy: 1 + 1e-12i agrees with 1 at tol = 1e-9.
        const double scale = std::max(std::abs(ref), std::abs(got));
        if (std::isinf(scale)) return false;
        return std::abs(ref - got) <= tol * scale || scale < 1e-300;
    }
    case Compare::RealOnly:
        return close(ref.real(), got.real(), tol);
    // Accepts logarithms taken on different branches: imaginary parts 3 and -3.283185307179586
    // differ by 2 pi and reduce to about 0. The allowance is never below tol itself, so angles
    // near zero are judged absolutely. An infinite or NaN imaginary part gives a NaN remainder and
    // does not agree.
    case Compare::ImagMod2Pi: {
        if (!close(ref.real(), got.real(), tol)) return false;
        const double d = reducedAngle(ref.imag() - got.imag());
        return std::fabs(d) <= tol * std::max(1.0, std::fabs(ref.imag()));
    }
    }
    return false;
}

// Seventeen significant digits let a failing point be typed back in exactly. A zero imaginary part
// is left out, as in "(0.5, 2-1i)".
std::string describe(const Point& p, unsigned nArgs) {
    std::string s = "(";
    char buf[64];
    for (unsigned i = 0; i < nArgs && i < 4; ++i) {
        if (i) s += ", ";
        if (p.im[i] != 0)
            std::snprintf(buf, sizeof buf, "%.17g%+.17gi", p.re[i], p.im[i]);
        else
            std::snprintf(buf, sizeof buf, "%.17g", p.re[i]);
        s += buf;
    }
    return s + ")";
}

std::string describe(Value v) {
    char buf[80];
    if (v.imag() != 0)
        std::snprintf(buf, sizeof buf, "%.17g%+.17gi", v.real(), v.imag());
    else
        std::snprintf(buf, sizeof buf, "%.17g", v.real());
    return buf;
}

// Requires c.reference to be filled already, with one value per point in the same order. An empty
// point list counts as agreement.
std::string check(const CaseData& c, const std::function<Value(const Point&)>& f, Compare how,
                  double tol) {
    const std::size_t n = c.points.size();
    // The step must not be 0, or the loop would never end. 256 points give step 32 and 8 checks;
    // 20 points give step 2 and 10 checks; up to 15 points are all checked.
    const std::size_t step = n <= 8 ? 1 : n / 8;
    for (std::size_t i = 0; i < n; i += step) {
        const Value got = f(c.points[i]);
        // Clears any error code left by f, so it is not blamed on a later benchmark.
        kestrum::merror = -1;
        if (!agrees(c.reference[i], got, how, tol))
            return "at " + describe(c.points[i], c.nArgs) + " kestrum " + describe(c.reference[i]) +
                   ", got " + describe(got);
    }
    return {};
}

// The static initialiser runs once however often this is called, so both main and addEntryPoints
// can call it. If Initialize throws, the next call tries again.
void initializeBridge() {
    static const bool done = [] {
        Porvane::Manager::Initialize();
        return true;
    }();
    (void)done;
}

// Name and argument count must both match, which separates records that share a name. Null names
// are skipped because comparing a std::string with a null pointer is undefined. The first match
// wins.
const tagFUNCTIONINFO* findRecord(const std::string& name, unsigned nArgs) {
    for (const auto& r : kestrum::functions::Catalog())
        if (r.lpstrName && name == r.lpstrName && r.nArgs == nArgs) return &r;
    return nullptr;
}

namespace {

using S = tagCOMPLEXSCALAR;
using Args = std::array<S, 4>;

// The entry point with its real arity.
std::int32_t callEntry(LPCFUNCTION f, unsigned n, S* r, const Args& a) {
    switch (n) {
    case 1: return reinterpret_cast<std::int32_t (*)(S*, const S*)>(f)(r, &a[0]);
    case 2: return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*)>(f)(r, &a[0], &a[1]);
    case 3:
        return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*, const S*)>(f)(r, &a[0], &a[1],
                                                                                    &a[2]);
    default:
        return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*, const S*, const S*)>(f)(
            r, &a[0], &a[1], &a[2], &a[3]);
    }
}

// Same call as callEntry, but with the arity fixed at compile time so that no switch on it is
// timed.
template <unsigned N>
std::int32_t callFixed(LPCFUNCTION f, S* r, const Args& a) {
    if constexpr (N == 1) return reinterpret_cast<std::int32_t (*)(S*, const S*)>(f)(r, &a[0]);
    else if constexpr (N == 2)
        return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*)>(f)(r, &a[0], &a[1]);
    else if constexpr (N == 3)
        return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*, const S*)>(f)(r, &a[0], &a[1],
                                                                                    &a[2]);
    else
        return reinterpret_cast<std::int32_t (*)(S*, const S*, const S*, const S*, const S*)>(f)(
            r, &a[0], &a[1], &a[2], &a[3]);
}

template <unsigned N>
void timeWrapper(benchmark::State& state, const std::vector<Args>& args, LPCFUNCTION f) {
    // The timed work includes zeroing the result record. DoNotOptimize on r keeps the stores to it
    // alive, and timeOver does the same for the returned code.
    timeOver(state, args, [f](const Args& a) {
        S r{0.0, 0.0};  // the bridge hands over a zeroed record
        const std::int32_t code = callFixed<N>(f, &r, a);
        benchmark::DoNotOptimize(r);
        return code;
    });
}

// Wrapper and bridge values are checked on every point: the timed path must
// be the ordinary one (code 0, no exception) everywhere.
constexpr double kSameCode = 1e-15;

} // namespace

// addKernel calls this after filling the reference. nArgs must be 1 to 4, since both Point and
// Args hold four values. The lambdas hold shared pointers because they run long after this
// function has returned.
void addEntryPoints(const CasePtr& c) {
    const tagFUNCTIONINFO* record = findRecord(c->catalogName, c->nArgs);
    if (!record) return;  // the family's user functions have not landed yet
    initializeBridge();

    auto args = std::make_shared<std::vector<Args>>();
    auto host = std::make_shared<std::vector<std::vector<TNumber>>>();
    for (const Point& p : c->points) {
        Args a{};
        std::vector<TNumber> h;
        for (unsigned i = 0; i < c->nArgs; ++i) {
            a[i] = S{p.re[i], p.im[i]};
            h.push_back(TNumber::Complex(p.re[i], p.im[i]));
        }
        args->push_back(a);
        host->push_back(std::move(h));
    }
    const LPCFUNCTION entry = record->lpfnMyCFunction;
    const unsigned n = c->nArgs;

    benchmark::RegisterBenchmark((c->prefix + "wrapper").c_str(), [c, args, entry, n](benchmark::State& state) {
        if (!c->referenceProblem.empty()) {
            state.SkipWithError(c->referenceProblem.c_str());
            return;
        }
        // Runs before the timing loop starts the clock, so the full check is not part of the
        // measured time.
        for (std::size_t i = 0; i < args->size(); ++i) {
            S r{0.0, 0.0};
            const std::int32_t code = callEntry(entry, n, &r, (*args)[i]);
            const Value got(r.real, r.imag);
            std::string problem;
            if (code != 0)
                problem = "wrapper returns code " + std::to_string(code) + " at " + describe(c->points[i], n);
            else if (!agrees(c->reference[i], got, c->compare, kSameCode))
                problem = "wrapper gives " + describe(got) + " at " + describe(c->points[i], n) +
                          ", kernel " + describe(c->reference[i]);
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                return;
            }
        }
        // Turns the run-time arity into a template argument once, outside the timed loop.
        switch (n) {
        case 1: timeWrapper<1>(state, *args, entry); break;
        case 2: timeWrapper<2>(state, *args, entry); break;
        case 3: timeWrapper<3>(state, *args, entry); break;
        default: timeWrapper<4>(state, *args, entry); break;
        }
    });

    const std::string name = c->catalogName;
    benchmark::RegisterBenchmark((c->prefix + "bridge").c_str(), [c, host, name, n](benchmark::State& state) {
        if (!c->referenceProblem.empty()) {
            state.SkipWithError(c->referenceProblem.c_str());
            return;
        }
        // Term and result are built once and reused, so their construction stays out of the
        // timing.
        const Tabrix::Manager::Term term(name, static_cast<std::int32_t>(n));
        TNumber result;
        for (std::size_t i = 0; i < host->size(); ++i) {
            std::string problem;
            // An exception here becomes a skip message. The timed loop below has no such handler
            // and relies on this pass having succeeded on the same arguments.
            try {
                if (!Porvane::Manager::NumericEvaluation(term, (*host)[i], result)) {
                    problem = "the bridge does not find " + name;
                } else {
                    const TComplex z = result.ToComplex();
                    const Value got(z.Re.ToDouble(), z.Im.ToDouble());
                    if (!agrees(c->reference[i], got, c->compare, kSameCode))
                        problem = "bridge gives " + describe(got) + " at " + describe(c->points[i], n) +
                                  ", kernel " + describe(c->reference[i]);
                }
            } catch (const std::exception& e) {
                problem = std::string("bridge raises \"") + e.what() + "\" at " + describe(c->points[i], n);
            }
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                return;
            }
        }
        // Capturing by reference is fine here because timeOver finishes before term and result go
        // out of scope.
        timeOver(state, *host, [&term, &result](const std::vector<TNumber>& a) {
            const bool found = Porvane::Manager::NumericEvaluation(term, a, result);
            benchmark::DoNotOptimize(result.obj.get());
            return found;
        });
    });
}

namespace {

struct FamilyEntry {
    int order;
    const char* name;
    void (*registerCases)();
};

// A function-local static is constructed on first use, so the list exists even when a Family is
// constructed during static initialisation of another source file.
std::vector<FamilyEntry>& families() {
    static std::vector<FamilyEntry> list;
    return list;
}

} // namespace

// Only records the entry; the cases are created when registerAll runs. The name pointer is stored
// without copying the text.
Family::Family(int order, const char* name, void (*registerCases)()) {
    families().push_back({order, name, registerCases});
}

// Sorts a copy, and the stable sort keeps families of equal order in the sequence they were added.
// A second call would register the cases again.
void registerAll() {
    auto list = families();
    std::stable_sort(list.begin(), list.end(),
                     [](const FamilyEntry& a, const FamilyEntry& b) { return a.order < b.order; });
    for (const auto& f : list) f.registerCases();
}

} // namespace kbench
