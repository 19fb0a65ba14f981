// Bessel functions of real order and real argument: J (power series,
// Hankel's expansion, recurrences and the uniform expansions for large
// order), Y, I, and K of integer order.
#include <cmath>
#include <cstdint>
#include <limits>

#include "kernels/error_model.h"
#include "kernels/bessel.h"
#include "kernels/bessel_ik.h"
#include "kernels/bessel_j01.h"
#include "kernels/bessel_transition.h"
#include "kernels/bessel_zeros.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"
#include "kernels/hypergeometric.h"

namespace kestrum::kernels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Transition region x ~ n: coefficients of the expansion in w = n^(-2/3),
// polynomials in z^3.
const double PF2[2] = {-0.089999999999999997, 0.085714285714285715};
const double PF3[3] = {0.1367142857142857, -0.054920634920634918, -0.0044444444444444444};
const double PF4[4] = {0.0013500000000000001, -0.16036054421768708, 0.042590187590187588, 0.002733044733044733};
const double PG1[2] = {-0.24285714285714285, 0.014285714285714285};
const double PG2[3] = {-0.0089999999999999993, 0.19396825396825396, -0.011746031746031746};
const double PG3[3] = {0.019607142857142858, -0.15983694083694083, 0.006383838383838384};
// Debye polynomials u1 .. u7 in 1/(1 - z^2).
const double P1[2] = {-0.20833333333333334, 0.125};
const double P2[3] = {0.3342013888888889, -0.40104166666666669, 0.0703125};
const double P3[4] = {-1.0258125964506173, 1.8464626736111112, -0.89121093750000002, 0.0732421875};
const double P4[5] = {4.6695844234262474, -11.207002616222994, 8.78912353515625, -2.3640869140624998, 0.112152099609375};
const double P5[6] = {-28.212072558200244, 84.636217674600729, -91.818241543240021, 42.534998745388457, -7.3687943594796321, 0.22710800170898438};
const double P6[7] = {212.57013003921713, -765.25246814118168, 1059.9904525279999, -699.57962737613252, 218.19051174421159, -26.491430486951554, 0.57250142097473145};
const double P7[8] = {-1919.4576623184071, 8061.7221817373093, -13586.550006434138, 11655.393336864534, -5305.646978613403, 1200.9029132163525, -108.09091978839466, 1.7277275025844574};
// Coefficients of the uniform asymptotic expansion.
const double mu[11] = {1, -0.14583333333333334, -0.098741319444444448, -0.14331205391589505, -0.31722720267841353, -0.94242914795712029, -3.5112030408263544, -15.727263620368046, -82.281439097185938, -492.3553705236705, -3316.2185685479726};
const double lambda[11] = {1, 0.10416666666666667, 0.083550347222222224, 0.12822657455632716, 0.29184902646414046, 0.88162726744375763, 3.3214082818627677, 14.995762986862555, 78.923013011586519, 474.45153886826432, 3207.490090890662};

bool isInteger(double v) { return std::floor(v) == v; }

// Odd integer (any magnitude).
bool isOdd(double v) { return std::fabs(std::fmod(v, 2.0)) == 1.0; }

// The same for an integer v >= 0 without the division: every double from
// 2^53 on is even.
bool isOddInteger(double v) { return v < 9007199254740992.0 && (static_cast<std::int64_t>(v) & 1) != 0; }

// Ascending power series of J of order n.
double jvs(double n, double x) {
    const double z = -x * x / 4.0;
    double u = 1.0, y = u, k = 1.0, t = 1.0;
    while (t > MACHEP) {
        u *= z / (k * (n + k));
        y += u;
        k += 1.0;
        if (y != 0.0) t = std::fabs(u / y);
    }
    int ex;
    std::frexp(0.5 * x, &ex);
    const double e = static_cast<double>(ex) * std::trunc(n);
    if (e > -1023.0 && e < 1023.0 && n > -170.0 && n < 170.6243769563027) {
        const double g = gamma(n + 1.0);
        const double p = std::pow(0.5 * x, n);
        if (std::isfinite(p) && p != 0.0 && std::isfinite(g)) {
            const double r = y * p / g;
            if (std::isfinite(r)) return r;  // else in logarithms below
        }
    }
    t = n * std::log(0.5 * x) - lgam(n + 1.0);
    if (y < 0.0) {
        sgngam = -sgngam;
        y = -y;
    }
    t += std::log(y);
    if (t < -MAXLOG) return 0.0;
    if (t > MAXLOG) {
        mtherr("jv", KERR_OVERFLOW);
        return MAXNUM;
    }
    return sgngam * std::exp(t);
}

// Hankel's asymptotic expansion for large x, cut at its smallest term:
// J, and Y into *y when y is not null.
double hankel(double n, double x, double* y = nullptr) {
    const double m = 4.0 * n * n;
    const double z = 8.0 * x;
    double j = 1.0, k = 1.0, p = 1.0, u = (m - 1.0) / z, q = u, sign = 1.0;
    double conv = 1.0, t = 1.0, pp = 1.0e38, qq = 1.0e38;
    bool flag = false;
    while (t > MACHEP) {
        k += 2.0;
        j += 1.0;
        sign = -sign;
        u *= (m - k * k) / (j * z);
        p += sign * u;
        k += 2.0;
        j += 1.0;
        u *= (m - k * k) / (j * z);
        q += sign * u;
        t = std::fabs(u / p);
        if (t < conv) {
            conv = t;
            qq = q;
            pp = p;
            flag = true;
        }
        // The terms have started to grow: the expansion is at its best.
        if (flag && t > conv) break;
    }
    // cos and sin of phi = x - (n/2 + 1/4) pi by the addition formulas: the
    // C library reduces x exactly, and (n/2 + 1/4) is reduced modulo 2
    // exactly, where x - (n/2 + 1/4) pi rounded would carry an error of
    // about x units in the phase.
    const double c = PI * std::fmod(0.5 * n + 0.25, 2.0);
    const double cc = std::cos(c), sc = std::sin(c), cx = std::cos(x), sx = std::sin(x);
    const double cphi = cx * cc + sx * sc, sphi = sx * cc - cx * sc;
    const double amp = std::sqrt(2.0 / (PI * x));
    if (y) *y = amp * (pp * sphi + qq * cphi);
    return amp * (pp * cphi - qq * sphi);
}

// Transition region |x - n| <= 0.7 n^(1/3), large n.
double jnt(double n, double x) {
    const double cbn = cbrt(n);
    const double z = (x - n) / cbn;
    const double cbtwo = cbrt(2.0);
    double ai, aip, bi, bip;
    airy(-cbtwo * z, &ai, &aip, &bi, &bip);

    const double zz = z * z;
    const double z3 = zz * z;
    const double F[5] = {1.0, -z / 5.0, polevl(z3, PF2, 1) * zz, polevl(z3, PF3, 2),
                         polevl(z3, PF4, 3) * z};
    const double G[4] = {0.3 * zz, polevl(z3, PG1, 1), polevl(z3, PG2, 2) * z,
                         polevl(z3, PG3, 2) * zz};
    const double w = 1.0 / (cbn * cbn);  // n^(-2/3)
    double pp = 0.0, qq = 0.0, nk = 1.0;
    for (int k = 0; k <= 4; ++k) {
        pp += F[k] * nk;
        if (k != 4) qq += G[k] * nk;
        nk *= w;
    }
    return cbtwo * ai * pp / cbn + cbrt(4.0) * aip * qq / n;
}

// Uniform asymptotic expansion for large order.  The Airy values and the
// Debye coefficients are scratch of the function, rewritten on every call.
double jnx(double n, double x) {
    static double u[8];
    static double ai, aip, bi, bip;

    const double cbn = cbrt(n);
    if (std::fabs((x - n) / cbn) <= 0.7) return jnt(n, x);

    const double z = x / n;
    const double zz = 1.0 - z * z;
    if (zz == 0.0) return 0.0;
    double sz, t, zeta, flag;
    if (zz > 0.0) {
        sz = std::sqrt(zz);
        t = 1.5 * (std::log((1.0 + sz) / z) - sz);
        zeta = cbrt(t * t);
        flag = 1.0;
    } else {
        sz = std::sqrt(-zz);
        t = 1.5 * (sz - std::acos(1.0 / z));
        zeta = -cbrt(t * t);
        flag = -1.0;
    }
    const double rho = std::fabs(1.0 / t);  // 2/(3 |zeta|^(3/2))
    const double kappa = cbrt(t);
    const double nk = cbrt(n * n);
    airy(nk * zeta, &ai, &aip, &bi, &bip);

    const double zzi = 1.0 / zz;
    u[0] = 1.0;
    u[1] = polevl(zzi, P1, 1) / sz;
    u[2] = polevl(zzi, P2, 2) / zz;
    u[3] = polevl(zzi, P3, 3) / (sz * zz);
    const double pp = zz * zz;
    u[4] = polevl(zzi, P4, 4) / pp;
    u[5] = polevl(zzi, P5, 5) / (pp * sz);
    u[6] = polevl(zzi, P6, 6) / (pp * zz);
    u[7] = polevl(zzi, P7, 7) / (pp * zz * sz);

    double np = 1.0, sa = 0.0, sb = 0.0, akl = MAXNUM, bkl = MAXNUM;
    bool doa = true, dob = true;
    for (int k = 0; k <= 3; ++k) {
        const int tk = 2 * k;
        double zp = 1.0, ak = 0.0, bk = 0.0;
        for (int s = 0; s <= tk; ++s) {
            if (doa) {
                const double sign = (s & 3) > 1 ? flag : 1.0;
                ak += sign * mu[s] * zp * u[tk - s];
            }
            if (dob) {
                const int m = tk + 1 - s;
                const double sign = ((m + 1) & 3) > 1 ? flag : 1.0;
                bk += sign * lambda[s] * zp * u[m];
            }
            zp *= rho;
        }
        if (doa) {
            ak *= np;
            const double a = std::fabs(ak);
            if (a < akl) {
                akl = a;
                sa += ak;
            } else {
                doa = false;
            }
        }
        if (dob) {
            bk += lambda[tk + 1] * zp * u[0];
            bk *= -np / kappa;
            const double b = std::fabs(bk);
            if (b < bkl) {
                bkl = b;
                sb += bk;
            } else {
                dob = false;
            }
        }
        if (np < MACHEP) break;
        np /= n * n;
    }
    t = std::sqrt(std::sqrt(4.0 * zeta / zz));
    return t * (ai * sa / cbn + aip * sb / (nk * n));
}

// Continued fraction for J(n)/J(n-1), then backward recurrence from order
// *n down to about *newn.  Returns J(*newn)/J(*n) and leaves in *newn the
// order reached; *n may be lowered by one (negative start orders whose
// ratio is small).  fused: the recurrence of besselDown.
double recur(double* n, double x, double* newn, int cancel, bool fused = false) {
    constexpr double big = 1.44115188075855872e17;  // 2^57
    bool nflag = *n < 0.0;
    double ans = 1.0;
    for (;;) {
        double pkm2 = 0.0, qkm2 = 1.0, pkm1 = x, qkm1 = *n + *n;
        const double xk = -x * x;
        double yk = qkm1, t = 1.0;
        ans = 1.0;
        int ctr = 0;
        do {
            yk += 2.0;
            const double pk = pkm1 * yk + pkm2 * xk;
            const double qk = qkm1 * yk + qkm2 * xk;
            pkm2 = pkm1;
            pkm1 = pk;
            qkm2 = qkm1;
            qkm1 = qk;
            const double r = qk != 0.0 ? pk / qk : 0.0;
            if (r != 0.0) {
                t = std::fabs((ans - r) / r);
                ans = r;
            } else {
                t = 1.0;
            }
            if (++ctr > 1000) {
                mtherr("jv", KERR_UNDERFLOW);
                break;
            }
            if (t < MACHEP) break;
            if (std::fabs(pk) > big) {
                pkm2 /= big;
                pkm1 /= big;
                qkm2 /= big;
                qkm1 /= big;
            }
        } while (t > MACHEP);
        if (nflag && std::fabs(ans) < 0.125) {
            nflag = false;
            *n -= 1.0;
            continue;
        }
        break;
    }

    // J(k-1) = (2k J(k) - x J(k+1))/x from k = n - 1 downwards; for the
    // large orders (fused) with 2k/x to 106 bits and no division between
    // one value and the next.
    const double kf = *newn;
    double pk = 1.0;           // J at order k + 1
    double pkm1 = 1.0 / ans;   // J at order k
    double k = *n - 1.0;
    if (fused) {
        besselDown(&k, kf, x, &pk, &pkm1);
    } else {
        do {
            const double pkm2 = (pkm1 * (k + k) - pk * x) / x;
            pk = pkm1;
            pkm1 = pkm2;
            k -= 1.0;
        } while (k > kf + 0.5);
    }

    if (cancel && kf >= 0.0 && std::fabs(pk) > std::fabs(pkm1)) {
        k += 1.0;
        pkm1 = pk;
    }
    *newn = k;
    return pkm1;
}

// J of order n from J(lo) and J(lo + 1) by the three-term recurrence,
// upwards (J(k+1) = (2k/x) J(k) - J(k-1)) when n > lo, else downwards
// (J(k-1) = (2k/x) J(k) - J(k+1)).  Both directions are stable while the
// orders passed stay below x in magnitude, and downwards beyond that too,
// where J of negative non-integer order grows like Y.
double recurFrom(double n, double x, double lo, double jlo, double jhi) {
    double hi = lo + 1.0;
    if (n >= hi) {
        while (hi < n - 0.5) {
            const double next = (hi + hi) / x * jhi - jlo;
            jlo = jhi;
            jhi = next;
            hi += 1.0;
        }
        return jhi;
    }
    while (lo > n + 0.5) {
        const double next = (lo + lo) / x * jlo - jhi;
        jhi = jlo;
        jlo = next;
        lo -= 1.0;
    }
    return jlo;
}


// J of negative non-integer order n at x > 1: down from the orders f and
// f + 1 of the fractional part f, which the positive-order methods serve
// well; the series at a negative order would lose about e^x to
// cancellation.  Going down is stable both below |order| = x and beyond,
// where J of negative non-integer order grows like Y.
double jvNegative(double n, double x) {
    const double f = n - std::floor(n);
    const double v = recurFrom(n, x, f, jv(f, x), jv(f + 1.0, x));
    if (!std::isfinite(v)) {
        mtherr("jv", KERR_OVERFLOW);
        return v < 0.0 ? -MAXNUM : MAXNUM;
    }
    return v;
}

} // namespace

bool jvreal(double n, double x) {
    if (!(n <= -5000.0) || isInteger(n) || std::isinf(x)) return true;
    const double a = -n, ax = std::fabs(x);
    return ax <= 1.0 || ax < 3.6 * std::sqrt(a);
}

// An infinite order has no function to evaluate: domain error.
bool infiniteOrder(const char* name, double v) {
    if (!std::isinf(v)) return false;
    mtherr(name, KERR_DOMAIN);
    return true;
}

double jv(double n, double x) {
    if (std::isnan(n) || std::isnan(x)) return NaN;
    if (infiniteOrder("jv", n)) return NaN;
    double s = 1.0;
    const double an0 = std::fabs(n);
    if (isInteger(an0)) {
        const bool odd = isOddInteger(an0);
        if (n < 0.0) {
            if (odd) s = -s;
            n = -n;
        }
        if (x < 0.0) {
            if (odd) s = -s;
            x = -x;
        }
        if (n == 0.0) return _j0(x);
        if (n == 1.0) return s * _j1(x);
    } else if (x < 0.0) {
        mtherr("jv", KERR_DOMAIN);
        return 0.0;
    }

    const double ax = std::fabs(x);
    const double a = std::fabs(n);
    // Small x: the power series, which keeps full accuracy where the
    // recurrences below would over- or underflow.  At x = 0 a negative
    // (non-integer) order is singular.
    if (x == 0.0) {
        if (n > 0.0) return 0.0;
        mtherr("jv", KERR_SING);
        return MAXNUM;
    }
    if (std::isinf(x)) return 0.0;
    if (ax <= 1.0) return s * jvs(n, x);
    // Integer orders 2 to 20 at x < 32: up to the order by Miller's
    // recurrence, above it upwards from J0 and J1 unless next to a zero of
    // J(n), which the methods below serve.
    if (a <= 20.0 && ax < J01_TABLE_LIMIT && isInteger(n)) {
        if (ax <= a) return s * jnMiller(static_cast<std::int32_t>(a), ax);
        double j;
        if (jnUpward(static_cast<std::int32_t>(a), ax, &j)) return s * j;
    }

    // Large orders at x beyond the order: upwards from Hankel's expansion at
    // the lowest orders of the same fractional part (stable below x), in
    // place of the continued fraction, which needs about x - n + 30 terms
    // there, and the recurrence down.  Up to x = 2n, where it was measured
    // to be more accurate; beyond, the median is no better.
    if (n > 20.0 && a < 500.0 && ax >= a && ax <= 2.0 * a) return s * jvUpward(n, x);
    // Below the order, down to the last order m <= x of the same fractional
    // part by the continued fraction and the recurrence (damped there), and
    // J(m) upwards as above: the recurrence no longer crosses the orders
    // below x, where its rounding errors add up, and there is no division
    // by J(0) or J(1) next to their zeros.
    if (n > 20.0 && a < 500.0 && ax < a && ax >= 0.5 * a) {
        return s * jvBelowOrder(n, x, n - std::ceil(a - ax));
    }
    if (ax < 3.6 * std::sqrt(a) && a > 21.0) return s * jvs(n, x);
    if (a < 3.6 * std::sqrt(ax) && ax > 21.0) {
        // Hankel's expansion cut at its smallest term keeps about a unit of
        // the amplitude up to order 2 sqrt(x), tens of units beyond: there
        // the recurrence from the orders about 2 sqrt(x) of the same
        // fractional part, away from zero (stable below |order| = x).
        const double lim = std::floor(2.0 * std::sqrt(ax));
        if (a < lim || a - lim > 2000.0) return s * hankel(n, x);
        const double f = n - std::floor(n);
        const double lo = n > 0.0 ? f + lim - 1.0 : f - lim - 1.0;
        return s * recurFrom(n, x, lo, hankel(lo, x), hankel(lo + 1.0, x));
    }
    // Half-integer orders up to x (and 60): upwards from the closed forms.
    if (n > 0.0 && n <= 60.0 && n <= ax && n - std::floor(n) == 0.5) return s * jvHalfUpward(n, x);

    if (a < 500.0 || (n > 0.0 && a < 5000.0 && x >= n - 0.7 * cbrt(n))) {
        // Far beyond the order the continued fraction of recur does not
        // settle within its passes: recur upwards from Hankel's expansion
        // at low orders instead.
        if (ax > 21.0 && (n > 0.0 ? ax - a : ax + a) > 400.0) {
            const double f = n - std::floor(n);
            return s * recurFrom(n, x, f - 1.0, hankel(f - 1.0, x), hankel(f, x));
        }
        // Negative non-integer orders: down from the orders f and f + 1 of
        // the fractional part f, which the methods below serve well; the
        // series at a negative order would lose about e^x to cancellation.
        if (n < 0.0) return s * jvNegative(n, x);

        if (isInteger(n)) {
            double k = 0.0;
            double nn = n;
            const double q = recur(&nn, x, &k, 1, a > 20.0);
            if (k == 0.0) return s * _j0(x) / q;
            return s * _j1(x) / q;
        }
        if (a > 2.0 * ax || (n >= 0.0 && n < 20.0 && ax > 6.0 && ax < 20.0)) {
            // The series at the higher order m below loses about
            // e^(x^2/(2m)) to cancellation; for large positive orders the
            // uniform expansion serves instead.
            if (n >= 60.0 && a > 2.0 * ax && ax * ax > 4.0 * (a + ax)) return s * jnx(n, x);
            // Down from a higher order of the same fractional part.
            double m = std::max(ax + a + 1.0, 30.0);
            m = n + std::floor(m - n);
            double nn = n;
            const double q = recur(&m, x, &nn, 0);
            return s * jvs(m, x) * q;
        }
        double k = 3.6 * std::sqrt(ax);
        if (k <= 30.0) {
            k = 2.0;
        } else if (k < 90.0) {
            k = 0.75 * k;
        }
        double q;
        if (a > k + 3.0) {
            if (n < 0.0) k = -k;
            k = std::floor(k) + (n - std::floor(n));
            if (n > 0.0) {
                double nn = n;
                q = recur(&nn, x, &k, 1, a > 20.0);
            } else {
                double kp = k, nn = n;
                q = recur(&kp, x, &nn, 1);
                k = kp;
            }
            if (q == 0.0) return 0.0;
        } else {
            k = n;
            q = 1.0;
        }
        const double ak = std::fabs(k);
        const double t = ak < 26.0 ? (0.0083 * ak + 0.09) * ak + 12.9 : 0.9 * ak;
        double y = x > t ? hankel(k, x) : jvs(k, x);
        if (n > 0.0) {
            y /= q;
        } else {
            y *= q;
        }
        return s * y;
    }

    // Large order.  Negative non-integer orders down to -5000 by the
    // recurrence; beyond, they are left to the complex algorithm (see
    // jvreal).
    if (n < 0.0) {
        if (a < 5000.0) return s * jvNegative(n, x);
        mtherr("jv", KERR_TLOSS);
        return 0.0;
    }
    const double t = x / n / n;
    return s * (t > 0.3 ? hankel(n, x) : jnx(n, x));
}

double yv(double v, double x) {
    if (std::isnan(v) || std::isnan(x)) return NaN;
    if (infiniteOrder("yv", v)) return NaN;
    if (x == std::numeric_limits<double>::infinity()) return 0.0;
    if (isInteger(v)) {
        double sign = 1.0;
        double av = v;
        if (av < 0.0) {
            av = -av;
            if (isOdd(av)) sign = -1.0;
        }
        // Orders beyond 32 bits: Y is out of range there for any x that
        // is not astronomically large; the C library takes int orders.
        // Large orders: Hankel's expansion where it holds; the C library's
        // upward recurrence takes one step per order, so that beyond 10^6
        // orders it is left out: Y is out of range below half the order,
        // and between that and 0.08 order^2 the kernel refuses.
        if (av > 1e6) {
            if (x > 21.0 && av < 3.6 * std::sqrt(x)) {
                double y;
                hankel(av, x, &y);
                return sign * y;
            }
            if (x < 0.5 * av) {
                mtherr("yv", KERR_OVERFLOW);
                return -sign * MAXNUM;
            }
            mtherr("yv", KERR_TLOSS);
            return 0.0;
        }
        const double y = sign * _yn(static_cast<std::int32_t>(av), x);
        if (std::isinf(y)) {
            // Beyond the range, or the pole at x = 0.
            mtherr("yv", x == 0.0 ? KERR_SING : KERR_OVERFLOW);
            return y < 0.0 ? -MAXNUM : MAXNUM;
        }
        return y;
    }
    // sin(pi v) and cos(pi v) from v reduced modulo 2 exactly, with the
    // zeros of the cosine exact: at half-integer orders Y is -J(-v)/sin,
    // and J(v), possibly out of range, is not needed.
    const double r = std::fmod(v, 2.0);
    double sv, cv;
    if (r == 0.5 || r == -1.5) {
        sv = 1.0;
        cv = 0.0;
    } else if (r == -0.5 || r == 1.5) {
        sv = -1.0;
        cv = 0.0;
    } else {
        sv = std::sin(PI * r);
        cv = std::cos(PI * r);
    }
    const double y = ((cv != 0.0 ? cv * jv(v, x) : 0.0) - jv(-v, x)) / sv;
    if (std::isinf(y)) {
        mtherr("yv", KERR_OVERFLOW);
        return y < 0.0 ? -MAXNUM : MAXNUM;
    }
    return y;
}

namespace {

// I of order -(k + 1/2), x > 0: I(k + 1/2) + (-1)^k (2/pi) K(k + 1/2), with
// (2/pi) K(k + 1/2, x) = sqrt(2/(pi x)) e^-x sum_j (k+j)!/(j! (k-j)!) (2x)^-j.
// Kummer's relation, which serves the other orders, breaks down here: its
// 1F1(-k; -2k; 2x) is a terminating polynomial, not the limit it needs.
double ivNegativeHalf(double nu, double x) {
    const double k = nu - 0.5;
    // The largest term, j = k, and the sum scaled by it (all terms positive).
    const double lt = lgam(2.0 * k + 1.0) - lgam(k + 1.0) - k * std::log(2.0 * x);
    double sum, lnk;
    if (lt < 600.0) {
        double term = 1.0;
        sum = 1.0;
        for (double j = 1.0; j <= k; j += 1.0) {
            term *= (k + j) * (k - j + 1.0) / (j * 2.0 * x);
            sum += term;
        }
        lnk = std::log(sum);
    } else {
        double term = 1.0;
        sum = 1.0;
        for (double j = k; j >= 1.0; j -= 1.0) {
            term *= j * 2.0 * x / ((k + j) * (k - j + 1.0));
            sum += term;
        }
        lnk = lt + std::log(sum);
    }
    const double ln2k = lnk - x + 0.5 * std::log(2.0 / (PI * x));
    const double sign = isOdd(k) ? -1.0 : 1.0;
    if (ln2k > MAXLOG) {
        mtherr("iv", KERR_OVERFLOW);
        return sign * MAXNUM;
    }
    const double twoK = lt < 600.0 ? std::sqrt(2.0 / (PI * x)) * std::exp(-x) * sum : std::exp(ln2k);
    return iv(nu, x) + sign * twoK;
}

} // namespace

double iv(double v, double x) {
    if (std::isnan(v) || std::isnan(x)) return NaN;
    if (infiniteOrder("iv", v)) return NaN;
    double t = std::floor(v);
    if (v < 0.0 && t == v) {
        v = -v;
        t = -t;
    }
    double sign = 1.0;
    if (x < 0.0) {
        if (t != v) {
            mtherr("iv", KERR_DOMAIN);
            return 0.0;
        }
        if (isOdd(v)) sign = -1.0;
    }
    if (x == 0.0) {
        if (v == 0.0) return 1.0;
        if (v < 0.0) {
            mtherr("iv", KERR_OVERFLOW);
            return MAXNUM;
        }
        return 0.0;
    }
    if (std::isinf(x)) {
        mtherr("iv", KERR_OVERFLOW);
        return sign * MAXNUM;
    }
    if (v < 0.0 && v - t == 0.5) {
        // The closed form sums -v + 1/2 terms; beyond that many orders (the
        // value is far out of range there but for astronomically large x)
        // it is refused.
        if (v < -1000.0) {
            mtherr("iv", KERR_TLOSS);
            return 0.0;
        }
        return ivNegativeHalf(-v, x);
    }

    const double ax = std::fabs(x);
    if (v >= 0.0 && ax <= IV_SERIES_MAX_X && v < 170.0) {
        // The power series, of positive terms, with its factor
        // (x/2)^v / Gamma(v + 1) while that is in range.  Gamma(v + 1) as
        // v Gamma(v) where v + 1 would be rounded: the sensitivity of Gamma
        // to its argument, about v psi(v), would turn that rounding into
        // tens of units.
        const double v1 = v + 1.0;
        const double p = std::pow(0.5 * ax, v), g = v1 - 1.0 == v ? gamma(v1) : v * gamma(v);
        if (std::isfinite(p) && p > 1e-290 && std::isfinite(g) && p / g < 1e290)
            return sign * (p / g) * ivSeries(v, ax);
    }
    // Kummer's relation at |x| (the sign is that of x^v): a positive
    // argument keeps 1F1 free of cancellation and the symmetry exact.
    // (x/2)^v e^-x / Gamma(v + 1): by pow and gamma while they are in range,
    // whose errors do not grow with the exponent as those of one exp do.
    const double p = std::pow(0.5 * ax, v), e = std::exp(-ax);
    const double g = v < 170.0 ? gamma(v + 1.0) : 0.0;
    if (std::isfinite(p) && p > 1e-290 && std::isfinite(g) && g != 0.0 && p / g < 1e290) {
        t = sign * (p / g) * e;
    } else {
        t = v * std::log(0.5 * ax) - ax;
        t = sign * std::exp(t - lgam(v + 1.0)) * sgngam;
    }
    const double a = v + 0.5;
    const double r = t * hyperg(a, 2.0 * a, 2.0 * ax);
    if (std::isinf(r)) {
        mtherr("iv", KERR_OVERFLOW);
        return r < 0.0 ? -MAXNUM : MAXNUM;
    }
    return r;
}

double kn(std::int32_t nn, double x) {
    if (std::isnan(x)) return NaN;
    const std::int64_t n = nn < 0 ? -static_cast<std::int64_t>(nn) : nn;
    if (n > 31) {
        mtherr("kn", KERR_OVERFLOW);
        return MAXNUM;
    }
    if (x <= 0.0) {
        mtherr("kn", x < 0.0 ? KERR_DOMAIN : KERR_SING);
        return MAXNUM;
    }

    if (x > MAXLOG) {
        mtherr("kn", KERR_UNDERFLOW);
        return 0.0;
    }
    // K0 and K1 (kernels/bessel_ik.cpp), then upwards by the recurrence
    // K(k+1) = K(k-1) + (2k/x) K(k), which is stable in that direction.
    double k0, k1;
    k01(x, &k0, &k1);
    if (n == 0) return k0;
    for (std::int64_t k = 1; k < n; ++k) {
        const double next = k0 + 2.0 * static_cast<double>(k) / x * k1;
        k0 = k1;
        k1 = next;
    }
    if (!std::isfinite(k1)) {
        // Beyond the range (1/x, or the growth of the recurrence).
        mtherr("kn", KERR_OVERFLOW);
        return MAXNUM;
    }
    return k1;
}

namespace {

// Half-width of the window around a tabled zero in which the Taylor series
// replaces the C library, whose error there is absolute rather than
// relative.
constexpr double ZERO_WINDOW = 0.25;

// The function of order n (0 or 1) whose zero z is tabled, at x next to it,
// by its Taylor series in t = x - x0 about the zero.  The coefficients a_m
// follow from x^2 y'' + x y' + (x^2 - n^2) y = 0 at x = x0 + t:
// x0^2 (m+1)(m+2) a(m+2) = -[x0 (m+1)(2m+1) a(m+1) + (m^2 + x0^2 - n^2) a(m)
//                            + 2 x0 a(m-1) + a(m-2)],  a0 = 0, a1 = y'(x0).
double taylorAtZero(const double* z, double n, double x) {
    const double t = ((x - z[0]) - z[1]) - z[2];
    const double x0 = z[0];
    double am2 = 0.0, am1 = 0.0, a0 = 0.0, a1 = z[3];
    double sum = a1 * t, tp = t;
    int small = 0;
    for (int m = 0; m < 80 && small < 2; ++m) {
        const double dm = m;
        const double a2 = -(x0 * (dm + 1.0) * (2.0 * dm + 1.0) * a1 + (dm * dm + x0 * x0 - n * n) * a0 +
                            2.0 * x0 * am1 + am2) /
                          (x0 * x0 * (dm + 1.0) * (dm + 2.0));
        tp *= t;
        const double term = a2 * tp;
        sum += term;
        small = std::fabs(term) <= 0.125 * MACHEP * std::fabs(sum) ? small + 1 : 0;
        am2 = am1;
        am1 = a0;
        a0 = a1;
        a1 = a2;
    }
    return sum;
}

// The tabled zero whose window holds x >= 0, or null.
const double* zeroNear(const double (*zeros)[4], double x) {
    if (!(x >= zeros[0][0] - ZERO_WINDOW && x <= zeros[BESSEL_ZERO_COUNT - 1][0] + ZERO_WINDOW)) return nullptr;
    // The zeros are about pi apart.
    const int k0 = static_cast<int>((x - zeros[0][0]) / PI + 0.5);
    for (int k = std::max(0, k0 - 1); k <= std::min(BESSEL_ZERO_COUNT - 1, k0 + 1); ++k)
        if (std::fabs(x - zeros[k][0]) <= ZERO_WINDOW) return zeros[k];
    return nullptr;
}

} // namespace

// Below 32 the fitted pieces (kernels/bessel_j01.cpp); beyond, the C library
// with the Taylor series next to the tabled zeros.
double _j0(double x) {
    const double ax = std::fabs(x);
    if (ax < J01_TABLE_LIMIT) return j0Table(ax);
    if (const double* z = zeroNear(J0_ZERO, ax)) return taylorAtZero(z, 0.0, ax);
    return ::j0(x);
}

double _j1(double x) {
    const double ax = std::fabs(x);
    if (ax < J01_TABLE_LIMIT) {
        const double v = j1Table(ax);
        return std::signbit(x) ? -v : v;
    }
    if (const double* z = zeroNear(J1_ZERO, ax)) {
        const double v = taylorAtZero(z, 1.0, ax);
        return x < 0.0 ? -v : v;
    }
    return ::j1(x);
}

double _yn(std::int32_t n, double x) {
    if (x > 0.0 && x < J01_TABLE_LIMIT && n >= 0) {
        if (n == 0) return y0Table(x);
        if (n == 1) return y1Table(x);
        return ynTable(n, x);
    }
    if (n >= 2 && x >= J01_TABLE_LIMIT && x < 1073741824.0) return ynHankel(n, x);
    if (n == 0 || n == 1) {
        if (const double* z = zeroNear(n == 0 ? Y0_ZERO : Y1_ZERO, x)) return taylorAtZero(z, n, x);
    }
    return ::yn(n, x);
}

} // namespace kestrum::kernels
