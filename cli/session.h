// One line of the command: parse, evaluate through the loaded module and
// format, with the limits that keep every line to one bounded result line.
#pragma once

#include <cstdio>
#include <string>

#include "cli/module_loader.h"

namespace kestrum::cli {

// Longest input line, in bytes, that the command reads; a longer one is
// refused with "line too long".
constexpr std::size_t MaxLineBytes = 1u << 20;

// Evaluates one line into out (the value, "" for a blank line, or "error: "
// and the message), always a single printable line.  False when it failed.
bool evaluateLine(const Module& m, const std::string& line, std::string& out);

// Reads the next line of in (without its line end) into line, keeping at
// most MaxLineBytes of it and discarding the rest; tooLong tells whether
// anything was discarded.  False at the end of the input.
bool readLine(std::FILE* in, std::string& line, bool& tooLong);

// The result line for an input line that was too long.
std::string tooLongMessage();

} // namespace kestrum::cli
