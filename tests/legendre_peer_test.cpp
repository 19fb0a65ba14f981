// The Legendre functions against the peer library's tables: Legendre
// polynomials and functions of the second kind (legendre_p,
// legendre_p_large), associated functions (assoc_legendre_p) and spherical
// harmonics (spherical_harmonic), evaluated through the bridge.  Bounds are
// in units of 2^-52 of relative error (norm-wise for complex values), per
// table; rows whose value lies outside the double range, and rows outside a
// function's domain (x < 0 for Qlm, |theta| > pi for Ylm), are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/peer.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;

struct Point {
    std::vector<C> args;
    long double re, im;
};

struct PeerTable {
    const char* file;
    const char* function;
    // The call and the expected value of a row, or nothing for a row outside
    // the function's domain.
    std::function<std::optional<Point>(const Csv&, const std::vector<std::string>&)> point;
    double bound;
    const char* why;
};

double number(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
long double wide(const std::string& s) { return std::strtold(s.c_str(), nullptr); }

// P_n(x) and Q_n(x).
auto legendre(bool second) {
    return [second](const Csv& csv, const std::vector<std::string>& r) -> std::optional<Point> {
        const double n = number(r[csv.column("n")]), x = number(r[csv.column("x")]);
        if (second && x < 0) return std::nullopt;
        return Point{{n, 0.0, x}, wide(r[csv.column(second ? "legendre_q" : "legendre_p")]), 0};
    };
}

// P_l^m(x); the table's l and m are truncated toward zero, as its harness
// does.
std::optional<Point> associated(const Csv& csv, const std::vector<std::string>& r) {
    const double l = std::trunc(number(r[csv.column("l")])), m = std::trunc(number(r[csv.column("m")]));
    return Point{{l, m, number(r[csv.column("x")])}, wide(r[csv.column("legendre_p")]), 0};
}

// Y_n^m(theta, phi) for |theta| <= pi.  The table takes sin(theta)^m with
// its sign where Ylm takes (1 - cos^2 theta)^(m/2) = |sin theta|^m: for
// sin(theta) < 0 and odd m the two differ in sign.
std::optional<Point> harmonic(const Csv& csv, const std::vector<std::string>& r) {
    const double n = number(r[csv.column("n")]), m = number(r[csv.column("m")]),
                 theta = number(r[csv.column("theta")]), phi = number(r[csv.column("phi")]);
    if (!(std::fabs(theta) <= 3.141592653589793)) return std::nullopt;
    const long double sign = std::sin(theta) < 0 && std::fmod(m, 2.0) != 0 ? -1 : 1;
    return Point{{n, m, theta, phi},
                 sign * wide(r[csv.column("spherical_harmonic_r")]),
                 sign * wide(r[csv.column("spherical_harmonic_i")])};
}

// The worst rows lie next to zeros of the functions, where the condition
// number |x f'(x)/f| is in the hundreds to 10^5; the errors stay below it.
const PeerTable tables[] = {
    {"legendre_p.csv", "Plm", legendre(false), 270, "P_19 next to a zero near x = 1"},
    {"legendre_p.csv", "Qlm", legendre(true), 90, "Q_19 next to a zero"},
    {"legendre_p_large.csv", "Plm", legendre(false), 380, "degrees to 119 next to zeros"},
    {"legendre_p_large.csv", "Qlm", legendre(true), 1400, "degrees to 119 next to zeros"},
    {"assoc_legendre_p.csv", "Plm", associated, 160, "P_19^1 next to a zero near x = 1"},
    {"spherical_harmonic.csv", "Ylm", harmonic, 43000,
     "Y_30^4 next to a zero in theta, condition 2.8e4 in theta and 1.2e5 in cos(theta)"},
};

void PrintTo(const PeerTable& t, std::ostream* os) { *os << t.function << " on " << t.file; }

class LegendrePeer : public ::testing::TestWithParam<PeerTable> {};

TEST_P(LegendrePeer, WithinBound) {
    const PeerTable& t = GetParam();
    const std::string path = peerDataDir() + "/" + t.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no peer table " << path;
    const Csv csv = readCsv(path);
    PeerWorst worst;
    for (const auto& row : csv.rows) {
        const auto p = t.point(csv, row);
        if (!p) continue;
        const long double size = std::hypot(p->re, p->im);
        if (outsideDoubles(size)) continue;
        EvalResult r = evaluate(t.function, p->args);
        ASSERT_TRUE(r.found) << t.function;
        std::ostringstream what;
        what.precision(17);
        what << t.function << "(";
        for (std::size_t i = 0; i < p->args.size(); ++i) what << (i ? ", " : "") << p->args[i].real();
        what << ")";
        if (!r.ok) {
            ADD_FAILURE() << what.str() << " raised " << r.error;
            continue;
        }
        worst.add(errorUnits(r.value, p->re, p->im), [&] {
            what << " = " << r.value << ", expected " << static_cast<double>(p->re) << "+"
                 << static_cast<double>(p->im) << "i";
            return what.str();
        });
    }
    expectWithin(worst, t.file, t.bound, t.why);
}

std::string peerName(const ::testing::TestParamInfo<PeerTable>& info) {
    return peerTestName(info.param.function, info.param.file);
}

INSTANTIATE_TEST_SUITE_P(Legendre, LegendrePeer, ::testing::ValuesIn(tables), peerName);

} // namespace
} // namespace kestrum::test
