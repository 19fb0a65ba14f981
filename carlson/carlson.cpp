// Carlson's symmetric elliptic integrals by the duplication theorem: each
// pass replaces every argument a by (a + lambda)/4, which leaves the
// integral unchanged (up to a known term for RD and RJ) and draws the
// arguments towards their mean; once every relative deviation from the
// mean is below errtol, a short Taylor series in the deviations finishes
// the job.
#include "carlson/carlson.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "kernels/double_double.h"
#include "kernels/fma_clones.h"

namespace kestrum::carlson {

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

// Upper bound on duplication passes.  Valid arguments need far fewer: RC,
// RF and RD at most 15 over their whole accepted range, RJ at most about
// 345 (x, y, z at the bottom of the range and p at the top, where p
// shrinks by a factor of 4 per pass while x, y, z stay put).  The cap only
// stops a loop whose tolerance is not a positive number.
constexpr int MAX_PASSES = 1000;

bool anyNaN(double a, double b) { return std::isnan(a) || std::isnan(b); }
bool anyNaN(double a, double b, double c) { return anyNaN(a, b) || std::isnan(c); }

// errtol^(3/4), where the seventh-order series of RF, RD and RJ stopped
// (the series now run further and stop at a multiple of it); the tolerance
// the user functions pass is answered without the two roots.
double stopTolerance(double errtol) {
    return errtol == 0.001 ? 0.005623413251903491 : std::sqrt(errtol * std::sqrt(errtol));
}

// a + b rounded, its rounding added to err.
double twoSum(double a, double b, double& err) {
    const double s = a + b, bb = s - a;
    err += (a - (s - bb)) + (b - bb);
    return s;
}

// 3 (sigma + sigmal) + power4 (1 + t) A^(-3/2), the end of RD and RJ, where
// A is the exact mean of the last arguments and mu its rounded value.  The
// deviations from mu sum to e1 = 5 (mu - A)/mu (to about 1% of it), so that
// A^(-3/2) = mu^(-3/2) (1 + 0.3 e1); 3 sigma = 2 sigma + sigma is summed with
// its rounding.  mu^(-3/2) = 1/(mu sqrt(mu)) carries the roundings of the
// root, the product and the quotient to first order (by fma: the callers
// are compiled with and without FMA), as the last term weighs more now
// that the duplication stops earlier.
[[gnu::always_inline]] inline double finish(double sigma, double sigmal, double power4, double mu, double t,
                                            double e1) {
    double err = 3.0 * sigmal;
    const double s3 = twoSum(2.0 * sigma, sigma, err);
    const double h = std::sqrt(mu), p = mu * h, q = 1.0 / p;
    const double dh = std::fma(-h, h, mu) / (2.0 * mu);  // sqrt(mu) = h (1 + dh)
    const double pe = std::fma(mu, h, -p);               // mu h = p + pe
    const double dq = -std::fma(q, p, -1.0);             // 1/p = q (1 + dq)
    const double corr = dq - (pe * q + dh);
    return s3 + (err + power4 * q * (1.0 + ((t + 0.3 * e1) + corr)));
}

// The series of RF in the elementary symmetric functions E2, E3 of the
// three relative deviations: the coefficient of E2^a E3^b is
// (-1)^a (1/2)_(a+b) / (a! b! (2N + 1)) with N = 2a + 3b (numerator and
// denominator exact in double, so that each coefficient is the rational
// correctly rounded).
constexpr double rfCoefficient(int a, int b) {
    double num = 1.0, den = 2.0 * (2 * a + 3 * b) + 1.0;
    for (int i = 0; i < a + b; ++i) num *= 0.5 + i;
    for (int i = 2; i <= a; ++i) den *= i;
    for (int i = 2; i <= b; ++i) den *= i;
    return (a % 2 != 0 ? -num : num) / den;
}

// Terms to order 19, where RF stops its duplication: at a largest deviation
// d = 0.09 the terms left out are below 6e-24 (measured with mpmath over
// the shapes of the deviations), against 1.5e-20 of the seventh-order series
// at d = errtol^(3/4) = 0.0056 and 2.4e-20 of the fifth-order one at
// errtol = 0.001 for which the tolerance was set.  On arguments spread over
// six decades that is 3.3 passes of the duplication on average instead of
// 5.3.
constexpr int RF_ORDER = 19;
constexpr double RF_TOL = 0.09;  // 16 x 0.005623..., errtol^(3/4) for 0.001

template <int a, int b>
constexpr double rfc = rfCoefficient(a, b);

// sum over 1 <= 2a + 3b <= 19 of the coefficients times E2^a E3^b, by
// Horner's rule in E2 for each power of E3 and then in E3; the
// coefficients are constants of the compilation.
double rfSeries(double e2, double e3) {
    static_assert(RF_ORDER == 19, "the terms below are those of order 19");
    const double p6 = rfc<0, 6>;
    const double p5 = rfc<0, 5> + e2 * (rfc<1, 5> + e2 * (rfc<2, 5>));
    const double p4 = rfc<0, 4> + e2 * (rfc<1, 4> + e2 * (rfc<2, 4> + e2 * (rfc<3, 4>)));
    const double p3 = rfc<0, 3> + e2 * (rfc<1, 3> + e2 * (rfc<2, 3> + e2 * (rfc<3, 3> + e2 * (rfc<4, 3> + e2 * (rfc<5, 3>)))));
    const double p2 = rfc<0, 2> + e2 * (rfc<1, 2> + e2 * (rfc<2, 2> + e2 * (rfc<3, 2> + e2 * (rfc<4, 2> + e2 * (rfc<5, 2> + e2 * (rfc<6, 2>))))));
    const double p1 = rfc<0, 1> + e2 * (rfc<1, 1> + e2 * (rfc<2, 1> + e2 * (rfc<3, 1> + e2 * (rfc<4, 1> + e2 * (rfc<5, 1> + e2 * (rfc<6, 1> + e2 * (rfc<7, 1> + e2 * (rfc<8, 1>))))))));
    const double p0 = e2 * (rfc<1, 0> + e2 * (rfc<2, 0> + e2 * (rfc<3, 0> + e2 * (rfc<4, 0> + e2 * (rfc<5, 0> + e2 * (rfc<6, 0> + e2 * (rfc<7, 0> + e2 * (rfc<8, 0> + e2 * (rfc<9, 0>)))))))));
    return p0 + e3 * (p1 + e3 * (p2 + e3 * (p3 + e3 * (p4 + e3 * (p5 + e3 * (p6))))));
}

// The series of RD and RJ to order 13 in the elementary symmetric functions
// E2..E5 of the five relative deviations from mu (RD: X, Y, Z, Z, Z; RJ: X,
// Y, Z, P, P), both R_{-3/2}(1/2, ..., 1/2): the sum over N of
// 3/(2N + 3) T_N, with T_N the coefficient of s^N in
// (1 + E2 s^2 - E3 s^3 + E4 s^4 - E5 s^5)^(-1/2).  The coefficients are the
// exact rationals (tools/gen_carlson_series.py; its terms to order 7 are
// those of the former series), grouped by the powers of E3, E4 and E5 with
// a polynomial in E2 for each, so that the groups run side by side.  At a
// largest deviation of 0.045 the terms past order 13 are below 1.1e-20 (RJ)
// and 6.3e-21 (RD), measured with mpmath over the shapes of the deviations,
// against 1.3e-19 and 7.8e-20 of the seventh-order series where it stopped
// (errtol^(3/4)).  E1, the rounding of mu, enters only to first order, in
// finish().
constexpr double R32_TOL = 0.045;  // 8 x 0.005623..., errtol^(3/4) for 0.001

double series32(double e2, double e3, double e4, double e5) {
    const double e3_2 = e3 * e3, e3_3 = e3_2 * e3, e3_4 = e3_2 * e3_2;
    const double e4_2 = e4 * e4, e4_3 = e4_2 * e4, e5_2 = e5 * e5;
    const double g000 = -3.0 / 14.0 +
           e2 * (9.0 / 88.0 +
           e2 * (-1.0 / 16.0 +
           e2 * (105.0 / 2432.0 +
           e2 * (-189.0 / 5888.0 +
           e2 * (77.0 / 3072.0)))));
    const double g001 = 3.0 / 26.0 +
           e2 * (-9.0 / 68.0 +
           e2 * (15.0 / 112.0 +
           e2 * (-21.0 / 160.0 +
           e2 * (945.0 / 7424.0))));
    const double g002 = 9.0 / 184.0 +
           e2 * (-5.0 / 48.0);
    const double g010 = -3.0 / 22.0 +
           e2 * (3.0 / 20.0 +
           e2 * (-45.0 / 304.0 +
           e2 * (105.0 / 736.0 +
           e2 * (-35.0 / 256.0))));
    const double g011 = -3.0 / 28.0 +
           e2 * (9.0 / 40.0 +
           e2 * (-315.0 / 928.0));
    const double g020 = 9.0 / 152.0 +
           e2 * (-45.0 / 368.0 +
           e2 * (35.0 / 192.0));
    const double g021 = 45.0 / 464.0;
    const double g030 = -5.0 / 144.0;
    const double g100 = 1.0 / 6.0 +
           e2 * (-9.0 / 52.0 +
           e2 * (45.0 / 272.0 +
           e2 * (-5.0 / 32.0 +
           e2 * (189.0 / 1280.0 +
           e2 * (-2079.0 / 14848.0)))));
    const double g101 = 9.0 / 76.0 +
           e2 * (-45.0 / 184.0 +
           e2 * (35.0 / 96.0));
    const double g102 = 45.0 / 464.0;
    const double g110 = -9.0 / 68.0 +
           e2 * (15.0 / 56.0 +
           e2 * (-63.0 / 160.0 +
           e2 * (945.0 / 1856.0)));
    const double g111 = -5.0 / 24.0;
    const double g120 = 9.0 / 80.0 +
           e2 * (-315.0 / 928.0);
    const double g200 = 3.0 / 40.0 +
           e2 * (-45.0 / 304.0 +
           e2 * (315.0 / 1472.0 +
           e2 * (-35.0 / 128.0)));
    const double g201 = 9.0 / 80.0 +
           e2 * (-315.0 / 928.0);
    const double g210 = -45.0 / 368.0 +
           e2 * (35.0 / 96.0);
    const double g300 = 5.0 / 112.0 +
           e2 * (-21.0 / 160.0 +
           e2 * (945.0 / 3712.0));
    const double g310 = -105.0 / 928.0;
    const double g400 = 35.0 / 1152.0;
    return e2 * g000 +
           e5 * g001 +
           e5_2 * g002 +
           e4 * g010 +
           e4*e5 * g011 +
           e4_2 * g020 +
           e4_2*e5 * g021 +
           e4_3 * g030 +
           e3 * g100 +
           e3*e5 * g101 +
           e3*e5_2 * g102 +
           e3*e4 * g110 +
           e3*e4*e5 * g111 +
           e3*e4_2 * g120 +
           e3_2 * g200 +
           e3_2*e5 * g201 +
           e3_2*e4 * g210 +
           e3_3 * g300 +
           e3_3*e4 * g310 +
           e3_4 * g400;
}

} // namespace

double rc_(const double* x, const double* y, const double* errtol, std::int32_t* ierr) {
    static const double lolim = 1.113e-307;
    static const double uplim = 3.59e307;
    static const double c1 = 0.1428571428571428;  // 1/7
    static const double c2 = 0.4090909090909091;  // 9/22

    *ierr = 1;
    if (anyNaN(*x, *y)) return NaN;
    if (*x < 0.0 || *y <= 0.0) return NaN;
    if (*x + *y < lolim) return NaN;
    if (std::max(*x, *y) > uplim) return NaN;
    *ierr = 0;

    double xn = *x, yn = *y;
    const double tol = *errtol;
    for (int pass = 0;; ++pass) {
        // The deviation (y - mu)/mu below errtol, with mu = sum/3, tested as
        // |3y - sum| < errtol sum: no division per pass.
        const double sum = xn + yn + yn;
        if (std::fabs(3.0 * yn - sum) < tol * sum) break;
        if (pass == MAX_PASSES) {
            *ierr = 1;
            return NaN;
        }
        const double lamda = 2.0 * std::sqrt(xn) * std::sqrt(yn) + yn;
        xn = (xn + lamda) * 0.25;
        yn = (yn + lamda) * 0.25;
    }
    const double mu = (xn + yn + yn) / 3.0;
    const double sn = (yn + mu) / mu - 2.0;
    const double s = sn * sn * (0.3 + sn * (c1 + sn * (0.375 + sn * c2)));
    return (1.0 + s) / std::sqrt(mu);
}

namespace {

// RC(x, y) for the terms of RJ, whose arguments are valid by construction:
// the duplication of rc_ with its series carried to the seventh order
// (+ 159 s^6/208 + 9 s^7/8, truncation about 2 s^8), so that it stops at
// |s| < tol = 0.84 (errtol/2)^(3/4) (0.0028 for errtol = 0.001), where that
// truncation stays below the one of the fifth-order series at errtol/2
// (about 0.76 (errtol/2)^6).  A tolerance that is not a positive number
// stops at the cap of passes here and is reported by RJ's own loop.
double rcForRj(double xn, double yn, double tol) {
    static const double c1 = 0.1428571428571428;  // 1/7
    static const double c2 = 0.4090909090909091;  // 9/22
    constexpr double c3 = 159.0 / 208.0;
    for (int pass = 0;; ++pass) {
        const double sum = xn + yn + yn;
        if (std::fabs(3.0 * yn - sum) < tol * sum || pass == MAX_PASSES) break;
        const double lamda = 2.0 * std::sqrt(xn) * std::sqrt(yn) + yn;
        xn = (xn + lamda) * 0.25;
        yn = (yn + lamda) * 0.25;
    }
    const double mu = (xn + yn + yn) / 3.0;
    const double sn = (yn + mu) / mu - 2.0;
    const double s = sn * sn * (0.3 + sn * (c1 + sn * (0.375 + sn * (c2 + sn * (c3 + sn * 1.125)))));
    return (1.0 + s) / std::sqrt(mu);
}

// sqrt(v) as r + its rounding (v - r^2)/(2r), r = sqrt(v) rounded.
kernels::DD rootWithRounding(double v, double r) {
    return {r, r > 0.0 ? std::fma(-r, r, v) / (2.0 * r) : 0.0};
}

// RC(1, 1 + e) for e >= -1/2: atan(sqrt e)/sqrt e above 0,
// atanh(sqrt(-e))/sqrt(-e) below; for |e| < 2^-6 the series
// sum (-e)^k/(2k + 1) to k = 8, the next term below 2^-58.
double rcOnePlus(double e) {
    if (std::fabs(e) < 0x1p-6) {
        constexpr double c[9] = {1.0, -1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, -1.0 / 15, 1.0 / 17};
        double r = c[8];
        for (int k = 7; k >= 0; --k) r = r * e + c[k];
        return r;
    }
    if (e > 0.0) {
        const double s = std::sqrt(e);
        return std::atan(s) / s;
    }
    const double s = std::sqrt(-e);
    return std::atanh(s) / s;
}

} // namespace

KESTRUM_FMA_CLONES double rf_(const double* x, const double* y, const double* z, const double* errtol, std::int32_t* ierr) {
    static const double lolim = 1.113e-307;
    static const double uplim = 3.59e307;

    *ierr = 1;
    if (anyNaN(*x, *y, *z)) return NaN;
    if (std::min({*x, *y, *z}) < 0.0) return NaN;
    if (std::min({*x + *y, *x + *z, *y + *z}) < lolim) return NaN;
    if (std::max({*x, *y, *z}) > uplim) return NaN;
    *ierr = 0;

    double xn = *x, yn = *y, zn = *z;
    // The series below runs to the nineteenth order in the deviations (see
    // RF_ORDER): for errtol = 0.001 the duplication stops at d < 0.09,
    // otherwise at 16 errtol^(3/4) if that is smaller, where the terms left
    // out stay below those of the seventh-order series at errtol^(3/4).  The
    // test is |sum - 3a| < tol sum with mu = sum/3: no division per pass.
    double tol = 16.0 * stopTolerance(*errtol);  // a NaN stays, to end at the cap
    if (tol > RF_TOL) tol = RF_TOL;
    for (int pass = 0;; ++pass) {
        const double sum = xn + yn + zn, lim = tol * sum;
        if (std::fabs(sum - 3.0 * xn) < lim && std::fabs(sum - 3.0 * yn) < lim && std::fabs(sum - 3.0 * zn) < lim)
            break;
        if (pass == MAX_PASSES) {
            *ierr = 1;
            return NaN;
        }
        const double xnroot = std::sqrt(xn), ynroot = std::sqrt(yn), znroot = std::sqrt(zn);
        const double lamda = xnroot * (ynroot + znroot) + ynroot * znroot;
        xn = (xn + lamda) * 0.25;
        yn = (yn + lamda) * 0.25;
        zn = (zn + lamda) * 0.25;
    }
    // mu = sum/3 as mu + mul, with the roundings of the sum and of the
    // product by 1/3 (the remainder sum - 3 mu is exact: a small multiple
    // of the unit of mu's last place).
    constexpr double third = 1.0 / 3.0;
    const double s1 = xn + yn, e1 = (xn - (s1 - (s1 - xn))) + (yn - (s1 - xn));
    const double sum = s1 + zn, es = (s1 - (sum - (sum - s1))) + (zn - (sum - s1)) + e1;
    const double mu = sum * third, mul = (std::fma(-3.0, mu, sum) + es) * third;
    const double rmu = 1.0 / mu;
    const double xndev = (mu - xn) * rmu, yndev = (mu - yn) * rmu, zndev = (mu - zn) * rmu;
    const double e2 = xndev * yndev - zndev * zndev;
    const double e3 = xndev * yndev * zndev;
    // 1 + t with t = -E2/10 + E3/14 + E2^2/24 - 3 E2 E3/44 + ...
    const double t = rfSeries(e2, e3);
    // (1 + t) / sqrt(mu + mul) = r (1 + t + d1 + d2) to about 2^-60, with
    // h = sqrt(mu) rounded and r = h / mu (the root and the quotient side by
    // side): d1 = 1 - r h and d2 = -(mu + mul - h^2) / (2 h^2).
    const double h = std::sqrt(mu), r = h * rmu;
    const double d1 = -std::fma(r, h, -1.0);
    const double d2 = -0.5 * (std::fma(-h, h, mu) + mul) * rmu;
    return r + r * (t + (d1 + d2));
}

KESTRUM_FMA_CLONES double rd_(const double* x, const double* y, const double* z, const double* errtol, std::int32_t* ierr) {
    static const double lolim = 6.28e-206;
    static const double uplim = 2.72e202;

    *ierr = 1;
    if (anyNaN(*x, *y, *z)) return NaN;
    if (std::min(*x, *y) < 0.0) return NaN;
    if (std::min(*x + *y, *z) < lolim) return NaN;
    if (std::max({*x, *y, *z}) > uplim) return NaN;
    *ierr = 0;

    double xn = *x, yn = *y, zn = *z;
    // sigma + sigmal: the sum of the terms with the roundings of the additions.
    double sigma = 0.0, sigmal = 0.0, power4 = 1.0;
    // The series below runs to the thirteenth order in the deviations (see
    // series32): the duplication stops at d < 8 errtol^(3/4), at most 0.045,
    // where the terms left out stay below those of the seventh-order series
    // at errtol^(3/4).  The test is |mu - a| < tol mu: no division per pass.
    double tol = 8.0 * stopTolerance(*errtol);  // a NaN stays, to end at the cap
    if (tol > R32_TOL) tol = R32_TOL;
    double mu = 0.0;
    for (int pass = 0;; ++pass) {
        mu = (xn + yn + 3.0 * zn) * 0.2;
        const double lim = tol * mu;
        if (std::fabs(mu - xn) < lim && std::fabs(mu - yn) < lim && std::fabs(mu - zn) < lim) break;
        if (pass == MAX_PASSES) {
            *ierr = 1;
            return NaN;
        }
        const double xnroot = std::sqrt(xn), ynroot = std::sqrt(yn), znroot = std::sqrt(zn);
        const double lamda = xnroot * (ynroot + znroot) + ynroot * znroot;
        sigma = twoSum(sigma, power4 / (znroot * (zn + lamda)), sigmal);
        power4 *= 0.25;
        xn = (xn + lamda) * 0.25;
        yn = (yn + lamda) * 0.25;
        zn = (zn + lamda) * 0.25;
    }
    const double rmu = 1.0 / mu;
    const double xndev = (mu - xn) * rmu;
    const double yndev = (mu - yn) * rmu;
    const double zndev = (mu - zn) * rmu;
    const double ea = xndev * yndev;
    const double eb = zndev * zndev;
    const double ec = ea - eb;
    const double ed = ea - 6.0 * eb;
    // The elementary symmetric functions of the deviations (X, Y, Z, Z, Z)
    // are E2 = ed = X Y - 6 Z^2,
    // E3 = 3 X Y Z - 8 Z^3, E4 = 3 (X Y - Z^2) Z^2 and E5 = X Y Z^3.
    const double z2 = eb, exyz = ea * zndev;
    const double e3 = 3.0 * exyz - 8.0 * z2 * zndev, e4 = 3.0 * ec * z2, e5 = exyz * z2;
    const double e1 = xndev + yndev + 3.0 * zndev;
    return finish(sigma, sigmal, power4, mu, series32(ed, e3, e4, e5), e1);
}

KESTRUM_FMA_CLONES double rj_(const double* x, const double* y, const double* z, const double* p,
                                 const double* errtol, std::int32_t* ierr) {
    static const double lolim = 4.81e-103;
    static const double uplim = 9.89e101;

    *ierr = 1;
    if (anyNaN(*x, *y, *z) || std::isnan(*p)) return NaN;
    if (std::min({*x, *y, *z}) < 0.0) return NaN;
    if (std::min({*x + *y, *x + *z, *y + *z, *p}) < lolim) return NaN;
    if (std::max({*x, *y, *z, *p}) > uplim) return NaN;
    *ierr = 0;

    double xn = *x, yn = *y, zn = *z, pn = *p;
    // sigma + sigmal: the sum of the terms with the roundings of the additions.
    double sigma = 0.0, sigmal = 0.0, power4 = 1.0;
    const double tolrc = *errtol == 0.001 ? 0.0028 : 0.84 * stopTolerance(0.5 * *errtol);
    // The series below runs to the thirteenth order (see series32): every
    // deviation below 8 errtol^(3/4), at most 0.045, tested as
    // |mu - a| < tol mu.
    double tol = 8.0 * stopTolerance(*errtol);  // a NaN stays, to end at the cap
    if (tol > R32_TOL) tol = R32_TOL;
    if (!(tol > 0.0)) {
        // No pass could meet the test: refused at once, as at the cap.
        *ierr = 1;
        return NaN;
    }
    double mu = 0.0;
    double deltaScaled = (pn - xn) * (pn - yn) * (pn - zn);
    for (int pass = 0;; ++pass) {
        mu = (xn + yn + zn + pn + pn) * 0.2;
        const double lim = tol * mu;
        if (std::fabs(mu - xn) < lim && std::fabs(mu - yn) < lim && std::fabs(mu - zn) < lim &&
            std::fabs(mu - pn) < lim)
            break;
        if (pass == MAX_PASSES) {
            *ierr = 1;
            return NaN;
        }
        const double xnroot = std::sqrt(xn), ynroot = std::sqrt(yn), znroot = std::sqrt(zn);
        const double lamda = xnroot * (ynroot + znroot) + ynroot * znroot;
        // The pass's term RC(alfa, beta) = 2 RC(1, 1 + e) / d with
        // d = (sqrt p + sqrt x)(sqrt p + sqrt y)(sqrt p + sqrt z) and
        // e = delta / d^2, delta = (p - x)(p - y)(p - z) of this pass, which
        // is that of the first pass over 64^pass (each difference is
        // quartered): no cancellation as the arguments close in.  e falls
        // by about 64 per pass, so that after the first one or two RC is a
        // short series.  Near e = -1 (p far below x, y, z) 1 + e would
        // cancel: there the duplication of RC takes alfa and beta as before.
        // The first pass's term is the largest and there RC(1, 1 + e) is
        // farthest from 1: d is formed in double-double from the roots
        // with their roundings, and e and 2/d are corrected by its low part.
        const double pnroot = std::sqrt(pn);
        double dm, dml = 0.0;
        if (pass == 0) {
            using kernels::DD;
            const DD pr = rootWithRounding(pn, pnroot);
            const DD dd = kernels::ddMul(kernels::ddMul(kernels::ddAdd(pr, rootWithRounding(xn, xnroot)),
                                                        kernels::ddAdd(pr, rootWithRounding(yn, ynroot))),
                                         kernels::ddAdd(pr, rootWithRounding(zn, znroot)));
            dm = dd.hi;
            dml = dd.lo;
        } else {
            dm = (pnroot + xnroot) * (pnroot + ynroot) * (pnroot + znroot);
        }
        const double dm2 = dm * dm, rel = dml / dm;
        double em = deltaScaled / dm2;
        if (pass == 0) em -= em * ((std::fma(dm, dm, -dm2) / dm2) + 2.0 * rel);
        double rc;
        if (em >= -0.5) {
            rc = 2.0 * rcOnePlus(em) / dm;
            rc -= rc * rel;
        } else {
            double alfa = pn * (xnroot + ynroot + znroot) + xnroot * ynroot * znroot;
            alfa = alfa * alfa;
            const double beta = pn * (pn + lamda) * (pn + lamda);
            rc = rcForRj(alfa, beta, tolrc);
        }
        sigma = twoSum(sigma, power4 * rc, sigmal);
        power4 *= 0.25;
        deltaScaled *= 1.0 / 64.0;
        xn = (xn + lamda) * 0.25;
        yn = (yn + lamda) * 0.25;
        zn = (zn + lamda) * 0.25;
        pn = (pn + lamda) * 0.25;
    }
    const double rmu = 1.0 / mu;
    const double xndev = (mu - xn) * rmu;
    const double yndev = (mu - yn) * rmu;
    const double zndev = (mu - zn) * rmu;
    const double pndev = (mu - pn) * rmu;
    const double ea = xndev * (yndev + zndev) + yndev * zndev;
    const double eb = xndev * yndev * zndev;
    const double ec = pndev * pndev;
    const double e2 = ea - 3.0 * ec;
    const double e3 = eb + 2.0 * pndev * (ea - ec);
    // E4 and E5 of the deviations (x, y, z, p, p).
    const double e4 = pndev * (2.0 * eb + pndev * ea), e5 = ec * eb;
    const double e1 = xndev + yndev + zndev + 2.0 * pndev;
    return finish(sigma, sigmal, power4, mu, series32(e2, e3, e4, e5), e1);
}

} // namespace kestrum::carlson
