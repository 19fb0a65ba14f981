/*
 * Finds the shared library and fills a Module with addresses looked up by symbol name. The lookups
 * run in sequence and stop at the first missing symbol, which error then names, so a Module is
 * complete only after loadModule returned true.
 */
#include "cli/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace kestrum::cli {

std::string defaultModulePath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A bare name has no slash, so dlopen looks for it on the library search path.
    if (ec) return "kestrum32.so";
    return (exe.parent_path() / "kestrum32.so").string();
}

namespace {

// T comes from the Module field; nothing checks it against the symbol's real type, so the field
// declarations must match the module.
template <class T>
bool resolve(void* handle, const char* name, T& out, std::string& error) {
    void* p = dlsym(handle, name);
    if (!p) {
        error = std::string("the module lacks ") + name;
        return false;
    }
    out = reinterpret_cast<T>(p);
    return true;
}

} // namespace

bool loadModule(const std::string& path, Module& m, std::string& error, bool global) {
    // RTLD_NOW makes unresolved functions fail here, not at a later call.
    m.handle = dlopen(path.c_str(), RTLD_NOW | (global ? RTLD_GLOBAL : RTLD_LOCAL));
    if (!m.handle) {
        const char* e = dlerror();
        error = e ? e : "cannot load " + path;
        return false;
    }
    // The bridge's members under their Itanium C++ ABI names.
    return resolve(m.handle, "_ZN7Porvane7Manager10InitializeEv", m.Initialize, error) &&
           resolve(m.handle, "_ZN7Porvane7Manager9TermInfosE", m.TermInfos, error) &&
           resolve(m.handle,
                   "_ZN7Porvane7Manager17NumericEvaluationERKN6Tabrix7Manager4TermERKSt6vectorINS1_4Math7"
                   "Numeric7TNumberESaIS9_EERS9_",
                   m.NumericEvaluation, error) &&
           resolve(m.handle, "round", m.round, error) && resolve(m.handle, "cbrt", m.cbrt, error);
}

} // namespace kestrum::cli
