// Elliptic integrals, Carlson's integrals and the Jacobian functions against
// Boost.Math and GSL.  The user functions take the modulus k, as Boost.Math
// and GSL's Legendre forms do; kestrum's kernels take the parameter m = k^2
// (the complete integrals the complementary parameter (1 - k)(1 + k)), so
// the kernel rows include that conversion, as the wrappers do.  GSL's third
// kind is written with 1 + n sin^2, kestrum's and Boost's with 1 - n sin^2:
// GSL gets -n.
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <boost/math/special_functions/ellint_3.hpp>
#include <boost/math/special_functions/ellint_rd.hpp>
#include <boost/math/special_functions/ellint_rf.hpp>
#include <boost/math/special_functions/ellint_rj.hpp>
#include <boost/math/special_functions/jacobi_elliptic.hpp>
#include <gsl/gsl_sf_ellint.h>
#include <gsl/gsl_sf_elljac.h>

#include <cmath>

#include "bench/harness.h"
#include "bench/peers.h"
#include "carlson/carlson.h"
#include "kernels/elliptic.h"

namespace kbench {
namespace {

namespace kk = kestrum::kernels;
namespace kc = kestrum::carlson;

constexpr gsl_mode_t kGslMode = GSL_PREC_DOUBLE;

// The tolerance every user function passes to the Carlson routines.
const double kCarlsonTol = 0.001;

struct Range {
    double lo, hi;
    bool logScale = false;
};

double draw(Rng& r, const Range& g) {
    return g.logScale ? r.logUniform(g.lo, g.hi) : r.uniform(g.lo, g.hi);
}

// Pi(n; asin x | k^2) from RF and RJ, the way LegendreP forms it.
double thirdKind(double x, double n, double k) {
    const double X = (1.0 - x) * (1.0 + x);
    const double ks = k * x;
    const double Y = (1.0 - ks) * (1.0 + ks);
    const double Z = 1.0;
    const double nx2 = n * x * x;
    const double P = 1.0 - nx2;
    std::int32_t ierr = 0;
    double v = kc::rf_(&X, &Y, &Z, &kCarlsonTol, &ierr);
    v += nx2 * kc::rj_(&X, &Y, &Z, &P, &kCarlsonTol, &ierr) / 3.0;
    return v * x;
}

// Pi(n | k), the way LegendrePc forms it.
double completeThirdKind(double n, double k) {
    const double X = 0.0, Y = (1.0 - k) * (1.0 + k), Z = 1.0, P = 1.0 - n;
    std::int32_t ierr = 0;
    double v = kc::rf_(&X, &Y, &Z, &kCarlsonTol, &ierr);
    v += n * kc::rj_(&X, &Y, &Z, &P, &kCarlsonTol, &ierr) / 3.0;
    return v;
}

struct ModulusRegion {
    const char* name;
    Range k;
};

// Away from k = 1 the polynomial forms are plain; towards it the logarithmic
// singularity of K sets in.
const ModulusRegion modulusRegions[] = {
    {"0 < k < 0.9", {0.0, 0.9}},
    {"0.9 < k < 1", {0.9, 0.999999}},
};

void completeCases() {
    for (const ModulusRegion& g : modulusRegions) {
        auto c = makeCase("LegendreKc", g.name, "LegendreKc", 1,
                          points(std::string("Kc ") + g.name, [g](Rng& r) { return real(draw(r, g.k)); }));
        addKernel(c, [](const Point& p) { return kk::ellpk((1.0 - p.re[0]) * (1.0 + p.re[0])); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ellint_1(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_ellint_Kcomp(p.re[0], kGslMode); });
    }
    for (const ModulusRegion& g : modulusRegions) {
        auto c = makeCase("LegendreEc", g.name, "LegendreEc", 1,
                          points(std::string("Ec ") + g.name, [g](Rng& r) { return real(draw(r, g.k)); }));
        addKernel(c, [](const Point& p) { return kk::ellpe((1.0 - p.re[0]) * (1.0 + p.re[0])); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ellint_2(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_ellint_Ecomp(p.re[0], kGslMode); });
    }
    for (const ModulusRegion& g : modulusRegions) {
        // For n < -0.1 the user function exchanges the characteristic for
        // m/n (no cancellation as n falls); the kernel row here is the plain
        // form, so the comparison stays on the range where both agree.
        auto c = makeCase("LegendrePc", std::string(g.name) + ", -0.1 < n < 0.9", "LegendrePc", 2,
                          points(std::string("Pc ") + g.name, [g](Rng& r) {
                              const double n = r.uniform(-0.1, 0.9);
                              return real(n, draw(r, g.k));
                          }));
        addKernel(c, [](const Point& p) { return completeThirdKind(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::ellint_3(p.re[1], p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_ellint_Pcomp(p.re[1], -p.re[0], kGslMode); });
    }
}

void incompleteCases() {
    // x = sin phi; the kernel rows include the arcsine, as every peer row does.
    for (const ModulusRegion& g : modulusRegions) {
        const std::string region = std::string("-1 < x < 1, ") + g.name;
        auto f = makeCase("LegendreF", region, "LegendreF", 2, points("F " + region, [g](Rng& r) {
                              const double x = r.uniform(-0.999, 0.999);
                              return real(x, draw(r, g.k));
                          }));
        addKernel(f, [](const Point& p) { return kk::ellik(std::asin(p.re[0]), p.re[1] * p.re[1]); });
        addPeer(f, "boost", [](const Point& p) {
            return boost::math::ellint_1(p.re[1], std::asin(p.re[0]), boostPolicy);
        });
        addPeer(f, "gsl", [](const Point& p) { return gsl_sf_ellint_F(std::asin(p.re[0]), p.re[1], kGslMode); });

        auto e = makeCase("LegendreE", region, "LegendreE", 2, points("E " + region, [g](Rng& r) {
                              const double x = r.uniform(-0.999, 0.999);
                              return real(x, draw(r, g.k));
                          }));
        addKernel(e, [](const Point& p) { return kk::ellie(std::asin(p.re[0]), p.re[1] * p.re[1]); });
        addPeer(e, "boost", [](const Point& p) {
            return boost::math::ellint_2(p.re[1], std::asin(p.re[0]), boostPolicy);
        });
        addPeer(e, "gsl", [](const Point& p) { return gsl_sf_ellint_E(std::asin(p.re[0]), p.re[1], kGslMode); });

        auto pi = makeCase("LegendreP", region + ", -5 < n < 0.9", "LegendreP", 3, points("P " + region, [g](Rng& r) {
                               const double x = r.uniform(-0.999, 0.999);
                               const double n = r.uniform(-5, 0.9);
                               return real(x, n, draw(r, g.k));
                           }));
        addKernel(pi, [](const Point& p) { return thirdKind(p.re[0], p.re[1], p.re[2]); });
        addPeer(pi, "boost", [](const Point& p) {
            return boost::math::ellint_3(p.re[2], p.re[1], std::asin(p.re[0]), boostPolicy);
        });
        addPeer(pi, "gsl", [](const Point& p) {
            return gsl_sf_ellint_P(std::asin(p.re[0]), p.re[2], -p.re[1], kGslMode);
        });
    }
}

void carlsonCases() {
    // Arguments over six decades, so that the duplication runs a varying
    // number of steps.
    const Range any{1e-3, 1e3, true};
    auto f = makeCase("Rf", "1e-3 < x, y, z < 1e3", "Rf", 3, points("Rf", [any](Rng& r) {
                          return real(draw(r, any), draw(r, any), draw(r, any));
                      }));
    addKernel(f, [](const Point& p) {
        std::int32_t ierr;
        return kc::rf_(&p.re[0], &p.re[1], &p.re[2], &kCarlsonTol, &ierr);
    });
    addPeer(f, "boost", [](const Point& p) { return boost::math::ellint_rf(p.re[0], p.re[1], p.re[2], boostPolicy); });
    addPeer(f, "gsl", [](const Point& p) { return gsl_sf_ellint_RF(p.re[0], p.re[1], p.re[2], kGslMode); });

    auto d = makeCase("Rd", "1e-3 < x, y, z < 1e3", "Rd", 3, points("Rd", [any](Rng& r) {
                          return real(draw(r, any), draw(r, any), draw(r, any));
                      }));
    addKernel(d, [](const Point& p) {
        std::int32_t ierr;
        return kc::rd_(&p.re[0], &p.re[1], &p.re[2], &kCarlsonTol, &ierr);
    });
    addPeer(d, "boost", [](const Point& p) { return boost::math::ellint_rd(p.re[0], p.re[1], p.re[2], boostPolicy); });
    addPeer(d, "gsl", [](const Point& p) { return gsl_sf_ellint_RD(p.re[0], p.re[1], p.re[2], kGslMode); });

    auto j = makeCase("Rj", "1e-3 < x, y, z, p < 1e3", "Rj", 4, points("Rj", [any](Rng& r) {
                          return real(draw(r, any), draw(r, any), draw(r, any), draw(r, any));
                      }));
    addKernel(j, [](const Point& p) {
        std::int32_t ierr;
        return kc::rj_(&p.re[0], &p.re[1], &p.re[2], &p.re[3], &kCarlsonTol, &ierr);
    });
    addPeer(j, "boost", [](const Point& p) {
        return boost::math::ellint_rj(p.re[0], p.re[1], p.re[2], p.re[3], boostPolicy);
    });
    addPeer(j, "gsl", [](const Point& p) { return gsl_sf_ellint_RJ(p.re[0], p.re[1], p.re[2], p.re[3], kGslMode); });
}

void jacobiCases() {
    enum Which { SN, CN, DN };
    struct Function {
        const char* name;
        Which which;
    };
    for (Function fn : {Function{"sn", SN}, Function{"cn", CN}, Function{"dn", DN}}) {
        for (const ModulusRegion& g : modulusRegions) {
            const std::string region = std::string("-10 < u < 10, ") + g.name;
            auto c = makeCase(fn.name, region, fn.name, 2, points("jacobi " + region, [g](Rng& r) {
                                  const double u = r.uniform(-10, 10);
                                  return real(u, draw(r, g.k));
                              }));
            const Which w = fn.which;
            addKernel(c, [w](const Point& p) {
                // As the user functions call it: the complement (1 - k)(1 + k)
                // in double-double beside m = k^2.
                const double ak = std::fabs(p.re[1]);
                const double a = 1.0 - ak, ae = (1.0 - a) - ak;
                const double b = 1.0 + ak, be = ak - (b - 1.0);
                const double m1 = a * b, m1lo = std::fma(a, b, -m1) + (a * be + ae * b);
                double v;
                kk::ellpjc(p.re[0], p.re[1] * p.re[1], m1, m1lo, w == SN ? &v : nullptr, w == CN ? &v : nullptr,
                           w == DN ? &v : nullptr, nullptr);
                return v;
            });
            addPeer(c, "boost", [w](const Point& p) {
                return w == SN   ? boost::math::jacobi_sn(p.re[1], p.re[0], boostPolicy)
                       : w == CN ? boost::math::jacobi_cn(p.re[1], p.re[0], boostPolicy)
                                 : boost::math::jacobi_dn(p.re[1], p.re[0], boostPolicy);
            });
            addPeer(c, "gsl", [w](const Point& p) {
                double sn, cn, dn;
                gsl_sf_elljac_e(p.re[0], p.re[1] * p.re[1], &sn, &cn, &dn);
                return w == SN ? sn : w == CN ? cn : dn;
            });
        }
    }
}

void registerElliptic() {
    completeCases();
    incompleteCases();
    carlsonCases();
    jacobiCases();
}

const Family family(30, "elliptic", registerElliptic);

} // namespace
} // namespace kbench
