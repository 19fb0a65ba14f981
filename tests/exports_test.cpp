// The module's export table and symbol binding: only cbrt and round are
// plain C exports; a host process keeps the C library's round; the module
// uses its own ties-to-even kernel whatever was loaded before it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>

#include "cli/module_loader.h"

using kestrum::cli::Module;
using Tabrix::Math::Numeric::TNumber;

namespace {

// Only standard output is captured, and the exit status that pclose returns is dropped, so callers
// must judge by the text. A failed popen gives an empty string.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    char buf[4096];
    while (p && std::fgets(buf, sizeof buf, p.get())) out += buf;
    return out;
}

// Reaches round by name and arity through the module's evaluator, not through the exported C
// symbol, so it shows which kernel the module itself binds to. Only the real part is returned.
double evalRound(const Module& m, double x) {
    std::vector<TNumber> args{TNumber::Complex(x, 0)};
    TNumber result;
    EXPECT_TRUE(m.NumericEvaluation(Tabrix::Manager::Term("round", 1), args, result));
    return result.ToComplex().Re.ToDouble();
}

TEST(Exports, OnlyCbrtAndRoundArePlainCFunctions) {
    std::string out = run("nm -D --defined-only '" KESTRUM_MODULE "'");
    ASSERT_FALSE(out.empty()) << "nm produced nothing";
    std::set<std::string> plain;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // "address type name"; functions are T/t/W/i, C++ names start with _Z.
        std::istringstream f(line);
        std::string addr, type, name;
        f >> addr >> type >> name;
        if (name.empty()) continue;
        // rfind with start position 0 matches only at the beginning, so this is a prefix test.
        // Data symbols carry other type letters and are not counted.
        if ((type == "T" || type == "W" || type == "i") && name.rfind("_Z", 0) != 0) plain.insert(name);
    }
    EXPECT_EQ(plain, (std::set<std::string>{"cbrt", "round"}));
}

TEST(Exports, HostKeepsTheCLibraryRound) {
    for (bool global : {false, true}) {
        Module m;
        std::string error;
        ASSERT_TRUE(kestrum::cli::loadModule(KESTRUM_MODULE, m, error, global)) << error;
        m.Initialize();
        // volatile stops the compiler from folding round(2.5) at build time, so the bound library
        // function really runs. 2.5 tells the two rules apart: away from zero gives 3,
        // ties-to-even gives 2, while 3.5 gives 4 under both.
        volatile double half = 2.5;
        EXPECT_EQ(::round(half), 3.0) << "global=" << global;
        // Looks the name up again at run time in the global search order, which may differ from
        // the binding of the direct call above.
        auto* viaDefault = reinterpret_cast<double (*)(double)>(dlsym(RTLD_DEFAULT, "round"));
        ASSERT_NE(viaDefault, nullptr);
        EXPECT_EQ(viaDefault(half), 3.0) << "global=" << global;
        EXPECT_EQ(m.round(half), 2.0);
        EXPECT_EQ(m.round(3.5), 4.0);
        EXPECT_EQ(m.cbrt(-27.0), -3.0);
        EXPECT_EQ(evalRound(m, half), 2.0);
    }
}

TEST(Exports, ModuleIgnoresAnotherRoundLoadedFirst) {
    // Must precede loadModule: RTLD_GLOBAL offers this library's symbols to objects loaded later.
    void* other = dlopen(KESTRUM_INTERPOSER, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(other, nullptr) << dlerror();
    Module m;
    std::string error;
    ASSERT_TRUE(kestrum::cli::loadModule(KESTRUM_MODULE, m, error, true)) << error;
    m.Initialize();
    EXPECT_EQ(evalRound(m, 2.5), 2.0);
    EXPECT_EQ(evalRound(m, -3.5), -4.0);

    // The same with the other library preloaded into the command itself.
    std::string out = run("ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" LD_PRELOAD='" KESTRUM_INTERPOSER "' '" KESTRUM_CLI "' 'round(2.5)' 'round(0.5)' 2>&1");
    // Standard error is merged into the output, so a stray diagnostic also fails this exact match.
    EXPECT_EQ(out, "2\n0\n");
}

TEST(Exports, LogLiesBesideTheModule) {
    Module m;
    std::string error;
    ASSERT_TRUE(kestrum::cli::loadModule(KESTRUM_MODULE, m, error)) << error;
    // dlsym needs the mangled name, here with the cxx11 ABI tag of a function returning
    // std::string. The cast is unchecked, so it must follow any change of signature.
    auto logFile = reinterpret_cast<std::string (*)()>(dlsym(m.handle, "_ZN7Porvane7Manager7LogFileB5cxx11Ev"));
    ASSERT_NE(logFile, nullptr);
    // Path equality compares text, so symbolic links and relative parts are resolved first.
    auto module = std::filesystem::canonical(KESTRUM_MODULE);
    EXPECT_EQ(std::filesystem::path(logFile()), module.parent_path() / "kestrum32.log");
}

} // namespace
