// Incomplete gamma and beta integrals, their inverses and the hypergeometric
// functions: catalog rows, argument checks and error codes through the
// bridge, the values at the edges of the domains, round trips of the
// inverses to their convergence tolerance, and the kernels' error estimates.
// Expected values are exact, or computed with mpmath (noted at each).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "functions/catalog.h"
#include "functions/error_model.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/hypergeometric.h"
#include "kernels/incomplete.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;
using Args = std::vector<C>;

constexpr double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double EPS = 2.220446049250313e-16;  // 2^-52

// name(args) returns a value within `units` of `expected` (units of 2^-52;
// 0 asks for the exact value).
void expectValue(const std::string& name, const Args& args, double expected, double units) {
    EvalResult r = evaluate(name, args);
    ASSERT_TRUE(r.found) << name;
    ASSERT_TRUE(r.ok) << name << " raised " << r.error;
    if (units == 0)
        EXPECT_EQ(r.value.real(), expected) << name;
    else
        EXPECT_LE(errorUnits(r.value, expected, 0), units) << name << " gave " << r.value.real();
    EXPECT_EQ(r.value.imag(), 0.0) << name;
}

void expectError(const std::string& name, const Args& args, const std::string& message) {
    EvalResult r = evaluate(name, args);
    ASSERT_TRUE(r.found) << name;
    EXPECT_FALSE(r.ok) << name << " returned " << r.value.real() << " instead of " << message;
    EXPECT_EQ(r.error, message) << name;
}

struct ErrorCase {
    const char* name;
    Args args;
    const char* message;
};

struct ValueCase {
    const char* name;
    Args args;
    double expected;
    double units;
};

TEST(IncompleteCatalog, RowsInCatalogOrder) {
    struct Row {
        const char* name;
        const char* parameters;
        const char* description;
    };
    const Row rows[] = {
        {"igam", "a,x", "Incomplete gamma integral; both arguments must be real and positive."},
        {"igamc", "a,x", "Complemented incomplete gamma integral; both arguments must be real and positive."},
        {"igami", "a,x", "Inverse of complemented imcomplete gamma integral of real arguments."},
        {"ibeta", "a,b,x", "Incomplete beta integral; the domain of definition is 0<=x<=1, a>0 and b>0."},
        {"ibetai", "a,b,x", "Inverse of incomplete beta integral; the domain of definition is a>0 and b>0."},
        {"hyp1f1", "a,b,x", "Confluent hypergeometric function 1F1 with real arguments."},
        {"hyp2f0", "a,b,x", "Hypergeometric function 2F0 with real arguments."},
        {"hyp2f1", "a,b,c,x", "Gauss hypergeometric function 2F1 with real arguments."},
        {"hyp1f2", "a,b,c,x", "Hypergeometric function 1F2 with real arguments."},
        {"hyp3f0", "a,b,c,x", "Hypergeometric function 3F0 with real arguments."},
    };
    const auto catalog = functions::Catalog();
    std::size_t first = catalog.size();
    for (std::size_t i = 0; i < catalog.size(); ++i)
        if (std::strcmp(catalog[i].lpstrName, "igam") == 0) first = i;
    ASSERT_LT(first, catalog.size());
    ASSERT_LE(first + std::size(rows), catalog.size());
    for (std::size_t k = 0; k < std::size(rows); ++k) {
        const auto& rec = catalog[first + k];
        EXPECT_STREQ(rec.lpstrName, rows[k].name);
        EXPECT_STREQ(rec.lpstrParameters, rows[k].parameters);
        EXPECT_STREQ(rec.lpstrDescription, rows[k].description);
        const std::string p = rows[k].parameters;
        EXPECT_EQ(rec.nArgs, 1 + std::count(p.begin(), p.end(), ',')) << rows[k].name;
    }
}

TEST(IncompleteArguments, ImaginaryPartsAreRefusedInOrder) {
    const ErrorCase cases[] = {
        {"igam", {C(1, 1), 2}, "argument must be real: [1]"},
        {"igamc", {1, C(0, 2)}, "argument must be real: [2]"},
        {"igami", {C(2, nan), 0.5}, "argument must be real: [1]"},
        {"ibeta", {1, 1, C(0, 2)}, "argument must be real: [3]"},
        {"ibetai", {2, C(3, -1), C(0.5, 1)}, "argument must be real: [2]"},
        {"hyp1f1", {1, C(1, 1e-300), 1}, "argument must be real: [2]"},
        {"hyp2f0", {C(1, 1), 1, C(0, 1)}, "argument must be real: [1]"},
        {"hyp2f1", {1, 1, 2, C(0.5, 0.5)}, "argument must be real: [4]"},
        {"hyp2f1", {1, 1, C(2, 1), 1.5}, "argument must be real: [3]"},
        {"hyp1f2", {1, 2, C(3, 1), 1}, "argument must be real: [3]"},
        {"hyp3f0", {1, 2, 3, C(0.1, -1)}, "argument must be real: [4]"},
    };
    for (const auto& c : cases) expectError(c.name, c.args, c.message);
}

TEST(IncompleteGamma, EdgesOfTheDomain) {
    const ValueCase cases[] = {
        {"igam", {1, 2}, 0.864664716763387308106, 2},  // 1 - e^-2
        {"igamc", {1, 2}, 0.135335283236612691894, 2},  // e^-2
        {"igam", {2, -1}, 0, 0},
        {"igamc", {2, -1}, 1, 0},
        {"igam", {-1, 2}, 0, 0},
        {"igamc", {-1, 2}, 1, 0},
        {"igam", {3, 0}, 0, 0},
        {"igamc", {3, 0}, 1, 0},
        {"igam", {2, inf}, 1, 0},
        {"igamc", {2, inf}, 0, 0},
        {"igam", {inf, 2}, 0, 0},
        {"igamc", {inf, 2}, 1, 0},
        {"igami", {2, 1}, 0, 0},
    };
    for (const auto& c : cases) expectValue(c.name, c.args, c.expected, c.units);
    for (const char* name : {"igam", "igamc"}) {
        for (const Args& args : {Args{nan, 1}, Args{1, nan}}) {
            EvalResult r = evaluate(name, args);
            ASSERT_TRUE(r.ok) << name;
            EXPECT_TRUE(std::isnan(r.value.real())) << name;
        }
    }
}

// A complement of about 1 is no underflow, whatever became of the tail that
// was subtracted; a probe of the inverse that underflows is no result.
TEST(IncompleteGamma, UnderflowOnlyWhenTheResultUnderflows) {
    expectValue("igam", {1, 800}, 1, 0);
    expectValue("igamc", {800, 1}, 1, 0);
    expectValue("igam", {0.5, 1e4}, 1, 0);
    expectValue("igamc", {1e3, 2}, 1, 0);
    expectValue("igami", {1, 1e-200}, 460.517018598809136821, 4);  // -ln(1e-200), mpmath
    // True underflows: e^-800 = 3.7e-348, and P(800, 1) is about 1e-1975.
    expectError("igamc", {1, 800}, "underflow: [1]");
    expectError("igam", {800, 1}, "underflow: [1]");
    expectError("igamc", {1e6, 2e6}, "underflow: [1]");
    expectError("igam", {1e6, 1e3}, "underflow: [1]");
}

// Very large a: the uniform expansion answers at once, to full accuracy.
TEST(IncompleteGamma, VeryLargeA) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // P(a, a) = 1/2 + 1/(3 sqrt(2 pi a)) + O(a^-3/2) (mpmath).
    expectValue("igam", {1e15, 1e15}, 0.500000004205220870033600080412, 2);
    expectValue("igamc", {1e15, 1e15}, 0.499999995794779129966399919588, 2);
    expectValue("igam", {1e300, 1e300}, 0.5, 1);
    // The median of the gamma distribution is a - 1/3 + O(1/a).
    expectValue("igami", {1e15, 0.5}, 1e15 - 1.0 / 3.0, 1);
    expectError("igam", {1e300, 0.5e300}, "underflow: [1]");
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(seconds, 0.5);
}

// For a < 1 the small tail Q is computed as itself, not as 1 - P, down to
// a subnormal a; both tails stay in [0, 1] and add up to 1.
TEST(IncompleteGamma, SmallAKeepsTheSmallTail) {
    constexpr double dmin = 4.9406564584124654e-324;  // 2^-1074
    const ValueCase cases[] = {
        // mpmath; Q(a, x) = a E1(x) (1 + O(a)) for tiny a.
        {"igamc", {1e-300, 0.5}, 5.597735947761608257742139e-301, 4},
        {"igam", {1e-300, 0.5}, 1, 0},
        {"igamc", {1e-300, dmin}, 7.438628562564797480940284e-298, 4},
        {"igamc", {1e-5, 1e-300}, 0.006878219222800437837390547, 4},
        {"igamc", {0.5, 1.2}, 0.1213352503584821534198406, 4},  // erfc(sqrt(1.2))
        {"igam", {0.5, 1e-20}, 1.128379167095512542948445e-10, 2},  // erf(1e-10)
        // Q(2^-1074, 1/2) = 0.5598 2^-1074 rounds to 2^-1074.
        {"igamc", {dmin, 0.5}, dmin, 0},
        {"igam", {dmin, 0.5}, 1, 0},
    };
    for (const auto& c : cases) expectValue(c.name, c.args, c.expected, c.units);
    // Q(2^-1074, 0.9) = 0.26 2^-1074 rounds to 0.
    expectError("igamc", {dmin, 0.9}, "underflow: [1]");
    for (double a : {dmin, 1e-300, 1e-100, 1e-17, 1e-8, 1e-3, 0.3, 0.9999999999999999}) {
        for (double x : {dmin, 1e-300, 1e-20, 1e-3, 0.3, 0.999, 1.0, 1.4999, 1.5, 1.5001, 3.0}) {
            const double p = kernels::igam(a, x), q = kernels::igamc(a, x);
            merror = NO_ERROR;
            EXPECT_TRUE(p >= 0 && p <= 1 && q >= 0 && q <= 1) << "a = " << a << ", x = " << x;
            EXPECT_LE(std::fabs(p + q - 1), 2 * EPS) << "a = " << a << ", x = " << x;
        }
    }
}

// The inverse near y0 = 1 solves P = 1 - y0, which is exact; for tiny a its
// root ((1 - y0) Gamma(1 + a))^(1/a) underflows, which is reported only
// where it lies below the smallest subnormal; targets below the normal range
// still have ordinary roots.
TEST(IncompleteGamma, InverseAtTheEdgesOfTheTargets) {
    const double e = std::ldexp(1.0, -52);
    const ValueCase cases[] = {
        {"igami", {1, 4.9406564584124654e-324}, 744.4400719213812623141073, 2},  // 1074 ln 2
        {"igami", {1, 1 - e}, 2.220446049250313327366296e-16, 2},                 // -ln(1 - 2^-52)
        {"igami", {0.5, 1 - e}, 3.872311913353945089210352e-32, 4},               // erf(sqrt x) = 2^-52
        {"igami", {1e-300, 1e-300}, 0.264737010451543159461927, 4},               // E1(x) = 1, mpmath
        {"igami", {0.5, 1e-315}, 721.4506155358241816378884, 2},                  // mpmath
    };
    for (const auto& c : cases) expectValue(c.name, c.args, c.expected, c.units);
    // Roots of e^-1382 and e^-(0.69 2^1074).
    expectError("igami", {0.01, 0.999999}, "underflow: [1]");
    expectError("igami", {4.9406564584124654e-324, 0.5}, "underflow: [1]");
}

TEST(IncompleteGamma, InverseRefusesWhatItCannotInvert) {
    const ErrorCase cases[] = {
        {"igami", {0, 0.5}, "domain: [1]"},     {"igami", {-1, 0.5}, "domain: [1]"},
        {"igami", {-inf, 0.5}, "domain: [1]"},  {"igami", {2, 1.5}, "domain: [1]"},
        {"igami", {2, -0.1}, "domain: [1]"},    {"igami", {nan, 0.5}, "domain: [1]"},
        {"igami", {2, nan}, "domain: [1]"},     {"igami", {2, 0}, "overflow: [1]"},
        {"igami", {inf, 0.5}, "overflow: [1]"},
    };
    for (const auto& c : cases) expectError(c.name, c.args, c.message);
}

// igami(a, igamc(a, x)) recovers x.  The inverse stops when a Newton step is
// below MACHEP relative, or when the interval search has pinned Q(a, x) to
// 5 MACHEP; what that means for x depends on kappa = Q / (x |dQ/dx|), the
// condition of x with respect to Q, and on the rounding of igamc itself.
TEST(IncompleteGamma, InverseRoundTrip) {
    double worst = 0;
    for (double a : {1e-8, 1e-3, 0.05, 0.5, 1.0, 3.7, 19.0, 25.0, 300.0, 1e4, 1e8}) {
        for (double f : {1e-3, 0.1, 0.5, 0.9, 1.0, 1.1, 2.0, 5.0}) {
            const double x = a * f;
            const double y = kernels::igamc(a, x);
            if (!(y > 1e-300 && y < 0.9)) continue;
            const double back = kernels::igami(a, y);
            const double logDensity = (a - 1) * std::log(x) - x - kernels::lgam(a);
            const double kappa = y / (x * std::exp(logDensity));
            const double units = std::fabs(back - x) / (x * EPS * (1 + kappa));
            worst = std::max(worst, units);
            EXPECT_LE(units, 8.0) << "a = " << a << ", x = " << x << ", y = " << y << ", back " << back;
        }
    }
    merror = NO_ERROR;
    RecordProperty("worst_units_per_condition", std::to_string(worst));
}

TEST(IncompleteBeta, EdgesOfTheDomain) {
    const ValueCase values[] = {
        {"ibeta", {1, 1, 0.3}, 0.3, 0},    {"ibeta", {2, 3, 0}, 0, 0},      {"ibeta", {2, 3, 1}, 1, 0},
        {"ibeta", {inf, 2, 0.5}, 0, 0},    {"ibeta", {2, inf, 0.5}, 1, 0},  {"ibetai", {2, 3, 0}, 0, 0},
        {"ibetai", {2, 3, 1}, 1, 0},       {"ibetai", {2, 3, -1}, 0, 0},    {"ibetai", {-2, 3, 2}, 1, 0},
        {"ibetai", {inf, 3, 0.5}, 1, 0},   {"ibetai", {3, inf, 0.5}, 0, 0}, {"ibetai", {1, 1, 0.25}, 0.25, 1},
    };
    for (const auto& c : values) expectValue(c.name, c.args, c.expected, c.units);
    const ErrorCase errors[] = {
        {"ibeta", {2, 3, 1.5}, "domain: [1]"},    {"ibeta", {2, 3, -0.5}, "domain: [1]"},
        {"ibeta", {0, 1, 0.5}, "domain: [1]"},    {"ibeta", {1, -1, 0.5}, "domain: [1]"},
        {"ibeta", {inf, inf, 0.5}, "domain: [1]"}, {"ibeta", {nan, 1, 0.5}, "domain: [1]"},
        {"ibeta", {1, 1, nan}, "domain: [1]"},    {"ibetai", {-1, 2, 0.5}, "domain: [1]"},
        {"ibetai", {2, 0, 0.5}, "domain: [1]"},   {"ibetai", {2, 3, nan}, "domain: [1]"},
        {"ibetai", {inf, inf, 0.5}, "domain: [1]"},
    };
    for (const auto& c : errors) expectError(c.name, c.args, c.message);
}

// Large parameters: the prefactor without the cancellation of large
// logarithms, and continued fractions as long as they need to be.  A long
// fraction gathers rounding (about n^1.3 MACHEP over n passes), and where
// that passes 1e-12 it is reported; where the steps of the fraction fall
// below the rounding, no value is left.  I_1/2(a, a) = 1/2 by symmetry.
TEST(IncompleteBeta, LargeParameters) {
    expectValue("ibeta", {1e6, 1e6, 0.5}, 0.5, 400);
    expectError("ibeta", {438183040, 438183040, 0.5}, "partial loss of precision: [1]");
    expectError("ibeta", {1e16, 1e16, 0.5}, "partial loss of precision: [1]");
    expectError("ibeta", {1e40, 1e40, 0.5}, "total loss of precision: [1]");
    expectValue("ibeta", {1e40, 1e40, 0.4}, 0, 0);
    // 300 passes left an error of 4.5e-6 here unreported; 1400 are needed.
    expectError("ibeta", {35247.55078125, 0.00044111299212090671, 0.999999}, "partial loss of precision: [1]");
}

// incbi(a, b, incbet(a, b, x)) recovers x.  Its Newton steps stop at
// 128 MACHEP relative and its final halving at a bracket of 256 MACHEP;
// beyond that the condition kappa = y / (x dI/dx) of x with respect to y
// scales the rounding of incbet.
TEST(IncompleteBeta, InverseRoundTrip) {
    double worst = 0;
    for (double a : {0.1, 0.7, 1.0, 2.5, 10.0, 80.0, 600.0}) {
        for (double b : {0.3, 1.0, 4.0, 30.0, 900.0}) {
            for (double x : {1e-6, 0.01, 0.2, 0.5, 0.8, 0.99, 0.999999}) {
                const double y = kernels::incbet(a, b, x);
                if (!(y > 1e-300 && y < 1 - 1e-12)) continue;
                const double back = kernels::incbi(a, b, y);
                const double logDensity = (a - 1) * std::log(x) + (b - 1) * std::log1p(-x) - kernels::lbeta(a, b);
                const double kappa = y / (x * std::exp(logDensity));
                const double units = std::fabs(back - x) / (x * EPS * (256 + 16 * kappa));
                worst = std::max(worst, units);
                EXPECT_LE(units, 1.0) << "a = " << a << ", b = " << b << ", x = " << x << ", back " << back;
            }
        }
    }
    merror = NO_ERROR;
    RecordProperty("worst_units_per_tolerance", std::to_string(worst));
}

// A terminating series is the polynomial it is, for either sign of x; Kummer's
// transformation does not hold for it when b is a negative integer.
TEST(Hypergeometric, TerminatingConfluentSeries) {
    const ValueCase cases[] = {
        {"hyp1f1", {-2, -3, -1}, 0.5, 1},          // 1 + 2x/3 + x^2/6
        {"hyp1f1", {-2, -3, -5}, 11.0 / 6.0, 1},
        {"hyp1f1", {-2, -3, 2}, 3, 1},
        {"hyp1f1", {-1, -2, -3}, -0.5, 1},         // 1 + x/2
        {"hyp1f1", {-2, 1, -3}, 11.5, 1},          // 1 - 2x + x^2/2
        {"hyp1f1", {-2, 1, 3}, -0.5, 2},
        {"hyp1f1", {0, -2, 1.5}, 1, 0},            // the empty sum
        {"hyp1f1", {0.5, -2, 0}, 1, 0},
        {"hyp1f1", {1, 1, 1}, 2.71828182845904523536, 2},
        {"hyp1f1", {1, 1, -1}, 0.367879441171442321596, 2},
    };
    for (const auto& c : cases) expectValue(c.name, c.args, c.expected, c.units);
}

TEST(Hypergeometric, PolesAndDomain) {
    const ErrorCase cases[] = {
        {"hyp1f1", {1, -2, 0.5}, "singularity: [1]"},
        {"hyp1f1", {-3, -2, 1}, "singularity: [1]"},
        {"hyp1f1", {2.5, 0, -1}, "singularity: [1]"},
        {"hyp2f1", {1, 1, -2, 0.5}, "overflow: [1]"},
        {"hyp2f1", {-3, 2, -2, 0.3}, "overflow: [1]"},
        {"hyp2f1", {1, 1, -2 + 1e-14, 0.5}, "overflow: [1]"},
        {"hyp2f1", {1, 1, 1.5, 1}, "overflow: [1]"},
        {"hyp2f1", {1, 1, 2, 1}, "overflow: [1]"},
        {"hyp2f1", {2, 1.5, 2, -1}, "overflow: [1]"},
        {"hyp2f1", {1, 1, 2, 1.5}, "domain: [4]"},
        {"hyp2f1", {1, 1, 2, -1.0000000000000002}, "domain: [4]"},
        {"hyp2f1", {1, 1, 2, -inf}, "domain: [4]"},
    };
    for (const auto& c : cases) expectError(c.name, c.args, c.message);
    const ValueCase values[] = {
        {"hyp2f1", {-1, 2, -2, 0.3}, 1.3, 1},  // 1 + (ab/c) x
        {"hyp2f1", {1, 1, 2, 0.5}, 1.38629436111989061883, 2},  // 2 ln 2
        {"hyp2f1", {0.5, 2, 2, 0.75}, 2, 1},   // (1 - x)^-a
    };
    for (const auto& c : values) expectValue(c.name, c.args, c.expected, c.units);
}

// Gauss's sum at x = 1 for large c, where the gamma values overflow.
TEST(Hypergeometric, GaussSumForLargeC) {
    expectValue("hyp2f1", {1, 1, 150, 1}, 149.0 / 148.0, 8);
    expectValue("hyp2f1", {1, 1, 300.5, 1}, 299.5 / 298.5, 8);
    expectValue("hyp2f1", {2, 3, 400, 1}, (399.0 * 398.0) / (396.0 * 395.0), 16);
}

// A series may not stop at a small term while later terms can still grow:
// after a tiny upper parameter, or ahead of a lower parameter c + k near 0.
// Expected values from mpmath (the second also in the peer tables).
TEST(Hypergeometric, SeriesDoNotStopBeforeTheirTermsFallForGood) {
    expectValue("hyp1f1", {1e-12, 100, 150}, 1.00000001007320649825323677579, 8);
    expectValue("hyp2f1", {-12.226005554199219, 36.081329345703125, -77.776153564453125, 0.4146430492401123},
                -151113744.92448970627, 64);
    // The power series cancels by about 1e22 here and the recurrence in c
    // amplifies the errors of its starting values by about 1e40; the series
    // in double-double still holds.
    expectValue("hyp2f1", {-55.650665283203125, 66.24285888671875, -76.5164794921875, -0.35007297992706299},
                1.9673673969369153684259651657e-7, 8);
}

// 1F1 forms whose factor e^x or whose sum leaves the double range, and the
// asymptotic form for x > 0, which omits a part of size Gamma(b)/Gamma(b - a)
// x^-a.  Expected values from mpmath.
TEST(Hypergeometric, ConfluentFormsAtTheEdgesOfTheRange) {
    expectValue("hyp1f1", {-814723.75, 1222085.5, -1043.7607421875}, 9.65867331831365453622787977267e+301, 16);
    expectValue("hyp1f1", {13547.69921875, 20321.546875, -1043.7607421875}, 2.6074572034901746038e-300, 460);
    expectValue("hyp1f1", {200, 250, -100}, 7.53718793622320903145809647411e-34, 64);
    expectError("hyp1f1", {200, 250, -1e4}, "underflow: [1]");  // 7.9e-374
    expectValue("hyp1f1", {1, 28.132064819335938, 33.070068359375}, 20.125224956606648055, 16);
}

// Results that the series cannot deliver are reported, not returned.
TEST(Hypergeometric, UntrustworthyResultsAreReported) {
    const ErrorCase cases[] = {
        {"hyp1f2", {1, 0, 1, 2}, "total loss of precision: [1]"},
        {"hyp1f2", {1, 2, -1, 2}, "total loss of precision: [1]"},
        // The asymptotic 3F0 stops at its smallest term, 4e-3 here; at -1 and
        // 5 its terms grow from the start.
        {"hyp3f0", {1, 1, 1, -0.05}, "partial loss of precision: [1]"},
        {"hyp3f0", {1, 1, 1, -1}, "total loss of precision: [1]"},
        {"hyp3f0", {1, 1, 1, 5}, "total loss of precision: [1]"},
        // The asymptotic 2F0 at x = -1 is good to about its smallest term.
        {"hyp2f0", {1, 1, -1}, "partial loss of precision: [1]"},
        // c - a - b within 1e-9 of an integer next to x = 1.
        {"hyp2f1", {0.9383946557424812, 0.5438766031081597, 1.4822712617574223, 0.9989436808463841},
         "partial loss of precision: [1]"},
    };
    for (const auto& c : cases) expectError(c.name, c.args, c.message);
    const ValueCase values[] = {
        {"hyp1f2", {0, 0, 1, 2}, 1, 0},
        {"hyp1f2", {0, 2, 3, 5}, 1, 0},
        {"hyp3f0", {0, 2, 3, 0.1}, 1, 0},
        {"hyp3f0", {-2, 1, 1, 0.1}, 0.84, 2},  // 1 - 2x + 4x^2
        {"hyp2f0", {0, 3, 5}, 1, 0},
        {"hyp2f0", {2, 3, 0}, 1, 0},
        // Series whose double sums cancel by 1e4 (1F1, in every form) and
        // 1e12 (a terminating 2F0), summed in double-double (mpmath).
        {"hyp1f1", {-8.350492473420523, 3.4819256647652237, 13.013694294232572}, -0.216383594163672616685733969396, 4},
        {"hyp2f0", {-20, -18.71829406802313, -0.2993171890487698}, 4586789.23843137714092253786814, 4},
        // Beyond double-double: the asymptotic form of 1F2 (mpmath).
        {"hyp1f2", {1, 1.5, 2, -2500}, 2.75362255424632131796122972098e-5, 4},
        {"hyp1f2", {1, 1.5, 1.5, -900}, 1.51755527838773237108595693652e-3, 4},
    };
    for (const auto& c : values) expectValue(c.name, c.args, c.expected, c.units);
}

// Points where the double sums cancel by 1e3 to 1e9 or the continued
// fraction converges slowly (one beta parameter near 1e6): each is a value
// now, within a few units (mpmath).
TEST(Hypergeometric, CancellingSeriesAndOneLargeBetaParameter) {
    const ValueCase values[] = {
        {"hyp1f1", {-15, 18.7091264720144, 39.85368617747931}, 0.000616080045315935498493016890915, 4},
        {"hyp1f1", {-8.428843044740242, 5.6402321527948756, 14.880645517689318}, -0.0826510652216736102560161840185, 4},
        {"hyp1f1", {-8.467417453739632, 3.834320252574572, 15.516682197677952}, 1.48153078916746511998010154326, 4},
        {"hyp2f1", {-17, 2.184332576795512, 10.947603348379795, -0.643337105739199}, 15.55812312161206727246707097, 4},
        {"hyp2f1", {-12, -3.9581212969276987, 6.415077427011588, -0.8842358685212008},
         0.218283624649053759443376330629, 4},
        {"hyp1f2", {2.8735006632782563, 3.7546239553499166, 3.5299043275507724, -33.74073707968055},
         0.00509550263737400394761638304552, 4},
        {"hyp1f2", {3.7761808755887603, 2.1164232951200375, 4.731835918195594, -41.01241628862369},
         -0.0165373957352872498012861856065, 4},
        {"hyp3f0", {-8, 2.5, -3.75, -0.3}, 5577.36557080569764138978786647, 4},
        {"ibeta", {2.127467393875122, 497909.9375, 4.600196349152057e-06}, 0.632396042346954366465077530601, 4},
        {"ibeta", {1.4083622720462474, 2715650.24997278, 5.611070944755613e-07}, 0.646916437225039880848509343039, 4},
        {"ibeta", {16.87937171999456, 6007923.311201243, 4.4392232925052535e-06}, 0.982670790069038073587363615275, 4},
    };
    for (const auto& c : values) expectValue(c.name, c.args, c.expected, c.units);
}

// The partial-loss mask silences partial reports only.
TEST(Hypergeometric, PartialLossFollowsTheMask) {
    ASSERT_TRUE(evaluate("mask", {0}).ok);
    EvalResult partial = evaluate("hyp3f0", {1, 1, 1, -0.05});
    EvalResult total = evaluate("hyp1f2", {1, 0, 1, 2});
    EvalResult hyp2f0 = evaluate("hyp2f0", {1, 1, -1});
    ASSERT_TRUE(evaluate("mask", {1}).ok);
    EXPECT_TRUE(partial.ok) << partial.error;
    EXPECT_TRUE(hyp2f0.ok) << hyp2f0.error;
    EXPECT_FALSE(total.ok);
    EXPECT_EQ(total.error, "total loss of precision: [1]");
}

TEST(HypergeometricKernels, ErrorEstimates) {
    double err = -1;
    EXPECT_EQ(kernels::onef2(0, 2, 3, 5, &err), 1.0);
    EXPECT_EQ(err, 0.0);
    EXPECT_EQ(kernels::onef2(1, 0, 1, 2, &err), 1.0);
    EXPECT_EQ(err, 1e38);
    // A terminating 3F0 is exact up to rounding; its estimate says so.
    EXPECT_EQ(kernels::threef0(0, 2, 3, 0.1, &err), 1.0);
    EXPECT_EQ(err, 0.0);
    EXPECT_NEAR(kernels::threef0(-2, 1, 1, 0.1, &err), 0.84, 4e-16);
    EXPECT_LT(err, 1e-15);
    EXPECT_NEAR(kernels::threef0(0.5, 1, -1, -0.01, &err), 1.005, 4e-16);
    EXPECT_LT(err, 1e-15);
    // A series that does not converge.
    kernels::threef0(1, 1, 1, 5, &err);
    EXPECT_EQ(err, 1e38);
    EXPECT_EQ(kernels::hyp2f0(0, 2, 5, 1, &err), 1.0);
    EXPECT_EQ(kernels::hyp2f0(2, 3, 0, 2, &err), 1.0);
    merror = NO_ERROR;
}

TEST(IncompleteKernels, InverseNormal) {
    const Csv table = readCsv(dataDir() + "/incomplete_ndtri.csv");
    ASSERT_GT(table.rows.size(), 100u);
    const int y = table.column("y"), x = table.column("x");
    double worst = 0;
    for (const auto& row : table.rows) {
        const double got = kernels::ndtri(std::stod(row[y]));
        const long double expected = std::strtold(row[x].c_str(), nullptr);
        const double units = errorUnits(got, expected, 0);
        worst = std::max(worst, units);
        EXPECT_LE(units, 8.0) << "ndtri(" << row[y] << ") = " << got;
    }
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_EQ(kernels::ndtri(0.5), 0.0);
    EXPECT_EQ(kernels::ndtri(0.0), -kernels::MAXNUM);
    EXPECT_EQ(merror, KERR_DOMAIN);
    merror = NO_ERROR;
    EXPECT_EQ(kernels::ndtri(1.0), kernels::MAXNUM);
    EXPECT_EQ(merror, KERR_DOMAIN);
    merror = NO_ERROR;
    EXPECT_TRUE(std::isnan(kernels::ndtri(nan)));
    EXPECT_EQ(merror, KERR_DOMAIN);
    merror = NO_ERROR;
    RecordProperty("worst_units", std::to_string(worst));
}

// Hard arguments in every position: an answer (a value, NaN for a NaN
// argument, or a message) comes back at once.
TEST(IncompleteBadInput, PromptAnswers) {
    using Clock = std::chrono::steady_clock;
    struct Fn {
        const char* name;
        Args base;
    };
    const Fn fns[] = {
        {"igam", {2.5, 1.5}},          {"igamc", {2.5, 1.5}},         {"igami", {2.5, 0.3}},
        {"ibeta", {2.5, 1.5, 0.3}},    {"ibetai", {2.5, 1.5, 0.3}},   {"hyp1f1", {1.5, 2.5, 0.7}},
        {"hyp2f0", {1.5, 2.5, -0.01}}, {"hyp2f1", {1.5, 2.5, 3.5, 0.3}}, {"hyp1f2", {1.5, 2.5, 3.5, 0.7}},
        {"hyp3f0", {1.5, 2.5, 3.5, -0.01}},
    };
    const double hard[] = {nan, inf, -inf, 0.0, -0.0, 1e300, -1e300, 5e-324, -2.0, -1e-300, 1e15, -1e15};
    for (const auto& fn : fns) {
        for (std::size_t k = 0; k < fn.base.size(); ++k) {
            for (double h : hard) {
                Args args = fn.base;
                args[k] = h;
                const auto start = Clock::now();
                EvalResult r = evaluate(fn.name, args);
                const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                ASSERT_TRUE(r.found);
                EXPECT_LT(seconds, 0.5) << fn.name << " argument " << k + 1 << " = " << h;
                if (std::isnan(h) && r.ok) {
                    EXPECT_TRUE(std::isnan(r.value.real())) << fn.name << " argument " << k + 1;
                }
            }
        }
    }
}

} // namespace
} // namespace kestrum::test
