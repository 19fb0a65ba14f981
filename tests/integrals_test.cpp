// The integral, dilogarithm and zeta functions through the bridge: catalog
// rows, refused arguments and the codes of the kernels' failures, exact
// values at special points, the results that once were wrong (overflow
// reported for finite values, NaN, cut-offs, unbounded loops), and bad
// input of every kind ending promptly with a value or a message.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "functions/catalog.h"
#include "functions/error_model.h"
#include "kernels/foundation.h"
#include "kernels/integrals.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.14159265358979323846264338327950288L;

std::string call(const std::string& f, const std::vector<C>& a) {
    std::string s = f + "(";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) s += ", ";
        s += std::to_string(a[i].real());
        if (a[i].imag() != 0) s += "+" + std::to_string(a[i].imag()) + "i";
    }
    return s + ")";
}

TEST(IntegralsCatalog, RowsInOrderWithTheirTexts) {
    struct Row {
        const char* name;
        const char* parameters;
        const char* description;
    };
    const Row expected[] = {
        {"Dawson", "x", "Dawson's Integral of real argument."},
        {"FresnelC", "x", "Fresnel integral C(x) of real argument."},
        {"FresnelS", "x", "Fresnel integral S(x) of real argument."},
        {"dilog", "x", "Dilogarithm function of real argument."},
        {"Zeta", "x", "Riemann zeta function of real argument. x must be positive"},
        {"Zeta2", "x,q",
         "Riemann zeta function of two arguments. It is the sum, for k integer ranging from 0 to infinity, of "
         "(k+q)^-x where q is a positive integer and x > 1."},
        {"Ei", "n,x", "Exponential integral Ei. n in an integer, x is real."},
        {"Si", "x", "Sine integral of real argument."},
        {"Ci", "x", "Cosine integral of real argument."},
        {"Shi", "x", "Hyperbolic sine integral of real argument."},
        {"Chi", "x", "Hyperbolic cosine integral of real argument."},
    };
    const auto catalog = functions::Catalog();
    std::size_t first = 0;
    while (first < catalog.size() && std::strcmp(catalog[first].lpstrName, "Dawson") != 0) ++first;
    ASSERT_LE(first + std::size(expected), catalog.size()) << "Dawson row missing or rows cut short";
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& r = catalog[first + i];
        EXPECT_STREQ(r.lpstrName, expected[i].name);
        EXPECT_STREQ(r.lpstrParameters, expected[i].parameters);
        EXPECT_STREQ(r.lpstrDescription, expected[i].description);
        EXPECT_EQ(r.nArgs, std::strchr(expected[i].parameters, ',') ? 2u : 1u) << r.lpstrName;
        EXPECT_EQ(r.returnType, COMPLEX_SCALAR) << r.lpstrName;
    }
}

// Calls that must raise, with the message and argument number.
TEST(IntegralsErrors, RefusedArgumentsAndKernelFailures) {
    struct Case {
        const char* function;
        std::vector<C> args;
        const char* message;
    };
    const Case cases[] = {
        // A nonzero imaginary part, the first such argument named.
        {"Dawson", {{1, 1}}, "argument must be real: [1]"},
        {"FresnelC", {{0, nan}}, "argument must be real: [1]"},
        {"Chi", {{2, -1e-300}}, "argument must be real: [1]"},
        {"Zeta2", {{2, 0}, {1, 1}}, "argument must be real: [2]"},
        {"Zeta2", {{2, 1}, {1, 1}}, "argument must be real: [1]"},
        {"Ei", {{1, 0}, {1, 1}}, "argument must be real: [2]"},
        // Realness of both arguments comes before integrality of n.
        {"Ei", {{1.5, 0}, {1, 1}}, "argument must be real: [2]"},
        {"Ei", {{1.5, 0}, {1, 0}}, "argument must be integer: [1]"},
        {"Ei", {{nan, 0}, {1, 0}}, "argument must be integer: [1]"},
        {"Ei", {{inf, 0}, {1, 0}}, "argument must be integer: [1]"},
        {"Ei", {{-inf, 0}, {1, 0}}, "argument must be integer: [1]"},
        // Domain and singularities of the kernels.
        {"dilog", {{-1, 0}}, "domain: [1]"},
        {"dilog", {{-inf, 0}}, "domain: [1]"},
        {"Zeta2", {{0.5, 0}, {1, 0}}, "domain: [1]"},
        {"Zeta2", {{-inf, 0}, {1, 0}}, "domain: [1]"},
        {"Zeta2", {{2, 0}, {0, 0}}, "singularity: [1]"},
        {"Zeta2", {{2, 0}, {-3, 0}}, "singularity: [1]"},
        {"Zeta2", {{2.5, 0}, {-0.5, 0}}, "domain: [1]"},
        {"Zeta2", {{2, 0}, {-inf, 0}}, "domain: [1]"},
        {"Ei", {{1, 0}, {0, 0}}, "singularity: [1]"},
        {"Ei", {{0, 0}, {0, 0}}, "singularity: [1]"},
        {"Ei", {{-1, 0}, {1, 0}}, "domain: [1]"},
        {"Ei", {{1, 0}, {-1, 0}}, "domain: [1]"},
        {"Ei", {{-1, 0}, {nan, 0}}, "domain: [1]"},
        {"Ei", {{-3e9, 0}, {1, 0}}, "domain: [1]"},
        {"Ei", {{3e9, 0}, {-1, 0}}, "domain: [1]"},
        {"Zeta", {{-inf, 0}}, "domain: [1]"},
        // Overflow only beyond the double range.
        {"Zeta", {{-261, 0}}, "overflow: [1]"},
        {"Zeta", {{-341.5, 0}}, "overflow: [1]"},
        {"Zeta", {{-1000000000000001.0, 0}}, "overflow: [1]"},
        {"Shi", {{717.2, 0}}, "overflow: [1]"},
        {"Chi", {{-717.2, 0}}, "overflow: [1]"},
        {"Shi", {{-inf, 0}}, "overflow: [1]"},
        {"Chi", {{1e300, 0}}, "overflow: [1]"},
        {"Zeta2", {{2, 0}, {1e-300, 0}}, "overflow: [1]"},
        {"Zeta2", {{2, 0}, {-1e-300, 0}}, "overflow: [1]"},
        {"Zeta2", {{1100, 0}, {0.5, 0}}, "overflow: [1]"},
        {"Zeta2", {{inf, 0}, {0.5, 0}}, "overflow: [1]"},
        {"Ei", {{0, 0}, {1e-320, 0}}, "overflow: [1]"},
    };
    for (const auto& c : cases) {
        const EvalResult r = evaluate(c.function, c.args);
        ASSERT_TRUE(r.found) << c.function;
        EXPECT_FALSE(r.ok) << call(c.function, c.args) << " gave " << r.value.real();
        EXPECT_EQ(r.error, c.message) << call(c.function, c.args);
    }
}

// Values returned with code 0 that are exact: special points, limits, and
// the conventions kept for the poles.
TEST(IntegralsValues, ExactAtSpecialPoints) {
    const double maxnum = kernels::MAXNUM;
    struct Case {
        const char* function;
        std::vector<C> args;
        double value;
    };
    const Case cases[] = {
        {"Dawson", {{0, 0}}, 0.0},
        {"Dawson", {{5e-324, 0}}, 5e-324},
        {"Dawson", {{2e9, 0}}, 0.25e-9},
        {"Dawson", {{-inf, 0}}, -0.0},
        {"FresnelC", {{0, 0}}, 0.0},
        {"FresnelS", {{0, 0}}, 0.0},
        {"FresnelC", {{inf, 0}}, 0.5},
        {"FresnelS", {{-inf, 0}}, -0.5},
        {"FresnelS", {{0x1p54, 0}}, 0.5},
        {"dilog", {{1, 0}}, 0.0},
        {"dilog", {{0, 0}}, 1.6449340668482264},  // pi^2/6
        {"dilog", {{inf, 0}}, -inf},
        {"Zeta", {{2, 0}}, 1.6449340668482264},
        {"Zeta", {{0, 0}}, -0.5},
        {"Zeta", {{1, 0}}, maxnum},  // the pole, returned without a report
        {"Zeta", {{-2, 0}}, 0.0},
        {"Zeta", {{-40, 0}}, 0.0},
        {"Zeta", {{-1e300, 0}}, 0.0},  // every double this large is even
        {"Zeta", {{-1, 0}}, -1.0 / 12.0},
        {"Zeta", {{inf, 0}}, 1.0},
        {"Zeta", {{127, 0}}, 1.0},
        {"Zeta2", {{1, 0}, {5, 0}}, maxnum},
        {"Zeta2", {{inf, 0}, {1, 0}}, 1.0},
        {"Zeta2", {{inf, 0}, {2, 0}}, 0.0},
        {"Zeta2", {{2, 0}, {inf, 0}}, 0.0},
        {"Ei", {{2, 0}, {0, 0}}, 1.0},
        {"Ei", {{3, 0}, {0, 0}}, 0.5},
        {"Ei", {{6e9, 0}, {0, 0}}, 1.0 / (6e9 - 1.0)},
        {"Ei", {{1, 0}, {800, 0}}, 0.0},
        {"Ei", {{1, 0}, {inf, 0}}, 0.0},
        {"Si", {{0, 0}}, 0.0},
        {"Si", {{inf, 0}}, 1.5707963267948966},
        {"Si", {{-inf, 0}}, -1.5707963267948966},
        {"Ci", {{0, 0}}, -maxnum},
        {"Ci", {{inf, 0}}, 0.0},
        {"Shi", {{0, 0}}, 0.0},
        {"Chi", {{0, 0}}, -maxnum},
        {"Shi", {{5e-324, 0}}, 5e-324},
    };
    for (const auto& c : cases) {
        const EvalResult r = evaluate(c.function, c.args);
        ASSERT_TRUE(r.ok) << call(c.function, c.args) << ": " << r.error;
        EXPECT_EQ(r.value.real(), c.value) << call(c.function, c.args);
        EXPECT_EQ(r.value.imag(), 0.0) << call(c.function, c.args);
    }
    // Ei(0, 1) = 1/e, dilog(2) = -pi^2/12 and Zeta2(2, 1) = pi^2/6, to
    // rounding.
    EXPECT_NEAR(evaluate("Ei", {{0, 0}, {1, 0}}).value.real(), 0.36787944117144233, 1e-16);
    EXPECT_NEAR(evaluate("dilog", {{2, 0}}).value.real(), -pi * pi / 12, 2e-15);
    EXPECT_NEAR(evaluate("Zeta2", {{2, 0}, {1, 0}}).value.real(), pi * pi / 6, 1e-15);
}

TEST(IntegralsValues, OddAndEvenSymmetry) {
    for (double x : {0.3, 1.6, 2.7, 7.5, 40000.5, 1e10}) {
        for (const char* f : {"Dawson", "FresnelC", "FresnelS", "Si", "Shi"}) {
            const double a = evaluate(f, {{x, 0}}).value.real();
            const double b = evaluate(f, {{-x, 0}}).value.real();
            EXPECT_EQ(b, -a) << f << "(" << x << ")";
        }
        if (x > 700) continue;
        for (const char* f : {"Ci", "Chi"})
            EXPECT_EQ(evaluate(f, {{-x, 0}}).value.real(), evaluate(f, {{x, 0}}).value.real()) << f << "(" << x << ")";
    }
}

// Si and Ci each alone (the kernel then leaves out the other's work) are the
// values of the call that forms both, on every path: zero, below 4, the
// windows about Ci's zeros, the rational forms up to 8 and beyond, the
// infinities and NaN.
TEST(IntegralsValues, SiAndCiAlone) {
    for (double x : {0.0, -0.0, 0.6165054856207163, 2.5, 3.384180422551186, -4.0, 6.42704774602747, 7.9, 12.5,
                     -1e6, inf, -inf, nan}) {
        double si, ci, s1, c1;
        kernels::sici(x, &si, &ci);
        kernels::sici(x, &s1, nullptr);
        kernels::sici(x, nullptr, &c1);
        EXPECT_TRUE(std::memcmp(&si, &s1, sizeof si) == 0 || (std::isnan(si) && std::isnan(s1))) << x;
        EXPECT_TRUE(std::memcmp(&ci, &c1, sizeof ci) == 0 || (std::isnan(ci) && std::isnan(c1))) << x;
    }
}

// Results that the plain algorithms get wrong, with mpmath's values.
TEST(IntegralsValues, MendedResults) {
    struct Case {
        const char* function;
        std::vector<C> args;
        long double value;
        double bound;  // units of 2^-52
    };
    const Case cases[] = {
        // Shi and Chi beyond 88 (once MAXNUM without a report).
        {"Shi", {{100, 0}}, 1.357776372426939910957007321155e41L, 4},
        {"Chi", {{100, 0}}, 1.357776372426939910957007321155e41L, 4},
        {"Shi", {{717, 0}}, 1.710808329990549149875123e308L, 4},
        {"Shi", {{-717, 0}}, -1.710808329990549149875123e308L, 4},
        // E_n of large order and x <= 1 (once NaN).
        {"Ei", {{1000, 0}, {0.5, 0}}, 6.068337727266064115490272970579e-4L, 4},
        {"Ei", {{5000, 0}, {1, 0}}, 7.357588529066456349647511e-5L, 4},
        // Orders beyond 32 bits.
        {"Ei", {{3e9, 0}, {1, 0}}, 1.226264803904807738515494e-10L, 2},
        {"Ei", {{1e300, 0}, {1, 0}}, 3.678794411714423022801019e-301L, 2},
        // zeta below -30.8148 (once 1 with "overflow").
        {"Zeta", {{-31, 0}}, 472384867.7216299019607843137L, 4},
        {"Zeta", {{-170.5, 0}}, 1.736321560909455175449711842890e171L, 4},
        {"Zeta", {{-259, 0}}, 8.760156344622921514904073e306L, 6},
        {"Zeta", {{-2 + 0x1p-40, 0}}, -2.769271037179639876287433e-14L, 4},
        // Fresnel beyond 36974 (once exactly 0.5).
        {"FresnelS", {{40000, 0}}, 0.4999920422528454052332125006810L, 2},
        {"FresnelC", {{40000, 0}}, 0.4999999999999984168565056L, 2},
        // Hurwitz zeta of a huge negative q, summed in bounded work.
        {"Zeta2", {{2, 0}, {-4503599627370495.5, 0}}, 9.869604401089358396789886L, 4},
        {"Zeta2", {{2, 0}, {-2.5, 0}}, 9.53924664498912375386169L, 4},
        {"Zeta2", {{3, 0}, {-0.5, 0}}, 0.4143983221171599977981671L, 8},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const EvalResult r = evaluate(c.function, c.args);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(r.ok) << call(c.function, c.args) << ": " << r.error;
        EXPECT_LE(errorUnits(r.value, c.value, 0), c.bound)
            << call(c.function, c.args) << " = " << r.value.real() << ", expected " << static_cast<double>(c.value);
        EXPECT_LT(seconds, 0.1) << call(c.function, c.args);
    }
}

// NaN in, NaN out, and every hard argument ends at once with a value or a
// message; no report is left pending.
TEST(IntegralsBadInput, NanAndExtremesEndPromptly) {
    const double hard[] = {nan, inf, -inf, 0.0, -0.0, 5e-324, -5e-324, 1.7976931348623157e308, -1e300,
                           1e-300, 1, -1, 0.5, -0.5, -2, -2.5, 36974, 88, 717.5, -170.5, 1e17,
                           4503599627370495.5, -4503599627370495.5, 2147483648.0, -2147483649.0};
    const char* one[] = {"Dawson", "FresnelC", "FresnelS", "dilog", "Zeta", "Si", "Ci", "Shi", "Chi"};
    const auto start = std::chrono::steady_clock::now();
    for (const char* f : one) {
        EXPECT_TRUE(std::isnan(evaluate(f, {{nan, 0}}).value.real())) << f;
        for (double x : hard) {
            const EvalResult r = evaluate(f, {{x, 0}});
            ASSERT_TRUE(r.found);
            if (r.ok && !std::isnan(x)) {
                EXPECT_FALSE(std::isnan(r.value.real())) << f << "(" << x << ")";
            }
            EXPECT_EQ(merror, NO_ERROR) << f << "(" << x << ")";
        }
    }
    for (const char* f : {"Zeta2", "Ei"}) {
        for (double a : hard)
            for (double b : hard) {
                const EvalResult r = evaluate(f, {{a, 0}, {b, 0}});
                ASSERT_TRUE(r.found);
                if (r.ok && !std::isnan(a) && !std::isnan(b)) {
                    EXPECT_FALSE(std::isnan(r.value.real())) << f << "(" << a << ", " << b << ")";
                }
                EXPECT_EQ(merror, NO_ERROR) << f << "(" << a << ", " << b << ")";
            }
    }
    EXPECT_TRUE(std::isnan(evaluate("Zeta2", {{2, 0}, {nan, 0}}).value.real()));
    EXPECT_TRUE(std::isnan(evaluate("Ei", {{2, 0}, {nan, 0}}).value.real()));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
}

} // namespace
} // namespace kestrum::test
