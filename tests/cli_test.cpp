// The kestrum command: the expression language on a table of cases, and the
// command end to end (argument and line modes, output format, exit status).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>

#include "cli/expression.h"

using namespace kestrum::cli;

namespace {

// Evaluates with a stand-in caller: f(a, b) = a + 10 b, g() = 7.
std::string calc(const std::string& text) {
    // Parsing and evaluation both report failure by throwing ExpressionError, so turning the
    // message into the result lets one table column hold values and errors alike. Other exception
    // types pass through and fail the test.
    try {
        NodePtr tree = parse(text);
        // Matches on name and argument count together, so a known name with the wrong count also
        // ends in the throw. f weights its second argument by ten to expose swapped arguments:
        // f(1, 2) is 21, while f(2, 1) would be 12.
        Value v = evaluate(*tree, [](const std::string& name, const std::vector<std::complex<double>>& a) {
            if (name == "f" && a.size() == 2) return Value{a[0] + 10.0 * a[1]};
            if (name == "g" && a.empty()) return Value{{7, 0}};
            throw ExpressionError("no function " + name);
        });
        return formatValue(v);
    } catch (const ExpressionError& e) {
        return std::string("error: ") + e.what();
    }
}

// The rows pin down grouping: 2^3^2 is 2^(3^2) = 512, -2^2 negates after the power, and 10/4/5
// runs left to right to 0.5. Error columns count from 1, and end of input is reported one past the
// last character.
TEST(Expression, PrecedenceLiteralsAndFormat) {
    const char* cases[][2] = {
        {"1+2*3", "7"},
        {"(1+2)*3", "9"},
        {"2^3^2", "512"},
        {"-2^2", "-4"},
        {"2^-1", "0.5"},
        {"--3", "3"},
        {"+4", "4"},
        {"10/4/5", "0.5"},
        {"1-2-3", "-4"},
        {".5", "0.5"},
        {"1e-300", "1e-300"},
        {"1e-5", "1e-05"},
        {"-3.75e306", "-3.75e+306"},
        {"0.1", "0.1"},
        {"0.30000000000000004", "0.30000000000000004"},
        {"4.9406564584124654e-324", "5e-324"},
        {"1e400", "inf"},
        {"-inf", "-inf"},
        {"nan", "nan"},
        {"pi", "3.141592653589793"},
        {"2i", "0+2i"},
        {"1.5e-3i", "0+0.0015i"},
        {"0.5+2i", "0.5+2i"},
        {"1e-5-3.25i", "1e-05-3.25i"},
        {"(1+2i)*(3-1i)", "5+5i"},
        {"1/(0+1i)", "0-1i"},
        {"-0", "-0"},
        {"f(1, 2)", "21"},
        {"f(f(1,1), g())", "81"},
        {"f(1,2i)", "1+20i"},
        {" 1 +  2 ", "3"},
        {"(1", "error: syntax: expected ')' but found end of input at column 3"},
        {"f(1,2))", "error: syntax: unexpected ')' at column 7"},
        {"1+", "error: syntax: unexpected end of input at column 3"},
        {"1 2", "error: syntax: unexpected '2' at column 3"},
        {"x", "error: syntax: unknown name 'x' at column 1"},
        {"f(1,,2)", "error: syntax: unexpected ',' at column 5"},
        {"1e", "error: syntax: unexpected 'e' at column 2"},
        {"h(1)", "error: no function h"},
        {"1.2.3", "error: syntax: malformed number at column 1"},
        {"3 # 4", "error: syntax: unexpected '#' at column 3"},
    };
    for (const auto& c : cases) EXPECT_EQ(calc(c[0]), c[1]) << c[0];
}

std::string repeat(const std::string& unit, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += unit;
    return out;
}

TEST(Expression, NestingIsBoundedAndFlatChainsAreNot) {
    // The columns expected below are written out for a limit of 1000, so changing MaxNesting means
    // changing them too. The limit must also stay even for the n minus signs before 3 to cancel.
    const int n = MaxNesting;
    const std::string deep = repeat("(", n) + "1" + repeat(")", n);
    EXPECT_EQ(calc(deep), "1");
    EXPECT_EQ(calc("(" + deep + ")"), "error: syntax: expression nested too deeply at column 1001");
    EXPECT_EQ(calc(repeat("-", n) + "3"), "3");
    EXPECT_EQ(calc(repeat("-", n + 1) + "3"), "error: syntax: expression nested too deeply at column 1001");
    // The call itself uses one level, which leaves n - 1 for the signs. 999 minus signs are an odd
    // number, hence -1.
    EXPECT_EQ(calc("f(" + repeat("-", n - 1) + "1, 0)"), "-1");
    EXPECT_EQ(calc("f(" + repeat("-", n) + "1, 0)"), "error: syntax: expression nested too deeply at column 1002");
    EXPECT_EQ(calc(repeat("1^", n) + "1"), "1");
    // Powers nest to the right, one level per operator. Each "1^" takes two columns, so the 1001st
    // '^' stands at column 2002.
    EXPECT_EQ(calc(repeat("1^", n + 1) + "1"), "error: syntax: expression nested too deeply at column 2002");
    // Long flat chains are wide nodes: no recursion per operator.
    EXPECT_EQ(calc("1" + repeat("+1", 300000)), "300001");
    EXPECT_EQ(calc("1" + repeat("*2/2", 200000) + "-2"), "-1");
    // Subtraction must group from the left: ((2-1)-1)-1 is -1, whereas grouping from the right
    // would give 1.
    EXPECT_EQ(calc("2" + repeat("-1", 3)), "-1");
}

TEST(Expression, MessagesShowBytesThatDoNotPrintEscaped) {
    // The first input contains a NUL, so the pairs hold std::string, and that one is built with an
    // explicit length. A lone \xc3 is escaped, but \xc3\xa9 is a complete UTF-8 sequence and is
    // quoted whole.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("1+\0", 3), "error: syntax: unexpected '\\x00' at column 3"},
        {"\x01", "error: syntax: unexpected '\\x01' at column 1"},
        {"1 \x7f", "error: syntax: unexpected '\\x7f' at column 3"},
        {"(\xff", "error: syntax: unexpected '\\xff' at column 2"},
        {"1\xc3(", "error: syntax: unexpected '\\xc3' at column 2"},
        {"2 \xc3\xa9", "error: syntax: unexpected '\xc3\xa9' at column 3"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(calc(in), want) << printable(in);
    const std::pair<std::string, std::string> texts[] = {
        {"plain text", "plain text"},
        {"a\nb\tc\r", "a\\x0ab\\x09c\\x0d"},
        {"\xce\xbb \xe2\x82\xac \xf0\x9f\x98\x80", "\xce\xbb \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc0\xaf", "\\xc0\\xaf"},              // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},     // surrogate
        {"\xe2\x82", "\\xe2\\x82"},               // cut short
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
    };
    for (const auto& [in, want] : texts) EXPECT_EQ(printable(in), want);
}

struct Outcome {
    std::string out;
    // Exit code of the command, or -1 if it did not exit normally, for example when killed by a
    // signal.
    int status;
};

// args is pasted into a shell command line, so callers put their own single quotes around
// expressions with parentheses.
Outcome run(const std::string& args, const std::string& input = "") {
    // The counter separates calls within one process, and the process id separates test processes
    // running at once.
    static int counter = 0;
    std::string path = ::testing::TempDir() + "kestrum-cli-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter) + ".txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(path) << input;
    std::string command = "'" KESTRUM_CLI "' " + args + " < '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    Outcome r{"", -1};
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p.get())) r.out += buf;
    // release() gives up ownership first, so the deleter does not close the pipe a second time;
    // the explicit call is needed to get the exit status.
    int status = pclose(p.release());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(path.c_str());
    return r;
}

TEST(Command, UtilityFunctionsEndToEnd) {
    Outcome r = run("'round(2.5)' 'round(-0.5)' 'round(0.49999999999999994)' 'signum(-0)' 'signum(-3)' "
                "'csgn(0-2i)' 'csgn(-1+5i)' 'round(2+1i)' 'signum(1i)' 'round(1e300)' 'round(-inf)'");
    // Halves go to the even neighbour, so 2.5 gives 2, and -0.5 gives 0 without a sign. csgn(0-2i)
    // takes its sign from the imaginary part because the real part is zero. The two refused
    // arguments do not stop the later ones, but they make the exit status 1.
    EXPECT_EQ(r.out,
              "2\n0\n0\n1\n-1\n-1\n-1\nerror: argument must be real: [1]\n"
              "error: argument must be real: [1]\n1e+300\n-inf\n");
    EXPECT_EQ(r.status, 1);
    // Arguments share one process and its state: each result is the value set by the call before
    // it, so mask(5) answers 1.
    r = run("'mask(0)' 'mask(0)' 'mask(1)' 'mask(5)'");
    EXPECT_EQ(r.out, "1\n0\n0\n1\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Command, LineModeAnswersEveryLineInOrder) {
    // The blank input line yields a blank output line, which keeps answers matched to lines.
    Outcome r = run("", "round(3.5)\n\nround(\nJv(1,2,3)\nsignum(-2)\n");
    EXPECT_EQ(r.out,
              "4\n\nerror: syntax: unexpected end of input at column 7\n"
              "error: no function Jv with 3 arguments\n-1\n");
    EXPECT_EQ(r.status, 1);
    r = run("-", "round(2.5)\n");
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Command, HostileLinesDoNotStopTheBatch) {
    // The second entry is 1000001 bytes, just under the line limit, so it reaches the nesting
    // check; the fourth is 4000001 bytes and is refused for length.
    const std::string hostile[] = {
        repeat("(", 30000) + "1" + repeat(")", 30000),
        repeat("-", 1000000) + "1",
        repeat("2^", 200000) + "1",
        "1" + repeat("+1", 2000000),
        std::string("round(\0)", 8),
        "nosuch(1)",
        "round(2",
        "Yl(0, 0.5, 0)",
    };
    const std::string expected[] = {
        "error: syntax: expression nested too deeply at column 1001",
        "error: syntax: expression nested too deeply at column 1001",
        "error: syntax: expression nested too deeply at column 2002",
        "error: line too long: more than 1048576 bytes",
        "error: syntax: unexpected '\\x00' at column 7",
        "error: no function nosuch with 1 argument",
        "error: syntax: expected ',' or ')' but found end of input at column 8",
        "[0.28209479177387814]",  // 1/sqrt(4 pi), a 1 x 1 matrix
    };
    std::string input, want;
    for (std::size_t i = 0; i < std::size(hostile); ++i) {
        // An ordinary expression follows each bad line, proving that the command recovered and is
        // still in step.
        input += hostile[i] + "\nround(" + std::to_string(i) + ".5)\n";
        // Rounding i + 0.5 to even gives i for even i and i + 1 for odd i: both 1.5 and 2.5 become
        // 2.
        want += expected[i] + "\n" + std::to_string(i % 2 ? i + 1 : i) + "\n";
    }
    // The last line is 800001 bytes, long but within the limit, so it must still be evaluated.
    Outcome r = run("", input + "1" + repeat("+1", 400000) + "\n");
    EXPECT_EQ(r.out, want + "400001\n");
    EXPECT_EQ(r.status, 1);
}

TEST(Command, ListHelpVersionAndUsage) {
    Outcome r = run("--list");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("round(x)\n    Round real x to nearest or even integer number.\n"), std::string::npos);
    EXPECT_NE(r.out.find("mask(x)\n"), std::string::npos);
    r = run("--help csgn");
    EXPECT_EQ(r.out, "csgn(x)\n    Complex sign of x.\n");
    // Status 2 marks a request that could not be carried out, such as an unknown help topic,
    // option or module, as distinct from 1 for an expression that failed.
    EXPECT_EQ(run("--help nosuch").status, 2);
    EXPECT_EQ(run("--version").status, 0);
    EXPECT_EQ(run("--bogus").status, 2);
    EXPECT_EQ(run("--module /nonexistent/kestrum32.so 'round(1)'").status, 2);
    EXPECT_EQ(run("'round(1)' 'round(2)'").status, 0);
}

} // namespace
