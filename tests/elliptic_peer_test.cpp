// The elliptic integrals, Carlson's integrals and the Jacobian functions
// against the peer library's tables (../shared/peer-data): Legendre-form
// integrals take the modulus k and the characteristic n with the minus
// sign, as ours; Carlson's forms are the same; the Jacobian tables take the
// modulus k.  Every row inside the domain our functions accept must agree
// within the table's bound (units of 2^-52); every row outside it (|k| > 1,
// a characteristic n >= 1, p <= 0, arguments beyond the duplication
// routines' limits) must end with a message rather than a value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>

#include "carlson/carlson.h"
#include "functions/error_model.h"
#include "kernels/elliptic.h"
#include "tests/support/reference.h"

namespace kestrum::test {
namespace {

using C = std::complex<double>;

// What one row asks for: a value to compare, a message to expect, or
// nothing (a value outside the double range, or a case no function of ours
// expresses).
struct Check {
    enum Kind { SKIP, VALUE, REFUSED } kind = SKIP;
    double got = 0;
    long double want = 0;
    std::string what;
};

using Row = std::vector<std::string>;
using Runner = std::function<Check(const Row&)>;

double num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
long double wide(const std::string& s) { return std::strtold(s.c_str(), nullptr); }

bool representable(long double v) {
    return std::isfinite(v) && (v == 0 || (std::fabs(v) >= DBL_MIN && std::fabs(v) <= DBL_MAX));
}

std::string call(const std::string& name, const std::vector<double>& a) {
    std::ostringstream s;
    s.precision(17);
    s << name << "(";
    for (std::size_t i = 0; i < a.size(); ++i) s << (i ? ", " : "") << a[i];
    s << ")";
    return s.str();
}

// Evaluates a user function: a value to compare, or a refusal when
// `accepted` is false.
Check viaBridge(const std::string& name, const std::vector<double>& args, bool accepted, long double want) {
    Check c;
    c.what = call(name, args);
    if (accepted && !representable(want)) return c;
    std::vector<C> z;
    for (double a : args) z.emplace_back(a, 0.0);
    EvalResult r = evaluate(name, z);
    if (!accepted) {
        c.kind = Check::REFUSED;
        c.got = r.ok ? 1 : 0;  // 1: wrongly gave a value
        if (r.ok) c.what += " gave " + std::to_string(r.value.real());
        return c;
    }
    c.kind = Check::VALUE;
    c.want = want;
    c.got = r.ok ? r.value.real() : NAN;
    if (!r.ok) c.what += " raised " + r.error;
    return c;
}

Check kernelValue(const std::string& what, double got, long double want) {
    Check c;
    c.what = what;
    if (!representable(want)) return c;
    c.kind = Check::VALUE;
    c.got = got;
    c.want = want;
    merror = NO_ERROR;
    return c;
}

// The incomplete integrals through the user functions, which take
// x = sin(phi): the table's value is carried to the amplitude asin(x) that x
// stands for, to first order, with the integrand g at phi.  Amplitudes up to
// 1.5 keep the second-order term far below rounding.
long double carried(long double want, double phi, double x, long double g) {
    const long double delta = std::asin(static_cast<long double>(x)) - static_cast<long double>(phi);
    return want + delta * g;
}

// Carlson limits, for telling accepted rows from refused ones.
bool rfAccepts(double x, double y, double z) {
    return std::min({x, y, z}) >= 0 && std::min({x + y, x + z, y + z}) >= 1.113e-307 &&
           std::max({x, y, z}) <= 3.59e307;
}
bool rdAccepts(double x, double y, double z) {
    return std::min(x, y) >= 0 && std::min(x + y, z) >= 6.28e-206 && std::max({x, y, z}) <= 2.72e202;
}
bool rjAccepts(double x, double y, double z, double p) {
    return std::min({x, y, z}) >= 0 && std::min({x + y, x + z, y + z, p}) >= 4.81e-103 &&
           std::max({x, y, z, p}) <= 9.89e101;
}
bool rcAccepts(double x, double y) { return x >= 0 && y > 0 && x + y >= 1.113e-307 && std::max(x, y) <= 3.59e307; }
// The third kind over x: RF(X, Y, 1) and RJ(X, Y, 1, 1 - n x^2), or for
// n x^2 < -0.1 RC(X Y, P Q) and RJ(X, Y, 1, Q) with P = 1 - n x^2,
// Q = 1 - (m/n) x^2.
bool thirdAccepts(double X, double Y, double n, double x2, double m) {
    const double P = 1 - n * x2;
    if (n * x2 < -0.1) {
        const double Q = 1 - (m / n) * x2;
        return rcAccepts(X * Y, P * Q) && rjAccepts(X, Y, 1, Q);
    }
    return P > 0 && rfAccepts(X, Y, 1) && rjAccepts(X, Y, 1, P);
}

Runner completeK = [](const Row& r) {
    const double k = num(r[0]);
    return viaBridge("LegendreKc", {k}, std::fabs(k) < 1, wide(r[1]));
};
Runner completeE = [](const Row& r) {
    const double k = num(r[0]);
    return viaBridge("LegendreEc", {k}, std::fabs(k) <= 1, wide(r[1]));
};
Runner complete3 = [](const Row& r) {
    const double n = num(r[0]), k = num(r[1]);
    const bool accepted = n < 1 && std::fabs(k) < 1 && thirdAccepts(0, (1 - k) * (1 + k), n, 1, k * k);
    return viaBridge("LegendrePc", {n, k}, accepted, wide(r[2]));
};

// ellik and ellie at the table's own amplitude, over the whole real line.
Runner kernelF = [](const Row& r) {
    const double phi = num(r[0]), k = num(r[1]);
    if (std::fabs(k) > 1 && !(std::fabs(phi) <= 1.5707963267948966 && std::fabs(k * std::sin(phi)) <= 1))
        return Check{};
    return kernelValue(call("ellik", {phi, k * k}), kernels::ellik(phi, k * k), wide(r[2]));
};
Runner kernelE = [](const Row& r) {
    const double phi = num(r[0]), k = num(r[1]);
    if (std::fabs(k) > 1) return Check{};  // refused as a whole above m = 1
    return kernelValue(call("ellie", {phi, k * k}), kernels::ellie(phi, k * k), wide(r[2]));
};
// LegendreF and LegendreE at x = sin(phi).
Runner bridgeF = [](const Row& r) {
    const double phi = num(r[0]), k = num(r[1]);
    if (std::fabs(phi) > 1.5) return Check{};
    const double x = std::sin(phi);
    const long double s = std::sin(static_cast<long double>(phi));
    const long double g = 1 / std::sqrt(1 - static_cast<long double>(k) * k * s * s);
    const bool accepted = std::fabs(k * x) <= 1;
    return viaBridge("LegendreF", {x, k}, accepted, accepted ? carried(wide(r[2]), phi, x, g) : 0);
};
Runner bridgeE = [](const Row& r) {
    const double phi = num(r[0]), k = num(r[1]);
    if (std::fabs(phi) > 1.5) return Check{};
    const double x = std::sin(phi);
    const long double s = std::sin(static_cast<long double>(phi));
    const long double g = std::sqrt(1 - static_cast<long double>(k) * k * s * s);
    const bool accepted = std::fabs(k) <= 1;
    return viaBridge("LegendreE", {x, k}, accepted, accepted ? carried(wide(r[2]), phi, x, g) : 0);
};
Runner bridgeP = [](const Row& r) {
    const double n = num(r[0]), phi = num(r[1]), k = num(r[2]);
    if (std::fabs(phi) > 1.5 || std::isinf(n)) return Check{};
    const double x = std::sin(phi);
    const long double s = std::sin(static_cast<long double>(phi));
    const long double s2 = s * s;
    const long double g = 1 / ((1 - n * s2) * std::sqrt(1 - static_cast<long double>(k) * k * s2));
    const double X = (1 - x) * (1 + x), Y = 1 - k * k * x * x;
    const bool accepted = Y >= 0 && thirdAccepts(X, Y, n, x * x, k * k);
    return viaBridge("LegendreP", {x, n, k}, accepted, accepted ? carried(wide(r[3]), phi, x, g) : 0);
};

Runner carlsonF = [](const Row& r) {
    const double x = num(r[0]), y = num(r[1]), z = num(r[2]);
    return viaBridge("Rf", {x, y, z}, rfAccepts(x, y, z), wide(r[3]));
};
Runner carlsonD = [](const Row& r) {
    const double x = num(r[0]), y = num(r[1]), z = num(r[2]);
    return viaBridge("Rd", {x, y, z}, rdAccepts(x, y, z), wide(r[3]));
};
Runner carlsonJ = [](const Row& r) {
    const double x = num(r[0]), y = num(r[1]), z = num(r[2]), p = num(r[3]);
    return viaBridge("Rj", {x, y, z, p}, rjAccepts(x, y, z, p), wide(r[4]));
};
// RC has no user function: the routine itself.
Runner carlsonC = [](const Row& r) {
    const double x = num(r[0]), y = num(r[1]), tol = 0.001;
    std::int32_t ierr = 0;
    const double v = carlson::rc_(&x, &y, &tol, &ierr);
    Check c = kernelValue(call("rc_", {x, y}), ierr == 0 ? v : NAN, wide(r[2]));
    return c;
};

Runner jacobi(int column) {
    static const char* names[] = {"", "", "sn", "cn", "dn"};
    return [column](const Row& r) {
        const double u = num(r[0]), k = num(r[1]);
        return viaBridge(names[column], {u, k}, k * k <= 1, wide(r[column]));
    };
}

struct PeerTable {
    std::string file;
    std::string label;  // for messages
    Runner run;
    double bound;  // units of 2^-52
};

class PeerTables : public ::testing::TestWithParam<PeerTable> {};

TEST_P(PeerTables, AgreeWithinBoundOrRefuse) {
    const PeerTable& t = GetParam();
    const std::string path = peerDataDir() + "/" + t.file;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " not present";
    const Csv csv = readCsv(path);
    ASSERT_FALSE(csv.rows.empty()) << path;
    std::size_t compared = 0, refused = 0;
    double worst = 0;
    std::string worstRow;
    std::vector<std::string> wrong;
    for (const auto& row : csv.rows) {
        const Check c = t.run(row);
        if (c.kind == Check::SKIP) continue;
        if (c.kind == Check::REFUSED) {
            ++refused;
            if (c.got != 0) wrong.push_back(c.what + " instead of a message");
            continue;
        }
        ++compared;
        const double err = errorUnits(c.got, c.want, 0);
        if (!(err <= worst)) {
            worst = err;
            worstRow = c.what;
        }
    }
    EXPECT_GT(compared + refused, 0u) << t.file << ": no row checked";
    EXPECT_LE(worst, t.bound) << t.file << " " << t.label << ": worst " << worstRow;
    for (std::size_t i = 0; i < wrong.size() && i < 10; ++i) ADD_FAILURE() << t.file << ": " << wrong[i];
}

// Bounds as measured, at about twice the largest error seen (at least 4).
const PeerTable tables[] = {
    {"ellint_k_data.csv", "LegendreKc", completeK, 4},
    {"ellint_k_spots.csv", "LegendreKc", completeK, 4},
    {"ellint_e_data.csv", "LegendreEc", completeE, 4},
    {"ellint_e_spots.csv", "LegendreEc", completeE, 4},
    {"ellint_pi2_data.csv", "LegendrePc", complete3, 6},
    {"ellint_pi2_spots.csv", "LegendrePc", complete3, 4},
    {"ellint_f_data.csv", "ellik", kernelF, 5},
    {"ellint_f_spots.csv", "ellik", kernelF, 4},
    {"ellint_f_data.csv", "LegendreF", bridgeF, 4},
    {"ellint_f_spots.csv", "LegendreF", bridgeF, 4},
    {"ellint_e2_data.csv", "ellie", kernelE, 5},
    {"ellint_e2_spots.csv", "ellie", kernelE, 4},
    {"ellint_e2_data.csv", "LegendreE", bridgeE, 5},
    {"ellint_e2_spots.csv", "LegendreE", bridgeE, 4},
    {"ellint_pi3_data.csv", "LegendreP", bridgeP, 4},
    {"ellint_pi3_large_data.csv", "LegendreP", bridgeP, 4},
    {"ellint_pi3_spots.csv", "LegendreP", bridgeP, 4},
    {"ellint_rf_data.csv", "Rf", carlsonF, 6},
    {"ellint_rf_xxx.csv", "Rf", carlsonF, 4},
    {"ellint_rf_xyy.csv", "Rf", carlsonF, 5},
    {"ellint_rf_0yy.csv", "Rf", carlsonF, 4},
    {"ellint_rf_xy0.csv", "Rf", carlsonF, 6},
    {"ellint_rc_data.csv", "rc_", carlsonC, 5},
    {"ellint_rd_data.csv", "Rd", carlsonD, 5},
    {"ellint_rd_xxx.csv", "Rd", carlsonD, 4},
    {"ellint_rd_xyy.csv", "Rd", carlsonD, 6},
    {"ellint_rd_xxz.csv", "Rd", carlsonD, 7},
    {"ellint_rd_0yy.csv", "Rd", carlsonD, 5},
    {"ellint_rd_0xy.csv", "Rd", carlsonD, 6},
    {"ellint_rj_data.csv", "Rj", carlsonJ, 7},
    {"ellint_rj_e2.csv", "Rj", carlsonJ, 6},
    {"ellint_rj_e3.csv", "Rj", carlsonJ, 9},
    {"ellint_rj_e4.csv", "Rj", carlsonJ, 4},
    {"ellint_rj_zp.csv", "Rj", carlsonJ, 5},
    {"jacobi_elliptic.csv", "sn", jacobi(2), 4},
    {"jacobi_elliptic.csv", "cn", jacobi(3), 4},
    {"jacobi_elliptic.csv", "dn", jacobi(4), 4},
    {"jacobi_elliptic_small.csv", "sn", jacobi(2), 4},
    {"jacobi_elliptic_small.csv", "cn", jacobi(3), 4},
    {"jacobi_elliptic_small.csv", "dn", jacobi(4), 4},
    {"jacobi_elliptic_spots.csv", "sn", jacobi(2), 4},
    {"jacobi_elliptic_spots.csv", "cn", jacobi(3), 4},
    {"jacobi_elliptic_spots.csv", "dn", jacobi(4), 4},
    {"jacobi_large_phi.csv", "sn", jacobi(2), 4},
    {"jacobi_large_phi.csv", "cn", jacobi(3), 4},
    {"jacobi_large_phi.csv", "dn", jacobi(4), 4},
    {"jacobi_near_1.csv", "sn", jacobi(2), 4},
    {"jacobi_near_1.csv", "cn", jacobi(3), 4},
    {"jacobi_near_1.csv", "dn", jacobi(4), 4},
};

std::string tableName(const ::testing::TestParamInfo<PeerTable>& info) {
    std::string n = info.param.file.substr(0, info.param.file.find('.')) + "_" + info.param.label;
    for (auto& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(Peer, PeerTables, ::testing::ValuesIn(tables), tableName);

} // namespace
} // namespace kestrum::test
