// The cost of the bridge, measured on round: the kernel alone, the wrapper
// through its entry point, the full evaluation, and the steps the
// evaluation is made of.
#include <cstdlib>

#include "bench/harness.h"
#include "kernels/foundation.h"

namespace kbench {
namespace {

using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TNumber;

void registerBridge() {
    auto c = makeCase("round", "-1e6 < x < 1e6", "round", 1,
                      points("round", [](Rng& r) { return real(r.uniform(-1e6, 1e6)); }));
    addKernel(c, [](const Point& p) { return kestrum::kernels::round(p.re[0]); });

    // The steps of one evaluation, on the same inputs.
    auto host = std::make_shared<std::vector<std::vector<TNumber>>>();
    // The inputs are converted once, before any timing, into argument lists of one real number
    // each. The benchmarks run after this function has returned, so each lambda holds a shared_ptr
    // copy that keeps the list alive.
    for (const Point& p : c->points) host->push_back({TNumber::Complex(p.re[0], 0.0)});

    benchmark::RegisterBenchmark("bridge|lookup of an unregistered name (every record compared)",
                                 [host](benchmark::State& state) {
                                     // The term and the result are built outside the timed lambda,
                                     // so the row holds the evaluation call and not their
                                     // construction.
                                     const Tabrix::Manager::Term term("no such function", 1);
                                     TNumber result;
                                     timeOver(state, *host, [&](const std::vector<TNumber>& a) {
                                         return Porvane::Manager::NumericEvaluation(term, a, result);
                                     });
                                 });
    benchmark::RegisterBenchmark("bridge|host number to complex (ToComplex), one argument",
                                 [host](benchmark::State& state) {
                                     timeOver(state, *host, [](const std::vector<TNumber>& a) {
                                         const TComplex z = a[0].ToComplex();
                                         // Both parts enter the returned sum, so neither
                                         // conversion to double is left without a use.
                                         return z.Re.ToDouble() + z.Im.ToDouble();
                                     });
                                 });
    benchmark::RegisterBenchmark("bridge|two records allocated and released (MathcadAllocate/Free)",
                                 [host](benchmark::State& state) {
                                     timeOver(state, *host, [](const std::vector<TNumber>&) {
                                         void* r = Porvane::Manager::MathcadAllocate(sizeof(tagCOMPLEXSCALAR));
                                         void* a = Porvane::Manager::MathcadAllocate(sizeof(tagCOMPLEXSCALAR));
                                         // Makes the pointers visible to the optimizer, which
                                         // could otherwise drop an allocation whose memory is not
                                         // used. Both records are released within the same pass,
                                         // so memory does not grow with the number of iterations.
                                         benchmark::DoNotOptimize(r);
                                         benchmark::DoNotOptimize(a);
                                         Porvane::Manager::MathcadFree(a);
                                         Porvane::Manager::MathcadFree(r);
                                         return 0;
                                     });
                                 });
    benchmark::RegisterBenchmark("bridge|result host number made (TNumber::Complex)",
                                 [host](benchmark::State& state) {
                                     TNumber result;
                                     timeOver(state, *host, [&result](const std::vector<TNumber>& a) {
                                         const TComplex z = a[0].ToComplex();
                                         // The row also contains the ToComplex call above;
                                         // subtracting the ToComplex row gives roughly the cost of
                                         // making the number. The result lives outside the lambda,
                                         // so each pass also pays for replacing the previous
                                         // value.
                                         result = TNumber::Complex(z.Re.ToDouble(), 0.0);
                                         return result.obj.get();
                                     });
                                 });
}

// Registered during static initialization, as the other families are, with 0 where elliptic passes
// 30 and bessel 60.
const Family family(0, "bridge", registerBridge);

} // namespace
} // namespace kbench
