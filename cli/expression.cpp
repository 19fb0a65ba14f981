/*
 * Turns the text of an arithmetic expression into a tree of nodes, computes the tree's value and
 * writes values back as text. Parsing is recursive descent with one method per precedence level,
 * all sharing one read position and one nesting depth; a text that does not fit ends in an
 * ExpressionError naming a column. Evaluation walks the finished tree and hands each function call
 * to the Caller it is given, so parsing accepts any function name and any number of arguments.
 * Escaping of unprintable bytes serves the parser's messages too.
 */
#include "cli/expression.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace kestrum::cli {

namespace {

// Holds the text by reference, so the string must outlive the parser. pos is the index of the next
// unread byte, and depth counts the levels now open. An error leaves both where they stood, so a
// parser that has thrown is finished.
struct Parser {
    const std::string& s;
    std::size_t pos = 0;
    int depth = 0;

    // One more level of nesting, opened by the character just before pos.
    struct Level {
        Parser& p;
        explicit Level(Parser& parser) : p(parser) {
            if (++p.depth > MaxNesting) {
                // Steps back onto the character that opened the level, so that the column in the
                // message names it.
                p.pos -= 1;
                p.fail("expression nested too deeply");
            }
        }
        ~Level() { --p.depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
    };

    // The column is pos + 1 counted in bytes, so callers first move pos to the place they want to
    // blame, and a two-byte character earlier in the line counts as two columns.
    [[noreturn]] void fail(const std::string& what) const {
        throw ExpressionError("syntax: " + what + " at column " + std::to_string(pos + 1));
    }

    void skip() {
        while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\r')) ++pos;
    }

    // Blanks are skipped even when the answer is false, so a describe() right after a failed
    // accept names the next real character.
    bool accept(char c) {
        skip();
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }

    // The character at pos, quoted: a whole UTF-8 sequence where one starts
    // there, and any byte that does not print escaped.
    std::string quoted(std::size_t at) const {
        std::size_t len = 1;
        const auto b = static_cast<unsigned char>(s[at]);
        if (b >= 0xc2 && b <= 0xdf) len = 2;
        else if (b >= 0xe0 && b <= 0xef) len = 3;
        else if (b >= 0xf0 && b <= 0xf4) len = 4;
        std::string seq = s.substr(at, len);
        // The length above was taken from the first byte alone. printable returns a well-formed
        // sequence unchanged, so a difference means a broken sequence or a control byte, and only
        // the first byte is then quoted: 0xc3 followed by '(' is shown as \xc3, without the
        // parenthesis.
        if (printable(seq) != seq) seq = printable(s.substr(at, 1));
        return "'" + seq + "'";
    }

    std::string describe() const {
        if (pos >= s.size()) return "end of input";
        return quoted(pos);
    }

    NodePtr make(Node::Kind k) {
        auto n = std::make_unique<Node>();
        n->kind = k;
        return n;
    }

    // Operands joined by one of two operators, as a single chain node.
    template <class Operand>
    NodePtr chain(Node::Kind k, char op1, char op2, Operand operand) {
        // The chain node is made only once an operator is seen; a lone operand is passed up as it
        // is. A chain node has one child more than it has ops: 1-2+3 gives children 1, 2, 3 and
        // ops '-', '+'. The loop keeps long sums from deepening the recursion, here and in
        // evaluate.
        NodePtr first = (this->*operand)();
        NodePtr n;
        for (;;) {
            char op;
            if (accept(op1)) op = op1;
            else if (accept(op2)) op = op2;
            else return n ? std::move(n) : std::move(first);
            if (!n) {
                n = make(k);
                n->children.push_back(std::move(first));
            }
            n->ops.push_back(op);
            n->children.push_back((this->*operand)());
        }
    }

    // expr := term (('+' | '-') term)*
    NodePtr expr() { return chain(Node::Sum, '+', '-', &Parser::term); }

    // term := unary (('*' | '/') unary)*
    NodePtr term() { return chain(Node::Product, '*', '/', &Parser::unary); }

    // unary := ('-' | '+') unary | power; so -2^2 is -(2^2).  A run of signs
    // counts one nesting level each but recurses only once.
    NodePtr unary() {
        bool negate = false;
        int levels = 0;
        for (;;) {
            if (accept('-')) negate = !negate;
            else if (!accept('+')) break;
            // depth is raised only after the run, so the signs read so far are added to it here.
            // pos is one past the sign just read, hence the step back before failing.
            if (++levels + depth > MaxNesting) {
                --pos;
                fail("expression nested too deeply");
            }
        }
        // Each sign of the run is one level for what follows it.
        depth += levels;
        NodePtr operand = power();
        depth -= levels;
        // Negation is exact, so an even run of minus signs is the identity.
        if (!negate) return operand;
        auto n = make(Node::Negate);
        n->children.push_back(std::move(operand));
        return n;
    }

    // power := primary ('^' unary)?, right-associative.
    NodePtr power() {
        NodePtr base = primary();
        if (accept('^')) {
            // The exponent is read by unary, which comes back to power: 2^3^2 becomes 2^(3^2) =
            // 512, and 2^-1 needs no parentheses. Each '^' therefore recurses and has to count as
            // a level.
            Level level(*this);
            auto n = make(Node::Pow);
            n->children.push_back(std::move(base));
            n->children.push_back(unary());
            return n;
        }
        return base;
    }

    NodePtr primary() {
        skip();
        if (pos >= s.size()) fail("unexpected end of input");
        char c = s[pos];
        if (c == '(') {
            ++pos;
            Level level(*this);
            NodePtr inner = expr();
            if (!accept(')')) fail("expected ')' but found " + describe());
            return inner;
        }
        if ((c >= '0' && c <= '9') || c == '.') return number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return identifier();
        fail("unexpected " + quoted(pos));
    }

    NodePtr number() {
        const std::size_t start = pos;
        while (pos < s.size() && (std::isdigit(static_cast<unsigned char>(s[pos])) || s[pos] == '.')) ++pos;
        if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
            // An 'e' belongs to the number only if digits follow, after an optional sign.
            // Otherwise pos returns to the 'e': "2e+" reads as 2, and parse then reports the 'e'
            // at column 2.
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
        // The scan above takes any mix of digits and dots, and from_chars decides whether it is a
        // number. For "1.2.3" it stops at the second dot, so p is not last and the error points to
        // the number's start.
        if (p != last || (ec != std::errc() && ec != std::errc::result_out_of_range)) {
            pos = start;
            fail("malformed number");
        }
        if (ec == std::errc::result_out_of_range) {
            // Overflow reads as infinity, underflow as zero, as strtod does.
            v = std::strtod(std::string(first, last).c_str(), nullptr);
        }
        auto n = make(Node::Number);
        // The suffix must touch the number and must not begin a longer word: "2i" is imaginary,
        // while in "2in" the 'i' is left unread and rejected later.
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
        // A parenthesis makes any name a call, even that of a constant, and blanks may stand
        // before it. Without one, the name must be a constant listed below, which becomes a plain
        // Number node, so evaluate knows no constants.
        if (pos < s.size() && s[pos] == '(') {
            ++pos;
            Level level(*this);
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
            // skip() may have moved pos past the name and the blanks after it; the column should
            // be that of the name.
            pos = start;
            fail("unknown name '" + name + "'");
        }
        return n;
    }
};

std::complex<double> scalarOf(const Value& v) {
    // Operands and arguments all pass through here, so a matrix can only be the result of a call
    // at the root of the expression.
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
    // The comparison also holds for an imaginary part of -0.0, and the result then gets +0.0.
    if (a.imag() == 0.0 && b.imag() == 0.0) return {a.real() * b.real(), 0.0};
    if (a.imag() == 0.0) return {a.real() * b.real(), a.real() * b.imag()};
    if (b.imag() == 0.0) return {a.real() * b.real(), a.imag() * b.real()};
    return a * b;
}

std::complex<double> div(std::complex<double> a, std::complex<double> b) {
    // A zero imaginary part stays zero whatever the divisor, so 1/0 is inf with imaginary part 0
    // and not NaN from 0/0.
    if (b.imag() == 0.0) return {a.real() / b.real(), a.imag() == 0.0 ? 0.0 : a.imag() / b.real()};
    return a / b;
}

std::complex<double> pow(std::complex<double> a, std::complex<double> b) {
    // The real power is used where it has a real answer or a NaN is involved: (-2)^3 is exactly
    // -8. A negative base with a fractional exponent, such as (-8)^0.5, would give NaN there and
    // goes to the complex power instead.
    if (a.imag() == 0.0 && b.imag() == 0.0 && (a.real() >= 0.0 || std::floor(b.real()) == b.real() ||
                                                std::isnan(a.real()) || std::isnan(b.real())))
        return {std::pow(a.real(), b.real()), 0.0};
    return std::pow(a, b);
}

std::string formatDouble(double x) {
    if (std::isnan(x)) return "nan";
    char buf[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // which fits easily in the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    return std::string(buf, r.ptr);
}

} // namespace

NodePtr parse(const std::string& text) {
    Parser p{text};
    NodePtr n = p.expr();
    p.skip();
    // The whole text must be used up: "2 3" stops after the 2 and fails at column 3.
    if (p.pos < text.size()) p.fail("unexpected " + p.quoted(p.pos));
    return n;
}

Value evaluate(const Node& node, const Caller& call) {
    // Each call evaluates the child afresh, so every case asks for an operand once.
    auto arg = [&](int i) { return scalarOf(evaluate(*node.children[i], call)); };
    switch (node.kind) {
    case Node::Number: return scalarValue(node.number);
    case Node::Negate: return scalarValue(-arg(0));
    case Node::Sum: {
        auto a = arg(0);
        // ops[i] joins the running result to child i + 1, which makes the chain left-associative:
        // 10-4-3 goes 10, 6, 3.
        for (std::size_t i = 0; i < node.ops.size(); ++i) {
            auto b = arg(static_cast<int>(i + 1));
            a = node.ops[i] == '+' ? std::complex<double>(a.real() + b.real(), a.imag() + b.imag())
                                   : std::complex<double>(a.real() - b.real(), a.imag() - b.imag());
        }
        return scalarValue(a);
    }
    case Node::Product: {
        auto a = arg(0);
        for (std::size_t i = 0; i < node.ops.size(); ++i) {
            auto b = arg(static_cast<int>(i + 1));
            a = node.ops[i] == '*' ? mul(a, b) : div(a, b);
        }
        return scalarValue(a);
    }
    case Node::Pow: return scalarValue(pow(arg(0), arg(1)));
    case Node::Call: {
        std::vector<std::complex<double>> args;
        for (std::size_t i = 0; i < node.children.size(); ++i) args.push_back(arg(static_cast<int>(i)));
        return call(node.name, args);
    }
    }
    // Every case above returns, so only a kind without a case gets here.
    throw ExpressionError("internal: unknown node");
}

std::string formatComplex(std::complex<double> z) {
    if (z.imag() == 0.0) return formatDouble(z.real());
    std::string im = formatDouble(z.imag());
    // A negative part brings its own '-', so only the others need a '+'. NaN is not equal to zero
    // and is written out, as in "1+nani", which the parser can read back.
    std::string sign = (im[0] == '-') ? "" : "+";
    return formatDouble(z.real()) + sign + im + "i";
}

std::string printable(const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    auto escape = [&](unsigned char b) {
        out += "\\x";
        out += hex[b >> 4];
        out += hex[b & 15];
    };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, 0 if none.
        std::size_t len = 0;
        if (b >= 0xc2 && b <= 0xdf) len = 2;
        else if (b >= 0xe0 && b <= 0xef) len = 3;
        else if (b >= 0xf0 && b <= 0xf4) len = 4;
        // The length check comes first, so the loop never reads past the end when a sequence is
        // cut short.
        bool ok = len > 0 && i + len <= n;
        for (std::size_t k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            unsigned lo = 0x80, hi = 0xbf;
            if (k == 1) {
                if (b == 0xe0) lo = 0xa0;        // no overlong 3-byte forms
                else if (b == 0xed) hi = 0x9f;   // no surrogates
                else if (b == 0xf0) lo = 0x90;   // no overlong 4-byte forms
                else if (b == 0xf4) hi = 0x8f;   // nothing above U+10FFFF
            }
            ok = c >= lo && c <= hi;
        }
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            // Only one byte is given up, and the scan resumes at the next, which may itself start
            // a valid character.
            escape(b);
            ++i;
        }
    }
    return out;
}

std::string formatValue(const Value& v) {
    if (!v.isMatrix) return formatComplex(v.scalar);
    std::string out = "[";
    for (int r = 0; r < v.rows; ++r) {
        if (r) out += "; ";
        for (int c = 0; c < v.cols; ++c) {
            if (c) out += ", ";
            // Items are stored row by row: in a 2 by 2 matrix, row 1, column 0 is item 2, and the
            // text reads "[1, 2; 3, 4]". The cast comes before the product so that it is not
            // computed in int.
            out += formatComplex(v.items[static_cast<std::size_t>(r) * v.cols + c]);
        }
    }
    return out + "]";
}

} // namespace kestrum::cli
