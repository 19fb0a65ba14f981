// The log file beside the module: one line per entry, stamped with the local
// time, UTF-8 with a byte-order mark at creation, appended only.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bridge/manager.h"

namespace Porvane {

namespace {

std::tm localNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

std::function<std::tm()> Manager::Clock = localNow;
std::string Manager::LogDirectoryOverride;

std::string Manager::ExecAssembly() {
    // The path of the shared object that holds this code.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&Manager::ExecAssembly), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    auto path = std::filesystem::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

std::string Manager::AssemblyDirectory() {
    return std::filesystem::path(ExecAssembly()).parent_path().string();
}

std::string Manager::AssemblyFileName() {
    return std::filesystem::path(ExecAssembly()).filename().string();
}

std::string Manager::LogFile() {
    std::filesystem::path dir = LogDirectoryOverride.empty() ? AssemblyDirectory() : LogDirectoryOverride;
    std::string stem = std::filesystem::path(AssemblyFileName()).stem().string();
    return (dir / (stem + ".log")).string();
}

void Manager::LogInfo(const std::string& text) { Log("[INFO ] " + text); }
void Manager::LogError(const std::string& text) { Log("[ERROR] " + text); }

void Manager::LogInfo(const std::string& format, const std::vector<FormatValue>& list) {
    Log(Format("[INFO ] " + format, list));
}

void Manager::LogError(const std::string& format, const std::vector<FormatValue>& list) {
    Log(Format("[ERROR] " + format, list));
}

void Manager::Log(const std::string& text) {
    try {
        std::tm tm = Clock ? Clock() : localNow();
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%02d.%02d.%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                      tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
        std::string line = std::string(stamp) + " " + text + "\n";

        const std::string path = LogFile();
        if (path.empty()) return;
        std::FILE* f = std::fopen(path.c_str(), "ab");
        if (!f) return;
        // A new (empty) file starts with the UTF-8 byte-order mark.
        if (std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0) std::fputs("\xEF\xBB\xBF", f);
        std::fwrite(line.data(), 1, line.size(), f);
        std::fclose(f);
    } catch (...) {
        // The entry is lost; the caller sees nothing.
    }
}

} // namespace Porvane
