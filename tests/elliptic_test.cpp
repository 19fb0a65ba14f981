// Elliptic integrals, Carlson's integrals and the Jacobian functions: the
// kernels at their own arguments (amplitudes beyond pi/2, huge ones,
// parameters outside [0, 1]) against mpmath, and the user functions'
// messages for bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "carlson/carlson.h"
#include "functions/catalog.h"
#include "functions/error_model.h"
#include "kernels/elliptic.h"
#include "kernels/foundation.h"
#include "tests/support/bounds.h"
#include "tests/support/reference.h"

namespace kestrum {
namespace {

using test::evaluate;
using C = std::complex<double>;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const double pi = 3.141592653589793238462643383279502884;

// The value of name(args) through the bridge, failing the test on a message.
double value(const std::string& name, std::vector<C> args) {
    auto r = evaluate(name, args);
    EXPECT_TRUE(r.ok) << name << ": " << r.error;
    return r.value.real();
}

std::string message(const std::string& name, std::vector<C> args) {
    auto r = evaluate(name, args);
    EXPECT_TRUE(r.found) << name;
    return r.ok ? "value" : r.error;
}

// Relative difference in units of 2^-52.
double ulps(double got, double want) {
    if (got == want) return 0;
    return std::fabs(got - want) / std::fabs(want) / 2.220446049250313e-16;
}

// -- the kernels against mpmath (tests/data/elliptic_kernels.csv) ----------

double kernelValue(const std::string& kernel, double a, double b) {
    if (kernel == "ellik") return kernels::ellik(a, b);
    if (kernel == "ellie") return kernels::ellie(a, b);
    double sn, cn, dn, ph;
    kernels::ellpj(a, b, &sn, &cn, &dn, &ph);
    if (kernel == "ellpj.sn") return sn;
    if (kernel == "ellpj.cn") return cn;
    if (kernel == "ellpj.dn") return dn;
    if (kernel == "ellpj.ph") return ph;
    ADD_FAILURE() << "unknown kernel " << kernel;
    return nan;
}

TEST(EllipticKernels, WithinBoundsOfMpmath) {
    const auto bounds = test::loadBounds(test::dataDir() + "/elliptic.bounds.csv");
    const test::Csv csv = test::readCsv(test::dataDir() + "/elliptic_kernels.csv");
    ASSERT_FALSE(csv.rows.empty());
    test::Worst worst;
    for (const auto& row : csv.rows) {
        const double a = std::stod(row[2]), b = std::stod(row[3]);
        const long double want = std::strtold(row[4].c_str(), nullptr);
        merror = NO_ERROR;
        const double got = kernelValue(row[0], a, b);
        EXPECT_EQ(merror, NO_ERROR) << row[0] << "(" << row[2] << ", " << row[3] << ") reported " << merror;
        merror = NO_ERROR;
        test::noteWorst(worst, row[0], row[1], test::errorUnits(got, want, 0),
                        row[0] + "(" + row[2] + ", " + row[3] + ")");
    }
    test::expectWithinBounds(worst, bounds);
}


// -- the catalog ----------------------------------------------------------

TEST(EllipticCatalog, SixteenRowsInOrderWithTheirTexts) {
    struct Row {
        const char *name, *parameters, *description;
    };
    const Row rows[] = {
        {"LegendreE", "x,k", "Legendre's canonical incomplete elliptic integral of the second kind with real arguments."},
        {"LegendreF", "x,k", "Legendre's canonical incomplete elliptic integral of the first kind with real arguments."},
        {"LegendreP", "x,n,k", "Legendre's canonical incomplete elliptic integral of the third kind with real arguments."},
        {"LegendreEc", "k", "Legendre's complete elliptic integral of the second kind with real argument."},
        {"LegendreEc1", "k", "Associated Legendre's complete elliptic integral of the second kind with real argument."},
        {"LegendreKc", "k", "Legendre's complete elliptic integral of the first kind with real argument."},
        {"LegendreKc1", "k", "Associated Legendre's complete elliptic integral of the first kind with real argument."},
        {"LegendrePc", "n,k", "Legendre's complete elliptic integral of the third kind with real arguments."},
        {"LegendrePc1", "n,k", "Associated Legendre's complete elliptic integral of the third kind with real arguments."},
        {"Rf", "x,y,z", "Carlson's incomplete elliptic integral of the first kind with real arguments."},
        {"Rd", "x,y,z", "Carlson's incomplete elliptic integral of the second kind with real argument."},
        {"Rj", "x,y,z,p", "Carlson's incomplete elliptic integral of the third kind with real argument."},
        {"sn", "u,k", "Jacobian elliptic functions sn(u,k) of real arguments."},
        {"cn", "u,k", "Jacobian elliptic functions cn(u,k) of real arguments."},
        {"dn", "u,k", "Jacobian elliptic functions dn(u,k) of real arguments."},
        {"phi", "u,k", "Amplitude of jacobian elliptic functions phi(u,k) of real arguments."},
    };
    const auto catalog = functions::Catalog();
    std::size_t first = 0;
    while (first < catalog.size() && std::string(catalog[first].lpstrName) != "LegendreE") ++first;
    ASSERT_LE(first + std::size(rows), catalog.size()) << "LegendreE is not followed by the family";
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = catalog[first + i];
        EXPECT_STREQ(r.lpstrName, rows[i].name);
        EXPECT_STREQ(r.lpstrParameters, rows[i].parameters);
        EXPECT_STREQ(r.lpstrDescription, rows[i].description);
        EXPECT_EQ(r.returnType, COMPLEX_SCALAR);
        const std::string p = rows[i].parameters;
        EXPECT_EQ(r.nArgs, 1 + std::count(p.begin(), p.end(), ',')) << rows[i].name;
        for (std::uint32_t a = 0; a < r.nArgs; ++a) EXPECT_EQ(r.argType[a], COMPLEX_SCALAR);
    }
}

// -- messages for bad input -----------------------------------------------

TEST(EllipticMessages, BadInputGivesItsMessage) {
    const double above1 = 1.0000000000000002;
    struct Case {
        const char* name;
        std::vector<C> args;
        const char* expected;
    };
    const C i1(0.5, 1);
    const Case cases[] = {
        // Complex arguments, named by position.
        {"LegendreE", {i1, 0.5}, "argument must be real: [1]"},
        {"LegendreF", {0.5, i1}, "argument must be real: [2]"},
        {"LegendreP", {0.5, i1, 0.5}, "argument must be real: [2]"},
        {"LegendreP", {0.5, 0.5, i1}, "argument must be real: [3]"},
        {"LegendreKc", {i1}, "argument must be real: [1]"},
        {"LegendrePc1", {0.5, i1}, "argument must be real: [2]"},
        {"Rf", {1, 1, i1}, "argument must be real: [3]"},
        {"Rj", {1, 1, 1, i1}, "argument must be real: [4]"},
        {"cn", {i1, 0.5}, "argument must be real: [1]"},
        {"phi", {0.5, i1}, "argument must be real: [2]"},
        // Amplitude out of range, modulus slightly above 1.
        {"LegendreE", {above1, 0.5}, "domain: [1]"},
        {"LegendreF", {-inf, 0.5}, "domain: [1]"},
        {"LegendreE", {0.5, 1.5}, "domain: [1]"},
        {"LegendreE", {0.5, above1}, "domain: [1]"},
        {"LegendreEc", {above1}, "domain: [1]"},
        {"LegendreEc1", {-above1}, "domain: [1]"},
        {"LegendreKc1", {inf}, "domain: [1]"},
        {"LegendrePc", {0.5, 1}, "domain: [2]"},
        {"LegendrePc", {0.5, -above1}, "domain: [2]"},
        {"LegendrePc1", {0.5, above1}, "domain: [2]"},
        {"LegendrePc1", {0.5, 0}, "domain: [2]"},
        {"sn", {0.5, 1.5}, "domain: [2]"},
        {"dn", {0.5, -above1}, "domain: [2]"},
        // Above k = 1 LegendreF has a value only while |k x| <= 1; 0.8 is a
        // little above 4/5, so 1.25 * 0.8 exceeds 1 though it rounds to 1.
        {"LegendreF", {0.75, 2}, "domain: [1]"},
        {"LegendreF", {0.8, 1.25}, "domain: [1]"},
        // Singularities.
        {"LegendreF", {1, 1}, "singularity: [1]"},
        {"LegendreF", {-1, -1}, "singularity: [1]"},
        {"LegendreKc", {1}, "singularity: [1]"},
        {"LegendreKc", {-1}, "singularity: [1]"},
        {"LegendreKc1", {0}, "singularity: [1]"},
        // The third kind: n x^2 >= 1, n >= 1, RF(0, 0, 1).
        {"LegendreP", {0.5, 4, 0.5}, "domain: [1]"},
        {"LegendreP", {1, 0.5, 1}, "domain: [1]"},
        {"LegendrePc", {1, 0.5}, "domain: [1]"},
        {"LegendrePc1", {2, 0.5}, "domain: [1]"},
        // Carlson: the wrappers' own checks, then the routines' (a zero pair,
        // beyond the limits).
        {"Rf", {-1, 1, 1}, "domain: [1]"},
        {"Rf", {1, -1, 1}, "domain: [2]"},
        {"Rf", {1, 1, -1}, "domain: [3]"},
        {"Rf", {1, 0, 0}, "domain: [1]"},
        {"Rf", {0, 0, 1}, "domain: [1]"},
        {"Rf", {4e307, 1, 1}, "domain: [1]"},
        {"Rf", {1, inf, 1}, "domain: [1]"},
        {"Rd", {1, 1, 0}, "domain: [3]"},
        {"Rd", {0, 0, 1}, "domain: [1]"},
        {"Rd", {3e202, 1, 1}, "domain: [1]"},
        {"Rd", {1, 1, 1e-210}, "domain: [1]"},
        {"Rj", {1, 1, 1, 0}, "domain: [4]"},
        {"Rj", {1, 1, 1, -1}, "domain: [4]"},
        {"Rj", {0, 0, 1, 1}, "domain: [1]"},
        {"Rj", {1e102, 1, 1, 1}, "domain: [1]"},
        {"Rj", {1, 1, 1, 1e-110}, "domain: [1]"},
        // Size limits of the Carlson routines inside the third kind: for
        // n << 0, (1 - n)(1 - k^2/n) beyond RC's upper limit; k^2 below RJ's
        // lower one.
        {"LegendrePc", {-1e308, 0.5}, "domain: [1]"},
        {"LegendreP", {-1, -1e308, 0.5}, "domain: [1]"},
        {"LegendrePc1", {0.5, 1e-60}, "domain: [1]"},
        // The Jacobian functions where the phase is lost.
        {"sn", {1e17, 0.5}, "total loss of precision: [1]"},
        {"cn", {-1e300, 0.99999999999999}, "total loss of precision: [1]"},
        {"dn", {1e300, 1e-5}, "total loss of precision: [1]"},
        {"sn", {inf, 0.5}, "domain: [1]"},
        {"phi", {-inf, 0}, "domain: [1]"},
    };
    for (const auto& c : cases) {
        std::ostringstream what;
        what << c.name << "(";
        for (std::size_t i = 0; i < c.args.size(); ++i) what << (i ? ", " : "") << c.args[i];
        what << ")";
        EXPECT_EQ(message(c.name, c.args), c.expected) << what.str();
        EXPECT_EQ(merror, NO_ERROR) << what.str() << " left a report pending";
    }
}

// NaN passed every range test, so RF, RD, RJ and the third kind built on
// them looped for ever; now every NaN argument is refused, promptly.
TEST(EllipticMessages, NaNArgumentsAreRefused) {
    const auto start = std::chrono::steady_clock::now();
    struct Case {
        const char* name;
        std::size_t arity;
    };
    for (const Case& c : {Case{"LegendreE", 2}, Case{"LegendreF", 2}, Case{"LegendreP", 3}, Case{"LegendreEc", 1},
                          Case{"LegendreEc1", 1}, Case{"LegendreKc", 1}, Case{"LegendreKc1", 1},
                          Case{"LegendrePc", 2}, Case{"LegendrePc1", 2}, Case{"Rf", 3}, Case{"Rd", 3}, Case{"Rj", 4},
                          Case{"sn", 2}, Case{"cn", 2}, Case{"dn", 2}, Case{"phi", 2}}) {
        for (std::size_t p = 0; p < c.arity; ++p) {
            std::vector<C> args(c.arity, C(0.5, 0));
            args[p] = nan;
            EXPECT_EQ(message(c.name, args), "domain: [1]") << c.name << " with NaN argument " << p + 1;
        }
    }
    const double tol = 0.001, one = 1.0;
    std::int32_t ierr = 0;
    for (int p = 0; p < 4; ++p) {
        double a[4] = {1, 1, 1, 1};
        a[p] = nan;
        if (p < 2) {
            carlson::rc_(&a[0], &a[1], &tol, &ierr);
            EXPECT_EQ(ierr, 1) << "rc_ NaN at " << p;
        }
        if (p < 3) {
            carlson::rf_(&a[0], &a[1], &a[2], &tol, &ierr);
            EXPECT_EQ(ierr, 1) << "rf_ NaN at " << p;
            carlson::rd_(&a[0], &a[1], &a[2], &tol, &ierr);
            EXPECT_EQ(ierr, 1) << "rd_ NaN at " << p;
        }
        carlson::rj_(&a[0], &a[1], &a[2], &a[3], &tol, &ierr);
        EXPECT_EQ(ierr, 1) << "rj_ NaN at " << p;
    }
    // A tolerance the deviations can never fall below ends at the cap on
    // duplication passes, as a refusal.
    for (double bad : {0.0, nan}) {
        const double x = 0.5, z = 2.0;
        carlson::rf_(&x, &one, &z, &bad, &ierr);
        EXPECT_EQ(ierr, 1);
        carlson::rd_(&x, &one, &z, &bad, &ierr);
        EXPECT_EQ(ierr, 1);
        carlson::rj_(&x, &one, &z, &z, &bad, &ierr);
        EXPECT_EQ(ierr, 1);
        carlson::rc_(&x, &one, &bad, &ierr);
        EXPECT_EQ(ierr, 1);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The cap on passes lies above what valid input needs: RJ with p at the top
// of its range and x, y, z at the bottom takes about 345 passes (p shrinks
// by 4 per pass while the others stay put), and still finishes.
TEST(Carlson, SlowestValidInputFinishesUnderTheCap) {
    const double x = 4.81e-103, y = 4.81e-103, z = 2.405e-103, p = 9.89e101, tol = 0.001;
    std::int32_t ierr = 1;
    const double v = carlson::rj_(&x, &y, &z, &p, &tol, &ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LE(ulps(v, 4.857997691941546637988064973496873035061e-51), 4);  // mpmath elliprj
}

TEST(Carlson, SymmetricPointsAndSpecialValues) {
    EXPECT_DOUBLE_EQ(value("Rf", {4, 4, 4}), 0.5);
    EXPECT_DOUBLE_EQ(value("Rd", {4, 4, 4}), 0.125);
    EXPECT_DOUBLE_EQ(value("Rj", {4, 4, 4, 4}), 0.125);
    EXPECT_DOUBLE_EQ(value("Rj", {1, 1, 1, 1}), 1.0);
    EXPECT_DOUBLE_EQ(value("Rf", {0, 1, 1}), pi / 2);
    EXPECT_DOUBLE_EQ(value("Rd", {0, 1, 1}), 3 * pi / 4);
    const double x = 9, y = 9, tol = 0.001;
    std::int32_t ierr = 1;
    EXPECT_DOUBLE_EQ(carlson::rc_(&x, &y, &tol, &ierr), 1.0 / 3);
    EXPECT_EQ(ierr, 0);
    const double zero = 0, one = 1, neg = -1;
    carlson::rc_(&x, &zero, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    // A zero pair, a zero third argument of RD, a zero p, a negative one.
    carlson::rf_(&zero, &zero, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rd_(&zero, &zero, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rd_(&one, &one, &zero, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rj_(&zero, &zero, &one, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rj_(&one, &one, &one, &zero, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rc_(&neg, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rf_(&one, &neg, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rd_(&neg, &one, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
    carlson::rj_(&one, &one, &neg, &one, &tol, &ierr);
    EXPECT_EQ(ierr, 1);
}

// -- exact values ---------------------------------------------------------

TEST(EllipticValues, ClosedFormsOfTheUserFunctions) {
    for (double x : {0.0, 0.3, -0.7, 1.0}) {
        EXPECT_DOUBLE_EQ(value("LegendreF", {x, 0}), std::asin(x)) << x;
        EXPECT_DOUBLE_EQ(value("LegendreE", {x, 0}), std::asin(x)) << x;
        EXPECT_EQ(value("LegendreP", {0, x, 0.5}), 0.0);
    }
    EXPECT_LE(ulps(value("LegendreF", {0.5, 1}), std::log(std::sqrt(3.0))), 2);
    EXPECT_LE(ulps(value("LegendreF", {1e-10, 1}), std::atanh(1e-10)), 2);
    EXPECT_EQ(value("LegendreEc", {1}), 1.0);
    EXPECT_EQ(value("LegendreEc1", {0}), 1.0);
    EXPECT_LE(ulps(value("LegendreKc", {0}), pi / 2), 1);
    EXPECT_LE(ulps(value("LegendreKc1", {1}), pi / 2), 1);
    // ln(4/|k|) where k^2 underflows (mpmath: pi / (2 agm(1, k))).
    EXPECT_LE(ulps(value("LegendreKc1", {-1e-300}), 692.161822259333595799172808813), 1);
    EXPECT_LE(ulps(value("LegendreEc", {0}), pi / 2), 1);
    // Pi(n | 0) = pi / (2 sqrt(1 - n)), also far below n = 0, where RF and
    // (n/3) RJ used to cancel.
    for (double n : {0.3, -2.0, 0.99, -0.09, -0.11, -1e10, -1e200}) {
        EXPECT_LE(ulps(value("LegendrePc1", {n, 1}), pi / (2 * std::sqrt(1 - n))), 4) << n;
        EXPECT_LE(ulps(value("LegendrePc1", {n, -1}), pi / (2 * std::sqrt(1 - n))), 4) << n;
        EXPECT_LE(ulps(value("LegendrePc", {n, 0}), pi / (2 * std::sqrt(1 - n))), 4) << n;
    }
    // F(1, k) = K(k); Pi(0 | k) = K(k); F(x | k) = Pi(x, 0, k); above k = 1,
    // F(phi | k^2) = F(asin(k x) | 1/k^2) / k, so F(1/2, 2) = K(1/2) / 2.
    for (double k : {0.125, 0.5, -0.875, 0.9990234375}) {  // k*k exact
        const double K = value("LegendreKc", {k});
        EXPECT_LE(ulps(value("LegendreF", {1, k}), K), 4) << k;
        EXPECT_LE(ulps(value("LegendrePc", {0, k}), K), 4) << k;
        EXPECT_LE(ulps(value("LegendreE", {1, k}), value("LegendreEc", {k})), 4) << k;
        EXPECT_LE(ulps(value("LegendreP", {0.6, 0, k}), value("LegendreF", {0.6, k})), 4) << k;
    }
    EXPECT_LE(ulps(value("LegendreF", {0.5, 2}), value("LegendreKc", {0.5}) / 2), 4);
    EXPECT_LE(ulps(value("LegendreF", {-0.25, -4}), -value("LegendreKc", {0.25}) / 4), 4);
}

TEST(EllipticValues, JacobianFunctionsAtTheEndsOfTheModulus) {
    for (double u : {0.3, -1.7, 12.0, 1e-300}) {
        EXPECT_DOUBLE_EQ(value("sn", {u, 0}), std::sin(u)) << u;
        EXPECT_DOUBLE_EQ(value("cn", {u, 0}), std::cos(u)) << u;
        EXPECT_EQ(value("dn", {u, 0}), 1.0) << u;
        EXPECT_EQ(value("phi", {u, 0}), u) << u;
        EXPECT_LE(ulps(value("sn", {u, 1}), std::tanh(u)), 2) << u;
        EXPECT_LE(ulps(value("cn", {u, -1}), 1 / std::cosh(u)), 2) << u;
        EXPECT_LE(ulps(value("dn", {u, 1}), 1 / std::cosh(u)), 2) << u;
        // gd(u) = 2 atan(e^u) - pi/2 = atan(sinh u).
        const double gd = static_cast<double>(std::atan(std::sinh(static_cast<long double>(u))));
        EXPECT_LE(ulps(value("phi", {u, 1}), gd), 2) << u;
    }
    // m = 1 has a value for every u: the limits at infinity.
    EXPECT_EQ(value("sn", {inf, 1}), 1.0);
    EXPECT_EQ(value("cn", {-inf, 1}), 0.0);
    EXPECT_EQ(value("phi", {-inf, 1}), -pi / 2);
}

TEST(EllipticKernels, EdgeValuesAndCodes) {
    merror = NO_ERROR;
    EXPECT_LE(ulps(kernels::ellpk(1), pi / 2), 1);
    EXPECT_LE(ulps(kernels::ellpe(1), pi / 2), 1);
    EXPECT_EQ(kernels::ellpe(0), 1.0);
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_LE(ulps(kernels::ellpk(1e-20), kernels::ac1 + 0.5 * std::log(1e20)), 1);
    EXPECT_EQ(merror, NO_ERROR);
    EXPECT_EQ(kernels::ellpk(0), kernels::MAXNUM);
    EXPECT_EQ(takeError(), resultCode(1, SINGULARITY));
    EXPECT_EQ(kernels::ellpk(-0.1), 0.0);
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_EQ(kernels::ellpe(1.5), 0.0);
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_TRUE(std::isnan(kernels::ellpk(nan)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));

    // m = 1: ln tan(pi/4 + phi/2) = atanh(sin phi) inside (-pi/2, pi/2),
    // singular from there.
    for (double phi : {0.3, -1.2, 1e-12}) {
        const double want = static_cast<double>(std::atanh(std::sin(static_cast<long double>(phi))));
        EXPECT_LE(ulps(kernels::ellik(phi, 1), want), 2) << phi;
    }
    EXPECT_EQ(kernels::ellik(kernels::PIO2, 1), kernels::MAXNUM);
    EXPECT_EQ(takeError(), resultCode(1, SINGULARITY));
    EXPECT_EQ(kernels::ellie(pi, 1), 2.0);
    EXPECT_EQ(kernels::ellik(-7.5, 0), -7.5);
    EXPECT_EQ(kernels::ellie(1e300, 0), 1e300);
    EXPECT_EQ(kernels::ellik(inf, 0.5), inf);
    EXPECT_EQ(kernels::ellie(-inf, 0.5), -inf);
    EXPECT_EQ(merror, NO_ERROR);

    // Periodicity and symmetry in the amplitude.
    for (double m : {0.2, 0.9, -3.0}) {
        const double K = kernels::ellik(kernels::PIO2, m), E = kernels::ellie(kernels::PIO2, m);
        for (double phi : {0.4, 1.3, -2.2}) {
            EXPECT_NEAR(kernels::ellik(phi + pi, m), kernels::ellik(phi, m) + 2 * K, 8e-15 * (std::fabs(phi) + 2 * K));
            EXPECT_NEAR(kernels::ellie(phi + pi, m), kernels::ellie(phi, m) + 2 * E, 8e-15 * (std::fabs(phi) + 2 * E));
            EXPECT_EQ(kernels::ellik(-phi, m), -kernels::ellik(phi, m));
            EXPECT_EQ(kernels::ellie(-phi, m), -kernels::ellie(phi, m));
        }
    }
    EXPECT_EQ(merror, NO_ERROR);

    // Outside [0, 1]: F is real above m = 1 while sqrt(m) |sin phi| <= 1;
    // E is refused above m = 1 as a whole, like its complete integral.
    EXPECT_TRUE(std::isnan(kernels::ellik(1.0, 4.0)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_TRUE(std::isnan(kernels::ellik(2.0, 1.5)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_TRUE(std::isnan(kernels::ellie(0.1, 1.5)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_TRUE(std::isnan(kernels::ellik(nan, 0.5)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_TRUE(std::isnan(kernels::ellie(0.5, nan)));
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));

    double sn = 9, cn = 9, dn = 9, ph = 9;
    EXPECT_EQ(kernels::ellpj(0.5, 1.1, &sn, &cn, &dn, &ph), -1);
    EXPECT_EQ(sn, 0.0);
    EXPECT_EQ(cn, 0.0);
    EXPECT_EQ(dn, 0.0);
    EXPECT_EQ(ph, 0.0);
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_EQ(kernels::ellpj(nan, 0.5, &sn, &cn, &dn, &ph), -1);
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
    EXPECT_EQ(kernels::ellpj(0.5, nan, &sn, &cn, &dn, &ph), -1);
    EXPECT_EQ(takeError(), resultCode(1, DOMAIN));
}

// The Jacobian functions far from the origin, near m = 1 and on both sides
// of m = 1e-9, where the expansion about m = 0 takes over.  Expected values
// from mpmath (ellipfun).
TEST(EllipticKernels, JacobianFunctionsFarOutAndNearOne) {
    double sn, cn, dn, ph;
    ASSERT_EQ(kernels::ellpj(30, 1 - 0x1p-40, &sn, &cn, &dn, &ph), 0);
    EXPECT_LE(ulps(sn, 0.4609177235573860180094937846445852157656), 2);
    EXPECT_LE(ulps(cn, -0.8874428725899358318556367907917845906987), 2);
    EXPECT_LE(ulps(dn, 0.8874428725900446939257432315471743785788), 2);
    // Far out, the reduced angle of the sine and cosine table can round to
    // just below 0 (a fuzzer find: it indexed before the table).
    EXPECT_LE(ulps(value("dn", {{0.7109375 * 4503599627370496.0, 0}, {0.623046875, 0}}), 0.78333108362164943421), 2);
    EXPECT_LE(ulps(value("sn", {{0.7109375 * 4503599627370496.0, 0}, {0.623046875, 0}}), 0.99768529990837065092), 2);
    // cn is small here, so the reduction's rounding weighs more (4.6 units).
    EXPECT_LE(ulps(value("cn", {{0.7109375 * 4503599627370496.0, 0}, {0.623046875, 0}}), -0.068000311372408503481),
              8);
    ASSERT_EQ(kernels::ellpj(1e6, 5e-10, &sn, &cn, &dn, &ph), 0);
    EXPECT_LE(ulps(sn, -0.3501105934910230930224208843508327539846), 8);
    EXPECT_LE(ulps(cn, 0.9367083710127520677453120735779167214261), 8);
    EXPECT_LE(ulps(dn, 0.9999999999693556430808713543382643195277), 2);
    EXPECT_EQ(merror, NO_ERROR);

    // k = 0.9999999999 (the double): 1 - k*k differs from 1 - k^2 by 5e-11
    // relative, which moves the period by 2e-12 relative; twenty quarter
    // periods out, the complement passed as (1 - k)(1 + k) in double-double
    // keeps the digits.
    ASSERT_EQ(kernels::ellpjc(250, 0.9999999998, 2.000000165380742e-10, -8.434500798623058e-27, &sn, &cn, &dn, &ph), 0);
    EXPECT_LE(ulps(sn, -0.7829405125239682727765855843863430454359), 2);
    EXPECT_LE(ulps(cn, 0.622096579197077630262701138138740999971), 2);
    EXPECT_LE(ulps(dn, 0.6220965792956147251913980032075360233568), 2);
    EXPECT_EQ(merror, NO_ERROR);

    // The switch point: each side agrees with the other within the accuracy
    // of either.
    double s1, c1, d1, p1;
    kernels::ellpj(0.7, 1e-9, &sn, &cn, &dn, &ph);
    kernels::ellpj(0.7, std::nextafter(1e-9, 0.0), &s1, &c1, &d1, &p1);
    EXPECT_LE(ulps(s1, sn), 4);
    EXPECT_LE(ulps(c1, cn), 4);
    EXPECT_LE(ulps(d1, dn), 4);
    EXPECT_LE(ulps(p1, ph), 4);
    EXPECT_EQ(merror, NO_ERROR);
}

// A caller may ask for any one of sn, cn, dn and the amplitude alone: on
// every path of the kernel (refusals, the expansion about m = 0, m = 1,
// tiny u, the Landen path with moduli on both sides of 1/2, u beyond the
// count of half periods) the value is the same as from a call that takes
// all four, with the same code and error.
TEST(EllipticKernels, JacobianOneValueAtATime) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double cases[][2] = {{0.5, 1.1},  {nan, 0.5},      {0.7, 1e-10},     {0.7, 1.0},     {1e-9, 0.5},
                               {3.25, 0.36}, {-2.5, 0.9801}, {-7.5, 0.999999}, {9.75, 1e-6}, {1e17, 0.5}};
    for (const auto& c : cases) {
        double all[4];
        const int code = kernels::ellpj(c[0], c[1], &all[0], &all[1], &all[2], &all[3]);
        const std::int32_t error = takeError();
        for (int j = 0; j < 4; ++j) {
            double v = 7.0;
            double* out[4] = {nullptr, nullptr, nullptr, nullptr};
            out[j] = &v;
            EXPECT_EQ(kernels::ellpj(c[0], c[1], out[0], out[1], out[2], out[3]), code) << c[0] << " " << c[1];
            EXPECT_EQ(takeError(), error);
            EXPECT_TRUE(v == all[j] || (std::isnan(v) && std::isnan(all[j])))
                << c[0] << " " << c[1] << " value " << j << ": " << v << " " << all[j];
        }
    }
}

} // namespace
} // namespace kestrum
