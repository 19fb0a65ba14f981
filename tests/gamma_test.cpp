// The gamma family: argument checks and error codes of the seven user
// functions, the kernels' failure values, the mended faults, and the
// behaviour on hard input (NaN, infinities, signed zeros, subnormals,
// huge magnitudes, poles).  Values come from mpmath or are exact facts;
// the bulk of the accuracy checks is in the reference tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "functions/catalog.h"
#include "functions/error_model.h"
#include "functions/gamma_wrappers.h"
#include "kernels/complex.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using C = std::complex<double>;
using kernels::cmplx;
using kernels::MAXNUM;
using kernels::PI;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double subnormal = std::numeric_limits<double>::denorm_min();

// Relative error in units of 2^-52.
double units(double got, double want) {
    if (got == want) return 0.0;
    return std::fabs(got - want) / std::fabs(want) / 0x1p-52;
}
double units(C got, C want) { return std::abs(got - want) / std::abs(want) / 0x1p-52; }

// Runs a kernel from a clean error cell and returns the code it left.
template <class F>
std::int32_t reported(F f) {
    merror = NO_ERROR;
    f();
    const std::int32_t code = merror;
    merror = NO_ERROR;
    return code;
}

TEST(GammaCatalog, RowsInOrderWithTheirTexts) {
    struct Row {
        const char* name;
        const char* parameters;
        const char* description;
    };
    const Row rows[] = {
        {"lgam", "z",
         "Natural logarithm of gamma function. Argument z is considered in the cut plane -pi < arg(z) <= pi."},
        {"rgam", "x", "Returns one divided by the gamma function of the argument."},
        {"binomial", "a,k", "Binomial coefficient, a is real k must be a non negative integer."},
        {"beta", "x,y", "Beta function or Euler's integral of the first kind.  The arguments can be complex"},
        {"lbeta", "x,y",
         "Natural logarithm of beta function. Arguments are considered in the cut plane -pi < arg(z) <= pi."},
        {"Psi", "z", "Logarithmic derivative of the gamma function. The argument can be complex"},
    };
    auto catalog = functions::Catalog();
    std::size_t at = 0;
    while (at < catalog.size() && std::strcmp(catalog[at].lpstrName, "lgam") != 0) ++at;
    ASSERT_LT(at + 6, catalog.size());
    for (const Row& r : rows) {
        const auto& rec = catalog[at++];
        EXPECT_STREQ(rec.lpstrName, r.name);
        EXPECT_STREQ(rec.lpstrParameters, r.parameters);
        EXPECT_STREQ(rec.lpstrDescription, r.description);
        EXPECT_EQ(rec.nArgs, std::string(r.parameters).find(',') == std::string::npos ? 1u : 2u);
    }
    // The semifactorial sits between the utilities csgn and mask.
    for (std::size_t i = 0; i + 2 < catalog.size(); ++i) {
        if (std::strcmp(catalog[i + 1].lpstrName, "sfact") != 0) continue;
        EXPECT_STREQ(catalog[i].lpstrName, "csgn");
        EXPECT_STREQ(catalog[i + 2].lpstrName, "mask");
        EXPECT_STREQ(catalog[i + 1].lpstrParameters, "n");
        EXPECT_STREQ(catalog[i + 1].lpstrDescription, "Semifactorial of integer n.");
        return;
    }
    ADD_FAILURE() << "sfact is not registered";
}

TEST(GammaWrappers, ArgumentChecksAndKernelFailures) {
    struct Case {
        const char* name;
        std::vector<C> args;
        const char* message;
    };
    const Case cases[] = {
        {"rgam", {{1, 1}}, "argument must be real: [1]"},
        {"rgam", {{1, nan}}, "argument must be real: [1]"},
        {"binomial", {{2, 1}, {1, 0}}, "argument must be real: [1]"},
        {"binomial", {{5, 0}, {1, 1}}, "argument must be real: [2]"},
        {"binomial", {{5, 0}, {2.5, 0}}, "argument must be integer: [2]"},
        {"binomial", {{5, 0}, {nan, 0}}, "argument must be integer: [2]"},
        {"binomial", {{5, 0}, {-1, 0}}, "domain: [1]"},
        {"binomial", {{5, 0}, {-3e9, 0}}, "domain: [1]"},
        {"binomial", {{5, 0}, {-inf, 0}}, "domain: [1]"},
        // k beyond the 32 bits the kernel takes is refused, not wrapped.
        {"binomial", {{5, 0}, {2147483648.0, 0}}, "domain: [2]"},
        {"binomial", {{5, 0}, {inf, 0}}, "domain: [2]"},
        {"sfact", {{2, 1}}, "argument must be real: [1]"},
        {"sfact", {{-2, 0}}, "domain: [1]"},
        {"sfact", {{-inf, 0}}, "domain: [1]"},
        {"sfact", {{2.5, 0}}, "argument must be integer: [1]"},
        {"sfact", {{nan, 0}}, "argument must be integer: [1]"},
        {"sfact", {{301, 0}}, "domain: [1]"},
        {"sfact", {{1e10, 0}}, "domain: [1]"},
        {"sfact", {{inf, 0}}, "domain: [1]"},
        {"lgam", {{0, 0}}, "overflow: [1]"},
        {"lgam", {{-0.0, 0}}, "overflow: [1]"},
        {"lgam", {{-2, 0}}, "overflow: [1]"},
        {"lgam", {{3e305, 0}}, "overflow: [1]"},
        {"lgam", {{-2, 1e-20}}, "singularity: [1]"},
        {"lgam", {{1e306, 1}}, "overflow: [1]"},
        {"beta", {{0, 0}, {1, 0}}, "overflow: [1]"},
        {"beta", {{-2, 0}, {0.5, 0}}, "overflow: [1]"},
        {"beta", {{0.5, 1}, {-3, 0}}, "overflow: [1]"},
        {"lbeta", {{-1, 0}, {0.5, 0}}, "overflow: [1]"},
        {"Psi", {{0, 0}}, "singularity: [1]"},
        {"Psi", {{-3, 0}}, "singularity: [1]"},
        {"Psi", {{-3, 1e-17}}, "singularity: [1]"},
        {"rgam", {{200, 0}}, "underflow: [1]"},
    };
    for (const Case& c : cases) {
        auto r = test::evaluate(c.name, c.args);
        std::string call = std::string(c.name) + "(" + std::to_string(c.args[0].real()) + ", ...)";
        EXPECT_TRUE(r.found) << call;
        EXPECT_FALSE(r.ok) << call << " gave " << r.value;
        EXPECT_EQ(r.error, c.message) << call;
        EXPECT_EQ(merror, NO_ERROR) << call;
    }
}

TEST(GammaWrappers, ResultRecordOnFailure) {
    using functions::S;
    S c{}, z{-2, 0};
    // The kernel's value stays in the record; the imaginary part carries
    // -k pi on the upper side of the cut.
    EXPECT_EQ(functions::lgFunction(&c, &z), 65543);
    EXPECT_EQ(c.real, MAXNUM);
    EXPECT_EQ(c.imag, -2 * PI);
    c = {};
    z = {0, 0};
    EXPECT_EQ(functions::psicFunction(&c, &z), 65542);
    EXPECT_EQ(c.real, MAXNUM);
    // A refused argument leaves the record as the bridge gave it.
    c = {};
    z = {1, 1};
    EXPECT_EQ(functions::rgamFunction(&c, &z), 65537);
    EXPECT_EQ(c.real, 0.0);
    EXPECT_EQ(c.imag, 0.0);
    // At a pole the complex kernel writes nothing.
    c = {};
    z = {-4, 1e-18};
    EXPECT_EQ(functions::lgFunction(&c, &z), 65542);
    EXPECT_EQ(c.real, 0.0);
    EXPECT_EQ(c.imag, 0.0);
    EXPECT_EQ(merror, NO_ERROR);
}

TEST(GammaWrappers, SpotValues) {
    struct Case {
        const char* name;
        std::vector<C> args;
        C want;
        double maxUnits;
    };
    const Case cases[] = {
        {"lgam", {{3, 0}}, {0.69314718055994531, 0}, 1},
        {"lgam", {{-0.5, 0}}, {1.2655121234846454, -PI}, 1},
        {"lgam", {{-1.5, 0}}, {0.86004701537648098, -2 * PI}, 1},
        {"rgam", {{1, 0}}, {1, 0}, 0},
        {"binomial", {{5, 0}, {2, 0}}, {10, 0}, 0},
        {"binomial", {{2, 0}, {5, 0}}, {0, 0}, 0},
        {"beta", {{2, 0}, {3, 0}}, {1.0 / 12, 0}, 1},
        // B(1 + i, 3) = 2/((1 + i)(2 + i)(3 + i)) = -0.2i.
        {"beta", {{1, 1}, {3, 0}}, {0, -0.2}, 4},
        // B(-0.5, 2) = -4: ln 4 - pi i.
        {"lbeta", {{-0.5, 0}, {2, 0}}, {1.3862943611198906, -PI}, 1},
        {"Psi", {{1, 0}}, {-0.5772156649015329, 0}, 1},
        {"Psi", {{0, 1}}, {0.094650320622476977, 2.0766740474685812}, 4},
        {"sfact", {{0, 0}}, {1, 0}, 0},
        {"sfact", {{6, 0}}, {48, 0}, 0},
        // Accepted now: 300!! = 2^150 150! is a finite double.
        {"sfact", {{300, 0}}, {8.154414069380594e307, 0}, 200},
    };
    for (const Case& c : cases) {
        auto r = test::evaluate(c.name, c.args);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error;
        if (c.want == C(0)) EXPECT_EQ(r.value, c.want) << c.name;
        else EXPECT_LE(units(r.value, c.want), c.maxUnits) << c.name << " gave " << r.value;
    }
}

// Hard input through the bridge: each call ends with the stated value kind
// or message, and leaves no report pending.
TEST(GammaWrappers, HardInput) {
    enum Kind { NaN, PlusInf, MinusInf, Zero, Finite, Message };
    struct Case {
        const char* name;
        std::vector<C> args;
        Kind kind;
        const char* message = "";
    };
    const Case cases[] = {
        {"lgam", {{nan, 0}}, NaN},
        {"lgam", {{inf, 0}}, Message, "overflow: [1]"},
        {"lgam", {{-inf, 0}}, Message, "overflow: [1]"},
        {"lgam", {{0, inf}}, Message, "overflow: [1]"},
        {"lgam", {{nan, 1}}, NaN},
        {"lgam", {{subnormal, 0}}, Finite},
        {"lgam", {{-subnormal, 1}}, Finite},
        {"lgam", {{-1e300, 1}}, Finite},
        {"lgam", {{1, 1e300}}, Finite},
        {"lgam", {{-1e15 + 0.5, 1e-300}}, Finite},
        {"rgam", {{nan, 0}}, NaN},
        {"rgam", {{inf, 0}}, Message, "underflow: [1]"},
        {"rgam", {{-inf, 0}}, Zero},
        {"rgam", {{1e300, 0}}, Message, "underflow: [1]"},
        {"rgam", {{-1e300, 0}}, Zero},
        {"rgam", {{-0.0, 0}}, Zero},
        {"rgam", {{-subnormal, 0}}, Finite},
        {"rgam", {{-170.5, 0}}, Finite},
        {"rgam", {{-171.5, 0}}, Message, "overflow: [1]"},
        {"rgam", {{-179.00000000000003, 0}}, Message, "overflow: [1]"},
        {"rgam", {{-1e15 - 0.5, 0}}, Message, "overflow: [1]"},
        {"Psi", {{nan, 0}}, NaN},
        {"Psi", {{inf, 0}}, PlusInf},
        {"Psi", {{-inf, 0}}, Message, "singularity: [1]"},
        {"Psi", {{inf, 1}}, PlusInf},
        {"Psi", {{1, inf}}, PlusInf},
        {"Psi", {{-inf, 1}}, Message, "total loss of precision: [1]"},
        {"Psi", {{subnormal, 0}}, Message, "overflow: [1]"},
        {"Psi", {{-2.5, 1e300}}, Finite},
        {"Psi", {{-2.5, -1e300}}, Finite},
        {"Psi", {{1e300, -1}}, Finite},
        {"beta", {{inf, 0}, {1, 0}}, Zero},
        {"beta", {{-0.5, 0}, {inf, 0}}, Message, "overflow: [1]"},
        {"beta", {{inf, 0}, {nan, 0}}, NaN},
        {"beta", {{1e300, 0}, {1e300, 0}}, Zero},
        {"beta", {{0, 1e300}, {1, 0}}, Finite},
        {"beta", {{inf, 1}, {1, 0}}, Message, "overflow: [1]"},
        // B(1e6, -150.5) = -4.4e639, from the Stirling form in scaled arithmetic.
        {"beta", {{1e6, 0}, {-150.5, 0}}, Message, "overflow: [1]"},
        {"lbeta", {{inf, 0}, {2, 0}}, MinusInf},
        {"lbeta", {{1e300, 0}, {1e300, 0}}, Finite},
        {"binomial", {{nan, 0}, {3, 0}}, NaN},
        {"binomial", {{inf, 0}, {1, 0}}, Message, "overflow: [1]"},
        {"binomial", {{-inf, 0}, {1, 0}}, Message, "overflow: [1]"},
        {"binomial", {{1e300, 0}, {2, 0}}, Message, "overflow: [1]"},
        {"binomial", {{1e300, 0}, {0, 0}}, Finite},
        {"binomial", {{inf, 0}, {172, 0}}, Message, "overflow: [1]"},
        {"binomial", {{-inf, 0}, {0, 0}}, Finite},
        {"binomial", {{-0.5, 0}, {2147483647, 0}}, Finite},
        {"sfact", {{-0.0, 0}}, Finite},
    };
    for (const Case& c : cases) {
        merror = NO_ERROR;
        auto r = test::evaluate(c.name, c.args);
        std::ostringstream call;
        call.precision(17);
        call << c.name << "(" << c.args[0] << (c.args.size() > 1 ? ", ..." : "") << ")";
        ASSERT_TRUE(r.found) << call.str();
        EXPECT_EQ(merror, NO_ERROR) << call.str();
        if (c.kind == Message) {
            EXPECT_EQ(r.error, c.message) << call.str() << " gave " << r.value;
            continue;
        }
        ASSERT_TRUE(r.ok) << call.str() << ": " << r.error;
        const double re = r.value.real(), im = r.value.imag();
        switch (c.kind) {
        case NaN: EXPECT_TRUE(std::isnan(re) || std::isnan(im)) << call.str() << " gave " << r.value; break;
        case PlusInf: EXPECT_EQ(re, inf) << call.str(); break;
        case MinusInf: EXPECT_EQ(re, -inf) << call.str(); break;
        case Zero: EXPECT_EQ(r.value, C(0)) << call.str() << " gave " << r.value; break;
        default:
            EXPECT_TRUE(std::isfinite(re) && std::isfinite(im)) << call.str() << " gave " << r.value;
        }
    }
}

TEST(GammaKernels, GammaAndLogGamma) {
    using namespace kernels;
    EXPECT_EQ(gamma(1), 1.0);
    EXPECT_EQ(gamma(2), 1.0);
    EXPECT_EQ(gamma(5), 24.0);
    for (double x : {0.0, -1.0, -33.0}) {
        double v = 0;
        EXPECT_EQ(reported([&] { v = gamma(x); }), KERR_SING) << x;
        EXPECT_EQ(v, MAXNUM);
    }
    double v = 0;
    EXPECT_EQ(reported([&] { v = gamma(-34); }), KERR_OVERFLOW);
    EXPECT_EQ(v, MAXNUM);
    // Below -33 the sign is -1 exactly when floor(|x|) is even.
    EXPECT_LT(gamma(-34.5), 0.0);
    EXPECT_GT(gamma(-35.5), 0.0);
    EXPECT_LT(gamma(-100.25), 0.0);
    // Beyond 171.62 the value is +inf (the Stirling powers used to give
    // inf/inf = NaN), without a report; below -171.6 it underflows to 0.
    EXPECT_EQ(reported([&] { v = gamma(1000); }), NO_ERROR);
    EXPECT_EQ(v, inf);
    EXPECT_EQ(gamma(-1000.5), 0.0);

    // Both sides of the switch points 33 (Stirling) and 143.01608 (split
    // power), the near-zero form below 1e-9 and the reflection below -33;
    // mpmath values.  (gamma is reached by users only inside beta.)
    struct Value {
        double x, want;
    };
    const Value values[] = {
        {32.9, 1.8580122626455231e+35},   {33.0, 2.6313083693369353e+35},
        {33.1, 3.7275934243564029e+35},   {143.01608, 2.9191149496330269e+245},
        {143.1, 4.4260290091404869e+245}, {150.25, 1.3321507761951635e+261},
        {171.6, 1.5858969096672565e+308}, {171.62, 1.7576826789978127e+308},
        {-33.5, 6.2276090425358178e-38},  {-34.5, -1.805104070300237e-39},
        {-100.25, -1.5030877093227509e-158}, {2.5, 1.329340388179137},
        {-2.5, -0.94530872048294188},     {1e-10, 9999999999.422784},
        {-1e-10, -10000000000.577215},    {-5e-10, -2000000000.5772155},
        {0.999, 1.0005782056293586},
        // The near-zero form after the product of negative factors, and
        // long products of them.
        {-2.9999999995, -333333305.96256489}, {-1.0000000002, 4999999585.8753949},
        {-20.3, -6.4354662049893269e-19},  {-32.7, -1.2806773645143053e-36},
    };
    for (Value t : values) EXPECT_LE(units(gamma(t.x), t.want), 4) << t.x;
    // Subnormal below -170.5 (the product |z| stirf(q) used to overflow to
    // inf, giving 0): within a unit of the last place of the subnormal.
    EXPECT_NEAR(gamma(-171.5), 1.9316265431711996e-310, 0x1p-1074 * 2) << gamma(-171.5);

    EXPECT_EQ(lgam(1), 0.0);
    EXPECT_EQ(sgngam, 1);
    EXPECT_EQ(lgam(2), 0.0);
    EXPECT_EQ(sgngam, 1);
    EXPECT_LE(units(lgam(-0.5), 1.2655121234846454), 1);
    EXPECT_EQ(sgngam, -1);
    for (double x : {0.0, -34.0, -1e20, 2.6e305}) {
        EXPECT_EQ(reported([&] { v = lgam(x); }), KERR_OVERFLOW) << x;
        EXPECT_EQ(std::fabs(v), MAXNUM) << x;
    }
    // Subnormal arguments: ln|gamma(x)| = -ln|x| (the recurrence used to
    // divide by x and give +inf).
    EXPECT_EQ(reported([&] { v = lgam(subnormal); }), NO_ERROR);
    EXPECT_LE(units(v, 744.44007192138126), 1);
    EXPECT_EQ(sgngam, 1);
    EXPECT_LE(units(lgam(-subnormal), 744.44007192138126), 1);
    EXPECT_EQ(sgngam, -1);
    EXPECT_LE(units(lgam(1e-310), 713.80137882815417), 1);
}

TEST(GammaKernels, FactorialAndReciprocalGamma) {
    using namespace kernels;
    EXPECT_EQ(fac(20), 2432902008176640000.0);
    EXPECT_EQ(fac(170), gamma(171));
    double v = 0;
    EXPECT_EQ(reported([&] { v = fac(171); }), KERR_OVERFLOW);
    EXPECT_EQ(v, MAXNUM);
    EXPECT_EQ(reported([&] { v = fac(-1); }), KERR_SING);

    for (double x : {0.0, -2.0, -34.0}) {
        EXPECT_EQ(reported([&] { v = rgamma(x); }), NO_ERROR) << x;
        EXPECT_EQ(v, 0.0) << x;
    }
    EXPECT_EQ(rgamma(1), 1.0);
    // Above 34.84 the value is computed; it used to be an underflow report
    // with 1/MAXNUM.
    EXPECT_EQ(reported([&] { v = rgamma(35); }), NO_ERROR);
    EXPECT_LE(units(v, 3.387157535521161847e-39), 4);
    // Zeros at the negative integers below -34.034: sin(pi x) is not
    // exactly 0 there, and rgamma(-40) used to give 1.27e33.
    for (double x : {-35.0, -40.0, -100.0, -1e20}) {
        EXPECT_EQ(reported([&] { v = rgamma(x); }), NO_ERROR) << x;
        EXPECT_EQ(v, 0.0) << x;
    }
    // Subnormal results beyond 171.0, within one unit of the last place of
    // the subnormal; a report only where the value rounds to zero.
    struct Sub {
        double x, want;
    };
    for (Sub s : {Sub{175.0, 1.556317125734344864e-316}, Sub{177.5, 3.800733786375565268e-322},
                  Sub{178.0, 2.8547896502574379e-323}}) {
        EXPECT_EQ(reported([&] { v = rgamma(s.x); }), NO_ERROR) << s.x;
        EXPECT_LE(std::fabs(v - s.want), subnormal) << s.x;
    }
    EXPECT_EQ(reported([&] { v = rgamma(180); }), KERR_UNDERFLOW);
    EXPECT_EQ(v, 0.0);
    EXPECT_LE(units(rgamma(-subnormal), -subnormal), 0);
}

// Below the normal range B rounds to a subnormal or to +0, without an
// error report: within 0.75 of the smallest subnormal of mpmath's value
// (measured: 0.49), on both sides of the band of large a and b that the
// one-pass Stirling form leaves to the scaled form.
TEST(GammaKernels, BetaBelowTheNormalRange) {
    using namespace kernels;
    const auto rows = test::loadReference(test::dataDir() + "/gamma_beta_underflow.sub.csv");
    ASSERT_FALSE(rows.empty());
    int zeros = 0, subnormals = 0;
    for (const auto& r : rows) {
        double v = -1;
        EXPECT_EQ(reported([&] { v = beta(r.args[0].real(), r.args[1].real()); }), NO_ERROR) << r.text;
        EXPECT_LE(std::fabs(v - r.re) / subnormal, 0.75) << r.text;
        EXPECT_FALSE(std::signbit(v)) << r.text;
        (v == 0.0 ? zeros : subnormals) += 1;
    }
    // The table reaches both outcomes.
    EXPECT_GT(zeros, 0);
    EXPECT_GT(subnormals, 0);
}

TEST(GammaKernels, BetaDigammaBinomialSemifactorial) {
    using namespace kernels;
    double v = 0;
    for (auto [a, b] : {std::pair{0.0, 1.0}, std::pair{-2.0, 0.5}}) {
        EXPECT_EQ(reported([&] { v = beta(a, b); }), KERR_OVERFLOW);
        EXPECT_EQ(v, MAXNUM);
    }
    // Zeros of B: a + b a pole of gamma, a and b not (gamma(a + b) used to
    // report a singularity).
    EXPECT_EQ(reported([&] { v = beta(0.5, -0.5); }), NO_ERROR);
    EXPECT_EQ(v, 0.0);
    EXPECT_EQ(reported([&] { v = lbeta(2.5, -4.5); }), NO_ERROR);
    EXPECT_EQ(v, -inf);

    EXPECT_EQ(psi(1), -0.57721566490153287);
    EXPECT_EQ(psi(-0.5), psi(1.5));
    for (double x : {0.0, -3.0}) {
        EXPECT_EQ(reported([&] { v = psi(x); }), KERR_SING);
        EXPECT_EQ(v, MAXNUM);
    }
    // Next to the pole at 0 the value leaves the double range.
    EXPECT_EQ(reported([&] { v = psi(subnormal); }), KERR_OVERFLOW);
    EXPECT_EQ(v, -MAXNUM);

    EXPECT_EQ(bino(5, 2), 10.0);
    EXPECT_EQ(bino(2, 5), 0.0);
    EXPECT_EQ(bino(-1, 3), -1.0);
    EXPECT_EQ(bino(0.5, 2), -0.125);
    EXPECT_EQ(reported([&] { v = bino(3.5, -1); }), KERR_DOMAIN);
    EXPECT_EQ(v, 0.0);
    // Large upper arguments: the difference of log-gammas cancelled to
    // 0 for binomial(1e300, 2) and to 9.29e30 for binomial(1e15 + 0.5, 2).
    EXPECT_EQ(reported([&] { v = bino(1e15, 2); }), NO_ERROR);
    EXPECT_LE(units(v, 4.999999999999995e29), 1);
    EXPECT_LE(units(bino(1e15 + 0.5, 2), 5e29), 2);
    EXPECT_EQ(reported([&] { v = bino(1e300, 2); }), KERR_OVERFLOW);

    EXPECT_EQ(semifact(0), 1.0);
    EXPECT_EQ(semifact(1), 1.0);
    EXPECT_EQ(semifact(6), 48.0);
    EXPECT_EQ(semifact(35), 35.0 * semifact(33));
    EXPECT_EQ(reported([&] { v = semifact(300); }), NO_ERROR);
    EXPECT_LE(units(v, 8.154414069380594e307), 200);
    EXPECT_EQ(reported([&] { v = semifact(301); }), KERR_DOMAIN);
    EXPECT_EQ(v, inf);
}

TEST(ComplexKernels, ArithmeticAndSquareRoot) {
    using namespace kernels;
    auto near = [](cmplx w, C want) { return units(C(w.r, w.i), want) <= 2; };
    struct Root {
        cmplx z;
        C want;
    };
    for (Root t : {Root{{-4, 0}, {0, 2}}, Root{{3, 4}, {2, 1}}, Root{{3, -4}, {-2, 1}}, Root{{0, -2}, {-1, 1}}}) {
        cmplx w;
        csqrt(&t.z, &w);
        EXPECT_TRUE(near(w, t.want)) << t.z.r << "," << t.z.i << " gave " << w.r << "," << w.i;
    }
    // Operand order: the first operand is subtracted or divided by, and the
    // result may overwrite an operand.
    cmplx a{1, 2}, b{3, -1}, c;
    csub(&a, &b, &c);
    EXPECT_EQ(c.r, 2.0);
    EXPECT_EQ(c.i, -3.0);
    cdiv(&a, &b, &b);  // (3 - i)/(1 + 2i) = 0.2 - 1.4i
    EXPECT_TRUE(near(b, {0.2, -1.4}));
    const cmplx zero{0, 0};
    EXPECT_EQ(reported([&] { cdiv(&zero, &a, &c); }), KERR_OVERFLOW);
    EXPECT_EQ(c.r, MAXNUM);
    EXPECT_EQ(c.i, MAXNUM);
    EXPECT_EQ(reported([&] { cddiv(&zero, 1.0, &c); }), KERR_OVERFLOW);
}

TEST(ComplexKernels, CotangentAndTangent) {
    using namespace kernels;
    const cmplx zero{0, 0};
    cmplx w;
    EXPECT_EQ(reported([&] { ccot(&zero, &w); }), KERR_OVERFLOW);
    EXPECT_EQ(w.r, MAXNUM);
    EXPECT_EQ(w.i, MAXNUM);
    // Large |Im z| of either sign: cot z -> -i sign(y), tan z -> i sign(y)
    // (the general formula used to give inf/inf for y below -354).
    for (double y : {400.0, -400.0, 1e300, -1e300}) {
        const cmplx z{1, y};
        ccot(&z, &w);
        EXPECT_EQ(w.r, 0.0) << y;
        EXPECT_EQ(w.i, y > 0 ? -1.0 : 1.0) << y;
        ctan(&z, &w);
        EXPECT_EQ(w.i, y > 0 ? 1.0 : -1.0) << y;
    }
    // Small denominators by the series, on the diagonal |x| = |y| where the
    // even terms vanish: cot(0.001 pi (1 - i)), mpmath.
    const cmplx d{0.0031415926535897933, -0.0031415926535897933};
    ccot(&d, &w);
    EXPECT_LE(units(C(w.r, w.i), C(159.1538958957222, 159.15599029082458)), 4);
    // tan near its pole pi/2: tan(pi/2 - 1e-3 + 1e-3 i), mpmath.
    const cmplx t{1.5697963267948966, 0.001};
    ctan(&t, &w);
    EXPECT_LE(units(C(w.r, w.i), C(499.99966666671110, 500.00033333340223)), 4);
}

TEST(ComplexKernels, LogGammaBranches) {
    using namespace kernels;
    auto lg = [](C z) {
        cmplx a{z.real(), z.imag()}, w{nan, nan};
        clgam(&a, &w);
        return C(w.r, w.i);
    };
    // e^clgam(1 + i) = gamma(1 + i), mpmath.
    EXPECT_LE(units(std::exp(lg({1, 1})), C(0.49801566811835604, -0.15494982830181069)), 8);
    // The recurrence with principal logarithms: continuous in each
    // half-plane, also through the reflection (z = -3.2 -+ 0.5i).
    EXPECT_LE(units(lg({2, 1}), lg({1, 1}) + std::log(C(1, 1))), 4);
    for (C z : {C(-3.2, -0.5), C(-3.2, 0.5), C(-7.7, 2.0)}) {
        C rhs = lg(z + 4.0);
        for (int j = 0; j < 4; ++j) rhs -= std::log(z + double(j));
        EXPECT_LE(units(lg(z), rhs), 16) << z;
    }
    // On the lines Re z = -0.5, -2.5, ... the value is the one continuous
    // with both sides (the analytic continuation), not 2 pi off.
    for (C z : {C(-0.5, 0.5), C(-2.5, -3.0), C(-10.5, 1e-3)}) {
        const C left = lg(z - 1e-9), right = lg(z + 1e-9), on = lg(z);
        EXPECT_LT(std::abs(on - left), 1e-6) << z;
        EXPECT_LT(std::abs(on - right), 1e-6) << z;
    }
    // Conjugate symmetry off the real axis.
    for (C z : {C(-5.3, 2.0), C(0.2, 40.0), C(7.0, 0.5)}) EXPECT_EQ(lg(std::conj(z)), std::conj(lg(z))) << z;
}

TEST(ComplexKernels, DigammaAndBeta) {
    using namespace kernels;
    auto ps = [](C z) {
        cmplx a{z.real(), z.imag()}, w{nan, nan};
        cpsi(&a, &w);
        return C(w.r, w.i);
    };
    // psi(1 + i) = psi(i) - i: the direct path against the reflection.
    EXPECT_LE(units(ps({1, 1}), ps({0, 1}) - C(0, 1)), 4);
    // Poles: a singularity, the result not written.
    cmplx z{-2, 1e-17}, w{7, 7};
    EXPECT_EQ(reported([&] { cpsi(&z, &w); }), KERR_SING);
    EXPECT_EQ(w.r, 7.0);
    EXPECT_EQ(reported([&] { clgam(&z, &w); }), KERR_SING);
    EXPECT_EQ(w.r, 7.0);

    // Zeros of B with complex arguments: 0 without a report.
    cmplx a{0.5, 1}, b{-0.5, -1};
    EXPECT_EQ(reported([&] { cbeta(&a, &b, &w); }), NO_ERROR);
    EXPECT_EQ(w.r, 0.0);
    EXPECT_EQ(w.i, 0.0);
    // |B| beyond the double range: overflow (exp used to give inf silently).
    a = {1200, 1};
    b = {-600.5, 0};
    EXPECT_EQ(reported([&] { cbeta(&a, &b, &w); }), KERR_OVERFLOW);
    EXPECT_NEAR(std::hypot(w.r, w.i) / MAXNUM, 1.0, 1e-15);
    // A huge argument: ln B = -ln(1e300 i) from the difference of two
    // log-gammas of size 7e302 (it used to cancel to 0, giving B = 1).  The
    // exponential of a logarithm of size 690 carries some 350 units.
    a = {0, 1e300};
    b = {1, 0};
    cbeta(&a, &b, &w);
    EXPECT_LE(units(C(w.r, w.i), C(0, -1e-300)), 400);
}

} // namespace
} // namespace kestrum
