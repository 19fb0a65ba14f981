// Bessel functions of real argument against Boost.Math and GSL: J, Y, I, K
// of integer and of real order, the spherical j and y, the Airy functions
// and the Struve function (which neither peer has), and the cost over x and
// over the order.  Every region is one where the user function takes the
// path timed as "kernel": the real kernels for J, for Y and K of integer
// order, for I with |x| <= 28 and |v| <= 30, for j, Airy and Struve; Y and K
// of real order and the spherical y have no real kernel on the user
// function's path, and their "kernel" is the complex driver with a real
// argument, called as the user function calls it.
#include <boost/math/special_functions/airy.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <gsl/gsl_mode.h>
#include <gsl/gsl_sf_airy.h>
#include <gsl/gsl_sf_bessel.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/harness.h"
#include "bench/peers.h"
#include "bench/real_axis_calls.h"
#include "kernels/bessel.h"
#include "kernels/foundation.h"

namespace kbench {
namespace {

namespace kk = kestrum::kernels;

// The samplers store the order in re[0] as a double, while the peers' integer-order functions take
// an int. The cast truncates, which loses nothing as long as the callers use it only for points
// drawn with whole orders, as nx and the sweeps over n do.
int order(const Point& p) { return static_cast<int>(p.re[0]); }

// (n, x): integer n in [nlo, nhi], x uniform in [xlo, xhi].
// xlo = xhi = 0 stands for x in [n/2, 2n] (the transition region).
std::vector<Point> nx(const std::string& name, int nlo, int nhi, double xlo, double xhi, std::size_t n = kPoints) {
    return points(name, [=](Rng& r) {
        const double k = static_cast<double>(r.integer(nlo, nhi));
        // A zero upper bound ties x to the order drawn just before: k = 100 gives x between 50 and
        // 200. With k = 0 that range would shrink to the single point x = 0, so a region that uses
        // the zero bounds has to start above order 0, as the one from 21 does.
        return real(k, xhi == 0 ? r.uniform(0.5 * k, 2 * k) : r.uniform(xlo, xhi));
    }, n);
}

// (v, x): v away from the integers in (vlo, vhi), x uniform in [xlo, xhi]
// (or in [v/2, 2v]).
std::vector<Point> vx(const std::string& name, double vlo, double vhi, double xlo, double xhi,
                      std::size_t n = kPoints) {
    return points(name, [=](Rng& r) {
        double v;
        // Redraws until v lies at least 1e-3 from the nearest integer: 4.9995 is only 0.0005 from
        // 5 and is drawn again. The interval must hold more than the neighbourhood of one integer,
        // or the loop never ends.
        do v = r.uniform(vlo, vhi);
        while (std::fabs(v - std::nearbyint(v)) < 1e-3);
        // The same zero-bound rule as in nx, with the real order: v = 40.5 gives x between 20.25
        // and 81.
        return real(v, xhi == 0 ? r.uniform(0.5 * v, 2 * v) : r.uniform(xlo, xhi));
    }, n);
}

enum Which { AI, AIP, BI, BIP };

// One kernel call fills all four values, so the rows for Ai, Ai', Bi and Bi' time the same
// computation and differ only in the value returned. W is a template argument, so the choice is
// fixed at compile time.
template <Which W>
double airy(double x) {
    double ai, aip, bi, bip;
    kk::airy(x, &ai, &aip, &bi, &bip);
    return W == AI ? ai : W == AIP ? aip : W == BI ? bi : bip;
}

// Integer and real orders are separate cases because the peers have separate entry points for
// them. The kernel does not: jv gets the order as a double in both loops.
void jCases() {
    struct Region {
        const char* name;
        int nlo, nhi;
        double xlo, xhi;
    };
    // The last region passes zero bounds, so nx scales x with the order: n = 21 draws from 10.5 to
    // 42, n = 200 from 100 to 400.
    for (Region g : {Region{"n = 0, 1, 0 < x < 30", 0, 1, 0, 30}, Region{"2 <= n <= 20, 0 < x < 30", 2, 20, 0, 30},
                     Region{"0 <= n <= 20, 30 < x < 1000", 0, 20, 30, 1000},
                     Region{"20 < n <= 200, n/2 < x < 2n", 21, 200, 0, 0}}) {
        // The 2 matches the two values, order and then x, that nx and vx put into a point. The
        // lambdas below rely on that layout: re[0] is the order and re[1] is x.
        auto c = makeCase("Jv", std::string("integer ") + g.name, "Jv", 2,
                          nx(std::string("Jn ") + g.name, g.nlo, g.nhi, g.xlo, g.xhi));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::jv(p.re[0], p.re[1]); });
        // order(p) makes the argument an int, and Boost picks its integer-order method from that
        // type. Passing p.re[0] would go through the overload for real orders instead.
        addPeer(c, "boost", [](const Point& p) { return boost::math::cyl_bessel_j(order(p), p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_bessel_Jn(order(p), p.re[1]); });
    }
    // The bounds are ints here too and widen to double in vx, which then draws fractional orders
    // between them.
    for (Region g : {Region{"0 < v < 20, 0 < x < 30", 0, 20, 0, 30}, Region{"0 < v < 20, 30 < x < 1000", 0, 20, 30, 1000},
                     Region{"20 < v < 200, v/2 < x < 2v", 20, 200, 0, 0}}) {
        auto c = makeCase("Jv", std::string("real ") + g.name, "Jv", 2,
                          vx(std::string("Jv ") + g.name, g.nlo, g.nhi, g.xlo, g.xhi));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::jv(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::cyl_bessel_j(p.re[0], p.re[1], boostPolicy); });
        // GSL's Jnu accepts fractional orders but requires both the order and x to be
        // non-negative, which these regions guarantee.
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_bessel_Jnu(p.re[0], p.re[1]); });
    }
}

void yCases() {
    struct Region {
        const char* name;
        int nlo, nhi;
        double xlo, xhi;
    };
    // Y_n is singular at x = 0 and grows roughly like (2/x)^n towards it, so x starts at 0.01 for
    // orders 0 and 1 but only at 0.5 for orders up to 20, where the factor is already 4^20, about
    // 1e12.
    for (Region g : {Region{"n = 0, 1, 0 < x < 30", 0, 1, 0.01, 30}, Region{"2 <= n <= 20, 0 < x < 30", 2, 20, 0.5, 30},
                     Region{"0 <= n <= 20, 30 < x < 1000", 0, 20, 30, 1000}}) {
        auto c = makeCase("Yv", std::string("integer ") + g.name, "Yv", 2,
                          nx(std::string("Yn ") + g.name, g.nlo, g.nhi, g.xlo, g.xhi));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::yv(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::cyl_neumann(order(p), p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_bessel_Yn(order(p), p.re[1]); });
    }
    for (Region g : {Region{"0 < v < 20, 0 < x < 30", 0, 20, 0.5, 30}, Region{"0 < v < 20, 30 < x < 1000", 0, 20, 30, 1000}}) {
        // The suffix in the label marks that the kernel row of this case is the complex driver, so
        // that it is not read as the cost of the real kernel, which has a row of its own below.
        auto c = makeCase("Yv", std::string("real ") + g.name + " (driver)", "Yv", 2,
                          vx(std::string("Yv ") + g.name, g.nlo, g.nhi, g.xlo, g.xhi));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return driverY(p.re[0], p.re[1]); });
        // The real kernel, which the user function does not take for real
        // orders: what it would cost.
        addPeer(c, "real kernel", [](const Point& p) { return kk::yv(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::cyl_neumann(p.re[0], p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_bessel_Ynu(p.re[0], p.re[1]); });
    }
}

// The limits on x and on the order are those of the path the user function takes through iv.
// Widening either would time the kernel where the user function goes another way.
void iCases() {
    auto n = makeCase("Iv", "integer 0 <= n <= 20, 0 < x < 28", "Iv", 2, nx("In", 0, 20, 0, 28));
    n->tolerance = 1e-8;
    addKernel(n, [](const Point& p) { return kk::iv(p.re[0], p.re[1]); });
    addPeer(n, "boost", [](const Point& p) { return boost::math::cyl_bessel_i(order(p), p.re[1], boostPolicy); });
    addPeer(n, "gsl", [](const Point& p) { return gsl_sf_bessel_In(order(p), p.re[1]); });

    auto v = makeCase("Iv", "real 0 < v < 30, 0 < x < 28", "Iv", 2, vx("Iv", 0, 30, 0, 28));
    v->tolerance = 1e-8;
    addKernel(v, [](const Point& p) { return kk::iv(p.re[0], p.re[1]); });
    addPeer(v, "boost", [](const Point& p) { return boost::math::cyl_bessel_i(p.re[0], p.re[1], boostPolicy); });
    addPeer(v, "gsl", [](const Point& p) { return gsl_sf_bessel_Inu(p.re[0], p.re[1]); });
}

void kCases() {
    // K is singular at zero, hence the start at 0.01. At the far end it decays like e^-x: for
    // small orders K(100) is about 5e-45, still far above the smallest double, so no scaled form
    // is needed.
    for (auto [xlo, xhi, name] : {std::tuple{0.01, 2.0, "0 < x < 2"}, std::tuple{2.0, 100.0, "2 < x < 100"}}) {
        auto n = makeCase("Kv", std::string("integer 0 <= n <= 20, ") + name, "Kv", 2,
                          nx(std::string("Kn ") + name, 0, 20, xlo, xhi));
        n->tolerance = 1e-8;
        // Unlike jv, yv and iv, this kernel is called with an int order, so the points must come
        // from nx. The fractional orders from vx would be truncated, which is why the real-order
        // case below calls driverK.
        addKernel(n, [](const Point& p) { return kk::kn(order(p), p.re[1]); });
        addPeer(n, "boost", [](const Point& p) { return boost::math::cyl_bessel_k(order(p), p.re[1], boostPolicy); });
        addPeer(n, "gsl", [](const Point& p) { return gsl_sf_bessel_Kn(order(p), p.re[1]); });

        auto v = makeCase("Kv", std::string("real 0 < v < 20, ") + name + " (driver)", "Kv", 2,
                          vx(std::string("Kv ") + name, 0, 20, xlo, xhi));
        v->tolerance = 1e-8;
        addKernel(v, [](const Point& p) { return driverK(p.re[0], p.re[1]); });
        addPeer(v, "boost", [](const Point& p) { return boost::math::cyl_bessel_k(p.re[0], p.re[1], boostPolicy); });
        addPeer(v, "gsl", [](const Point& p) { return gsl_sf_bessel_Knu(p.re[0], p.re[1]); });
    }
}

void sphericalCases() {
    for (auto [xlo, xhi, name] : {std::tuple{0.1, 30.0, "0 <= l <= 20, 0 < x < 30"},
                                  std::tuple{30.0, 1000.0, "0 <= l <= 20, 30 < x < 1000"}}) {
        auto j = makeCase("jv", name, "jv", 2, nx(std::string("jl ") + name, 0, 20, xlo, xhi));
        j->tolerance = 1e-8;
        addKernel(j, [](const Point& p) { return sphericalJ(p.re[0], p.re[1]); });
        addPeer(j, "boost", [](const Point& p) { return boost::math::sph_bessel(order(p), p.re[1], boostPolicy); });
        addPeer(j, "gsl", [](const Point& p) { return gsl_sf_bessel_jl(order(p), p.re[1]); });

        // y_l grows like (2l - 1)!!/x^(l+1) towards zero, so x is kept at 1 or above: the first
        // range starts at 1 instead of 0.1, the second stays at 30. At l = 20 and x = 1 the value
        // is already about 3e23.
        auto y = makeCase("yv", std::string(name) + " (driver)", "yv", 2,
                          nx(std::string("yl ") + name, 0, 20, std::max(xlo, 1.0), xhi));
        y->tolerance = 1e-8;
        addKernel(y, [](const Point& p) { return sphericalY(p.re[0], p.re[1]); });
        addPeer(y, "boost", [](const Point& p) { return boost::math::sph_neumann(order(p), p.re[1], boostPolicy); });
        addPeer(y, "gsl", [](const Point& p) { return gsl_sf_bessel_yl(order(p), p.re[1]); });
    }
}

void airyCases() {
    struct Region {
        const char* name;
        double lo, hi;
    };
    // The upper end is close to what a double can hold: Bi(100) is about 6e288 and Ai(100) about
    // 2.6e-291, and Bi overflows a little above x = 104. Raising the bound much would compare
    // infinities and zeros.
    for (Region g : {Region{"-100 < x < -2", -100, -2}, Region{"-2 < x < 2", -2, 2}, Region{"2 < x < 100", 2, 100}}) {
        const std::string r = g.name;
        // Builds the points of one function under a name of its own. The inner lambda copies g, so
        // the sampler does not refer back to the loop variable; the outer one holds references and
        // is called only within this pass.
        auto pts = [&](const char* f) {
            return points(std::string(f) + " " + r, [g](Rng& q) { return real(q.uniform(g.lo, g.hi)); });
        };
        auto ai = makeCase("Ai", r, "Ai", 1, pts("Ai"));
        ai->tolerance = 1e-8;
        addKernel(ai, [](const Point& p) { return airy<AI>(p.re[0]); });
        addPeer(ai, "boost", [](const Point& p) { return boost::math::airy_ai(p.re[0], boostPolicy); });
        // The GSL Airy functions take a precision mode; this one asks for full double precision,
        // where the lower modes would trade accuracy for speed.
        addPeer(ai, "gsl", [](const Point& p) { return gsl_sf_airy_Ai(p.re[0], GSL_PREC_DOUBLE); });

        auto aip = makeCase("Aip", r, "Aip", 1, pts("Aip"));
        aip->tolerance = 1e-8;
        addKernel(aip, [](const Point& p) { return airy<AIP>(p.re[0]); });
        addPeer(aip, "boost", [](const Point& p) { return boost::math::airy_ai_prime(p.re[0], boostPolicy); });
        addPeer(aip, "gsl", [](const Point& p) { return gsl_sf_airy_Ai_deriv(p.re[0], GSL_PREC_DOUBLE); });

        auto bi = makeCase("Bi", r, "Bi", 1, pts("Bi"));
        bi->tolerance = 1e-8;
        addKernel(bi, [](const Point& p) { return airy<BI>(p.re[0]); });
        addPeer(bi, "boost", [](const Point& p) { return boost::math::airy_bi(p.re[0], boostPolicy); });
        addPeer(bi, "gsl", [](const Point& p) { return gsl_sf_airy_Bi(p.re[0], GSL_PREC_DOUBLE); });

        auto bip = makeCase("Bip", r, "Bip", 1, pts("Bip"));
        bip->tolerance = 1e-8;
        addKernel(bip, [](const Point& p) { return airy<BIP>(p.re[0]); });
        addPeer(bip, "boost", [](const Point& p) { return boost::math::airy_bi_prime(p.re[0], boostPolicy); });
        addPeer(bip, "gsl", [](const Point& p) { return gsl_sf_airy_Bi_deriv(p.re[0], GSL_PREC_DOUBLE); });
    }
}

// Neither peer has the Struve function: the kernel, wrapper and bridge on
// both sides of x = 18 and 30, where the kernel changes method.
void struveCases() {
    struct Region {
        const char* name;
        double lo, hi;
    };
    for (Region g : {Region{"0 < v < 10, 0 < x < 18", 0, 18}, Region{"0 < v < 10, 18 < x < 30", 18, 30},
                     Region{"0 < v < 10, 30 < x < 100", 30, 100}}) {
        // Both bounds of x are passed as given, since no upper bound here is zero. With no peer to
        // compare against, the case leaves the tolerance as makeCase set it.
        auto c = makeCase("Struve", g.name, "Struve", 2, vx(std::string("Struve ") + g.name, 0, 10, g.lo, g.hi));
        addKernel(c, [](const Point& p) { return kk::struve(p.re[0], p.re[1]); });
    }
}

// Forms the label of a sweep point. %g drops trailing zeros, so 10000.0 becomes "x = 10000" and
// 0.25 stays "v = 0.25". snprintf cuts a longer text at 47 characters, and the return copies the
// buffer into a string.
std::string param(const char* name, double value) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s = %g", name, value);
    return buf;
}

// The cost over x at a fixed real order, and over the order at x near it
// (the transition region, where the methods meet).
void sweeps() {
    for (double x : {1.0, 10.0, 100.0, 1000.0, 10000.0}) {
        const std::string p = param("x", x);
        auto c = makeSweepPoint("Jv(2.5, x) over x", p, 2, points("Jv sweep " + p, [x](Rng& r) {
                                    // The order stays at 2.5 and x covers the half-width above the
                                    // nominal value: the point labelled x = 100 draws from 100 to
                                    // 150.
                                    return real(2.5, r.uniform(x, 1.5 * x));
                                }, 32));
        // The sweeps use a looser tolerance than the 1e-8 of the region cases above.
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& q) { return kk::jv(q.re[0], q.re[1]); });
        addPeer(c, "boost", [](const Point& q) { return boost::math::cyl_bessel_j(q.re[0], q.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& q) { return gsl_sf_bessel_Jnu(q.re[0], q.re[1]); });
    }
    for (double n : {1.0, 10.0, 100.0, 1000.0}) {
        const std::string p = param("n", n);
        auto c = makeSweepPoint("Jv(n, x) over n, n/2 < x < 2n", p, 2, points("Jn sweep " + p, [n](Rng& r) {
                                    // The window moves with the order, from 0.5 to 2 at n = 1 up
                                    // to 500 to 2000 at n = 1000, so that each point straddles x =
                                    // n.
                                    return real(n, r.uniform(0.5 * n, 2 * n));
                                }, 32));
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& q) { return kk::jv(q.re[0], q.re[1]); });
        addPeer(c, "boost", [](const Point& q) { return boost::math::cyl_bessel_j(order(q), q.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& q) { return gsl_sf_bessel_Jn(order(q), q.re[1]); });
    }
    for (double n : {1.0, 5.0, 15.0, 30.0}) {
        const std::string p = param("n", n);
        auto c = makeSweepPoint("Kv(n, x) over n, 1 < x < 10", p, 2, points("Kn sweep " + p, [n](Rng& r) {
                                    return real(n, r.uniform(1, 10));
                                }, 32));
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& q) { return kk::kn(order(q), q.re[1]); });
        addPeer(c, "boost", [](const Point& q) { return boost::math::cyl_bessel_k(order(q), q.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& q) { return gsl_sf_bessel_Kn(order(q), q.re[1]); });
    }
    // The quarter keeps each order off the integers without redrawing, and 29.25 stays below the
    // order limit of 30 just as x stops at 28.
    for (double v : {0.25, 5.25, 15.25, 29.25}) {
        const std::string p = param("v", v);
        auto c = makeSweepPoint("Iv(v, x) over v, 1 < x < 28", p, 2, points("Iv sweep " + p, [v](Rng& r) {
                                    return real(v, r.uniform(1, 28));
                                }, 32));
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& q) { return kk::iv(q.re[0], q.re[1]); });
        addPeer(c, "boost", [](const Point& q) { return boost::math::cyl_bessel_i(q.re[0], q.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& q) { return gsl_sf_bessel_Inu(q.re[0], q.re[1]); });
    }
}

void registerBessel() {
    jCases();
    yCases();
    iCases();
    kCases();
    sphericalCases();
    airyCases();
    struveCases();
    sweeps();
}

// An object at namespace scope, so its constructor receives registerBessel during static
// initialization and no other code has to name this family. Everything here has internal linkage:
// if the object file were put into a static library, the linker might leave it out.
const Family family(60, "bessel", registerBessel);

} // namespace
} // namespace kbench
