// The bridge between the host and the user functions: registration of the
// catalog, evaluation of one call, the services user functions expect from
// their host, and the log file beside the module.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "bridge/records.h"
#include "host/tabrix.h"

namespace Porvane {

// The one exception type the bridge raises towards the host; what() is the
// message text.
class EvaluationError : public std::runtime_error {
public:
    explicit EvaluationError(const std::string& message) : std::runtime_error(message) {}
};

// The bridge's copy of one catalog record.
class FunctionInfo {
public:
    explicit FunctionInfo(const tagFUNCTIONINFO* pFuncInfo);

    const char* lpstrName;
    const char* lpstrParameters;
    const char* lpstrDescription;
    LPCFUNCTION lpfnMyCFunction;
    std::uint32_t returnType;
    std::uint32_t nArgs;
    std::unique_ptr<std::uint32_t[]> argType;  // always 10 entries
};

// The static registration list, filled at load in catalog order.
std::vector<tagFUNCTIONINFO*>& FunctionList();

// A value for the composite formats ("{0}", "{1:X}", "{2:D}").
using FormatValue = std::variant<std::int64_t, double, std::string>;

// .NET-style composite formatting with numbered placeholders, the X and D
// format specifiers and doubled braces as escapes.  A placeholder without a
// value, or a malformed format, raises std::invalid_argument.
std::string Format(const std::string& format, const std::vector<FormatValue>& values);

class Manager {
public:
    Manager() = delete;

    // Registry.
    static void Initialize();
    static bool LoadFunctions();
    static void CreateUserFunction(const tagFUNCTIONINFO* record);

    static std::vector<Tabrix::Manager::TermInfo> TermInfos;
    static std::vector<std::shared_ptr<FunctionInfo>> FuncInfos;
    static std::vector<std::string> ErrorMessages;

    // Evaluation.
    static bool NumericEvaluation(const Tabrix::Manager::Term& value,
                                  const std::vector<Tabrix::Math::Numeric::TNumber>& args,
                                  Tabrix::Math::Numeric::TNumber& result);

    // Services.
    static void* MathcadAllocate(std::uint32_t size);
    static void MathcadFree(void* block);
    static bool MathcadArrayAllocate(tagCOMPLEXARRAY* const& array, std::uint32_t rows,
                                     std::uint32_t cols, bool allocateReal, bool allocateImag);
    static void MathcadArrayFree(tagCOMPLEXARRAY* const& array);
    static bool isUserInterrupted();
    static bool CreateUserErrorMessageTable(std::uint32_t count, const char* const* messages);

    // Log file beside the module.
    static std::string ExecAssembly();
    static std::string AssemblyDirectory();
    static std::string AssemblyFileName();
    static std::string LogFile();
    static void LogInfo(const std::string& text);
    static void LogInfo(const std::string& format, const std::vector<FormatValue>& list);
    static void LogError(const std::string& text);
    static void LogError(const std::string& format, const std::vector<FormatValue>& list);

    // Test seams: the clock that stamps log lines, and a directory that
    // replaces the module's own for the log (empty: the module's directory).
    static std::function<std::tm()> Clock;
    static std::string LogDirectoryOverride;

private:
    static void Log(const std::string& text);
};

} // namespace Porvane

// The matrix services as free functions for the user functions; a flag is
// true only when it is exactly 1.
std::int32_t MathcadArrayAllocate(tagCOMPLEXARRAY* pComplexArray, std::uint32_t rows,
                                  std::uint32_t cols, std::int32_t allocateReal,
                                  std::int32_t allocateImag);
void MathcadArrayFree(tagCOMPLEXARRAY* pComplexArray);
