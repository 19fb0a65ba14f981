// The gamma family against Boost.Math and GSL: gamma, log-gamma, 1/gamma,
// beta, log-beta, digamma, binomial coefficient, semifactorial, and the
// complex log-gamma and digamma.
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/binomial.hpp>
#include <boost/math/special_functions/digamma.hpp>
#include <boost/math/special_functions/factorials.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <gsl/gsl_sf_gamma.h>
#include <gsl/gsl_sf_psi.h>
#include <gsl/gsl_sf_result.h>

#include <cmath>

#include "bench/harness.h"
#include "bench/peers.h"
#include "kernels/complex.h"
#include "kernels/gamma.h"

namespace kbench {
namespace {

namespace kk = kestrum::kernels;

// A real argument away from the integers (the poles of the negative side).
double offInteger(Rng& r, double lo, double hi) {
    double x;
    // Redraws while x is within 1e-3 of an integer: 2.9996 is 0.0004 from 3 and is rejected. About
    // 0.2 percent of the draws in a wide range are lost this way. The integers on the positive
    // side are avoided too, though gamma has no poles there.
    do x = r.uniform(lo, hi);
    while (std::fabs(x - std::nearbyint(x)) < 1e-3);
    return x;
}

void gammaCases() {
    struct Region {
        const char* name;
        double lo, hi;
    };
    // The outer bounds follow the double range. gamma(171) is 170!, about 7.3e306, and overflow
    // comes before x = 172. By reflection |gamma| near -170 is at least pi/7.3e306, about
    // 4.3e-307, still a normal number.
    for (Region g : {Region{"0 < x < 3", 0.01, 3}, Region{"3 < x < 33", 3, 33}, Region{"33 < x < 171", 33, 171},
                     Region{"-33 < x < 0", -33, 0}, Region{"-170 < x < -33", -170, -33}}) {
        auto c = makeCase("gamma", g.name, "", 1,
                          points(std::string("gamma ") + g.name,
                                 [g](Rng& r) { return real(offInteger(r, g.lo, g.hi)); }));
        addKernel(c, [](const Point& p) { return kk::gamma(p.re[0]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::tgamma(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gamma(p.re[0]); });
    }
}

void lgamCases() {
    struct Region {
        const char* name;
        double lo, hi;
        bool logScale;
    };
    // The last region gives magnitudes, not signed bounds, because a logarithmic scale needs a
    // positive range; the sampler puts the sign on.
    for (Region g : {Region{"0 < x < 13", 0.01, 13, false}, Region{"13 < x < 1000", 13, 1000, false},
                     Region{"1000 < x < 1e8", 1000, 1e8, true}, Region{"-34 < x < 0", -34, 0, false},
                     Region{"-1e4 < x < -34", 34, 1e4, true}}) {
        auto c = makeCase("lgam", g.name, "lgam", 1, points(std::string("lgam ") + g.name, [g](Rng& r) {
                              if (!g.logScale) return real(offInteger(r, g.lo, g.hi));
                              // In the last region the whole part is kept and the fraction redrawn
                              // before negating: 57.3 with a fraction of 0.4 gives -57.4, at least
                              // 0.01 from a pole. The region is recognised by its lower bound of
                              // 34, so another logarithmic region starting at 34 would be negated
                              // as well.
                              const double x = r.logUniform(g.lo, g.hi);
                              // The negative region: same magnitudes, off the poles.
                              if (g.lo == 34) return real(-(std::floor(x) + r.uniform(0.01, 0.99)));
                              return real(x);
                          }));
        // The user function carries the phase of gamma in the imaginary part;
        // the peers give log|gamma| only.
        c->compare = Compare::RealOnly;
        addKernel(c, [](const Point& p) { return kk::lgam(p.re[0]); });
        addPeer(c, "boost", [](const Point& p) {
            // Boost returns log|gamma| and writes the sign of gamma through this pointer. The sign
            // is not used, since only the real parts are compared.
            int sign;
            return boost::math::lgamma(p.re[0], &sign, boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_lngamma(p.re[0]); });
    }
}

void rgamCases() {
    struct Region {
        const char* name;
        double lo, hi;
    };
    // 1/gamma has no poles but is zero at 0 and the negative integers, so offInteger here keeps
    // the points away from zeros, where a relative error says little.
    for (Region g : {Region{"-34 < x < 34.8", -34, 34.8}, Region{"34.8 < x < 171", 34.8, 171},
                     Region{"-170 < x < -34", -170, -34}}) {
        auto c = makeCase("rgam", g.name, "rgam", 1,
                          points(std::string("rgam ") + g.name,
                                 [g](Rng& r) { return real(offInteger(r, g.lo, g.hi)); }));
        addKernel(c, [](const Point& p) { return kk::rgamma(p.re[0]); });
        // GSL is the only peer row, as Boost.Math has no reciprocal gamma function.
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gammainv(p.re[0]); });
    }
}

void betaCases() {
    struct Region {
        const char* name;
        double lo, hi;
    };
    // Small and moderate arguments take the product of gamma values; large
    // ones the sum of log-gammas.
    for (Region g : {Region{"0.1 < a, b < 10", 0.1, 10}, Region{"10 < a, b < 80", 10, 80},
                     Region{"100 < a, b < 1000", 100, 1000}}) {
        // The regions lie on either side of the overflow of gamma(a + b). With a and b up to 80
        // the sum is at most 160, and gamma(160) is about 2.9e282; with both above 100 the sum
        // passes 200, beyond the limit near 171.6.
        auto c = makeCase("beta", g.name, "beta", 2, points(std::string("beta ") + g.name, [g](Rng& r) {
                              return real(r.uniform(g.lo, g.hi), r.uniform(g.lo, g.hi));
                          }));
        addKernel(c, [](const Point& p) { return kk::beta(p.re[0], p.re[1]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::beta(p.re[0], p.re[1], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_beta(p.re[0], p.re[1]); });
    }
    {
        // Boost.Math defines B only for positive arguments.
        auto c = makeCase("beta", "-10 < a, b < 0", "beta", 2, points("beta negative", [](Rng& r) {
                              // a and b are each kept off the poles, but their sum is not: for a =
                              // -2.3 and b = -1.7 it is -4, where 1/gamma(a + b) makes B vanish.
                              return real(offInteger(r, -10, 0), offInteger(r, -10, 0));
                          }));
        addKernel(c, [](const Point& p) { return kk::beta(p.re[0], p.re[1]); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_beta(p.re[0], p.re[1]); });
    }
    // The logarithm stays usable where B itself does not: B(1e4, 1e4) is of the order of 4^-10000,
    // far below the smallest double, while its logarithm is about -13866.
    for (Region g : {Region{"0.1 < a, b < 10", 0.1, 10}, Region{"100 < a, b < 1e4", 100, 1e4}}) {
        auto c = makeCase("lbeta", g.name, "lbeta", 2, points(std::string("lbeta ") + g.name, [g](Rng& r) {
                              return real(r.uniform(g.lo, g.hi), r.uniform(g.lo, g.hi));
                          }));
        addKernel(c, [](const Point& p) { return kk::lbeta(p.re[0], p.re[1]); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_lnbeta(p.re[0], p.re[1]); });
    }
}

void psiCases() {
    struct Region {
        const char* name;
        double lo, hi;
        bool logScale;
    };
    for (Region g : {Region{"0 < x < 10", 0.01, 10, false}, Region{"10 < x < 1e6", 10, 1e6, true},
                     Region{"-10 < x < 0", -10, 0, false}}) {
        auto c = makeCase("Psi", g.name, "Psi", 1, points(std::string("Psi ") + g.name, [g](Rng& r) {
                              // The logarithmic region is entirely positive and meets no poles, so
                              // it skips the redraw that the two linear regions share.
                              return real(g.logScale ? r.logUniform(g.lo, g.hi) : offInteger(r, g.lo, g.hi));
                          }));
        addKernel(c, [](const Point& p) { return kk::psi(p.re[0]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::digamma(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_psi(p.re[0]); });
    }
}

void binomialCases() {
    struct Region {
        const char* name;
        int nlo, nhi, kmax;
    };
    // The peers take integer n only; below 56 kestrum divides factorials,
    // above it goes through log-gamma.
    for (Region g : {Region{"integer n < 56", 0, 55, 55}, Region{"integer 56 < n < 1000", 56, 1000, 40}}) {
        auto c = makeCase("binomial", g.name, "binomial", 2, points(std::string("binomial ") + g.name, [g](Rng& r) {
                              const auto n = r.integer(g.nlo, g.nhi);
                              // k never exceeds n: n = 3 allows 0 to 3, n = 1000 allows 0 to 40,
                              // where the coefficient is about 5.6e71 and far from overflow. The
                              // template argument is spelled out because n and kmax have different
                              // integer types.
                              const auto k = r.integer(0, std::min<std::int64_t>(n, g.kmax));
                              return real(static_cast<double>(n), static_cast<double>(k));
                          }));
        addKernel(c, [](const Point& p) { return kk::bino(p.re[0], static_cast<std::int32_t>(p.re[1])); });
        addPeer(c, "boost", [](const Point& p) {
            // The result type has to be named, since both arguments are unsigned and give Boost
            // nothing to deduce it from. The casts need non-negative values, which the sampler
            // provides.
            return boost::math::binomial_coefficient<double>(static_cast<unsigned>(p.re[0]),
                                                             static_cast<unsigned>(p.re[1]), boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) {
            return gsl_sf_choose(static_cast<unsigned>(p.re[0]), static_cast<unsigned>(p.re[1]));
        });
    }
    {
        // Real a: no peer offers it; kestrum alone, for the record.
        auto c = makeCase("binomial", "real -50 < a < 50, k < 20", "binomial", 2, points("binomial real", [](Rng& r) {
                              // a stays off the integers, where the coefficient can be exactly
                              // zero, as for a = 3 and k = 5. k is drawn as an integer because the
                              // kernel takes it as one.
                              return real(offInteger(r, -50, 50), static_cast<double>(r.integer(0, 20)));
                          }));
        addKernel(c, [](const Point& p) { return kk::bino(p.re[0], static_cast<std::int32_t>(p.re[1])); });
    }
}

void sfactCases() {
    struct Region {
        const char* name;
        int lo, hi;
    };
    // The upper end is set by the double range: 299!! is about 3.8e306, while 301!! would
    // overflow.
    for (Region g : {Region{"n < 35", 0, 34}, Region{"35 < n < 60", 35, 59}, Region{"60 < n < 300", 60, 299}}) {
        auto c = makeCase("sfact", g.name, "sfact", 1, points(std::string("sfact ") + g.name, [g](Rng& r) {
                              return real(static_cast<double>(r.integer(g.lo, g.hi)));
                          }));
        addKernel(c, [](const Point& p) { return kk::semifact(static_cast<std::int32_t>(p.re[0])); });
        addPeer(c, "boost", [](const Point& p) {
            return boost::math::double_factorial<double>(static_cast<unsigned>(p.re[0]), boostPolicy);
        });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_doublefact(static_cast<unsigned>(p.re[0])); });
    }
}

// Both parts go into slot 0 because they form one argument, which is why the complex cases pass an
// argument count of 1, not 2.
Point complexPoint(double x, double y) {
    Point p;
    p.re[0] = x;
    p.im[0] = y;
    return p;
}

// Adapts the kernel, which reads and writes its own complex struct through pointers, to the Point
// and Value of the harness.
Value clgam(const Point& p) {
    const kk::cmplx z{p.re[0], p.im[0]};
    kk::cmplx w{0.0, 0.0};
    kk::clgam(&z, &w);
    return {w.r, w.i};
}

Value cpsi(const Point& p) {
    const kk::cmplx z{p.re[0], p.im[0]};
    kk::cmplx w{0.0, 0.0};
    kk::cpsi(&z, &w);
    return {w.r, w.i};
}

// GSL gives the phase of gamma reduced to (-pi, pi]; kestrum the continuous
// branch of ln gamma: the imaginary parts are compared modulo 2 pi.
Value gslLngamma(const Point& p) {
    // GSL returns each part as a value with an error estimate; only the values are kept. ln|gamma|
    // goes first and the phase second, matching the real and imaginary parts that clgam returns.
    gsl_sf_result lnr, arg;
    gsl_sf_lngamma_complex_e(p.re[0], p.im[0], &lnr, &arg);
    return {lnr.val, arg.val};
}

Value gslPsi(const Point& p) {
    gsl_sf_result re, im;
    gsl_sf_complex_psi_e(p.re[0], p.im[0], &re, &im);
    return {re.val, im.val};
}

// Complex arguments: Boost.Math has no complex gamma; GSL has ln gamma and
// psi.  The right half-plane takes Stirling's series after a shift; the left
// one the reflection formula on top.
void complexCases() {
    struct Region {
        const char* name;
        double xlo, xhi, ylo, yhi;
    };
    // The third region reaches into the half-plane with the poles, but they lie on the real axis
    // and Im z is at least 0.01, so no redraw is needed. The second region crosses the real axis
    // only at Re z of 10 and above, where there are none.
    for (Region g : {Region{"0.5 < Re z < 10, 0 < Im z < 10", 0.5, 10, 0.01, 10},
                     Region{"10 < Re z < 100, -100 < Im z < 100", 10, 100, -100, 100},
                     Region{"-10 < Re z < 0.5, 0 < Im z < 10", -10, 0.5, 0.01, 10}}) {
        auto l = makeCase("lgam, complex z", g.name, "lgam", 1, points(std::string("clgam ") + g.name, [g](Rng& r) {
                              return complexPoint(r.uniform(g.xlo, g.xhi), r.uniform(g.ylo, g.yhi));
                          }));
        // An imaginary part of 10 from the kernel and -2.566 from GSL differ by 4 pi and so count
        // as equal.
        l->compare = Compare::ImagMod2Pi;
        addKernel(l, clgam);
        addPeer(l, "gsl", gslLngamma);

        auto q = makeCase("Psi, complex z", g.name, "Psi", 1, points(std::string("cpsi ") + g.name, [g](Rng& r) {
                              return complexPoint(r.uniform(g.xlo, g.xhi), r.uniform(g.ylo, g.yhi));
                          }));
        // The comparison mode is left alone here: psi is single-valued, so its imaginary part has
        // no multiples of 2 pi to discount.
        addKernel(q, cpsi);
        addPeer(q, "gsl", gslPsi);
    }
}

// ln gamma(1 + iy): the shift to Re u >= 10 does not depend on y, and the
// Stirling sum needs fewer terms the larger |u|, so the cost stays bounded
// as |Im z| grows.
void clgamSweep() {
    for (double y : {0.1, 1.0, 10.0, 100.0, 1e3, 1e4, 1e6, 1e8}) {
        char param[32];
        std::snprintf(param, sizeof param, "Im z = %g", y);
        auto c = makeSweepPoint("lgam(z), Re z in (0.5, 1.5), over Im z", param, 1,
                                points(std::string("clgam sweep ") + param, [y](Rng& r) {
                                    // Im z varies by ten percent around the nominal value, 90 to
                                    // 110 for y = 100, so the spread keeps its proportion across
                                    // the nine decades.
                                    return complexPoint(r.uniform(0.5, 1.5), y * r.uniform(0.9, 1.1));
                                }));
        c->compare = Compare::ImagMod2Pi;
        addKernel(c, clgam);
        addPeer(c, "gsl", gslLngamma);
    }
}

// Below 33 gamma climbs down to [2, 3] one step at a time: the cost grows
// with x until the Stirling formula takes over.
void gammaSweep() {
    for (double x : {2.5, 4.5, 8.5, 16.5, 32.5, 34.5, 100.5}) {
        char param[32];
        std::snprintf(param, sizeof param, "x = %g", x);
        auto c = makeSweepPoint("gamma(x), x near a value", param, 1, points(std::string("gamma sweep ") + param, [x](Rng& r) {
                                    // With nominal values ending in .5, a spread of 0.4 never
                                    // reaches an integer: 8.5 draws from 8.1 to 8.9, so each point
                                    // takes the same number of unit steps, six from there down to
                                    // [2, 3]. The values 32.5 and 34.5 lie on either side of the
                                    // change at 33 and do not cross it.
                                    return real(x + r.uniform(-0.4, 0.4));
                                }));
        addKernel(c, [](const Point& p) { return kk::gamma(p.re[0]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::tgamma(p.re[0], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_gamma(p.re[0]); });
    }
}

void registerGamma() {
    gammaCases();
    lgamCases();
    rgamCases();
    betaCases();
    psiCases();
    binomialCases();
    sfactCases();
    complexCases();
    gammaSweep();
    clgamSweep();
}

// Hands registerGamma to the harness during static initialization; nothing else in the file calls
// it.
const Family family(10, "gamma", registerGamma);

} // namespace
} // namespace kbench
