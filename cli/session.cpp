/*
 * Carries a line from text to result: evaluateLine parses it and walks the tree, and callFunction
 * serves each catalog call by turning the arguments into the module's numbers and its answer back
 * into a Value. Failures travel as exceptions up to evaluateLine, which turns them into the result
 * text.
 */
#include "cli/session.h"

#include <complex>
#include <vector>

#include "cli/expression.h"

namespace kestrum::cli {

using Tabrix::Math::Numeric::TComplex;
using Tabrix::Math::Numeric::TMatrix;
using Tabrix::Math::Numeric::TNumber;

namespace {

Value callFunction(const Module& m, const std::string& name, const std::vector<std::complex<double>>& args) {
    std::vector<TNumber> numbers;
    numbers.reserve(args.size());
    for (auto z : args) numbers.push_back(TNumber::Complex(z.real(), z.imag()));
    TNumber result;
    bool found;
    try {
        // The term holds the name and the argument count, and both appear in the message when the
        // call returns false, as in "no function Jv with 1 argument".
        found = m.NumericEvaluation(Tabrix::Manager::Term(name, static_cast<std::int32_t>(args.size())), numbers,
                                    result);
    } catch (const std::exception& e) {
        throw ExpressionError(e.what());
    }
    if (!found) {
        throw ExpressionError("no function " + name + " with " + std::to_string(args.size()) +
                              (args.size() == 1 ? " argument" : " arguments"));
    }
    Value v;
    if (auto* matrix = dynamic_cast<const TMatrix*>(result.obj.get())) {
        v.isMatrix = true;
        v.rows = matrix->unit.GetLength(0);
        v.cols = matrix->unit.GetLength(1);
        // Row by row, so that element (r, c) lands at r * cols + c: in a 2 x 3 matrix, (1, 0) is
        // item 3.
        for (int r = 0; r < v.rows; ++r)
            for (int c = 0; c < v.cols; ++c) {
                TComplex z = matrix->unit.at(r, c).ToComplex();
                v.items.emplace_back(z.Re.ToDouble(), z.Im.ToDouble());
            }
        return v;
    }
    TComplex z = result.ToComplex();
    v.scalar = {z.Re.ToDouble(), z.Im.ToDouble()};
    return v;
}

} // namespace

bool evaluateLine(const Module& m, const std::string& line, std::string& out) {
    if (line.size() > MaxLineBytes) {
        out = tooLongMessage();
        return false;
    }
    // With \r in the set, an empty line ending in CR LF counts as blank too.
    bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
    if (blank) {
        out.clear();
        return true;
    }
    try {
        NodePtr tree = parse(line);
        Value v = evaluate(*tree, [&](const std::string& name, const std::vector<std::complex<double>>& args) {
            return callFunction(m, name, args);
        });
        out = formatValue(v);
        return true;
    } catch (const std::bad_alloc&) {
        out = "error: insufficient memory";
        return false;
    } catch (const std::exception& e) {
        out = printable(std::string("error: ") + e.what());
        return false;
    }
}

bool readLine(std::FILE* in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = std::getc(in);
    // Only an end of input before the first byte returns false; a last line without a line end is
    // still delivered.
    if (c == EOF) return false;
    for (; c != EOF && c != '\n'; c = std::getc(in)) {
        // Bytes past the limit are still read up to the line end, so the next call starts at the
        // next line and not in the middle of this one.
        if (line.size() < MaxLineBytes) line.push_back(static_cast<char>(c));
        else tooLong = true;
    }
    return true;
}

std::string tooLongMessage() {
    return "error: line too long: more than " + std::to_string(MaxLineBytes) + " bytes";
}

} // namespace kestrum::cli
