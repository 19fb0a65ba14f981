// Loads the module as a host does: by path, keeping its symbols local so
// that nothing in this process binds to the module's exports by accident,
// and reaches the bridge's static members by their linker names.
#pragma once

#include <string>
#include <vector>

#include "host/tabrix.h"

namespace kestrum::cli {

struct Module {
    void* handle = nullptr;
    void (*Initialize)() = nullptr;
    std::vector<Tabrix::Manager::TermInfo>* TermInfos = nullptr;
    bool (*NumericEvaluation)(const Tabrix::Manager::Term&, const std::vector<Tabrix::Math::Numeric::TNumber>&,
                              Tabrix::Math::Numeric::TNumber&) = nullptr;
    double (*round)(double) = nullptr;
    double (*cbrt)(double) = nullptr;
};

// The module beside the running executable.
std::string defaultModulePath();

// Opens the module and resolves the bridge; on failure returns false and
// says why in error.
bool loadModule(const std::string& path, Module& module, std::string& error, bool global = false);

} // namespace kestrum::cli
