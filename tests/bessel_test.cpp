// The Bessel, Hankel, Airy and Struve user functions: catalog rows,
// argument checks and their order, the choice between the real kernels and
// the complex drivers, the reflections of negative orders, the mapping of
// driver outcomes with the partial-loss switch, and the mended faults.
// Values are exact facts or identities between calls; the accuracy checks
// are in the reference tables (tests/data/bessel_wrappers_*.ref.csv).
//
// Suite BesselComplexPath needs the complex drivers and fails while they
// are placeholders.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/manager.h"
#include "functions/bessel_wrappers.h"
#include "functions/catalog.h"
#include "functions/error_model.h"
#include "kernels/bessel.h"
#include "kernels/foundation.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using C = std::complex<double>;
using kernels::MAXNUM;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Relative error in units of 2^-52.
double units(C got, C want) {
    if (got == want) return 0.0;
    return std::abs(got - want) / std::abs(want) / 0x1p-52;
}

std::string show(const std::string& name, const std::vector<C>& args) {
    std::string s = name + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::ostringstream a;
        a.precision(17);
        a << args[i].real();
        if (args[i].imag() != 0 || std::isnan(args[i].imag())) a << (args[i].imag() < 0 ? "" : "+") << args[i].imag() << "i";
        s += (i ? ", " : "") + a.str();
    }
    return s + ")";
}

// Evaluates through the bridge as test::evaluate does.  A registry this
// file finds empty it fills for the call and empties again, so that the
// bridge's own tests, which run later, find it as the module leaves it.
test::EvalResult bridgeEval(const std::string& name, const std::vector<C>& args) {
    using Porvane::Manager;
    const bool fresh = Manager::FuncInfos.empty() && Manager::TermInfos.empty() && Manager::ErrorMessages.empty();
    if (fresh) Manager::Initialize();
    std::vector<Tabrix::Math::Numeric::TNumber> numbers;
    for (auto z : args) numbers.push_back(Tabrix::Math::Numeric::TNumber::Complex(z.real(), z.imag()));
    Tabrix::Math::Numeric::TNumber out;
    test::EvalResult r;
    try {
        r.found = Manager::NumericEvaluation(Tabrix::Manager::Term(name, static_cast<std::int32_t>(args.size())),
                                             numbers, out);
        if (r.found) {
            const auto z = out.ToComplex();
            r.value = {z.Re.ToDouble(), z.Im.ToDouble()};
            r.ok = true;
        }
    } catch (const Porvane::EvaluationError& e) {
        r.found = true;
        r.error = e.what();
    }
    if (fresh) {
        Manager::TermInfos.clear();
        Manager::FuncInfos.clear();
        Manager::ErrorMessages.clear();
    }
    return r;
}

// Evaluates through the bridge and checks that nothing stays pending.
test::EvalResult eval(const std::string& name, const std::vector<C>& args) {
    auto r = bridgeEval(name, args);
    EXPECT_TRUE(r.found) << show(name, args);
    EXPECT_EQ(merror, NO_ERROR) << show(name, args) << " left a report pending";
    merror = NO_ERROR;
    return r;
}

C value(const std::string& name, const std::vector<C>& args) {
    auto r = eval(name, args);
    EXPECT_TRUE(r.ok) << show(name, args) << ": " << r.error;
    return r.value;
}

// Restores the partial-loss switch however a test ends.
struct MaskOff {
    MaskOff() { maskploss = 0; }
    ~MaskOff() { maskploss = 1; }
};

TEST(BesselCatalog, FirstRowsInOrderWithTheirEntryPoints) {
    using namespace functions;
    struct Row {
        const char* name;
        const char* parameters;
        void* entry;
    };
    auto p = [](auto f) { return reinterpret_cast<void*>(f); };
    const Row rows[] = {
        {"H1v", "v,z", p(H1vFunction)},       {"H1e", "v,z", p(H1eFunction)},
        {"H2v", "v,z", p(H2vFunction)},       {"H2e", "v,z", p(H2eFunction)},
        {"Jv", "v,z", p(JvcFunction)},        {"Je", "v,z", p(JveFunction)},
        {"Yv", "v,z", p(YvcFunction)},        {"Ye", "v,z", p(YveFunction)},
        {"Iv", "v,z", p(IvcFunction)},        {"Ie", "v,z", p(IveFunction)},
        {"Kv", "v,z", p(KvcFunction)},        {"Ke", "v,z", p(KveFunction)},
        {"jv", "v,x", p(jsphFunction)},       {"yv", "v,x", p(ysphFunction)},
        {"h1v", "v,x", p(h1sphFunction)},     {"h2v", "v,x", p(h2sphFunction)},
        {"Ai", "x", p(AiFunction)},           {"Ae", "x", p(AieFunction)},
        {"Bi", "x", p(BiFunction)},           {"Be", "x", p(BieFunction)},
        {"Aip", "x", p(AipFunction)},         {"Aep", "x", p(AipeFunction)},
        {"Bip", "x", p(BipFunction)},         {"Bep", "x", p(BipeFunction)},
        {"Struve", "v,x", p(struvecFunction)},
    };
    auto catalog = Catalog();
    ASSERT_GE(catalog.size(), 26u);
    for (std::size_t i = 0; i < 25; ++i) {
        EXPECT_STREQ(catalog[i].lpstrName, rows[i].name) << i;
        EXPECT_STREQ(catalog[i].lpstrParameters, rows[i].parameters) << i;
        EXPECT_EQ(reinterpret_cast<void*>(catalog[i].lpfnMyCFunction), rows[i].entry) << rows[i].name;
        EXPECT_EQ(catalog[i].returnType, COMPLEX_SCALAR);
    }
    EXPECT_STREQ(catalog[25].lpstrName, "lgam");
    // A few descriptions in full, among them those with quotes and without a
    // final full stop.
    EXPECT_STREQ(catalog[0].lpstrDescription,
                 "Hankel function of real order v and complex argument z (1st kind). Argument z must be nonzero "
                 "and is considered in the cut plane -pi < arg(z) <= pi.");
    EXPECT_STREQ(catalog[12].lpstrDescription,
                 "Spherical Bessel function of real order v and complex argument z. Argument z is considered in "
                 "the cut plane -pi < arg(z) <= pi.");
    EXPECT_STREQ(catalog[16].lpstrDescription,
                 "First Airy function, solution of the differential equation y\"=xy. The argument can be complex");
    EXPECT_STREQ(catalog[23].lpstrDescription,
                 "Exponentially scaled first derivative of second Airy function of complex argument.");
    EXPECT_STREQ(catalog[24].lpstrDescription,
                 "Computes the Struve function of real order v and real argument x. Negative x is rejected "
                 "unless v is an integer.");
}

const std::vector<std::string> cylindrical = {"H1v", "H1e", "H2v", "H2e", "Jv", "Je", "Yv", "Ye",
                                              "Iv",  "Ie",  "Kv",  "Ke",  "jv", "yv", "h1v", "h2v"};
const std::vector<std::string> airyNames = {"Ai", "Ae", "Bi", "Be", "Aip", "Aep", "Bip", "Bep"};

TEST(BesselArguments, OrderMustBeRealAndANumberBeforeAnythingElse) {
    for (const auto& f : cylindrical) {
        // A complex order at z = 0 reports the order.
        EXPECT_EQ(eval(f, {{1, 1}, {0, 0}}).error, "argument must be real: [1]") << f;
        EXPECT_EQ(eval(f, {{1, nan}, {2, 0}}).error, "argument must be real: [1]") << f;
        EXPECT_EQ(eval(f, {{nan, 0}, {2, 0}}).error, "domain: [1]") << f;
        EXPECT_EQ(eval(f, {{nan, 0}, {0, 0}}).error, "domain: [1]") << f;
        EXPECT_EQ(eval(f, {{1, 0}, {nan, 0}}).error, "domain: [2]") << f;
        EXPECT_EQ(eval(f, {{1, 0}, {2, nan}}).error, "domain: [2]") << f;
        EXPECT_EQ(eval(f, {{-2.5, 0}, {nan, 1}}).error, "domain: [2]") << f;
    }
    for (const auto& f : airyNames) {
        EXPECT_EQ(eval(f, {{nan, 0}}).error, "domain: [1]") << f;
        EXPECT_EQ(eval(f, {{1, nan}}).error, "domain: [1]") << f;
    }
    EXPECT_EQ(eval("Struve", {{1, 1}, {2, 0}}).error, "argument must be real: [1]");
    EXPECT_EQ(eval("Struve", {{1, 0}, {2, 1}}).error, "argument must be real: [2]");
    EXPECT_EQ(eval("Struve", {{1, 1}, {2, 1}}).error, "argument must be real: [1]");
    EXPECT_EQ(eval("Struve", {{nan, 0}, {2, 0}}).error, "domain: [1]");
    EXPECT_EQ(eval("Struve", {{1, 0}, {nan, 0}}).error, "domain: [2]");
}

TEST(BesselArguments, ZeroArgument) {
    // Singular at z = 0 whatever the order.
    for (const char* f : {"H1v", "H1e", "H2v", "H2e", "Yv", "Ye", "Kv", "Ke", "yv", "h1v", "h2v"})
        for (double v : {0.0, 2.0, -2.5, 0.5})
            for (C z : {C(0, 0), C(-0.0, 0), C(0, -0.0)})
                EXPECT_EQ(eval(f, {{v, 0}, z}).error, "singularity: [2]") << f << "(" << v << ", 0)";
    // J and I are finite at 0 for non-negative orders.
    EXPECT_EQ(value("Jv", {{0, 0}, {0, 0}}), C(1));
    EXPECT_EQ(value("Je", {{0, 0}, {0, 0}}), C(1));
    EXPECT_EQ(value("Iv", {{0, 0}, {0, 0}}), C(1));
    EXPECT_EQ(value("Ie", {{0, 0}, {-0.0, 0}}), C(1));
    EXPECT_EQ(value("Jv", {{3, 0}, {0, 0}}), C(0));
    EXPECT_EQ(value("Iv", {{2, 0}, {0, 0}}), C(0));
    EXPECT_EQ(value("Iv", {{-2, 0}, {0, 0}}), C(0));
    EXPECT_EQ(eval("Iv", {{-0.5, 0}, {0, 0}}).error, "overflow: [1]");
    // The spherical j: j_0(0) = 1, j_v(0) = 0 for v > 0, singular for v < 0.
    EXPECT_EQ(value("jv", {{0, 0}, {0, 0}}), C(1));
    EXPECT_EQ(value("jv", {{-0.0, 0}, {0, 0}}), C(1));
    EXPECT_EQ(value("jv", {{2, 0}, {0, 0}}), C(0));
    EXPECT_EQ(value("jv", {{0.25, 0}, {-0.0, 0}}), C(0));
    EXPECT_EQ(value("jv", {{1e300, 0}, {0, 0}}), C(0));
    EXPECT_EQ(eval("jv", {{-1, 0}, {0, 0}}).error, "singularity: [2]");
    EXPECT_EQ(eval("jv", {{-0.25, 0}, {0, 0}}).error, "singularity: [2]");
}

TEST(BesselRealPath, ValuesOfTheRealKernels) {
    const double x = 3.0;
    const double j2 = kernels::jv(2, x), y2 = kernels::yv(2, x);
    EXPECT_EQ(value("H1v", {{2, 0}, {x, 0}}), C(j2, y2));
    EXPECT_EQ(value("H2v", {{2, 0}, {x, 0}}), C(j2, -y2));
    // e^(-ix) H1 and e^(ix) H2.
    const C h1e = value("H1e", {{2, 0}, {x, 0}}), h2e = value("H2e", {{2, 0}, {x, 0}});
    EXPECT_LE(units(h1e, std::exp(C(0, -x)) * C(j2, y2)), 2);
    EXPECT_LE(units(h2e, std::exp(C(0, x)) * C(j2, -y2)), 2);
    EXPECT_EQ(value("Jv", {{2.5, 0}, {x, 0}}), C(kernels::jv(2.5, x)));
    EXPECT_EQ(value("Je", {{-2.5, 0}, {x, 0}}), C(kernels::jv(-2.5, x)));
    EXPECT_EQ(value("Yv", {{-3, 0}, {x, 0}}), C(kernels::yv(-3, x)));
    EXPECT_EQ(value("Ye", {{4, 0}, {x, 0}}), C(kernels::yv(4, x)));
    EXPECT_EQ(value("Iv", {{2, 0}, {-1, 0}}), C(kernels::iv(2, -1)));
    EXPECT_EQ(value("Iv", {{1, 0}, {28, 0}}), C(kernels::iv(1, 28)));
    EXPECT_EQ(value("Iv", {{30, 0}, {1, 0}}), C(kernels::iv(30, 1)));
    EXPECT_EQ(value("Ie", {{1.5, 0}, {-0.0, 0}}), C(kernels::iv(1.5, 0)));
    EXPECT_EQ(value("Ie", {{3, 0}, {-2, 0}}), C(std::exp(-2.0) * kernels::iv(3, -2)));
    EXPECT_EQ(value("Kv", {{31, 0}, {1, 0}}), C(kernels::kn(31, 1)));
    EXPECT_EQ(value("Kv", {{-2, 0}, {x, 0}}), value("Kv", {{2, 0}, {x, 0}}));
    EXPECT_EQ(value("Ke", {{5, 0}, {20, 0}}), C(std::exp(20.0) * kernels::kn(5, 20)));
    EXPECT_EQ(value("Ke", {{0, 0}, {700, 0}}), C(std::exp(700.0) * kernels::kn(0, 700)));
    // Integer orders at negative x by the symmetry of J.
    EXPECT_EQ(value("Jv", {{3, 0}, {-2, 0}}), -value("Jv", {{3, 0}, {2, 0}}));
    EXPECT_EQ(value("Jv", {{-4, 0}, {-2, 0}}), value("Jv", {{4, 0}, {2, 0}}));
    // j_0(1) = sin 1, j_1(1) = sin 1 - cos 1.
    EXPECT_LE(units(value("jv", {{0, 0}, {1, 0}}), C(std::sin(1.0))), 2);
    EXPECT_LE(units(value("jv", {{1, 0}, {1, 0}}), C(std::sin(1.0) - std::cos(1.0))), 4);
    double ai, aip, bi, bip;
    kernels::airy(-5.5, &ai, &aip, &bi, &bip);
    EXPECT_EQ(value("Ai", {{-5.5, 0}}), C(ai));
    EXPECT_EQ(value("Aip", {{-5.5, 0}}), C(aip));
    EXPECT_EQ(value("Bi", {{-5.5, 0}}), C(bi));
    EXPECT_EQ(value("Bip", {{-5.5, 0}}), C(bip));
    EXPECT_EQ(value("Struve", {{1, 0}, {2, 0}}), C(kernels::struve(1, 2)));
}

TEST(BesselRealPath, KernelReportsBecomeCodes) {
    // The real kernels' reports come through on argument 1.
    merror = NO_ERROR;
    kernels::kn(0, 800);
    const std::int32_t knUnderflow = merror;
    merror = NO_ERROR;
    ASSERT_EQ(knUnderflow, KERR_UNDERFLOW);
    EXPECT_EQ(eval("Kv", {{0, 0}, {800, 0}}).error, "underflow: [1]");
    EXPECT_EQ(eval("Iv", {{-3.5, 0}, {0, 0}}).error, "overflow: [1]");
}

TEST(BesselRealPath, SphericalBesselNextToZero) {
    // j_v(x) = (x/2)^v sqrt(pi) / (2 gamma(v + 3/2)) (1 - x^2/(4v + 6) + ...)
    // where J of order v + 1/2 underflows: j_1(x) = x/3, j_2(x) = x^2/15.
    EXPECT_LE(units(value("jv", {{1, 0}, {1e-250, 0}}), C(1e-250 / 3)), 2);
    EXPECT_LE(units(value("jv", {{2, 0}, {1e-150, 0}}), C(1e-300 / 15)), 3);
    EXPECT_LE(units(value("jv", {{0, 0}, {4.9406564584124654e-324, 0}}), C(1)), 0);
    EXPECT_LE(units(value("jv", {{0.5, 0}, {1e-300, 0}}),
                    C(std::sqrt(1e-300 / 2) * std::sqrt(kernels::PI) / 2)), 3);
    // j_-1(x) = cos(x)/x: 1/x beyond the double range is an overflow.
    EXPECT_LE(units(value("jv", {{-1, 0}, {1e-300, 0}}), C(1e300)), 2);
    EXPECT_EQ(eval("jv", {{-1, 0}, {4.9406564584124654e-324, 0}}).error, "overflow: [1]");
    // The switch to the series leaves no step: the two sides agree.
    const double s = 0x1p-30;
    const C below = value("jv", {{3, 0}, {std::nextafter(s, 0.0), 0}});
    const C at = value("jv", {{3, 0}, {s, 0}});
    EXPECT_LE(units(below, at), 8);
}

TEST(BesselRealPath, AiryBeyondTheKernelsRange) {
    // Ai and Ai' are below the subnormal range beyond 110, Bi and Bi' above
    // the double range (the kernel's MAXNUM is not passed off as a value).
    EXPECT_EQ(value("Ai", {{200, 0}}), C(0));
    EXPECT_EQ(value("Aip", {{200, 0}}), C(0));
    EXPECT_EQ(value("Ai", {{inf, 0}}), C(0));
    for (const char* f : {"Bi", "Bip"}) {
        EXPECT_EQ(eval(f, {{200, 0}}).error, "overflow: [1]") << f;
        EXPECT_EQ(eval(f, {{inf, 0}}).error, "overflow: [1]") << f;
        EXPECT_EQ(eval(f, {{1e300, 0}}).error, "overflow: [1]") << f;
    }
}

TEST(BesselRealPath, NoDigitsLeftIsSaid) {
    // From x = 2^52 on the real kernels cannot form their phase; only the
    // orders 0 and 1 reduce exactly.  The rounded Airy phase leaves nothing
    // below -2^30.
    const double big = 1e20, edge = 0x1p52;
    for (const char* f : {"Jv", "Je", "Yv", "Ye", "H1v", "H2e", "jv"})
        EXPECT_EQ(eval(f, {{2, 0}, {big, 0}}).error, "total loss of precision: [1]") << f;
    for (const char* f : {"Jv", "Je", "jv"})
        EXPECT_EQ(eval(f, {{-2.5, 0}, {edge, 0}}).error, "total loss of precision: [1]") << f;
    EXPECT_EQ(eval("Jv", {{3, 0}, {-big, 0}}).error, "total loss of precision: [1]");
    EXPECT_EQ(value("Jv", {{0, 0}, {big, 0}}), C(kernels::_j0(big)));
    EXPECT_EQ(value("Jv", {{-1, 0}, {big, 0}}), C(-kernels::_j1(big)));
    EXPECT_EQ(value("H1v", {{1, 0}, {big, 0}}), C(kernels::_j1(big), kernels::_yn(1, big)));
    EXPECT_TRUE(eval("Jv", {{2, 0}, {std::nextafter(edge, 0.0), 0}}).ok);
    // At infinity the limits, 0.
    for (const char* f : {"Jv", "Yv", "H1v", "jv"}) EXPECT_EQ(value(f, {{2.5 * (f[0] != 'Y' && f[0] != 'H') + 2, 0}, {inf, 0}}), C(0)) << f;
    for (const char* f : {"Ai", "Aip", "Bi", "Bip"}) {
        EXPECT_EQ(eval(f, {{-0x1p30 * 1.5, 0}}).error, "total loss of precision: [1]") << f;
        EXPECT_EQ(eval(f, {{-1e300, 0}}).error, "total loss of precision: [1]") << f;
        EXPECT_TRUE(eval(f, {{-0x1p30, 0}}).ok) << f;
    }
    // The derivatives oscillate without bound towards -infinity.
    EXPECT_EQ(eval("Aip", {{-inf, 0}}).error, "total loss of precision: [1]");
    EXPECT_EQ(eval("Bip", {{-inf, 0}}).error, "total loss of precision: [1]");
}

TEST(BesselRealPath, StruveNegativeHalfIntegerOrders) {
    // H of order -(k + 1/2) is (-1)^k J of order k + 1/2.
    for (double x : {0.5, 3.0, 25.0, 40.0}) {
        EXPECT_EQ(value("Struve", {{-0.5, 0}, {x, 0}}), value("Jv", {{0.5, 0}, {x, 0}})) << x;
        EXPECT_EQ(value("Struve", {{-1.5, 0}, {x, 0}}), -value("Jv", {{1.5, 0}, {x, 0}})) << x;
    }
}

// A result code written straight by the wrapper keeps the record's parts
// that the wrapper did not compute at the bridge's zero.
TEST(BesselRealPath, RefusedArgumentsLeaveTheRecord) {
    using functions::S;
    S c{}, v{1, 1}, z{2, 0};
    EXPECT_EQ(functions::JvcFunction(&c, &v, &z), 65537);
    v = {1, 0};
    z = {0, 0};
    EXPECT_EQ(functions::YvcFunction(&c, &v, &z), 131078);
    EXPECT_EQ(functions::struvecFunction(&c, &v, &(z = {2, 1})), 131073);
    EXPECT_EQ(c.real, 0.0);
    EXPECT_EQ(c.imag, 0.0);
    // A real-path value has no imaginary part but for the Hankel functions.
    z = {2, 0};
    EXPECT_EQ(functions::IvcFunction(&c, &v, &z), 0);
    EXPECT_EQ(c.imag, 0.0);
    EXPECT_GT(c.real, 0.0);
}

// ---- Everything below needs the complex drivers. ----------------------------------

TEST(BesselComplexPath, PathBoundaries) {
    // Each pair straddles a boundary between the real and the complex path
    // by one unit of the order or a negligible imaginary part: the two
    // methods agree.
    struct Pair {
        const char* f;
        std::vector<C> a, b;
    };
    const double up28 = std::nextafter(28.0, 29.0), up30 = std::nextafter(30.0, 31.0),
                 up31 = std::nextafter(31.0, 32.0);
    const Pair pairs[] = {
        {"Iv", {{1, 0}, {28, 0}}, {{1, 0}, {up28, 0}}},
        {"Iv", {{2, 0}, {-28, 0}}, {{2, 0}, {-up28, 0}}},
        {"Iv", {{30, 0}, {3, 0}}, {{up30, 0}, {3, 0}}},
        {"Ie", {{0.5, 0}, {28, 0}}, {{0.5, 0}, {up28, 0}}},
        {"Kv", {{31, 0}, {2, 0}}, {{up31, 0}, {2, 0}}},
        {"Ke", {{-31, 0}, {50, 0}}, {{-up31, 0}, {50, 0}}},
        {"Yv", {{2, 0}, {3, 0}}, {{2, 0}, {3, 1e-300}}},
        {"H1v", {{2, 0}, {3, 0}}, {{2, 0}, {3, 1e-300}}},
        {"H2e", {{-3, 0}, {30, 0}}, {{-3, 0}, {30, 1e-300}}},
        {"Jv", {{2, 0}, {-3, 0}}, {{2, 0}, {-3, 1e-300}}},
        {"Je", {{0.5, 0}, {3, 0}}, {{0.5, 0}, {3, 1e-300}}},
        {"jv", {{0, 0}, {1, 0}}, {{0, 0}, {1, 1e-300}}},
        {"Ai", {{-3, 0}}, {{-3, 1e-300}}},
        {"Bip", {{2, 0}}, {{2, 1e-300}}},
    };
    for (const Pair& p : pairs) {
        const C a = value(p.f, p.a), b = value(p.f, p.b);
        EXPECT_LE(std::abs(a - b), 1e-13 * std::abs(a)) << show(p.f, p.a) << " = " << a << ", " << show(p.f, p.b)
                                                        << " = " << b;
    }
    // Off the real path the imaginary part is what the function has.
    const C i = value("Iv", {{0.5, 0}, {-1, 0}});
    EXPECT_LE(std::fabs(i.real()), 1e-15);
    EXPECT_LE(units(C(0, i.imag()), C(0, std::sqrt(2 / kernels::PI) * std::sinh(1.0))), 8);
}

TEST(BesselComplexPath, ReflectionOfNegativeOrders) {
    const C z(1.5, 2.0);
    // Integer orders: (-1)^n for J and Y, unchanged for I and K.
    EXPECT_EQ(value("Jv", {{-2, 0}, z}), value("Jv", {{2, 0}, z}));
    EXPECT_EQ(value("Jv", {{-3, 0}, z}), -value("Jv", {{3, 0}, z}));
    EXPECT_EQ(value("Yv", {{-3, 0}, z}), -value("Yv", {{3, 0}, z}));
    EXPECT_EQ(value("Iv", {{-3, 0}, z}), value("Iv", {{3, 0}, z}));
    EXPECT_EQ(value("Kv", {{-2.5, 0}, z}), value("Kv", {{2.5, 0}, z}));
    EXPECT_EQ(value("Ke", {{-2.5, 0}, z}), value("Ke", {{2.5, 0}, z}));
    // Half-integer orders: J(-1/2) = -Y(1/2), Y(-1/2) = J(1/2) exactly, the
    // cosine being exactly 0.
    EXPECT_EQ(value("Jv", {{-0.5, 0}, z}), -value("Yv", {{0.5, 0}, z}));
    EXPECT_EQ(value("Yv", {{-0.5, 0}, z}), value("Jv", {{0.5, 0}, z}));
    EXPECT_EQ(value("H1v", {{-1.5, 0}, z}), -C(0, 1) * value("H1v", {{1.5, 0}, z}));
    // Parity of large integer orders (taken without conversion to a machine
    // integer, which orders beyond 2^31 would overflow); the drivers refuse
    // orders beyond 2^30 and report a partial loss beyond 2^15.
    {
        MaskOff off;
        const double odd = 32769, even = 32770;
        const C far(32769, 1.0);
        EXPECT_EQ(value("Yv", {{-odd, 0}, far}), -value("Yv", {{odd, 0}, far}));
        EXPECT_EQ(value("Yv", {{-even, 0}, far}), value("Yv", {{even, 0}, far}));
    }
    for (double huge : {2147483649.0, 4294967296.0, 1e300})
        EXPECT_EQ(eval("Jv", {{-huge, 0}, {1, 1}}).error, "total loss of precision: [1]") << huge;
    // The scaled I of a negative order: I(-v) = I(v) + (2/pi) sin(v pi) K(v)
    // with both terms at the scaling e^(-|Re z|).
    const C ie = value("Ie", {{-0.25, 0}, z}), iv = value("Iv", {{-0.25, 0}, z});
    EXPECT_LE(units(ie, iv * std::exp(-std::fabs(z.real()))), 16);
}

TEST(BesselComplexPath, DriverOutcomesAndTheSwitch) {
    // ierr 2 (overflow) is charged to z, for the Airy functions to x.
    EXPECT_EQ(eval("Iv", {{0, 0}, {800, 1}}).error, "overflow: [2]");
    EXPECT_EQ(eval("Bi", {{200, 1}}).error, "overflow: [1]");
    // Beyond the real kernel's range Bi is finite up to about 104.5.
    EXPECT_EQ(eval("Bi", {{104.5, 0}}).error, "overflow: [1]");
    EXPECT_EQ(eval("Bip", {{104.3, 0}}).error, "overflow: [1]");
    EXPECT_TRUE(std::isfinite(value("Bi", {{104.3, 0}}).real()));
    EXPECT_GT(value("Ai", {{104, 0}}).real(), 0.0);  // subnormal, not flushed to 0
    // ierr 4: |z| beyond what the drivers can resolve (2^30, for the Airy
    // functions 2^20).
    EXPECT_EQ(eval("Jv", {{0, 0}, {2e9, 1}}).error, "total loss of precision: [1]");
    EXPECT_EQ(eval("Ai", {{0, 2e6}}).error, "total loss of precision: [1]");
    // ierr 3: values computed with loss (|z| beyond 2^15, for the Airy
    // functions 2^10), at points where the values stay in range; the switch
    // silences it for all but Jv and Je.
    const std::vector<C> far = {{0.5, 0}, {1e8, 1}}, farI = {{0.5, 0}, {1, 1e8}}, airyFar = {{-2000, 1}};
    auto args = [&](const std::string& f) { return f[0] == 'I' || f[0] == 'K' ? farI : far; };
    const std::vector<std::string> all = {"H1v", "H1e", "H2v", "H2e", "Jv", "Je", "Yv", "Ye",
                                          "Iv",  "Ie",  "Kv",  "Ke",  "jv", "yv", "h1v", "h2v"};
    for (const auto& f : all) EXPECT_EQ(eval(f, args(f)).error, "partial loss of precision: [1]") << f;
    for (const char* f : {"Ai", "Ae", "Bi", "Be", "Aip", "Aep", "Bip", "Bep"})
        EXPECT_EQ(eval(f, airyFar).error, "partial loss of precision: [1]") << f;
    {
        MaskOff off;
        for (const auto& f : all) {
            if (f == "Jv" || f == "Je") EXPECT_EQ(eval(f, args(f)).error, "partial loss of precision: [1]") << f;
            else EXPECT_TRUE(eval(f, args(f)).ok) << f;
        }
        for (const char* f : {"Ai", "Ae", "Bi", "Be", "Aip", "Aep", "Bip", "Bep"}) EXPECT_TRUE(eval(f, airyFar).ok) << f;
    }
}

TEST(BesselComplexPath, ReflectionGoesOnAfterAPartialLoss) {
    // The first driver call of a reflection reports a partial loss; the
    // second is still made and the combined value returned, never 0.
    MaskOff off;
    struct Case {
        const char* f;
        std::vector<C> args;
    };
    const Case cases[] = {
        {"Yv", {{-2.5, 0}, {40000, 0}}},
        {"Ye", {{-2.5, 0}, {40000, 0}}},
        {"Iv", {{-2.5, 0}, {0, 40000}}},
        {"Ie", {{-2.5, 0}, {0, 40000}}},
        {"yv", {{-3, 0}, {40000, 0}}},
    };
    for (const Case& c : cases) {
        auto r = eval(c.f, c.args);
        ASSERT_TRUE(r.ok) << show(c.f, c.args) << ": " << r.error;
        EXPECT_NE(r.value, C(0)) << show(c.f, c.args);
    }
    maskploss = 1;
    EXPECT_EQ(eval("Yv", {{-2.5, 0}, {40000, 0}}).error, "partial loss of precision: [1]");
    EXPECT_EQ(eval("Jv", {{-2.5, 0}, {-40000, 1}}).error, "partial loss of precision: [1]");
}

TEST(BesselComplexPath, ScaledKBeyondMaxlog) {
    // e^x K_0(x) at x = 800, where kn alone underflows: sqrt(pi/(2x)) (1 -
    // 1/(8x) + 9/(128x^2)) to 1.5e-10.
    const double x = 800;
    const C ke = value("Ke", {{0, 0}, {x, 0}});
    const double asym = std::sqrt(kernels::PI / (2 * x)) * (1 - 1 / (8 * x) + 9 / (128 * x * x));
    EXPECT_NEAR(ke.real(), asym, 1e-9 * asym);
    EXPECT_EQ(ke.imag(), 0.0);
    EXPECT_TRUE(eval("Ke", {{3, 0}, {3e4, 0}}).ok);
}

TEST(BesselComplexPath, KBelowTheDriversUnderflowThreshold) {
    // Values between 2^-1074 and about 1e-289, which the driver counts as
    // underflowed, come from the scaled value (mpmath, 30 digits).
    const struct {
        double v, re, im;
        C expected;
    } cases[] = {
        {0.5, 700, 0, {4.67060979993613350154874502551e-306, 0}},
        {-0.5, 700, 0, {4.67060979993613350154874502551e-306, 0}},
        {0.5, 700, 3, {-4.62524918510759300999054256933e-306, -6.49203776602594402397064739453e-307}},
        {10.5, 705, 0, {3.39009720248159961976889802646e-308, 0}},
    };
    for (const auto& c : cases) {
        const C got = value("Kv", {{c.v, 0}, {c.re, c.im}});
        EXPECT_LE(std::abs(got - c.expected), 64 * 0x1p-52 * std::abs(c.expected)) << c.v << ", " << c.re;
    }
    // Below the subnormal range the value is 0.
    EXPECT_EQ(value("Kv", {{0.5, 0}, {800, 0}}), C(0, 0));
}

TEST(BesselComplexPath, SphericalOverflowIsTheCallsOwn) {
    // Y of order 14.5 at 2e-20 is about -1e300, a double; divided by
    // sqrt(2z/pi) = 1.1e-10 it leaves the double range.  The report is the
    // call's own and nothing stays in the error cell.
    auto r = eval("yv", {{14, 0}, {2e-20, 0}});
    EXPECT_EQ(r.error, "overflow: [2]");
    EXPECT_EQ(merror, NO_ERROR);
    // The next call is not blamed for it.
    EXPECT_TRUE(eval("Jv", {{0, 0}, {1, 0}}).ok);
}

TEST(BesselComplexPath, SphericalPrincipalRoot) {
    // j_0 is even: j_0(-1) = sin 1 by the complex path; and j_v(conj z) =
    // conj j_v(z) on both sides of the cut.
    EXPECT_LE(units(value("jv", {{0, 0}, {-1, 0}}), C(std::sin(1.0))), 8);
    const C z(-2, 0.5);
    EXPECT_LE(units(value("jv", {{1.5, 0}, std::conj(z)}), std::conj(value("jv", {{1.5, 0}, z}))), 8);
    EXPECT_LE(units(value("yv", {{2, 0}, std::conj(z)}), std::conj(value("yv", {{2, 0}, z}))), 8);
}

} // namespace
} // namespace kestrum
