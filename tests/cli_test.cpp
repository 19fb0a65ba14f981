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
    try {
        NodePtr tree = parse(text);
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

struct Outcome {
    std::string out;
    int status;
};

Outcome run(const std::string& args, const std::string& input = "") {
    static int counter = 0;
    std::string path = ::testing::TempDir() + "kestrum-cli-" + std::to_string(::getpid()) + "-" +
                       std::to_string(++counter) + ".txt";
    std::ofstream(path) << input;
    std::string command = "'" KESTRUM_CLI "' " + args + " < '" + path + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
    Outcome r{"", -1};
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p.get())) r.out += buf;
    int status = pclose(p.release());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::remove(path.c_str());
    return r;
}

TEST(Command, UtilityFunctionsEndToEnd) {
    Outcome r = run("'round(2.5)' 'round(-0.5)' 'round(0.49999999999999994)' 'signum(-0)' 'signum(-3)' "
                "'csgn(0-2i)' 'csgn(-1+5i)' 'round(2+1i)' 'signum(1i)' 'round(1e300)' 'round(-inf)'");
    EXPECT_EQ(r.out,
              "2\n0\n0\n1\n-1\n-1\n-1\nerror: argument must be real: [1]\n"
              "error: argument must be real: [1]\n1e+300\n-inf\n");
    EXPECT_EQ(r.status, 1);
    r = run("'mask(0)' 'mask(0)' 'mask(1)' 'mask(5)'");
    EXPECT_EQ(r.out, "1\n0\n0\n1\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Command, LineModeAnswersEveryLineInOrder) {
    Outcome r = run("", "round(3.5)\n\nround(\nJv(1,2,3)\nsignum(-2)\n");
    EXPECT_EQ(r.out,
              "4\n\nerror: syntax: unexpected end of input at column 7\n"
              "error: no function Jv with 3 arguments\n-1\n");
    EXPECT_EQ(r.status, 1);
    r = run("-", "round(2.5)\n");
    EXPECT_EQ(r.out, "2\n");
    EXPECT_EQ(r.status, 0);
}

TEST(Command, ListHelpVersionAndUsage) {
    Outcome r = run("--list");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("round(x)\n    Round real x to nearest or even integer number.\n"), std::string::npos);
    EXPECT_NE(r.out.find("mask(x)\n"), std::string::npos);
    r = run("--help csgn");
    EXPECT_EQ(r.out, "csgn(x)\n    Complex sign of x.\n");
    EXPECT_EQ(run("--help nosuch").status, 2);
    EXPECT_EQ(run("--version").status, 0);
    EXPECT_EQ(run("--bogus").status, 2);
    EXPECT_EQ(run("--module /nonexistent/kestrum32.so 'round(1)'").status, 2);
    EXPECT_EQ(run("'round(1)' 'round(2)'").status, 0);
}

} // namespace
