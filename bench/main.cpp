// The benchmark program: registers every family's cases, then hands over to
// Google Benchmark.
#include <benchmark/benchmark.h>
#include <gsl/gsl_errno.h>

#include "bench/harness.h"

int main(int argc, char** argv) {
    // Peers report failures through their error handler; the benchmarks
    // look at values, never abort.
    gsl_set_error_handler_off();
    kbench::initializeBridge();
    kbench::registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
