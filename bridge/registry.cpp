// Registration of the catalog with the host.
#include <stdexcept>

#include "bridge/manager.h"

namespace Porvane {

std::vector<Tabrix::Manager::TermInfo> Manager::TermInfos;
std::vector<std::shared_ptr<FunctionInfo>> Manager::FuncInfos;
std::vector<std::string> Manager::ErrorMessages;

std::vector<tagFUNCTIONINFO*>& FunctionList() {
    // Built on first use, so that records registering from other
    // translation units at load always find it.
    static std::vector<tagFUNCTIONINFO*> list;
    return list;
}

FunctionInfo::FunctionInfo(const tagFUNCTIONINFO* pFuncInfo)
    : lpstrName(pFuncInfo->lpstrName),
      lpstrParameters(pFuncInfo->lpstrParameters),
      lpstrDescription(pFuncInfo->lpstrDescription),
      lpfnMyCFunction(pFuncInfo->lpfnMyCFunction),
      returnType(pFuncInfo->returnType),
      nArgs(pFuncInfo->nArgs) {
    if (nArgs > MAX_ARGS) throw std::out_of_range("a function takes at most 10 arguments");
    argType.reset(new std::uint32_t[MAX_ARGS]());
    for (std::uint32_t i = 0; i < nArgs; ++i) argType[i] = pFuncInfo->argType[i];
}

void Manager::Initialize() {
    LoadFunctions();
}

bool Manager::LoadFunctions() {
    CreateUserErrorMessageTable(kestrum::ERROR_MESSAGE_COUNT, kestrum::ErrorMessageTable);
    for (tagFUNCTIONINFO* record : FunctionList()) {
        try {
            CreateUserFunction(record);
        } catch (...) {
            // A record that cannot be registered is simply not offered.
        }
    }
    return true;
}

void Manager::CreateUserFunction(const tagFUNCTIONINFO* record) {
    // The argument table has room for 10 kinds; a larger count is refused
    // by the copy below, before anything is appended.
    std::uint32_t n = record->nArgs > MAX_ARGS ? MAX_ARGS : record->nArgs;
    std::vector<Tabrix::Manager::ArgumentInfo> arguments;
    arguments.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        Tabrix::Manager::ArgumentSections section;
        switch (record->argType[i]) {
        case kestrum::COMPLEX_SCALAR: section = 1; break;
        case kestrum::COMPLEX_ARRAY: section = 1024; break;
        case kestrum::STRING: section = 8; break;
        case kestrum::INFILE: section = 8192; break;
        default: throw std::invalid_argument("Unknown argument type.");
        }
        arguments.emplace_back(section);
    }

    FuncInfos.push_back(std::make_shared<FunctionInfo>(record));

    std::string parameters = record->lpstrParameters ? record->lpstrParameters : "";
    std::string description = record->lpstrDescription ? record->lpstrDescription : "";
    std::string text = parameters.empty() ? "[...] " + description
                                          : "[ " + parameters + " ] " + description;
    TermInfos.emplace_back(record->lpstrName, 3, std::move(text), 0, true, std::move(arguments));
}

} // namespace Porvane
