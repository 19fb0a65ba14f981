// Integrals, dilogarithm and zeta against Boost.Math and GSL: Dawson,
// Fresnel, dilogarithm, Riemann and Hurwitz zeta, E_n, Si/Ci, Shi/Chi.
#include <boost/math/special_functions/expint.hpp>
#include <boost/math/special_functions/zeta.hpp>
#include <gsl/gsl_sf_dawson.h>
#include <gsl/gsl_sf_dilog.h>
#include <gsl/gsl_sf_expint.h>
#include <gsl/gsl_sf_zeta.h>

#include <cmath>
#include <cstdio>

#include "bench/harness.h"
#include "bench/peers.h"
#include "kernels/integrals.h"
#include "kernels/zeta.h"

namespace kbench {
namespace {

namespace kk = kestrum::kernels;

// The bounds and scale feed draw(), while name only labels the case. Where a Range is nested
// inside a Region, the outer name is the label and this one is not read. A range with logScale set
// needs lo > 0, since a logarithm has to exist at both ends.
struct Range {
    const char* name;
    double lo, hi;
    bool logScale = false;
};

// Wide ranges need the logarithmic scale: a uniform draw from 6.25 to 1e9 would put about 99 in
// 100 points above 1e7 and hardly test the lower decades.
double draw(Rng& r, const Range& g) {
    return g.logScale ? r.logUniform(g.lo, g.hi) : r.uniform(g.lo, g.hi);
}

// The lambda holds its own copy of g, so it does not depend on the caller's loop variable. Si and
// Ci pass the same label and range here, as do Shi and Chi.
std::vector<Point> onRange(const std::string& function, const Range& g) {
    return points(function + " " + g.name, [g](Rng& r) { return real(draw(r, g)); });
}

// The ranges meet exactly at the switch points, so that a row times one form and not a mixture.
void dawsonCases() {
    // The rational forms switch at 3.25 and 6.25, the asymptotic one beyond.
    for (Range g : {Range{"0 < x < 3.25", 0, 3.25}, Range{"3.25 < x < 6.25", 3.25, 6.25},
                    Range{"6.25 < x < 1e9", 6.25, 1e9, true}}) {
        auto c = makeCase("Dawson", g.name, "Dawson", 1, onRange("Dawson", g));
        addKernel(c, [](const Point& p) { return kk::dawsn(p.re[0]); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_dawson(p.re[0]); });
    }
}

void fresnelCases() {
    // No peer offers the Fresnel integrals; kestrum alone, for the cost of
    // its two regions.
    for (Range g : {Range{"0 < x < 1.6", 0, 1.6}, Range{"1.6 < x < 1e4", 1.6, 1e4, true}}) {
        auto c = makeCase("FresnelC", g.name, "FresnelC", 1, onRange("Fresnel", g));
        // fresnl delivers S and C together through its two pointers, so the time covers the pair
        // although only C is returned.
        addKernel(c, [](const Point& p) {
            double s, cc;
            kk::fresnl(p.re[0], &s, &cc);
            return cc;
        });
    }
}

void dilogCases() {
    // spence(x) = Li2(1 - x), GSL's dilog takes 1 - x: the inputs are
    // multiples of 2^-32 below 2^20, so that 1 - x is exact and both sides
    // see the same argument.
    for (Range g : {Range{"0 < x < 0.5", 1e-6, 0.5, true}, Range{"0.5 < x < 2", 0.5, 2},
                    Range{"2 < x < 1e6", 2, 1e6, true}}) {
        // Scaling by 2^32, rounding to an integer and scaling back puts x on the 2^-32 grid. The
        // lower end 1e-6 becomes 4294.97, rounds to 4295 and returns as about 1.0000076e-6, so x
        // never collapses to 0. At the upper end 1e6 < 2^20 leaves at most 20 + 32 = 52 bits,
        // which fit the 53 of a double. Raising the upper bound past 2^20 needs a coarser grid.
        auto c = makeCase("dilog", g.name, "dilog", 1, points(std::string("dilog ") + g.name, [g](Rng& r) {
                              return real(std::ldexp(std::nearbyint(std::ldexp(draw(r, g), 32)), -32));
                          }));
        addKernel(c, [](const Point& p) { return kk::spence(p.re[0]); });
        // As x > 0, the argument 1 - x stays below 1, where the dilogarithm is real.
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_dilog(1.0 - p.re[0]); });
    }
}

// Away from the integers, which zetac reads from a table.
double offInteger(Rng& r, const Range& g) {
    double x;
    // Rejected draws are repeated, which discards about 0.2% of a range several units wide. The
    // range must hold points at least 1e-3 from an integer, or the loop does not end. The same
    // test keeps x off the pole of zeta at 1, where the value at 0.999 is already about -999, and
    // off the zeros at the negative even integers.
    do x = draw(r, g);
    while (std::fabs(x - std::nearbyint(x)) < 1e-3);
    return x;
}

void zetaCases() {
    for (Range g : {Range{"-30 < x < 0", -30, 0}, Range{"0 < x < 1", 0, 1}, Range{"1 < x < 10", 1, 10},
                    Range{"10 < x < 50", 10, 50}, Range{"50 < x < 127", 50, 127}}) {
        auto c = makeCase("Zeta", g.name, "Zeta", 1, points(std::string("Zeta ") + g.name, [g](Rng& r) {
                              return real(offInteger(r, g));
                          }));
        addKernel(c, [](const Point& p) { return kk::rzeta(p.re[0]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::zeta(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_zeta(p.re[0]); });
    }
    struct Region {
        const char* name;
        Range x, q;
    };
    // x starts at 1.01 because the Hurwitz series diverges at x = 1. In the last region q starts
    // at 0.5, which limits the leading term q^-x to 2^100, about 1.3e30, at x = 100.
    for (Region g : {Region{"1 < x < 10, 0 < q < 10", {"", 1.01, 10}, {"", 0.01, 10}},
                     Region{"1 < x < 10, 10 < q < 1e6", {"", 1.01, 10}, {"", 10, 1e6, true}},
                     Region{"10 < x < 100, 0 < q < 10", {"", 10, 100}, {"", 0.5, 10}}}) {
        auto c = makeCase("Zeta2", g.name, "Zeta2", 2, points(std::string("Zeta2 ") + g.name, [g](Rng& r) {
                              // x is drawn in a statement of its own, which fixes the order of the
                              // two draws; C++ leaves the evaluation order of function arguments
                              // open.
                              const double x = offInteger(r, g.x);
                              return real(x, draw(r, g.q));
                          }));
        addKernel(c, [](const Point& p) { return kk::zeta(p.re[0], p.re[1]); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_hzeta(p.re[0], p.re[1]); });
    }
}

void expnCases() {
    struct Region {
        const char* name;
        int nlo, nhi;
        Range x;
    };
    // x <= 1: the power series; x > 1: the continued fraction; n > 5000: the
    // expansion in large n.
    for (Region g : {Region{"1 < n < 10, 0 < x < 1", 1, 10, {"", 1e-3, 1}},
                     Region{"1 < n < 10, 1 < x < 50", 1, 10, {"", 1, 50}},
                     Region{"10 < n < 1000, 0 < x < 1", 10, 1000, {"", 1e-3, 1}},
                     Region{"10 < n < 1000, 1 < x < 50", 10, 1000, {"", 1, 50}},
                     Region{"5000 < n < 1e5, 0 < x < 50", 5001, 100000, {"", 1e-3, 50}}}) {
        auto c = makeCase("Ei", g.name, "Ei", 2, points(std::string("Ei ") + g.name, [g](Rng& r) {
                              // n travels as a double in slot 0. Integers up to 1e5 are exact
                              // there, so the casts in the kernel and the peers give back the same
                              // n.
                              return real(static_cast<double>(r.integer(g.nlo, g.nhi)), draw(r, g.x));
                          }));
        addKernel(c, [](const Point& p) { return kk::expn(static_cast<std::int32_t>(p.re[0]), p.re[1]); });
        // With two arguments Boost's expint is E_n(x); the form with one argument is Ei(x), a
        // different function.
        addPeer(c, "boost", [](const Point& p) {
            return boost::math::expint(static_cast<unsigned>(p.re[0]), p.re[1], boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_expint_En(static_cast<int>(p.re[0]), p.re[1]); });
    }
}

void siciCases() {
    // The lower bound is 0.01 and not 0 because Ci tends to minus infinity like log(x) there.
    for (Range g : {Range{"0 < x < 4", 0.01, 4}, Range{"4 < x < 8", 4, 8}, Range{"8 < x < 1e6", 8, 1e6, true}}) {
        auto si = makeCase("Si", g.name, "Si", 1, onRange("sici", g));
        // Si and Ci are separate cases, each passing null for the result it does not want, so this
        // needs a kernel that takes null for either output.
        addKernel(si, [](const Point& p) {
            double s;
            kk::sici(p.re[0], &s, nullptr);
            return s;
        });
        addPeer(si, "gsl", [](const Point& p) { return gsl_sf_Si(p.re[0]); });
        auto ci = makeCase("Ci", g.name, "Ci", 1, onRange("sici", g));
        addKernel(ci, [](const Point& p) {
            double c;
            kk::sici(p.re[0], nullptr, &c);
            return c;
        });
        addPeer(ci, "gsl", [](const Point& p) { return gsl_sf_Ci(p.re[0]); });
    }
}

void shichiCases() {
    // The power series below 8, Chebyshev expansions up to 88, the
    // asymptotic form above.
    for (Range g : {Range{"0 < x < 8", 0.01, 8}, Range{"8 < x < 18", 8, 18}, Range{"18 < x < 88", 18, 88},
                    Range{"88 < x < 700", 88, 700}}) {
        auto shi = makeCase("Shi", g.name, "Shi", 1, onRange("shichi", g));
        // Unlike the sici cases, both outputs are requested here, so the Shi and Chi rows each
        // include the cost of the pair.
        addKernel(shi, [](const Point& p) {
            double s, c;
            kk::shichi(p.re[0], &s, &c);
            return s;
        });
        addPeer(shi, "gsl", [](const Point& p) { return gsl_sf_Shi(p.re[0]); });
        auto chi = makeCase("Chi", g.name, "Chi", 1, onRange("shichi", g));
        addKernel(chi, [](const Point& p) {
            double s, c;
            kk::shichi(p.re[0], &s, &c);
            return c;
        });
        addPeer(chi, "gsl", [](const Point& p) { return gsl_sf_Chi(p.re[0]); });
    }
}

// E_n: the power series (x <= 1) first sums the harmonic numbers up to n,
// so its cost grows linearly in n up to 5000, where the expansion in large n
// takes over at a constant cost; the continued fraction (x > 1) converges
// faster the larger n is.
void expnSweep() {
    // One x for each side of the switch at 1. The 10% spread applied below gives 0.45 to 0.55 and
    // 1.8 to 2.2, so neither group crosses it.
    for (double x : {0.5, 2.0}) {
        // 5000 and 5001 stand next to each other to show the jump in cost where the method
        // changes.
        for (int n : {1, 10, 100, 1000, 5000, 5001, 100000}) {
            char title[64], param[32];
            std::snprintf(title, sizeof title, "E_n(x) at x = %g, over n", x);
            std::snprintf(param, sizeof param, "n = %d", n);
            auto c = makeSweepPoint(title, param, 2, points(std::string(title) + param, [n, x](Rng& r) {
                                        return real(n, x * r.uniform(0.9, 1.1));
                                    }));
            addKernel(c, [](const Point& p) { return kk::expn(static_cast<std::int32_t>(p.re[0]), p.re[1]); });
            addPeer(c, "boost", [](const Point& p) {
                return boost::math::expint(static_cast<unsigned>(p.re[0]), p.re[1], boostPolicy);
            });
            addPeer(c, "gsl", [](const Point& p) { return gsl_sf_expint_En(static_cast<int>(p.re[0]), p.re[1]); });
        }
    }
}

void registerIntegrals() {
    dawsonCases();
    fresnelCases();
    dilogCases();
    zetaCases();
    expnCases();
    siciCases();
    shichiCases();
    expnSweep();
}

// Constructing this object hands registerIntegrals to the harness; no code here calls it directly.
// Nothing refers to the object by name, so a linker may drop it if this code is put in a static
// library.
const Family family(40, "integrals", registerIntegrals);

} // namespace
} // namespace kbench
