// The worksheet expression language of the kestrum command: numbers,
// imaginary literals, inf, nan, pi, + - * / ^, unary signs, parentheses and
// calls of catalog functions.
#pragma once

#include <complex>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrum::cli {

// A value: a complex scalar, or a matrix (rows x cols, by rows).
struct Value {
    std::complex<double> scalar;
    bool isMatrix = false;
    int rows = 0, cols = 0;
    std::vector<std::complex<double>> items;
};

// A failure of the expression itself (syntax, unknown call) or of an
// evaluation; what() is the text after "error: ".
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const std::string& what) : std::runtime_error(what) {}
};

struct Node;
using NodePtr = std::unique_ptr<Node>;

// A chain of additions and subtractions (Sum) or of multiplications and
// divisions (Product) is one node whose children are folded from the left,
// ops[i] ('+', '-', '*' or '/') joining children[i + 1]; so a long flat
// chain makes a wide node, not a deep tree, and the depth of every tree is
// bounded by the nesting limit.
struct Node {
    enum Kind { Number, Negate, Sum, Product, Pow, Call } kind;
    std::complex<double> number;
    std::string name;
    std::vector<NodePtr> children;
    std::string ops;
};

// Deepest nesting of parentheses, calls, signs and powers that parse()
// accepts; one level more is refused with "expression nested too deeply".
constexpr int MaxNesting = 1000;

// Parses one expression; raises ExpressionError("syntax: ...").
NodePtr parse(const std::string& text);

// Calls a function by name; raises ExpressionError when it cannot.
using Caller = std::function<Value(const std::string& name, const std::vector<std::complex<double>>& args)>;

Value evaluate(const Node& node, const Caller& call);

// Shortest round-trip text of a value: "0.5", "1e-05", "0.5+2i", "[1; 2]".
std::string formatValue(const Value& v);
std::string formatComplex(std::complex<double> z);

// The text with every control byte, DEL and byte that is not part of
// well-formed UTF-8 shown as \xNN, so that it prints on one line.
std::string printable(const std::string& text);

} // namespace kestrum::cli
