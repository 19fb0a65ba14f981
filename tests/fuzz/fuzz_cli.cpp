// libFuzzer target: the input is a batch of lines for the kestrum command,
// each parsed, evaluated through the module (loaded as the command loads
// it) and formatted.  Besides the sanitizers' findings, a result that is not
// one printable line is a failure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/expression.h"
#include "cli/module_loader.h"
#include "cli/session.h"

using namespace kestrum::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Module module = [] {
        Module m;
        std::string error;
        if (!loadModule(KESTRUM_MODULE, m, error)) {
            std::fprintf(stderr, "cannot load the module: %s\n", error.c_str());
            std::abort();
        }
        m.Initialize();
        return m;
    }();
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        std::string out;
        evaluateLine(module, input.substr(start, end - start), out);
        if (printable(out) != out) {
            std::fprintf(stderr, "result line is not printable: %s\n", printable(out).c_str());
            std::abort();
        }
        start = end + 1;
    }
    return 0;
}
