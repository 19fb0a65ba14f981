// The log file: line format, byte-order mark on creation only, formatting
// overloads, and silent loss when the file cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/manager.h"

using Porvane::Manager;

namespace {

// Takes the date as people write it and shifts it to the std::tm conventions, where years count
// from 1900 and months from 0: at(2024, 3, 5, 9, 7, 3) stores tm_year 124 and tm_mon 2.
std::tm at(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return tm;
}

// The directory override and the clock are static members of Manager, so they outlive a test;
// SetUp and TearDown must stay paired or the next test inherits them.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and remove_all clears
        // what an earlier run with the same id left behind.
        dir = std::filesystem::temp_directory_path() / ("kestrum-log-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Manager::LogDirectoryOverride = dir.string();
        Manager::Clock = [] { return at(2024, 3, 5, 9, 7, 3); };
    }
    void TearDown() override {
        Manager::LogDirectoryOverride.clear();
        Manager::Clock = nullptr;
        std::filesystem::remove_all(dir);
    }
    // Binary mode keeps the mark and the line ends byte for byte. A log that does not exist reads
    // as an empty string.
    std::string contents() {
        std::ifstream in(Manager::LogFile(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
};

TEST_F(LogTest, LinesCarryStampPrefixAndText) {
    Manager::LogInfo("started");
    // Without an argument list the braces are plain text; the next call, with a list, has the same
    // text filled in.
    Manager::LogError("value {0}");
    Manager::LogError("value {0}", {std::int64_t{42}});
    Manager::Clock = [] { return at(1999, 12, 31, 23, 59, 58); };
    // 65549 is 65536 + 13, hence 1000D in hexadecimal. The clock was replaced just before, so only
    // this line carries the 1999 stamp.
    Manager::LogInfo("code {0:X} at [{1:D}]", {std::int64_t{65549}, std::int64_t{2}});
    EXPECT_EQ(contents(),
              "\xEF\xBB\xBF"
              "05.03.2024 09:07:03 [INFO ] started\n"
              "05.03.2024 09:07:03 [ERROR] value {0}\n"
              "05.03.2024 09:07:03 [ERROR] value 42\n"
              "31.12.1999 23:59:58 [INFO ] code 1000D at [2]\n");
}

TEST_F(LogTest, FileIsNamedAfterTheModuleAndMarkIsWrittenOnce) {
    const std::string name = std::filesystem::path(Manager::AssemblyFileName()).stem().string() + ".log";
    EXPECT_EQ(std::filesystem::path(Manager::LogFile()), dir / name);
    Manager::LogInfo("a");
    Manager::LogInfo("b");
    std::string text = contents();
    // rfind from position 0 can match only at the start, so this is a prefix test; the search from
    // 1 then shows that the second entry added no mark.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(text.find("\xEF\xBB\xBF", 1), std::string::npos);
}

TEST_F(LogTest, BadFormatRaisesBeforeWriting) {
    // Index 1 asks for a second argument and only one is given. The file must not even be created,
    // so formatting has to come before opening.
    EXPECT_THROW(Manager::LogInfo("{1}", {std::int64_t{1}}), std::invalid_argument);
    EXPECT_FALSE(std::filesystem::exists(Manager::LogFile()));
}

TEST_F(LogTest, UnwritableDirectoryDropsTheEntry) {
    // A directory that cannot hold files: a path below a regular file (this
    // holds for every user, root included).
    const auto file = dir / "plain-file";
    std::ofstream(file) << "x";
    Manager::LogDirectoryOverride = file.string();
    EXPECT_NO_THROW(Manager::LogInfo("lost"));
    EXPECT_FALSE(std::filesystem::exists(file / "x"));

    // A read-only directory, where permissions apply to this user.
    const auto ro = dir / "read-only";
    std::filesystem::create_directories(ro);
    std::filesystem::permissions(ro, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Manager::LogDirectoryOverride = ro.string();
    EXPECT_NO_THROW(Manager::LogInfo("lost"));
    // Root may write despite the permission bits, so the absence of the file is checked only for
    // other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(std::filesystem::exists(Manager::LogFile()));
    }
    std::filesystem::permissions(ro, std::filesystem::perms::owner_all);
}

} // namespace
