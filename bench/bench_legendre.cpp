// Legendre functions and spherical harmonics against Boost.Math and GSL:
// Legendre polynomials, associated and normalised functions, functions of
// the second kind, spherical harmonics, and the cost over the degree.  The
// points of a case differ in x, so every call of a cached recurrence starts
// afresh: the rows time single evaluations, not runs of degrees.  GSL's
// functions carry the factor (-1)^m too; its spherical-harmonic normalisation sqrt((2l + 1)/(4 pi) (l - m)!/(l + m)!)
// is the normalised function over sqrt(2 pi).
#include <boost/math/special_functions/legendre.hpp>
#include <boost/math/special_functions/spherical_harmonic.hpp>
#include <gsl/gsl_sf_legendre.h>

#include <cmath>
#include <complex>
#include <cstdio>

#include "bench/harness.h"
#include "bench/peers.h"
#include "legendre/dxlegf.h"
#include "legendre/recurrence.h"

namespace kbench {
namespace {

namespace kl = kestrum::legendre;
// sqrt(2 pi), the ratio between the normalised function and the theta part of a spherical
// harmonic.
const double kSqrt2Pi = 2.5066282746310002;

// These two rely on points laid out as (l, m, ...). The real-degree case must read slot 0
// directly, since the cast would cut 7.25 to 7, and in the Yl case slot 1 holds an angle, so
// order() does not apply there.
int degree(const Point& p) { return static_cast<int>(p.re[0]); }
int order(const Point& p) { return static_cast<int>(p.re[1]); }

// (l, m, x) with l in [lo, hi], m in [0, min(l, mmax)], x in (-1, 1).
std::vector<Point> lmx(const std::string& name, int lo, int hi, int mmax, double xlo = -1, double xhi = 1) {
    return points(name, [=](Rng& r) {
        // l comes first because it bounds m: with mmax = 40, l = 25 allows m from 0 to 25. With
        // mmax = 0 the order is always 0 and the case covers plain polynomials.
        const auto l = r.integer(lo, hi);
        const auto m = r.integer(0, std::min<std::int64_t>(l, mmax));
        return real(static_cast<double>(l), static_cast<double>(m), r.uniform(xlo, xhi));
    });
}

// Evaluates one function through a routine that can return a run of them: nudiff = 0 and the same
// mu as first and last order reduce the run to a single value. The routine takes the angle, hence
// acos(x), and returns a mantissa and a separate exponent, which ldexp joins as v * 2^e.
double ferrers(double nu, int mu, double x, std::int32_t kind) {
    const double theta = std::acos(x);
    const std::int32_t nudiff = 0;
    double v;
    std::int32_t e, ierror;
    kl::dxlegf_(&nu, &nudiff, &mu, &mu, &theta, &kind, &v, &e, &ierror);
    return std::ldexp(v, e);
}

void polynomialCases() {
    for (auto [lo, hi, name] : {std::tuple{0, 20, "0 <= l <= 20"}, std::tuple{20, 200, "20 < l <= 200"}}) {
        auto c = makeCase("Plm", std::string(name) + ", m = 0", "Plm", 3, lmx(std::string("Pl ") + name, lo, hi, 0));
        addKernel(c, [](const Point& p) { return kl::legendrepol(degree(p), 0, p.re[2]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::legendre_p(degree(p), p.re[2], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_legendre_Pl(degree(p), p.re[2]); });
    }
}

void associatedCases() {
    // Without normalisation the values grow quickly with the order: |P_40^40(0)| is 79!!, about
    // 8e58. A much larger bound on l and m would leave the range of a double.
    auto c = makeCase("Plm", "0 <= m <= l <= 40", "Plm", 3, lmx("Plm", 0, 40, 40));
    c->tolerance = 1e-8;
    addKernel(c, [](const Point& p) { return kl::legendrepol(degree(p), order(p), p.re[2]); });
    addPeer(c, "boost",
            [](const Point& p) { return boost::math::legendre_p(degree(p), order(p), p.re[2], boostPolicy); });
    addPeer(c, "gsl", [](const Point& p) { return gsl_sf_legendre_Plm(degree(p), order(p), p.re[2]); });

    auto n = makeCase("plm", "0 <= m <= l <= 40", "plm", 3, lmx("plm", 0, 40, 40));
    n->tolerance = 1e-8;
    addKernel(n, [](const Point& p) { return kl::legendrepolnorm(degree(p), order(p), p.re[2]); });
    // The factor brings GSL to the kernel's normalisation. For l = m = 0 GSL returns 1/sqrt(4 pi)
    // = 0.2821, and 2.5066 times that is 0.7071 = sqrt(1/2).
    addPeer(n, "gsl", [](const Point& p) { return kSqrt2Pi * gsl_sf_legendre_sphPlm(degree(p), order(p), p.re[2]); });
}

void secondKindCases() {
    // x stops at 0.99 because Q_l has a logarithmic singularity at 1; Q_0(0.99) = atanh(0.99) is
    // about 2.65.
    auto c = makeCase("Qlm", "0 <= l <= 20, m = 0", "Qlm", 3, lmx("Ql", 0, 20, 0, 0, 0.99));
    c->tolerance = 1e-8;
    addKernel(c, [](const Point& p) { return kl::legendreq(degree(p), p.re[2]); });
    addPeer(c, "boost", [](const Point& p) { return boost::math::legendre_q(degree(p), p.re[2], boostPolicy); });
    addPeer(c, "gsl", [](const Point& p) { return gsl_sf_legendre_Ql(degree(p), p.re[2]); });

    // Real degrees: no peer offers Ferrers functions of real degree.
    auto r = makeCase("Plm", "real 0 < l < 20, m <= 4", "Plm", 3, points("Plm real", [](Rng& g) {
                          // x from 0 to 1 keeps theta = acos(x) between 0 and pi/2. The order is
                          // still an integer in slot 1, so order() can read it.
                          return real(g.uniform(0, 20) + 0.25, static_cast<double>(g.integer(0, 4)), g.uniform(0, 1));
                      }));
    addKernel(r, [](const Point& p) { return ferrers(p.re[0], order(p), p.re[2], kl::KIND_P); });
}

void harmonicCases() {
    // A point is (l, m, theta, phi) with m >= 0, and l is drawn first as the upper bound of m.
    auto c = makeCase("Ylm", "0 <= m <= l <= 40", "Ylm", 4, points("Ylm", [](Rng& r) {
                          const auto l = r.integer(0, 40);
                          return real(static_cast<double>(l), static_cast<double>(r.integer(0, l)),
                                      r.uniform(0, 3.14159), r.uniform(-3.14159, 3.14159));
                      }));
    c->tolerance = 1e-8;
    addKernel(c, [](const Point& p) {
        const int m = order(p);
        // |sin(theta)| is passed beside the cosine because it cannot be recovered from it near the
        // poles: at theta = 1e-9 the cosine rounds to 1 and 1 - x^2 gives 0.
        const double v = kl::legendrepolnorm(degree(p), m, std::cos(p.re[2]), std::fabs(std::sin(p.re[2]))) / kSqrt2Pi;
        // The phase as the user function forms it: m phi with its rounding.
        const double a = m * p.re[3], e = std::fma(static_cast<double>(m), p.re[3], -a);
        const double ca = std::cos(a), sa = std::sin(a);
        // First-order correction for the rounding error e of m phi: cos(a + e) is about ca - sa e
        // and sin(a + e) about sa + ca e. With |m phi| below 126, |e| is at most 2^-47, about
        // 7e-15, so the dropped e^2 terms do not matter.
        return Value(v * (ca - sa * e), v * (sa + ca * e));
    });
    addPeer(c, "boost", [](const Point& p) {
        return boost::math::spherical_harmonic(degree(p), order(p), p.re[2], p.re[3], boostPolicy);
    });
    addPeer(c, "gsl", [](const Point& p) {
        const int m = order(p);
        const double v = gsl_sf_legendre_sphPlm(degree(p), m, std::cos(p.re[2]));
        // The phase uses the plain rounded product; its error of at most about 7e-15 lies far
        // below the tolerance of 1e-8.
        return Value(v * std::cos(m * p.re[3]), v * std::sin(m * p.re[3]));
    });

    // The whole column m = 0 ... l of Yl, as the wrapper forms it, against
    // l + 1 single harmonics; both sides return the sum of |Y_l^m|^2.
    auto s = makeCase("Yl", "l = 40, all orders", "", 3, points("Yl", [](Rng& r) {
                          return real(40, r.uniform(0.01, 3.13), r.uniform(-3.14159, 3.14159));
                      }, 64));
    s->tolerance = 1e-8;
    addKernel(s, [](const Point& p) {
        // One entry for each order 0 to 40. The degree 40 is written out in the point, the kernel
        // and both peers, so these sizes and loop limits must change together.
        double mant[41];
        std::int32_t ex[41];
        const std::int32_t l = 40, first = 0, mode = 2;
        std::int32_t isig, ierror;
        // A single call fills the whole column, with order m as mant[m] * 2^ex[m]. The argument is
        // theta itself, not its cosine, and mode goes with that choice.
        kl::dxnrmp_(&l, &first, &l, &p.re[1], &mode, mant, ex, &isig, &ierror);
        // (a, b) holds e^(i m phi) / sqrt(2 pi), starting at m = 0. Each pass turns it by phi with
        // one complex multiplication, so sine and cosine are computed once and not for each order.
        double a = 1 / kSqrt2Pi, b = 0, sum = 0;
        const double cp = std::cos(p.re[2]), sp = std::sin(p.re[2]);
        for (int m = 0; m <= l; ++m) {
            // Applies the factor (-1)^m. It cancels in the sum of squares but belongs to the work
            // being timed.
            const double v = m & 1 ? -mant[m] : mant[m];
            const double re = std::ldexp(v * a, ex[m]), im = std::ldexp(v * b, ex[m]);
            sum += re * re + im * im;
            // The new real part waits in an because the update of b still needs the old a.
            const double an = a * cp - b * sp;
            b = a * sp + b * cp;
            a = an;
        }
        return sum;
    });
    addPeer(s, "boost", [](const Point& p) {
        double sum = 0;
        for (int m = 0; m <= 40; ++m) sum += std::norm(boost::math::spherical_harmonic(40, m, p.re[1], p.re[2], boostPolicy));
        return sum;
    });
    addPeer(s, "gsl", [](const Point& p) {
        double v[41];
        double sum = 0;
        for (int m = 0; m <= 40; ++m) {
            // The phase is left out: |e^(i m phi)| = 1, so the squares of the theta part already
            // add up to the sum of |Y_l^m|^2.
            v[m] = gsl_sf_legendre_sphPlm(40, m, std::cos(p.re[1]));
            sum += v[m] * v[m];
        }
        return sum;
    });
}

// The cost over the degree: one recurrence step per degree.
void degreeSweep() {
    // The degree rises tenfold from row to row, so a cost linear in l should rise about tenfold
    // too once fixed overhead is small.
    for (int l : {10, 100, 1000, 10000}) {
        char param[32];
        std::snprintf(param, sizeof param, "l = %d", l);
        auto c = makeSweepPoint("Plm(l, 0, x) over l", param, 3, points(std::string("Pl sweep ") + param, [l](Rng& r) {
                                    return real(l, 0, r.uniform(-1, 1));
                                }, 32));
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& p) { return kl::legendrepol(degree(p), 0, p.re[2]); });
        addPeer(c, "boost", [](const Point& p) { return boost::math::legendre_p(degree(p), p.re[2], boostPolicy); });
        addPeer(c, "gsl", [](const Point& p) { return gsl_sf_legendre_Pl(degree(p), p.re[2]); });
    }
    // The order 5 is repeated as a literal in the kernel and the peer, and l must not fall below
    // it.
    for (int l : {10, 100, 1000}) {
        char param[32];
        std::snprintf(param, sizeof param, "l = %d", l);
        auto c = makeSweepPoint("plm(l, 5, x) over l", param, 3, points(std::string("plm sweep ") + param, [l](Rng& r) {
                                    return real(l, 5, r.uniform(-1, 1));
                                }, 32));
        c->tolerance = 1e-6;
        addKernel(c, [](const Point& p) { return kl::legendrepolnorm(degree(p), 5, p.re[2]); });
        addPeer(c, "gsl", [](const Point& p) { return kSqrt2Pi * gsl_sf_legendre_sphPlm(degree(p), 5, p.re[2]); });
    }
}

void registerLegendre() {
    polynomialCases();
    associatedCases();
    secondKindCases();
    harmonicCases();
    degreeSweep();
}

const Family family(50, "legendre", registerLegendre);

} // namespace
} // namespace kbench
