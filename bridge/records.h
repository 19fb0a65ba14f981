// Flat records of the user-function interface, the kind codes that tag them,
// and the result-code rule shared by every user function.
#pragma once

#include <cstdint>

struct tagCOMPLEXSCALAR {
    double real;
    double imag;
};

// A complex matrix stored by columns: element (r, c) is hReal[c][r] and
// hImag[c][r]; a null table stands for all zeros.
struct tagCOMPLEXARRAY {
    std::uint32_t rows;
    std::uint32_t cols;
    double** hReal;
    double** hImag;
};

struct tagMCSTRING {
    char* str;
};

// Entry point of a user function: the result pointer followed by one pointer
// per argument, returning a result code.  Stored untyped; the dispatch calls
// it with the arity the record gives.
using LPCFUNCTION = void (*)();

constexpr std::uint32_t MAX_ARGS = 10;

struct tagFUNCTIONINFO {
    const char* lpstrName;
    const char* lpstrParameters;
    const char* lpstrDescription;
    LPCFUNCTION lpfnMyCFunction;
    std::uint32_t returnType;
    std::uint32_t nArgs;
    std::uint32_t argType[MAX_ARGS];
};

namespace kestrum {

// Kind codes.
constexpr std::uint32_t COMPLEX_SCALAR = 1;
constexpr std::uint32_t COMPLEX_ARRAY = 2;
constexpr std::uint32_t STRING = 8;
constexpr std::uint32_t INFILE = 13;

// Message numbers of the message table.
enum Message : std::int32_t {
    MUST_BE_REAL = 1,
    INSUFFICIENT_MEMORY = 2,
    INTERRUPTED = 3,
    UNKNOWN = 4,
    DOMAIN = 5,
    SINGULARITY = 6,
    OVERFLOW = 7,
    UNDERFLOW = 8,
    TOTAL_LOSS = 9,
    PARTIAL_LOSS = 10,
    MUST_BE_INTEGER = 11,
    NOT_CONVERGING = 12,
};

constexpr std::int32_t ERROR_MESSAGE_COUNT = 12;

// Result code: argument number (from 1; 0 for none) times 65536 plus the
// message number.
constexpr std::int32_t resultCode(std::int32_t argument, std::int32_t message) {
    return argument * 65536 + message;
}

extern const char* const ErrorMessageTable[ERROR_MESSAGE_COUNT];

} // namespace kestrum
