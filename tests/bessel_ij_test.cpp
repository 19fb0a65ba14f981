// I and J of complex argument: the drivers zbesi_ and zbesj_ and the
// methods of their right-half-plane selector against mpmath
// (tests/data/bessel_ij_kernels.csv) and against the closed forms of the
// half-integer orders; runs of orders; the error codes and underflow
// counts; NaN, infinite, zero and tiny arguments.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bessel/zbessel.h"
#include "tests/support/bounds.h"
#include "tests/support/reference.h"

namespace kestrum::bessel {
namespace {

using C = std::complex<double>;
using L = std::complex<long double>;

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// The limits of IEEE double as the drivers derive them.
const double kTol = 2.2204460492503131e-16;
const double kElim = 700.92179369444591;
const double kAlim = 664.87164553371019;
const double kRl = 21.784271729432426;

// Written into the outputs before a call: a value no routine produces here.
const double kUnset = 12345.0;

struct Result {
    std::vector<C> y;
    i32 nz = -99, ierr = -99;
    bool untouched() const {
        for (const C& v : y)
            if (v != C(kUnset, kUnset)) return false;
        return true;
    }
};

enum class Fn { I, J };

Result drive(Fn f, double fnu, C z, int kode, int n) {
    std::vector<double> yr(std::max(n, 1), kUnset), yi(std::max(n, 1), kUnset);
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, nn = n;
    Result r;
    (f == Fn::I ? zbesi_ : zbesj_)(&zr, &zi, &fnu, &k, &nn, yr.data(), yi.data(), &r.nz, &r.ierr);
    for (std::size_t i = 0; i < yr.size(); ++i) r.y.emplace_back(yr[i], yi[i]);
    return r;
}

double units(C got, C want) { return test::errorUnits(got, want.real(), want.imag()); }

// -- the reference table ---------------------------------------------------

struct Row {
    std::string function, region;
    double nu;
    C z;
    long double re, im;
    std::string text;
};

std::vector<Row> table() {
    const test::Csv csv = test::readCsv(test::dataDir() + "/bessel_ij_kernels.csv");
    std::vector<Row> rows;
    for (const auto& f : csv.rows) {
        // strtod: subnormal inputs are values, not range errors.
        const auto num = [](const std::string& t) { return std::strtod(t.c_str(), nullptr); };
        const std::string text = f[0] + "(" + f[2] + ", " + f[3] + (f[4][0] == '-' ? "" : "+") + f[4] + "i)";
        Row r{f[0], f[1], num(f[2]), C(num(f[3]), num(f[4])), std::strtold(f[5].c_str(), nullptr),
              std::strtold(f[6].c_str(), nullptr), text};
        rows.push_back(r);
    }
    return rows;
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A call of the table: consecutive rows of one function, region and z with
// orders nu, nu + 1, ... form one run in a "_run" region; otherwise one row.
struct Group {
    Fn f;
    int kode;
    std::size_t first, n;
};

std::vector<Group> groups(const std::vector<Row>& rows) {
    std::vector<Group> out;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t n = 1;
        if (endsWith(rows[i].region, "_run")) {
            while (i + n < rows.size() && rows[i + n].function == rows[i].function &&
                   rows[i + n].region == rows[i].region && rows[i + n].z == rows[i].z &&
                   rows[i + n].nu == rows[i].nu + static_cast<double>(n))
                ++n;
        }
        const std::string& name = rows[i].function;
        out.push_back({name.rfind("zbesi", 0) == 0 ? Fn::I : Fn::J, name.back() == '2' ? 2 : 1, i, n});
        i += n;
    }
    return out;
}

using test::Worst;

void note(Worst& worst, const Row& r, double err, const std::string& how) {
    test::noteWorst(worst, r.function, r.region, err, r.text + how);
}

void checkBounds(const Worst& worst) {
    test::expectWithinBounds(worst, test::loadBounds(test::dataDir() + "/bessel_ij.bounds.csv"));
}

// Every group of the table through its driver, with the run length of the
// group; every value is held to the bound of its driver, kode and region.
TEST(BesselIJ, DriversWithinBoundsOfMpmath) {
    const auto rows = table();
    ASSERT_FALSE(rows.empty());
    Worst worst;
    for (const Group& g : groups(rows)) {
        const Row& r0 = rows[g.first];
        if (r0.region == "underflow_run") continue;  // its own test
        const Result got = drive(g.f, r0.nu, r0.z, g.kode, static_cast<int>(g.n));
        const i32 ierr = r0.region == "ierr3" ? 3 : 0;
        EXPECT_EQ(got.ierr, ierr) << r0.text << " n = " << g.n;
        EXPECT_EQ(got.nz, 0) << r0.text << " n = " << g.n;
        for (std::size_t k = 0; k < g.n; ++k) {
            const Row& r = rows[g.first + k];
            std::ostringstream how;
            how.precision(17);
            how << " member " << k + 1 << " of " << g.n << ": got " << got.y[k];
            note(worst, r, units(got.y[k], C(static_cast<double>(r.re), static_cast<double>(r.im))), how.str());
        }
    }
    checkBounds(worst);
}

// The method the selector takes for a region, called directly at the rows
// of I in the right half plane (where the driver hands z on unchanged):
// each method is right on its side of every switch, whichever way the
// selector goes.
TEST(BesselIJ, MethodsWithinBoundsOfMpmath) {
    const auto rows = table();
    Worst worst;
    std::map<std::string, int> calls;
    for (const Group& g : groups(rows)) {
        const Row& r0 = rows[g.first];
        if (g.f != Fn::I || r0.z.real() < 0.0) continue;
        std::string m = r0.region.substr(0, r0.region.find('_'));
        if (m != "series" && m != "miller" && m != "asymptotic" && m != "wronskian") continue;
        const double zr = r0.z.real(), zi = r0.z.imag(), fnu = r0.nu;
        const i32 kode = g.kode, n = static_cast<i32>(g.n);
        std::vector<double> yr(g.n, kUnset), yi(g.n, kUnset);
        double cwr[2], cwi[2];
        i32 nz = -99;
        if (m == "series") zseri_(&zr, &zi, &fnu, &kode, &n, yr.data(), yi.data(), &nz, &kTol, &kElim, &kAlim);
        if (m == "miller") zmlri_(&zr, &zi, &fnu, &kode, &n, yr.data(), yi.data(), &nz, &kTol);
        if (m == "asymptotic")
            zasyi_(&zr, &zi, &fnu, &kode, &n, yr.data(), yi.data(), &nz, &kRl, &kTol, &kElim, &kAlim);
        if (m == "wronskian")
            zwrsk_(&zr, &zi, &fnu, &kode, &n, yr.data(), yi.data(), &nz, cwr, cwi, &kTol, &kElim, &kAlim);
        ++calls[m];
        EXPECT_EQ(nz, 0) << m << " at " << r0.text << " n = " << n;
        for (std::size_t k = 0; k < g.n; ++k) {
            const Row& r = rows[g.first + k];
            note(worst, r,
                 units(C(yr[k], yi[k]), C(static_cast<double>(r.re), static_cast<double>(r.im))),
                 " (" + m + " directly)");
        }
    }
    for (const char* m : {"series", "miller", "asymptotic", "wronskian"}) EXPECT_GT(calls[m], 8) << m;
    checkBounds(worst);
}

// Runs whose top members underflow: the last nz members are zero, those
// below 1e-306 always are, none above e^-alim (1.0e-289) is, and the kept
// members are held to the bound of their run.
TEST(BesselIJ, TopMembersUnderflowIntoNz) {
    const auto rows = table();
    Worst worst;
    int runs = 0;
    for (const Group& g : groups(rows)) {
        const Row& r0 = rows[g.first];
        if (r0.region != "underflow_run") continue;
        ++runs;
        const Result got = drive(g.f, r0.nu, r0.z, g.kode, static_cast<int>(g.n));
        ASSERT_EQ(got.ierr, 0) << r0.text;
        ASSERT_GT(got.nz, 0) << r0.text;
        ASSERT_LT(static_cast<std::size_t>(got.nz), g.n) << r0.text;
        const std::size_t kept = g.n - static_cast<std::size_t>(got.nz);
        for (std::size_t k = 0; k < g.n; ++k) {
            const Row& r = rows[g.first + k];
            const long double size = std::hypot(r.re, r.im);
            if (k >= kept) {
                EXPECT_EQ(got.y[k], C(0.0, 0.0)) << r.text << " member " << k + 1 << " counted in nz";
                EXPECT_LT(size, 1e-288L) << r.text << " zeroed, but above e^-alim";
            } else {
                EXPECT_GT(size, 1e-306L) << r.text << " member " << k + 1 << " kept";
                note(worst, r, units(got.y[k], C(static_cast<double>(r.re), static_cast<double>(r.im))),
                     " member " + std::to_string(k + 1));
            }
        }
    }
    EXPECT_EQ(runs, 10);
    checkBounds(worst);
}

// -- closed forms ----------------------------------------------------------

// I and J of orders 1/2, 3/2, 5/2 from sinh, cosh, sin, cos in long double
// on the principal branch (sqrt(z) with -pi < arg z <= pi), times the
// scaling factor of kode 2 taken into the exponentials.
std::vector<L> closedForm(Fn f, L z, int kode) {
    const long double pi = 3.14159265358979323846264338327950288L;
    const L amp = std::sqrt(2.0L * z / pi) / z;  // sqrt(2/(pi z)), principal
    L s, c;  // sinh, cosh (I) or sin, cos (J), scaled for kode 2
    if (f == Fn::I) {
        const long double shift = kode == 2 ? std::fabs(z.real()) : 0.0L;
        const L ep = std::exp(z - shift), em = std::exp(-z - shift);
        s = (ep - em) / 2.0L;
        c = (ep + em) / 2.0L;
        const L i12 = amp * s, i32v = amp * (c - s / z);
        return {i12, i32v, i12 - 3.0L / z * i32v};
    }
    const long double shift = kode == 2 ? std::fabs(z.imag()) : 0.0L;
    const L iz(-z.imag(), z.real());
    const L ep = std::exp(iz - shift), em = std::exp(-iz - shift);
    s = (ep - em) / L(0.0L, 2.0L);
    c = (ep + em) / 2.0L;
    const L j12 = amp * s, j32 = amp * (s / z - c);
    return {j12, j32, 3.0L / z * j32 - j12};
}

TEST(BesselIJ, HalfIntegerOrdersMatchClosedForms) {
    // Every quadrant, both axes (the negative real axis from above), and
    // each method: series, Miller, asymptotic expansion.
    const C points[] = {{0.3, 0.2},   {-1.7, 0.4},  {1.1, -1.8},  {-0.6, -0.9}, {5.0, 3.0},   {-8.0, 12.0},
                        {4.5, -14.0}, {-11.0, -6.0}, {0.0, 15.0}, {0.0, -7.5},  {-19.0, 0.0}, {3.25, 0.0},
                        {30.0, 10.0}, {-25.0, 40.0}, {60.0, -150.0}, {-300.0, -90.0}};
    double worst = 0.0;
    std::string where;
    for (Fn f : {Fn::I, Fn::J}) {
        for (int kode : {1, 2}) {
            for (const C& z : points) {
                // kode 1 only where the values stay on scale.
                if (kode == 1 && std::abs(z) > 100.0) continue;
                const auto want = closedForm(f, L(z.real(), z.imag()), kode);
                const Result run = drive(f, 0.5, z, kode, 3);
                ASSERT_EQ(run.ierr, 0) << z;
                ASSERT_EQ(run.nz, 0) << z;
                for (int k = 0; k < 3; ++k) {
                    const Result one = drive(f, 0.5 + k, z, kode, 1);
                    ASSERT_EQ(one.ierr, 0) << z;
                    const C w(static_cast<double>(want[k].real()), static_cast<double>(want[k].imag()));
                    for (const C& got : {run.y[k], one.y[0]}) {
                        const double e = units(got, w);
                        if (!(e <= worst)) {
                            worst = e;
                            std::ostringstream s;
                            s << (f == Fn::I ? "I" : "J") << "(" << 0.5 + k << ", " << z << ") kode " << kode;
                            where = s.str();
                        }
                    }
                }
            }
        }
    }
    EXPECT_LE(worst, 46.0) << where;  // measured 36.5, J(1/2, -19): sin 19 = 0.15
}

// -- error codes -------------------------------------------------------------

TEST(BesselIJ, InputErrorsLeaveTheOutputsUnwritten) {
    struct Case {
        double fnu;
        C z;
        int kode, n;
    };
    const Case cases[] = {
        {-1.0, {1.0, 1.0}, 1, 1}, {-1e-300, {1.0, 0.0}, 2, 2}, {0.5, {1.0, 1.0}, 0, 1}, {0.5, {1.0, 1.0}, 3, 1},
        {0.5, {1.0, 1.0}, 1, 0},  {0.5, {1.0, 1.0}, 1, -2},    {nan, {1.0, 1.0}, 1, 1}, {0.5, {nan, 1.0}, 1, 2},
        {0.5, {1.0, nan}, 2, 1},  {nan, {nan, nan}, 1, 1},     {nan, {inf, 0.0}, 1, 1}, {0.5, {nan, inf}, 2, 1},
    };
    for (Fn f : {Fn::I, Fn::J}) {
        for (const Case& c : cases) {
            const Result r = drive(f, c.fnu, c.z, c.kode, c.n);
            EXPECT_EQ(r.ierr, 1) << c.fnu << " " << c.z << " kode " << c.kode << " n " << c.n;
            EXPECT_EQ(r.nz, 0);
            EXPECT_TRUE(r.untouched()) << c.fnu << " " << c.z;
        }
    }
}

// At z = 0 the series gives 1 for order 0 and 0 otherwise, with nothing
// counted as underflow; -0 parts are zero too.
TEST(BesselIJ, ZeroArgument) {
    for (Fn f : {Fn::I, Fn::J}) {
        for (int kode : {1, 2}) {
            for (C z : {C(0.0, 0.0), C(-0.0, 0.0), C(0.0, -0.0)}) {
                Result r = drive(f, 0.0, z, kode, 3);
                EXPECT_EQ(r.ierr, 0);
                EXPECT_EQ(r.nz, 0);
                EXPECT_EQ(r.y[0], C(1.0, 0.0)) << z;
                EXPECT_EQ(r.y[1], C(0.0, 0.0)) << z;
                EXPECT_EQ(r.y[2], C(0.0, 0.0)) << z;
                r = drive(f, 0.7, z, kode, 2);
                EXPECT_EQ(r.nz, 0);
                EXPECT_EQ(r.y[0], C(0.0, 0.0));
                EXPECT_EQ(r.y[1], C(0.0, 0.0));
            }
        }
    }
}

// |Re| of the handed argument above elim = 700.92 overflows the unscaled
// expansion (ierr 2, nz 0); scaled, the same points are values (their
// accuracy is checked in the table).  The order pre-test refuses an I that
// overflows at a moderate order.
TEST(BesselIJ, Overflow) {
    struct Case {
        Fn f;
        double fnu;
        C z;
    };
    const Case cases[] = {{Fn::I, 0.0, {701.0, 0.0}},  {Fn::I, 1.3, {-705.0, 20.0}}, {Fn::J, 0.0, {0.0, 701.0}},
                          {Fn::J, 2.5, {-3.0, -720.0}}, {Fn::I, 40.0, {720.0, 5.0}},  {Fn::J, 40.0, {1.0, -720.0}}};
    for (const Case& c : cases) {
        Result r = drive(c.f, c.fnu, c.z, 1, 2);
        EXPECT_EQ(r.ierr, 2) << c.fnu << " " << c.z;
        EXPECT_EQ(r.nz, 0);
        r = drive(c.f, c.fnu, c.z, 2, 2);
        EXPECT_EQ(r.ierr, 0) << c.fnu << " " << c.z;
        EXPECT_EQ(r.nz, 0);
    }
}

// Beyond 32768 in |z| or in the top order the values come with ierr 3;
// beyond 1073741824, ierr 4 and no values.
TEST(BesselIJ, SizeLimits) {
    for (Fn f : {Fn::I, Fn::J}) {
        Result r = drive(f, 0.0, {2e9, 1.0}, 2, 1);
        EXPECT_EQ(r.ierr, 4);
        EXPECT_EQ(r.nz, 0);
        r = drive(f, 2e9, {1.0, 1.0}, 1, 1);
        EXPECT_EQ(r.ierr, 4);
        // The top order decides: 1073741824 is the limit itself, one more
        // member passes it.
        r = drive(f, 1073741824.0, {1.0, 1.0}, 1, 2);
        EXPECT_EQ(r.ierr, 4);
        EXPECT_EQ(r.nz, 0);
        r = drive(f, 1073741824.0, {1.0, 1.0}, 1, 1);
        EXPECT_EQ(r.ierr, 3);
        EXPECT_EQ(r.nz, 1);
        EXPECT_EQ(r.y[0], C(0.0, 0.0));
        r = drive(f, 32767.0, {1.0, 1.0}, 1, 3);  // top order 32769
        EXPECT_EQ(r.ierr, 3);
        EXPECT_EQ(r.nz, 3);
        r = drive(f, 32766.0, {1.0, 1.0}, 1, 3);  // top order 32768: no warning
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(r.nz, 3);
    }
}

// An infinite order or argument is answered before any loop: the limit 0
// (counted in nz) where there is one, the overflow code where |I| or |J|
// grows without bound, ierr 4 when order and argument are both infinite.
TEST(BesselIJ, InfiniteOrderOrArgument) {
    struct Case {
        Fn f;
        double fnu;
        C z;
        int kode;
        i32 ierr;  // nz = n with zeros when 0
    };
    const Case cases[] = {
        {Fn::I, inf, {1.0, 1.0}, 1, 0},   {Fn::J, inf, {-3.0, 40.0}, 2, 0}, {Fn::I, inf, {0.0, 0.0}, 1, 0},
        {Fn::I, 0.5, {inf, 0.0}, 1, 2},   {Fn::I, 0.5, {-inf, 3.0}, 1, 2},  {Fn::I, 0.5, {inf, 0.0}, 2, 0},
        {Fn::I, 0.5, {2.0, inf}, 1, 0},   {Fn::I, 0.5, {-inf, inf}, 1, 2},  {Fn::I, 0.5, {-inf, inf}, 2, 0},
        {Fn::J, 0.0, {inf, 0.0}, 1, 0},   {Fn::J, 0.0, {-inf, 1.0}, 1, 0},  {Fn::J, 0.0, {1.0, inf}, 1, 2},
        {Fn::J, 0.0, {0.0, -inf}, 1, 2},  {Fn::J, 0.0, {0.0, -inf}, 2, 0},  {Fn::I, inf, {inf, 1.0}, 2, 4},
        {Fn::J, inf, {0.0, -inf}, 1, 4},
    };
    for (const Case& c : cases) {
        const Result r = drive(c.f, c.fnu, c.z, c.kode, 2);
        EXPECT_EQ(r.ierr, c.ierr) << c.fnu << " " << c.z << " kode " << c.kode;
        if (c.ierr == 0) {
            EXPECT_EQ(r.nz, 2);
            EXPECT_EQ(r.y[0], C(0.0, 0.0));
            EXPECT_EQ(r.y[1], C(0.0, 0.0));
        } else {
            EXPECT_EQ(r.nz, 0);
            EXPECT_TRUE(r.untouched());
        }
    }
}

} // namespace
} // namespace kestrum::bessel
