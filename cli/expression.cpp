#include "cli/expression.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrum::cli {

namespace {

struct Parser {
    const std::string& s;
    std::size_t pos = 0;

    [[noreturn]] void fail(const std::string& what) const {
        throw ExpressionError("syntax: " + what + " at column " + std::to_string(pos + 1));
    }

    void skip() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r')) ++pos;
    }

    bool accept(char c) {
        skip();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    std::string describe() const {
        if (pos >= s.size()) return "end of input";
        return std::string("'") + s[pos] + "'";
    }

    NodePtr make(Node::Kind k) {
        auto n = std::make_unique<Node>();
        n->kind = k;
        return n;
    }

    NodePtr binary(Node::Kind k, NodePtr a, NodePtr b) {
        auto n = make(k);
        n->children.push_back(std::move(a));
        n->children.push_back(std::move(b));
        return n;
    }

    // expr := term (('+' | '-') term)*
    NodePtr expr() {
        NodePtr left = term();
        for (;;) {
            if (accept('+')) left = binary(Node::Add, std::move(left), term());
            else if (accept('-')) left = binary(Node::Sub, std::move(left), term());
            else return left;
        }
    }

    // term := unary (('*' | '/') unary)*
    NodePtr term() {
        NodePtr left = unary();
        for (;;) {
            if (accept('*')) left = binary(Node::Mul, std::move(left), unary());
            else if (accept('/')) left = binary(Node::Div, std::move(left), unary());
            else return left;
        }
    }

    // unary := ('-' | '+') unary | power; so -2^2 is -(2^2).
    NodePtr unary() {
        if (accept('-')) {
            auto n = make(Node::Negate);
            n->children.push_back(unary());
            return n;
        }
        if (accept('+')) return unary();
        return power();
    }

    // power := primary ('^' unary)?, right-associative.
    NodePtr power() {
        NodePtr base = primary();
        if (accept('^')) return binary(Node::Pow, std::move(base), unary());
        return base;
    }

    NodePtr primary() {
        skip();
        if (pos >= s.size()) fail("unexpected end of input");
        char c = s[pos];
        if (c == '(') {
            ++pos;
            NodePtr inner = expr();
            if (!accept(')')) fail("expected ')' but found " + describe());
            return inner;
        }
        if ((c >= '0' && c <= '9') || c == '.') return number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return identifier();
        fail(std::string("unexpected '") + c + "'");
    }

    NodePtr number() {
        const std::size_t start = pos;
        while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '.')) ++pos;
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            std::size_t save = pos++;
            if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
            if (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) {
                while (pos < s.size() && std::isdigit(static_cast<unsigned char>(s[pos]))) ++pos;
            } else {
                pos = save;
            }
        }
        double v = 0.0;
        const char* first = s.data() + start;
        const char* last = s.data() + pos;
        auto [p, ec] = std::from_chars(first, last, v);
        if (p != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            pos = start;
            fail("malformed number");
        }
        if (ec == std::errc::result_out_of_range) {
            // Overflow reads as infinity, underflow as zero, as strtod does.
            v = std::strtod(std::string(first, last).c_str(), nullptr);
        }
        auto n = make(Node::Number);
        if (pos < s.size() && s[pos] == 'i' &&
            !(pos + 1 < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos + 1])) || s[pos + 1] == '_'))) {
            ++pos;
            n->number = {0.0, v};
        } else {
            n->number = {v, 0.0};
        }
        return n;
    }

    NodePtr identifier() {
        const std::size_t start = pos;
        while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) ++pos;
        std::string name = s.substr(start, pos - start);
        skip();
        if (pos < s.size() && s[pos] == '(') {
            ++pos;
            auto n = make(Node::Call);
            n->name = name;
            if (!accept(')')) {
                n->children.push_back(expr());
                while (accept(',')) n->children.push_back(expr());
                if (!accept(')')) fail("expected ',' or ')' but found " + describe());
            }
            return n;
        }
        auto n = make(Node::Number);
        const double inf = std::numeric_limits<double>::infinity();
        if (name == "inf") n->number = {inf, 0.0};
        else if (name == "nan") n->number = {std::numeric_limits<double>::quiet_NaN(), 0.0};
        else if (name == "pi") n->number = {3.141592653589793, 0.0};
        else if (name == "i") n->number = {0.0, 1.0};
        else if (name == "infi") n->number = {0.0, inf};
        else if (name == "nani") n->number = {0.0, std::numeric_limits<double>::quiet_NaN()};
        else {
            pos = start;
            fail("unknown name '" + name + "'");
        }
        return n;
    }
};

std::complex<double> scalarOf(const Value& v) {
    if (v.isMatrix) throw ExpressionError("a matrix cannot be used in arithmetic or as an argument");
    return v.scalar;
}

Value scalarValue(std::complex<double> z) {
    Value v;
    v.scalar = z;
    return v;
}

// Arithmetic that keeps real operands real: the components of a real
// product or quotient are exactly the double results, and signed zeros or
// infinities do not turn into NaN through complex formulas.
std::complex<double> mul(std::complex<double> a, std::complex<double> b) {
    if (a.imag() == 0.0 && b.imag() == 0.0) return {a.real() * b.real(), 0.0};
    if (a.imag() == 0.0) return {a.real() * b.real(), a.real() * b.imag()};
    if (b.imag() == 0.0) return {a.real() * b.real(), a.imag() * b.real()};
    return a * b;
}

std::complex<double> div(std::complex<double> a, std::complex<double> b) {
    if (b.imag() == 0.0) return {a.real() / b.real(), a.imag() == 0.0 ? 0.0 : a.imag() / b.real()};
    return a / b;
}

std::complex<double> pow(std::complex<double> a, std::complex<double> b) {
    if (a.imag() == 0.0 && b.imag() == 0.0 && (a.real() >= 0.0 || std::floor(b.real()) == b.real() ||
                                                std::isnan(a.real()) || std::isnan(b.real())))
        return {std::pow(a.real(), b.real()), 0.0};
    return std::pow(a, b);
}

std::string formatDouble(double x) {
    if (std::isnan(x)) return "nan";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

} // namespace

NodePtr parse(const std::string& text) {
    Parser p{text};
    NodePtr n = p.expr();
    p.skip();
    if (p.pos < text.size()) p.fail(std::string("unexpected '") + text[p.pos] + "'");
    return n;
}

Value evaluate(const Node& node, const Caller& call) {
    auto arg = [&](int i) { return scalarOf(evaluate(*node.children[i], call)); };
    switch (node.kind) {
    case Node::Number: return scalarValue(node.number);
    case Node::Negate: return scalarValue(-arg(0));
    case Node::Add: {
        auto a = arg(0), b = arg(1);
        return scalarValue({a.real() + b.real(), a.imag() + b.imag()});
    }
    case Node::Sub: {
        auto a = arg(0), b = arg(1);
        return scalarValue({a.real() - b.real(), a.imag() - b.imag()});
    }
    case Node::Mul: return scalarValue(mul(arg(0), arg(1)));
    case Node::Div: return scalarValue(div(arg(0), arg(1)));
    case Node::Pow: return scalarValue(pow(arg(0), arg(1)));
    case Node::Call: {
        std::vector<std::complex<double>> args;
        for (std::size_t i = 0; i < node.children.size(); ++i) args.push_back(arg(static_cast<int>(i)));
        return call(node.name, args);
    }
    }
    throw ExpressionError("internal: unknown node");
}

std::string formatComplex(std::complex<double> z) {
    if (z.imag() == 0.0) return formatDouble(z.real());
    std::string im = formatDouble(z.imag());
    std::string sign = (im[0] == '-') ? "" : "+";
    return formatDouble(z.real()) + sign + im + "i";
}

std::string formatValue(const Value& v) {
    if (!v.isMatrix) return formatComplex(v.scalar);
    std::string out = "[";
    for (int r = 0; r < v.rows; ++r) {
        if (r) out += "; ";
        for (int c = 0; c < v.cols; ++c) {
            if (c) out += ", ";
            out += formatComplex(v.items[static_cast<std::size_t>(r) * v.cols + c]);
        }
    }
    return out + "]";
}

} // namespace kestrum::cli
