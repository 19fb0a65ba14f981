// Elliptic integrals of the first and second kind and the Jacobian
// elliptic functions.  The complete integrals are polynomial
// approximations in the complementary parameter with a logarithmic term for
// the singularity at m = 1; the incomplete integrals use the descending
// Landen (arithmetic-geometric mean) transformation of the amplitude; the
// Jacobian functions use the AGM with a backward recurrence for the
// amplitude, and expansions near m = 0 and m = 1.
#include "kernels/elliptic.h"

#include <cmath>
#include <limits>

#include "functions/error_model.h"
#include "kernels/foundation.h"

namespace kestrum::kernels {

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

static const double PK[11] = {
    0.00013798286460627325, 0.0022802572400587558, 0.0079740401322041521, 0.0098582137902122596,
    0.006874896874499499, 0.006189010336376876, 0.008790782739527438, 0.014938044891680526,
    0.030885146524671201, 0.096573590281169019, 1.3862943611198906,
};

static const double QK[11] = {
    2.9407895504859849e-05, 0.00091418472386591725, 0.0059405830375316776, 0.01548505166497624,
    0.023908960271592488, 0.030120471522760404, 0.037377431417382326, 0.048828034757099827,
    0.070312499696395747, 0.12499999999987083, 0.5,
};

static const double PE[11] = {
    0.0001535525773010133, 0.0025088849216360204, 0.008687868165658896, 0.010735094905607619,
    0.0077739549251678707, 0.0075839528941351467, 0.011568843681057412, 0.021831799601555724,
    0.056805194561786058, 0.44314718056099084, 1.0,
};

static const double QE[10] = {
    3.2795489857648585e-05, 0.0010096279267935672, 0.0065060948997692752, 0.016886216399331133,
    0.026176974245449364, 0.033483390488822491, 0.04271809265189315, 0.058593663447110103,
    0.093749999719764429, 0.24999999999988831,
};

// Beyond this amplitude the reduction by multiples of pi/2 cannot be done
// in double precision; the periodic part of the integral is then below
// one unit in the last place of the secular part phi K / (pi/2).
constexpr double REDUCE_LIMIT = 4503599627370496.0 * PIO2;  // 2^52 pi/2

// Ample for the AGM at any parameter: it converges in at most 9 passes for
// 0 < m < 1 and in 13 for m down to -1e308.
constexpr int AGM_PASSES = 64;

// K(m) and E(m) for m <= 1; below 0 through the imaginary-modulus
// transformation K(m) = K(-m/(1-m)) / sqrt(1-m), E(m) = sqrt(1-m) E(-m/(1-m)),
// whose complementary parameter 1/(1-m) is formed without cancellation.
double completeK(double m) {
    if (m >= 0.0) return ellpk(1.0 - m);
    const double s = 1.0 - m;
    return ellpk(1.0 / s) / std::sqrt(s);
}

double completeE(double m) {
    if (m >= 0.0) return ellpe(1.0 - m);
    const double s = 1.0 - m;
    return ellpe(1.0 / s) * std::sqrt(s);
}

// Takes the nearest even multiple of pi/2 off the amplitude, leaving it in
// [-pi/2, pi/2) as the Landen iteration wants; returns the multiple.
double reduceAmplitude(double& phi) {
    double npio2 = std::floor(phi / PIO2);
    if (std::fmod(npio2, 2.0) != 0.0) npio2 += 1.0;
    if (npio2 != 0.0) phi = std::fma(-npio2, PIO2, phi);
    return npio2;
}

// One Landen step of the amplitude: tan(phi + atan(r t)) from t = tan(phi),
// also when the new amplitude lands on an odd multiple of pi/2 and t is
// infinite.
double nextTangent(double t, double r) {
    if (std::isinf(t)) return -(1.0 + r) / (r * t);
    return t * (1.0 + r) / (1.0 - r * t * t);
}

void domain(const char* name) { mtherr(name, KERR_DOMAIN); }

} // namespace

double ellpk(double x) {
    if (std::isnan(x)) {
        domain("ellpk");
        return NaN;
    }
    if (x < 0.0 || x > 1.0) {
        domain("ellpk");
        return 0.0;
    }
    if (x > MACHEP) return polevl(x, PK, 10) - std::log(x) * polevl(x, QK, 10);
    if (x == 0.0) {
        mtherr("ellpk", KERR_SING);
        return MAXNUM;
    }
    return ac1 - 0.5 * std::log(x);
}

double ellpe(double x) {
    if (std::isnan(x)) {
        domain("ellpe");
        return NaN;
    }
    if (x <= 0.0 || x > 1.0) {
        if (x == 0.0) return 1.0;
        domain("ellpe");
        return 0.0;
    }
    return polevl(x, PE, 10) - std::log(x) * (x * polevl(x, QE, 9));
}

double ellik(double phi, double m) {
    if (std::isnan(phi) || std::isnan(m) || std::isinf(m)) {
        domain("ellik");
        return NaN;
    }
    if (m == 0.0) return phi;
    if (m > 1.0) {
        // Reciprocal modulus: F(phi | m) = F(psi | 1/m) / sqrt(m) with
        // sin psi = sqrt(m) sin phi; real only while sqrt(m) |sin phi| <= 1
        // on the whole path, which rules out |phi| > pi/2.
        const double k = std::sqrt(m);
        const double s = k * std::sin(phi);
        if (!(std::fabs(phi) <= PIO2) || std::fabs(s) > 1.0) {
            domain("ellik");
            return NaN;
        }
        return ellik(std::asin(s), 1.0 / m) / k;
    }
    double a = 1.0 - m;
    if (a == 0.0) {
        if (std::fabs(phi) >= PIO2) {
            mtherr("ellik", KERR_SING);
            return MAXNUM;
        }
        // ln tan(pi/4 + phi/2), without the cancellation of that form near 0.
        return std::asinh(std::tan(phi));
    }
    if (std::fabs(phi) >= REDUCE_LIMIT) return (phi / PIO2) * completeK(m);

    const double npio2 = reduceAmplitude(phi);
    double K = npio2 != 0.0 ? completeK(m) : 0.0;
    const bool negate = phi < 0.0;
    if (negate) phi = -phi;

    double b = std::sqrt(a);
    double t = std::tan(phi);
    double value;
    bool done = false;
    if (std::fabs(t) > 10.0) {
        // Near pi/2: F(phi) = K - F(psi) with tan psi = 1 / (sqrt(1-m) tan phi).
        const double e = 1.0 / (b * t);
        if (std::fabs(e) < 10.0) {
            if (npio2 == 0.0) K = completeK(m);
            value = K - ellik(std::atan(e), m);
            done = true;
        }
    }
    if (!done) {
        a = 1.0;
        double c = std::sqrt(std::fabs(m));  // only its size matters: the loop's stopping test
        double d = 1.0;
        int mod = 0;
        for (int pass = 0; std::fabs(c / a) > MACHEP && pass < AGM_PASSES; ++pass) {
            const double r = b / a;
            phi = phi + std::atan(t * r) + mod * PI;
            mod = static_cast<int>((phi + PIO2) / PI);
            t = nextTangent(t, r);
            c = (a - b) / 2.0;
            const double g = std::sqrt(a * b);
            a = (a + b) / 2.0;
            b = g;
            d += d;
        }
        value = (std::atan(t) + mod * PI) / (d * a);
    }
    if (negate) value = -value;
    return value + npio2 * K;
}

double ellie(double phi, double m) {
    // Above m = 1 the complementary parameter is negative; the integral is
    // refused there as a whole.
    if (std::isnan(phi) || std::isnan(m) || std::isinf(m) || m > 1.0) {
        domain("ellie");
        return NaN;
    }
    if (m == 0.0) return phi;
    if (std::fabs(phi) >= REDUCE_LIMIT) return (phi / PIO2) * completeE(m);

    const double npio2 = reduceAmplitude(phi);
    const bool negate = phi < 0.0;
    if (negate) phi = -phi;
    double a = 1.0 - m;
    const double E = completeE(m);
    double value;
    if (npio2 == 0.0 && phi < 1e-4 && std::fabs(m) * phi * phi < 1e-8) {
        // Small amplitude: E = phi - m phi^3 / 6 + O(m phi^5), the next
        // term below rounding; the Landen sum would lose a few digits here.
        value = phi - m * phi * phi * phi / 6.0;
    } else if (a == 0.0) {
        value = std::sin(phi);
    } else {
        double t = std::tan(phi);
        double b = std::sqrt(a);
        bool done = false;
        if (std::fabs(t) > 10.0) {
            // Near pi/2: E(phi) + E(psi) = E + m sin phi sin psi with
            // tan psi = 1 / (sqrt(1-m) tan phi).
            double e = 1.0 / (b * t);
            if (std::fabs(e) < 10.0) {
                e = std::atan(e);
                value = E + m * std::sin(phi) * std::sin(e) - ellie(e, m);
                done = true;
            }
        }
        if (!done) {
            double c = std::sqrt(std::fabs(m));  // only its size matters: the loop's stopping test
            a = 1.0;
            double d = 1.0;
            double sum = 0.0;
            int mod = 0;
            for (int pass = 0; std::fabs(c / a) > MACHEP && pass < AGM_PASSES; ++pass) {
                const double r = b / a;
                phi = phi + std::atan(t * r) + mod * PI;
                mod = static_cast<int>((phi + PIO2) / PI);
                t = nextTangent(t, r);
                const double g = std::sqrt(a * b);
                a = (a + b) / 2.0;
                b = g;
                // (a - b)/2 of the old pair, without its cancellation:
                // c1 = m / (4 a1), c(n+1) = c(n)^2 / (4 a(n+1)).
                c = (pass == 0 ? m : c * c) / (4.0 * a);
                d += d;
                sum += c * std::sin(phi);
            }
            value = (E / completeK(m)) * (std::atan(t) + mod * PI) / (d * a) + sum;
        }
    }
    if (negate) value = -value;
    return value + npio2 * E;
}

namespace {

// First-order expansion in m1 = 1 - m about m = 1, for 0 <= v and
// m1 cosh v small.
void nearOne(double v, double m1, double& sn, double& cn, double& dn, double& ph) {
    double ai = 0.25 * m1;
    const double b = std::cosh(v);
    const double t = std::tanh(v);
    const double p = 1.0 / b;
    const double w = b * std::sinh(v);
    sn = t + ai * (w - v) / (b * b);
    // gd(v) = 2 atan(e^v) - pi/2, written without that form's cancellation.
    ph = std::atan(std::sinh(v)) + ai * (w - v) / b;
    ai *= t * p;
    cn = p - ai * (w - v);
    dn = p + ai * (w + v);
}

double clampUnit(double x) { return x > 1.0 ? 1.0 : (x < -1.0 ? -1.0 : x); }

// The expansion about m = 1 takes over from m = 0.9999999999 on, that is
// for 1 - m up to this value (exact: 1 - m is exact there).
const double NEAR_ONE = 1.0 - 0.9999999999;

} // namespace

int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph) {
    return ellpjc(u, m, 1.0 - m, sn, cn, dn, ph);
}

int ellpjc(double u, double m, double m1, double* sn, double* cn, double* dn, double* ph) {
    if (std::isnan(u) || std::isnan(m) || std::isnan(m1) || (std::isinf(u) && m1 > 0.0)) {
        // No value: a NaN argument, or an infinite one where the functions
        // oscillate for ever.
        domain("ellpj");
        *sn = *cn = *dn = *ph = NaN;
        return -1;
    }
    if (m < 0.0 || m > 1.0 || m1 < 0.0 || m1 > 1.0) {
        domain("ellpj");
        *sn = *cn = *dn = *ph = 0.0;
        return -1;
    }

    if (m < 1e-9) {
        // am(u) = v + (m/4) sin v cos v + O(m^2) with v = u pi / (2K), the
        // secular part u - delta expanded in m; sin and cos of u - delta and
        // of the amplitude by the angle-difference formulas, so that sin u
        // and cos u stay exact for large u.
        const double t = std::sin(u);
        const double b = std::cos(u);
        const double delta = u * m * (0.25 + m * (5.0 / 64.0 + m * (11.0 / 256.0)));
        const double cd = std::cos(delta), sd = std::sin(delta);
        const double sv = t * cd - b * sd;
        const double cv = b * cd + t * sd;
        const double ai = delta - 0.25 * m * sv * cv;
        if (std::fabs(ai) >= 1.0 / MACHEP) mtherr("ellpj", KERR_TLOSS);
        const double ca = std::cos(ai), sa = std::sin(ai);
        *sn = clampUnit(t * ca - b * sa);
        *cn = clampUnit(b * ca + t * sa);
        *ph = u - ai;
        *dn = 1.0 - 0.5 * m * *sn * *sn;
        return 0;
    }

    if (m1 <= NEAR_ONE) {
        if (m1 == 0.0) {
            *sn = std::tanh(u);
            *cn = *dn = 1.0 / std::cosh(u);
            *ph = std::atan(std::sinh(u));
            return 0;
        }
        // The expansion about m = 1 holds only for |u| well inside the
        // quarter period K.  Reduce u by the half period 2K to r in [-K, K];
        // up to K/2 expand at |r|, beyond at K - |r| and shift by a quarter
        // period: sn(K - w) = cn w / dn w, cn(K - w) = sqrt(m1) sn w / dn w,
        // dn(K - w) = sqrt(m1) / dn w.
        if (std::fabs(u) >= 1.0 / MACHEP) mtherr("ellpj", KERR_TLOSS);
        const double K = ellpk(m1);
        const double n = kernels::round(u / (2.0 * K));
        const double r = std::fma(-n, 2.0 * K, u);
        const double v = std::fabs(r);
        double s, c, d, p;
        if (v <= 0.5 * K) {
            nearOne(v, m1, s, c, d, p);
        } else {
            double ws, wc, wd, wp;
            nearOne(K - v, m1, ws, wc, wd, wp);
            const double q = std::sqrt(m1);
            s = wc / wd;
            c = q * ws / wd;
            d = q / wd;
            p = std::atan2(s, c);
        }
        if (r < 0.0) {
            s = -s;
            p = -p;
        }
        // sn and cn change sign over a half period, dn does not, and the
        // amplitude grows by pi.
        if (std::fmod(n, 2.0) != 0.0) {
            s = -s;
            c = -c;
        }
        *sn = clampUnit(s);
        *cn = clampUnit(c);
        *dn = d > 1.0 ? 1.0 : d;
        *ph = p + n * PI;
        return 0;
    }

    // AGM scale.
    double a[9], c[9];
    a[0] = 1.0;
    double b = std::sqrt(m1);
    c[0] = std::sqrt(m);
    double twon = 1.0;
    int i = 0;
    while (std::fabs(c[i] / a[i]) > MACHEP) {
        if (i > 7) {
            mtherr("ellpj", KERR_OVERFLOW);
            break;
        }
        const double ap = a[i];
        ++i;
        c[i] = (ap - b) / 2.0;
        const double t = std::sqrt(ap * b);
        a[i] = (ap + b) / 2.0;
        b = t;
        twon *= 2.0;
    }
    // The phase twon a u carries an absolute error of about |u| MACHEP;
    // beyond 1/MACHEP nothing of the result is left.
    if (std::fabs(u) >= 1.0 / MACHEP) mtherr("ellpj", KERR_TLOSS);

    // Backward recurrence for the amplitude.
    double phi = twon * a[i] * u;
    for (; i > 0; --i) {
        const double t = c[i] * std::sin(phi) / a[i];
        phi = (std::asin(t) + phi) / 2.0;
    }
    *sn = std::sin(phi);
    *cn = std::cos(phi);
    // dn^2 = m1 + m cn^2, a sum of positive terms: dn keeps the accuracy
    // of cn or better, where the quotient of cos(phi) by the cosine of the
    // last phase step would lose it.
    const double d = std::sqrt(m1 + m * *cn * *cn);
    *dn = d > 1.0 ? 1.0 : d;
    *ph = phi;
    return 0;
}

} // namespace kestrum::kernels
