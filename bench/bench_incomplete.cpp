// Incomplete gamma and beta integrals, their inverses, 1F1 and 2F1 against
// Boost.Math and GSL.  All of them are regularised on every side: P and Q,
// I_x(a, b); the inverses are those of Q (igami) and of I_x (ibetai).
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <boost/math/special_functions/hypergeometric_1F1.hpp>
#include <boost/math/special_functions/hypergeometric_pFq.hpp>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_hyperg.h>

#include <cmath>
#include <cstdio>

#include "bench/harness.h"
#include "bench/peers.h"
#include "kernels/hypergeometric.h"
#include "kernels/incomplete.h"

namespace kbench {
namespace {

namespace kk = kestrum::kernels;

struct Range {
    double lo, hi;
    bool logScale = false;
};

double draw(Rng& r, const Range& g) {
    return g.logScale ? r.logUniform(g.lo, g.hi) : r.uniform(g.lo, g.hi);
}

struct GammaRegion {
    const char* name;
    Range a;
    // x as a multiple of a
    Range ratio;
};

// The regions of the incomplete gamma integral: below a = 20 the series
// (x < a) and the continued fraction (x > a); from a = 20 on, the uniform
// expansion near x = a and the series or fraction away from it.
const GammaRegion gammaRegions[] = {
    {"0.1 < a < 20, x < a", {0.1, 20}, {0.05, 1}},
    {"0.1 < a < 20, x > a", {0.1, 20}, {1, 5}},
    {"20 < a < 1e4, x near a", {20, 1e4, true}, {0.7, 1.3}},
    // Further from the mean P underflows for large a; 0.5 a keeps it in range.
    {"20 < a < 1000, 0.5a < x < 0.7a", {20, 1000, true}, {0.5, 0.7}},
};

std::vector<Point> gammaPoints(const std::string& function, const GammaRegion& g) {
    return points(function + " " + g.name, [g](Rng& r) {
        const double a = draw(r, g.a);
        // Keep x above 1 where the region asks for x > a with a small a.
        return real(a, a * draw(r, g.ratio));
    });
}

void incompleteGammaCases() {
    for (const GammaRegion& g : gammaRegions) {
        auto c = makeCase("igam", g.name, "igam", 2, gammaPoints("igam", g));
        addKernel(c, [](const Point& p) { return kk::igam(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::gamma_p(p.re[0], p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gamma_inc_P(p.re[0], p.re[1]); });
    }
    for (const GammaRegion& g : gammaRegions) {
        auto c = makeCase("igamc", g.name, "igamc", 2, gammaPoints("igamc", g));
        addKernel(c, [](const Point& p) { return kk::igamc(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::gamma_q(p.re[0], p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gamma_inc_Q(p.re[0], p.re[1]); });
    }
    struct InverseRegion {
        const char* name;
        Range a, q;
    };
    for (InverseRegion g : {InverseRegion{"0.5 < a < 20, 1e-6 < q < 1", {0.5, 20}, {1e-6, 1, true}},
                            InverseRegion{"20 < a < 1e4, 1e-6 < q < 1", {20, 1e4, true}, {1e-6, 1, true}}}) {
        auto c = makeCase("igami", g.name, "igami", 2, points(std::string("igami ") + g.name, [g](Rng& r) {
                              return real(draw(r, g.a), std::min(draw(r, g.q), 0.999));
                          }));
        // The inverse is as good as the condition of Q allows.
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::igami(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::gamma_q_inv(p.re[0], p.re[1], boostPolicy); });
        // GSL's inverse of Q is that of the gamma distribution with scale 1.
        addPeer(c, "gsl", [](const Point& p) { return gsl_cdf_gamma_Qinv(p.re[1], p.re[0], 1.0); });
    }
}

void incompleteBetaCases() {
    struct Region {
        const char* name;
        Range a, b, x;
    };
    // Small parameters take the power series or one of the two continued
    // fractions depending on x against a/(a + b); large ones the fractions.
    for (Region g : {Region{"0.5 < a, b < 10, 0 < x < 1", {0.5, 10}, {0.5, 10}, {0.001, 0.999}},
                     Region{"a, b < 1, 0 < x < 1", {0.05, 1}, {0.05, 1}, {0.001, 0.999}},
                     Region{"100 < a, b < 1e4, x near a/(a+b)", {100, 1e4, true}, {100, 1e4, true}, {0.9, 1.1}}}) {
        const bool relative = g.x.lo > 0.5;
        auto c = makeCase("ibeta", g.name, "ibeta", 3, points(std::string("ibeta ") + g.name, [g, relative](Rng& r) {
                              const double a = draw(r, g.a), b = draw(r, g.b);
                              double x = draw(r, g.x);
                              if (relative) x = std::min(0.999, x * a / (a + b));
                              return real(a, b, x);
                          }));
        addKernel(c, [](const Point& p) { return kk::incbet(p.re[0], p.re[1], p.re[2]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ibeta(p.re[0], p.re[1], p.re[2], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_beta_inc(p.re[0], p.re[1], p.re[2]); });
    }
    for (Region g : {Region{"0.5 < a, b < 10, 0 < y < 1", {0.5, 10}, {0.5, 10}, {0.001, 0.999}},
                     Region{"100 < a, b < 1e4, 0 < y < 1", {100, 1e4, true}, {100, 1e4, true}, {0.001, 0.999}}}) {
        auto c = makeCase("ibetai", g.name, "ibetai", 3, points(std::string("ibetai ") + g.name, [g](Rng& r) {
                              return real(draw(r, g.a), draw(r, g.b), draw(r, g.x));
                          }));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::incbi(p.re[0], p.re[1], p.re[2]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ibeta_inv(p.re[0], p.re[1], p.re[2], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_cdf_beta_Pinv(p.re[2], p.re[0], p.re[1]); });
    }
}

void hypergeometricCases() {
    struct Region {
        const char* name;
        Range a, b, x;
    };
    for (Region g : {Region{"0.1 < a, b < 5, -1 < x < 1", {0.1, 5}, {0.1, 5}, {-1, 1}},
                     Region{"0.1 < a, b < 5, 1 < x < 30", {0.1, 5}, {0.1, 5}, {1, 30}},
                     Region{"0.1 < a, b < 5, -30 < x < -1", {0.1, 5}, {0.1, 5}, {-30, -1}}}) {
        auto c = makeCase("hyp1f1", g.name, "hyp1f1", 3, points(std::string("hyp1f1 ") + g.name, [g](Rng& r) {
                              return real(draw(r, g.a), draw(r, g.b), draw(r, g.x));
                          }));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::hyperg(p.re[0], p.re[1], p.re[2]); });
        addPeer(c, "boost", [](const Point& p) {
            return boost::math::hypergeometric_1F1(p.re[0], p.re[1], p.re[2], boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_hyperg_1F1(p.re[0], p.re[1], p.re[2]); });
    }
    struct Region4 {
        const char* name;
        Range x;
    };
    // The power series near 0, the transformations towards x = +-1.
    for (Region4 g : {Region4{"0.1 < a, b, c < 5, -0.5 < x < 0.5", {-0.5, 0.5}},
                      Region4{"0.1 < a, b, c < 5, 0.5 < x < 0.95", {0.5, 0.95}},
                      Region4{"0.1 < a, b, c < 5, -0.95 < x < -0.5", {-0.95, -0.5}}}) {
        auto c = makeCase("hyp2f1", g.name, "hyp2f1", 4, points(std::string("hyp2f1 ") + g.name, [g](Rng& r) {
                              // c - a - b away from the integers, where the
                              // transformations have their own limit forms.
                              double a, b, cc;
                              do {
                                  a = r.uniform(0.1, 5);
                                  b = r.uniform(0.1, 5);
                                  cc = r.uniform(0.1, 5);
                              } while (std::fabs(cc - a - b - std::nearbyint(cc - a - b)) < 0.05 ||
                                       std::fabs(a - b - std::nearbyint(a - b)) < 0.05);
                              return real(a, b, cc, draw(r, g.x));
                          }));
        c->tolerance = 1e-8;
        addKernel(c, [](const Point& p) { return kk::hyp2f1(p.re[0], p.re[1], p.re[2], p.re[3]); });
        addPeer(c, "boost", [](const Point& p) {
            return boost::math::hypergeometric_pFq({p.re[0], p.re[1]}, {p.re[2]}, p.re[3],
                                                   static_cast<double*>(nullptr), boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_hyperg_2F1(p.re[0], p.re[1], p.re[2], p.re[3]); });
    }
}

// The cost near x = a as a grows: the series and the continued fraction
// need about sqrt(a) terms there, so below a = 20 the cost grows; from 20 on
// the uniform expansion takes a fixed number of terms.
void igamSweep() {
    for (double a : {1.0, 4.0, 10.0, 19.0, 20.0, 100.0, 1e3, 1e4, 1e5, 1e6}) {
        char param[32];
        std::snprintf(param, sizeof param, "a = %g", a);
        auto c = makeSweepPoint("igam(a, x), x within 2 sqrt(a) of a", param, 2,
                                points(std::string("igam sweep ") + param, [a](Rng& r) {
                                    return real(a, std::max(0.01, a + 2.0 * std::sqrt(a) * r.uniform(-1, 1)));
                                }));
        addKernel(c, [](const Point& p) { return kk::igam(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::gamma_p(p.re[0], p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gamma_inc_P(p.re[0], p.re[1]); });
    }
}

// The continued fractions of the incomplete beta integral near the mean
// a/(a + b): the number of terms grows like sqrt(a) there (each fraction is
// capped at 300 terms).
void ibetaSweep() {
    for (double a : {1.0, 10.0, 100.0, 1e3, 1e4, 1e5}) {
        char param[32];
        std::snprintf(param, sizeof param, "a = b = %g", a);
        auto c = makeSweepPoint("ibeta(a, a, x), x near 1/2", param, 3, points(std::string("ibeta sweep ") + param, [a](Rng& r) {
                                    return real(a, a, 0.5 + r.uniform(-0.5, 0.5) / std::sqrt(a + 4.0));
                                }));
        addKernel(c, [](const Point& p) { return kk::incbet(p.re[0], p.re[1], p.re[2]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ibeta(p.re[0], p.re[1], p.re[2], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_beta_inc(p.re[0], p.re[1], p.re[2]); });
    }
}

void registerIncomplete() {
    incompleteGammaCases();
    incompleteBetaCases();
    hypergeometricCases();
    igamSweep();
    ibetaSweep();
}

const Family family(20, "incomplete", registerIncomplete);

} // namespace
} // namespace kbench
