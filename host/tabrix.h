// Stand-in for the worksheet host's API: the term and argument descriptors a
// plug-in registers, the evaluated term, and the host's numbers.  Only what
// the bridge and the front end need is here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Tabrix {

namespace Manager {

using ArgumentSections = std::uint32_t;
using TermType = std::int32_t;
using FunctionSections = std::int32_t;

class ArgumentInfo {
public:
    explicit ArgumentInfo(ArgumentSections section) : Section(section) {}
    ArgumentSections Section;
};

class TermInfo {
public:
    TermInfo(std::string name, TermType type, std::string description,
             FunctionSections sections, bool isUserFunction,
             std::vector<ArgumentInfo> arguments);

    std::string Name;
    TermType Type;
    std::string Description;
    FunctionSections Sections;
    bool IsUserFunction;
    std::vector<ArgumentInfo> Arguments;
};

// A function term as the host evaluates it: its name as written and the
// number of arguments.
class Term {
public:
    Term(std::string text, std::int32_t argsCount) : Text(std::move(text)), ArgsCount(argsCount) {}
    std::string Text;
    std::int32_t ArgsCount;
};

} // namespace Manager

namespace Math::Numeric {

// Raised by a host conversion that cannot convert its value.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& what) : std::runtime_error(what) {}
};

class BaseEntry {
public:
    virtual ~BaseEntry();
};

// A real value that may be infinite.
class TInfinity {
public:
    explicit TInfinity(double v = 0.0) : value_(v) {}
    double ToDouble() const { return value_; }
private:
    double value_;
};

class TComplex : public BaseEntry {
public:
    TComplex(double re, double im) : Re(re), Im(im) {}
    ~TComplex() override;
    TInfinity Re;
    TInfinity Im;
};

// The host's real or text value; isText tells which.  Text keeps the
// surrounding double quotes.
class TDouble : public BaseEntry {
public:
    explicit TDouble(double v) : Value(v) {}
    explicit TDouble(std::string text) : isText(true), Text(std::move(text)) {}
    ~TDouble() override;
    double Value = 0.0;
    bool isText = false;
    std::string Text;
};

class TNumber;

// Two-dimensional array of host numbers, rows by columns.
class TNumberArray {
public:
    TNumberArray() = default;
    TNumberArray(std::int32_t rows, std::int32_t cols);
    std::int32_t GetLength(int dimension) const { return dimension == 0 ? rows_ : cols_; }
    TNumber& at(std::int32_t r, std::int32_t c);
    const TNumber& at(std::int32_t r, std::int32_t c) const;
private:
    std::int32_t rows_ = 0, cols_ = 0;
    std::vector<TNumber> items_;
};

class TMatrix : public BaseEntry {
public:
    explicit TMatrix(TNumberArray u);
    ~TMatrix() override;
    TNumberArray unit;
};

// A host number: a value object, converted on demand.
class TNumber {
public:
    TNumber() = default;
    explicit TNumber(std::shared_ptr<BaseEntry> value) : obj(std::move(value)) {}
    static TNumber Complex(double re, double im) { return TNumber(std::make_shared<TComplex>(re, im)); }

    // Conversions; each raises ConversionError when the value does not fit.
    TComplex ToComplex() const;
    TMatrix ToMatrix() const;

    std::shared_ptr<BaseEntry> obj;
};

} // namespace Math::Numeric
} // namespace Tabrix
