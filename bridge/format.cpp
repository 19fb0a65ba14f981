// Composite formatting for the bridge's messages and log lines.
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "bridge/manager.h"

namespace Porvane {

namespace {

// Expands numbered placeholders in message text. Format walks the string once, copies plain
// characters and passes each placeholder's value and specifier to formatValue, which renders it by
// the type the variant holds. Integers accept an empty, D or X specifier; doubles and strings
// accept only an empty one. Bad input throws std::invalid_argument, and the list forms of LogInfo
// and LogError call Format outside Log's try block, so the exception reaches their caller.
std::string formatValue(const FormatValue& value, const std::string& specifier) {
    char buf[64];
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
        if (specifier.empty() || specifier[0] == 'D' || specifier[0] == 'd') {
            return std::to_string(*i);
        }
        if (specifier[0] == 'X' || specifier[0] == 'x') {
            // A 32-bit value prints as its 32-bit two's complement, as the
            // host does for its Int32 codes.
            std::uint64_t u = (*i >= INT32_MIN && *i <= INT32_MAX)
                                  ? static_cast<std::uint32_t>(static_cast<std::int32_t>(*i))
                                  : static_cast<std::uint64_t>(*i);
            // With X, -1 gives FFFFFFFF, while -2147483649 is outside the 32-bit range and gives
            // FFFFFFFF7FFFFFFF.
            std::snprintf(buf, sizeof buf, specifier[0] == 'X' ? "%llX" : "%llx",
                          static_cast<unsigned long long>(u));
            return buf;
        }
        throw std::invalid_argument("format specifier not supported: " + specifier);
    }
    if (const auto* d = std::get_if<double>(&value)) {
        if (!specifier.empty()) throw std::invalid_argument("format specifier not supported: " + specifier);
        // Shortest text that reads back as the same double; to_chars writes no terminating null,
        // so r.ptr marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    if (!specifier.empty()) throw std::invalid_argument("format specifier not supported: " + specifier);
    return std::get<std::string>(value);
}

} // namespace

// Inserted values are not scanned again, so braces inside a string argument need no doubling.
std::string Format(const std::string& format, const std::vector<FormatValue>& values) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch == '{') {
            if (i + 1 < format.size() && format[i + 1] == '{') {
                out += '{';
                ++i;
                continue;
            }
            std::size_t close = format.find('}', i);
            if (close == std::string::npos) throw std::invalid_argument("input string was not in a correct format");
            // For "{1:X}" the item is "1:X", which splits into index "1" and specifier "X".
            std::string item = format.substr(i + 1, close - i - 1);
            std::string index = item, specifier;
            if (auto colon = item.find(':'); colon != std::string::npos) {
                index = item.substr(0, colon);
                specifier = item.substr(colon + 1);
            }
            std::size_t n = 0;
            auto [p, ec] = std::from_chars(index.data(), index.data() + index.size(), n);
            // The end-pointer check rejects trailing characters such as "1a", which from_chars
            // alone would accept as 1.
            if (index.empty() || ec != std::errc() || p != index.data() + index.size())
                throw std::invalid_argument("input string was not in a correct format");
            if (n >= values.size())
                throw std::invalid_argument("index must be less than the size of the argument list");
            out += formatValue(values[n], specifier);
            // The loop's own increment then steps past the closing brace.
            i = close;
        } else if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("input string was not in a correct format");
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace Porvane
