// Bessel-type user functions.  A real argument goes to the real kernels
// where they apply; everything else goes to the complex drivers, with
// negative orders reflected to positive ones first.  Kernel reports become
// result codes by the common wrapper pattern, driver ierr values by the
// mapping below.
#include "functions/bessel_wrappers.h"

#include <cfloat>
#include <cmath>
#include <complex>

#include "bessel/zbessel.h"
#include "functions/error_model.h"
#include "kernels/bessel.h"
#include "kernels/complex.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"

namespace kestrum::functions {

namespace {

using bessel::i32;
using kernels::cmplx;
using kernels::MAXLOG;
using kernels::PI;
using kernels::PIO2;

constexpr i32 ONE = 1;    // n: a single order
constexpr i32 PLAIN = 1;  // kode: the function itself
constexpr i32 SCALED = 2; // kode: the exponentially scaled function

bool isInteger(double v) { return std::floor(v) == v; }

// The real Y kernel takes an integer order as a 32-bit integer; larger
// orders go to the complex path.
constexpr double INT_ORDER_MAX = 2147483647.0;

// From 2^52 on the phase x - (v/2 + 1/4) pi of the real kernels' large-x
// expansions cannot be formed (a unit in the last place of x is 1 or more):
// their J and Y have no correct digit there, except those of orders 0 and 1,
// which the C library reduces exactly.  (The drivers stop at |z| = 2^30.)
// At infinity the kernels give the limits.
constexpr double PHASE_LOST = 0x1p52;

bool phaseLost(double order, double x) {
    return std::fabs(x) >= PHASE_LOST && std::isfinite(x) && !(isInteger(order) && std::fabs(order) <= 1.0);
}

// Parity of an integer-valued order of any magnitude (no conversion to a
// machine integer, which would overflow beyond 2^31).
bool isOdd(double v) { return std::fmod(v, 2.0) != 0.0; }

// sin(pi v) and cos(pi v), exact at the integers and half-integers and
// without the rounding of pi v for large v: v is reduced modulo 2 exactly
// first.
void sincospi(double v, double* s, double* c) {
    const bool negative = v < 0.0;
    double r = std::fmod(std::fabs(v), 2.0);
    double sign = 1.0;
    if (r >= 1.0) {
        r -= 1.0;
        sign = -1.0;
    }
    double sr, cr;
    if (r == 0.0) {
        sr = 0.0;
        cr = 1.0;
    } else if (r == 0.5) {
        sr = 1.0;
        cr = 0.0;
    } else if (r < 0.25) {
        sr = std::sin(PI * r);
        cr = std::cos(PI * r);
    } else if (r < 0.5) {
        sr = std::cos(PI * (0.5 - r));
        cr = std::sin(PI * (0.5 - r));
    } else if (r <= 0.75) {
        sr = std::cos(PI * (r - 0.5));
        cr = -std::sin(PI * (r - 0.5));
    } else {
        sr = std::sin(PI * (1.0 - r));
        cr = -std::cos(PI * (1.0 - r));
    }
    *s = sign * (negative ? -sr : sr);
    *c = sign * cr;
}

// The worse of two driver outcomes where the first is 0 or 3 (values
// computed): a failure of the second call, else a loss of precision of
// either, else success.
i32 worse(i32 first, i32 second) {
    if (second != 0 && second != 3) return second;
    return (first == 3 || second == 3) ? 3 : 0;
}

// Result code of a driver's ierr.  With honourMask, a partial loss of
// precision counts as success while the switch is off.  overflowArgument is
// the argument an overflow is charged to.
std::int32_t ierrCode(i32 ierr, bool honourMask, std::int32_t overflowArgument) {
    if (ierr == 3 && honourMask && maskploss == 0) ierr = 0;
    switch (ierr) {
    case 0: return 0;
    case 1: return resultCode(1, DOMAIN);
    case 2: return resultCode(overflowArgument, OVERFLOW);
    case 3: return resultCode(1, PARTIAL_LOSS);
    case 4: return resultCode(1, TOTAL_LOSS);
    case 5: return resultCode(1, NOT_CONVERGING);
    default: return resultCode(1, UNKNOWN);
    }
}

// The common pattern after a real kernel; an infinite value with nothing
// reported is an overflow the kernel did not name.
std::int32_t realPathCode(const S* c) {
    if (merror == NO_ERROR && (std::isinf(c->real) || std::isinf(c->imag))) return resultCode(1, OVERFLOW);
    return takeError();
}

// ---- Cylindrical functions on the complex path -------------------------------
// Each takes the order v (any sign) and z, writes the value into (fr, fi)
// and returns the driver outcome.  A negative order is reflected: the
// drivers are called with nu = -v.

// J (y false) or Y (y true) of order nu >= 0 by its driver.
i32 driverJY(bool y, double nu, double zr, double zi, i32 kode, double* fr, double* fi) {
    i32 nz = 0, ierr = 0;
    double wr = 0.0, wi = 0.0;
    if (y)
        bessel::zbesy_(&zr, &zi, &nu, &kode, &ONE, fr, fi, &nz, &wr, &wi, &ierr);
    else
        bessel::zbesj_(&zr, &zi, &nu, &kode, &ONE, fr, fi, &nz, &ierr);
    return ierr;
}

// J or Y of any order.  At a negative integer order, J(-n) = (-1)^n J(n) and
// Y(-n) = (-1)^n Y(n); at other negative orders
// J(-nu) = cos(nu pi) J(nu) - sin(nu pi) Y(nu) and
// Y(-nu) = sin(nu pi) J(nu) + cos(nu pi) Y(nu), Y computed first.
i32 besselJY(bool y, double v, double zr, double zi, i32 kode, double* fr, double* fi) {
    if (v >= 0.0) return driverJY(y, v, zr, zi, kode, fr, fi);
    const double nu = -v;
    if (isInteger(nu)) {
        const i32 ierr = driverJY(y, nu, zr, zi, kode, fr, fi);
        if (isOdd(nu)) {
            *fr = -*fr;
            *fi = -*fi;
        }
        return ierr;
    }
    double yr = 0.0, yi = 0.0, jr = 0.0, ji = 0.0;
    const i32 first = driverJY(true, nu, zr, zi, kode, &yr, &yi);
    if (first != 0 && first != 3) return first;
    const i32 ierr = driverJY(false, nu, zr, zi, kode, &jr, &ji);
    double s, c;
    sincospi(nu, &s, &c);
    if (y) {
        *fr = s * jr + c * yr;
        *fi = s * ji + c * yi;
    } else {
        *fr = c * jr - s * yr;
        *fi = c * ji - s * yi;
    }
    return worse(first, ierr);
}

i32 besselJ(double v, double zr, double zi, i32 kode, double* fr, double* fi) {
    return besselJY(false, v, zr, zi, kode, fr, fi);
}

i32 besselY(double v, double zr, double zi, i32 kode, double* fr, double* fi) {
    return besselJY(true, v, zr, zi, kode, fr, fi);
}

// m = 1: H1, m = 2: H2.  H1(-nu) = e^(i pi nu) H1(nu), H2(-nu) = e^(-i pi nu)
// H2(nu).
i32 hankelH(double v, double zr, double zi, i32 kode, i32 m, double* fr, double* fi) {
    i32 nz = 0, ierr = 0;
    if (v >= 0.0) {
        bessel::zbesh_(&zr, &zi, &v, &kode, &m, &ONE, fr, fi, &nz, &ierr);
        return ierr;
    }
    const double nu = -v;
    double hr = 0.0, hi = 0.0;
    bessel::zbesh_(&zr, &zi, &nu, &kode, &m, &ONE, &hr, &hi, &nz, &ierr);
    double s, c;
    sincospi(nu, &s, &c);
    if (m == 2) s = -s;
    *fr = hr * c - hi * s;
    *fi = hi * c + hr * s;
    return ierr;
}

// I(-nu) = I(nu) + (2/pi) sin(nu pi) K(nu).  Scaled (kode 2), I carries
// e^(-|Re z|) and K e^z, so K is brought to I's scaling by e^(-|x| - z).
i32 besselI(double v, double zr, double zi, i32 kode, double* fr, double* fi) {
    i32 nz = 0, ierr = 0;
    if (v >= 0.0) {
        bessel::zbesi_(&zr, &zi, &v, &kode, &ONE, fr, fi, &nz, &ierr);
        return ierr;
    }
    const double nu = -v;
    if (isInteger(nu)) {
        bessel::zbesi_(&zr, &zi, &nu, &kode, &ONE, fr, fi, &nz, &ierr);
        return ierr;
    }
    double ir = 0.0, ii = 0.0, kr = 0.0, ki = 0.0;
    i32 first = 0;
    bessel::zbesi_(&zr, &zi, &nu, &kode, &ONE, &ir, &ii, &nz, &first);
    if (first != 0 && first != 3) return first;
    bessel::zbesk_(&zr, &zi, &nu, &kode, &ONE, &kr, &ki, &nz, &ierr);
    if (kode == SCALED && (kr != 0.0 || ki != 0.0)) {
        const double f = zr > 0.0 ? std::exp(-2.0 * zr) : 1.0;  // e^(-(|x| + x))
        const double cy = std::cos(zi), sy = std::sin(zi);
        const double r = f * (kr * cy + ki * sy);
        const double i = f * (ki * cy - kr * sy);
        kr = r;
        ki = i;
    }
    double s, c;
    sincospi(nu, &s, &c);
    const double t = (2.0 / PI) * s;
    *fr = ir + t * kr;
    *fi = ii + t * ki;
    return worse(first, ierr);
}

i32 besselK(double v, double zr, double zi, i32 kode, double* fr, double* fi) {
    i32 nz = 0, ierr = 0;
    const double nu = std::fabs(v);
    bessel::zbesk_(&zr, &zi, &nu, &kode, &ONE, fr, fi, &nz, &ierr);
    // The driver counts values below about 1e-289 as underflowed, though
    // down to 2^-1074 they are doubles: K = (K e^z) e^(-z) from the scaled
    // value, with e^(-Re z) applied in two halves so that no factor
    // underflows before the product does.
    if (kode == 1 && ierr == 0 && nz > 0 && *fr == 0.0 && *fi == 0.0 && zr > 0.0 && std::isfinite(zr) &&
        std::isfinite(zi)) {
        const i32 scaled = 2;
        double sr = 0.0, si = 0.0;
        bessel::zbesk_(&zr, &zi, &nu, &scaled, &ONE, &sr, &si, &nz, &ierr);
        if (ierr != 0) return ierr;
        const double h = std::exp(-0.5 * zr), c = std::cos(zi), s = std::sin(zi);
        *fr = ((sr * c + si * s) * h) * h;
        *fi = ((si * c - sr * s) * h) * h;
    }
    return ierr;
}

// ---- Argument checks -----------------------------------------------------------

// Order real and a number, then (where asked) z nonzero, then z a number.
// Returns 0 when the call may go on.
std::int32_t checkOrderAndArgument(const S* v, const S* x, bool zeroIsSingular) {
    if (!(v->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    if (std::isnan(v->real)) return resultCode(1, DOMAIN);
    if (zeroIsSingular && x->real == 0.0 && x->imag == 0.0) return resultCode(2, SINGULARITY);
    if (std::isnan(x->real) || std::isnan(x->imag)) return resultCode(2, DOMAIN);
    return 0;
}

// ---- Spherical functions -------------------------------------------------------

// Below this j_v(x) comes from its power series (the third term is below
// 2^-120 of the first for v >= -1).
constexpr double SPHERICAL_SERIES = 0x1p-30;
constexpr double SQRTPI = 1.7724538509055160;
// From here on v + 1/2 rounds to v: the order of the cylindrical function is
// lost.  That matters for negative orders, where the function is large;
// for large positive ones it underflows wherever the drivers can still
// resolve z.
constexpr double HALF_LOST = 0x1p52;

// sqrt(pi/(2z)) F with the principal root: F / sqrt(z/(pi/2)).  A quotient beyond the double range is reported here as the
// call's overflow and never left in the error cell.  code is the result
// code of the cylindrical function.
std::int32_t sphericalFinish(S* c, const S* x, double fr, double fi, std::int32_t code) {
    const std::int32_t saved = merror;
    merror = NO_ERROR;
    // The principal root itself (csqrt's upper-half root negated for Im z <
    // 0 is the same root, but csqrt fails when Im z is below about 1e-150 of
    // Re z); a negative zero imaginary part counts as +0, the upper side of
    // the cut.
    const std::complex<double> t(x->real / PIO2, x->imag == 0.0 ? 0.0 : x->imag / PIO2);
    const std::complex<double> root = std::sqrt(t);
    cmplx w{root.real(), root.imag()}, f{fr, fi}, q{0.0, 0.0};
    // At infinity F is bounded and the quotient 0.
    if (std::isfinite(w.r) && std::isfinite(w.i)) kernels::cdiv(&w, &f, &q);
    const bool overflow = merror != NO_ERROR;
    merror = saved;
    c->real = q.r;
    c->imag = q.i;
    if (overflow && (code == 0 || code == resultCode(1, PARTIAL_LOSS))) return resultCode(2, OVERFLOW);
    return code;
}

// ---- Airy functions ------------------------------------------------------------

enum class Airy { Ai, Aip, Bi, Bip };

// Beyond this the decaying Ai and Ai' are below the subnormal range and
// the growing Bi and Bi' beyond the double range.
constexpr double AIRY_SATURATED = 110.0;
// The real kernel carries the phase (2/3)|x|^(3/2) + pi/4 in double-double
// down to about -1.3 2^30 and below that rounded, which leaves no correct
// digit; the cut is at -2^30, and the drivers stop at |z| = 2^20 for the
// Airy functions.  At -infinity the kernel gives the
// limits of Ai and Bi, 0; Ai' and Bi' have none.
constexpr double AIRY_PHASE_LOST = 0x1p30;

std::int32_t airyDriver(S* c, const S* x, Airy which, i32 kode) {
    const i32 id = (which == Airy::Ai || which == Airy::Bi) ? 0 : 1;
    i32 nz = 0, ierr = 0;
    if (which == Airy::Ai || which == Airy::Aip)
        bessel::zairy_(&x->real, &x->imag, &id, &kode, &c->real, &c->imag, &nz, &ierr);
    else
        bessel::zbiry_(&x->real, &x->imag, &id, &kode, &c->real, &c->imag, &ierr);
    return ierrCode(ierr, true, 1);
}

std::int32_t airyPlain(S* c, const S* x, Airy which) {
    if (std::isnan(x->real) || std::isnan(x->imag)) return resultCode(1, DOMAIN);
    if (!(x->imag == 0.0)) return airyDriver(c, x, which, PLAIN);
    const bool derivative = which == Airy::Aip || which == Airy::Bip;
    if (x->real < -AIRY_PHASE_LOST && (std::isfinite(x->real) || derivative)) return resultCode(1, TOTAL_LOSS);
    double ai, aip, bi, bip;
    if (kernels::airy(x->real, &ai, &aip, &bi, &bip) == 0) {
        c->real = which == Airy::Ai ? ai : which == Airy::Aip ? aip : which == Airy::Bi ? bi : bip;
        return realPathCode(c);
    }
    // Beyond the kernel's range (x > 103.892): the scaled functions of the
    // drivers times e^(-zeta) or e^(zeta), zeta = (2/3) x^(3/2), in two
    // halves so that the product underflows gradually or overflows only
    // where the value does (the plain drivers give up at e^(+-700)); the
    // limits beyond.
    const bool decaying = which == Airy::Ai || which == Airy::Aip;
    if (x->real <= AIRY_SATURATED) {
        const std::int32_t code = airyDriver(c, x, which, SCALED);
        const double zeta = (2.0 / 3.0) * x->real * std::sqrt(x->real);
        const double half = std::exp(decaying ? -0.5 * zeta : 0.5 * zeta);
        c->real = c->real * half * half;
        c->imag = 0.0;
        if (code == 0 && std::isinf(c->real)) return resultCode(1, OVERFLOW);
        return code;
    }
    if (decaying) {
        c->real = 0.0;
        return 0;
    }
    c->real = kernels::MAXNUM;
    return resultCode(1, OVERFLOW);
}

std::int32_t airyScaled(S* c, const S* x, Airy which) {
    if (std::isnan(x->real) || std::isnan(x->imag)) return resultCode(1, DOMAIN);
    return airyDriver(c, x, which, SCALED);
}

// ---- Cylindrical wrappers --------------------------------------------------------

std::int32_t hankelFunction(S* c, const S* v, const S* x, i32 m, i32 kode) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    const double order = v->real, xr = x->real;
    if (x->imag == 0.0 && xr > 0.0 && isInteger(order) && std::fabs(order) <= INT_ORDER_MAX) {
        if (phaseLost(order, xr)) return resultCode(1, TOTAL_LOSS);
        const double j = kernels::jv(order, xr), y = kernels::yv(order, xr);
        const double sy = m == 1 ? y : -y;
        if (kode == PLAIN) {
            c->real = j;
            c->imag = sy;
        } else {
            // e^(-ix) H1 or e^(ix) H2 on the real axis (J = Y = 0 at infinity).
            const double cx = std::isinf(xr) ? 0.0 : std::cos(xr), sx = std::isinf(xr) ? 0.0 : std::sin(xr);
            c->real = j * cx + y * sx;
            c->imag = m == 1 ? y * cx - j * sx : j * sx - y * cx;
        }
        return realPathCode(c);
    }
    const i32 ierr = hankelH(order, xr, x->imag, kode, m, &c->real, &c->imag);
    return ierrCode(ierr, true, 2);
}

std::int32_t besselJFunction(S* c, const S* v, const S* x, i32 kode) {
    if (std::int32_t code = checkOrderAndArgument(v, x, false)) return code;
    const double order = v->real, xr = x->real;
    if (x->imag == 0.0 && std::isfinite(order) && (xr >= 0.0 || isInteger(order)) && kernels::jvreal(order, xr)) {
        if (phaseLost(order, xr)) return resultCode(1, TOTAL_LOSS);
        c->real = kernels::jv(order, xr);
        return realPathCode(c);
    }
    const i32 ierr = besselJ(order, xr, x->imag, kode, &c->real, &c->imag);
    if (x->imag == 0.0 && xr >= 0.0) c->imag = 0.0;
    return ierrCode(ierr, false, 2);
}

std::int32_t besselYFunction(S* c, const S* v, const S* x, i32 kode) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    const double order = v->real, xr = x->real;
    if (x->imag == 0.0 && xr >= 0.0 && isInteger(order) && std::fabs(order) <= INT_ORDER_MAX) {
        if (phaseLost(order, xr)) return resultCode(1, TOTAL_LOSS);
        c->real = kernels::yv(order, xr);
        return realPathCode(c);
    }
    const i32 ierr = besselY(order, xr, x->imag, kode, &c->real, &c->imag);
    if (x->imag == 0.0 && xr > 0.0) c->imag = 0.0;
    return ierrCode(ierr, true, 2);
}

std::int32_t besselIFunction(S* c, const S* v, const S* x, i32 kode) {
    if (std::int32_t code = checkOrderAndArgument(v, x, false)) return code;
    const double order = v->real, xr = x->real;
    const bool realAxis = x->imag == 0.0 && (xr >= 0.0 || isInteger(order));
    if (realAxis && std::fabs(xr) <= 28.0 && std::fabs(order) <= 30.0) {
        const double i = kernels::iv(order, xr);
        c->real = kode == PLAIN ? i : std::exp(-std::fabs(xr)) * i;
        return realPathCode(c);
    }
    const i32 ierr = besselI(order, xr, x->imag, kode, &c->real, &c->imag);
    if (realAxis) c->imag = 0.0;
    return ierrCode(ierr, true, 2);
}

std::int32_t besselKFunction(S* c, const S* v, const S* x, i32 kode) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    const double order = v->real, xr = x->real;
    if (x->imag == 0.0 && xr >= 0.0 && isInteger(order) && std::fabs(order) <= 31.0) {
        const double k = kernels::kn(static_cast<std::int32_t>(order), xr);
        if (kode == PLAIN) {
            c->real = k;
            return realPathCode(c);
        }
        // e^x kn(x) while kn is a normal double; beyond, kn has lost bits or
        // underflowed and the driver's scaled K serves.
        if (xr <= MAXLOG && std::fabs(k) >= DBL_MIN) {
            c->real = std::exp(xr) * k;
            return realPathCode(c);
        }
        merror = NO_ERROR;
    }
    const i32 ierr = besselK(order, xr, x->imag, kode, &c->real, &c->imag);
    if (x->imag == 0.0 && xr >= 0.0) c->imag = 0.0;
    return ierrCode(ierr, true, 2);
}

} // namespace

std::int32_t H1vFunction(S* c, const S* v, const S* x) { return hankelFunction(c, v, x, 1, PLAIN); }
std::int32_t H1eFunction(S* c, const S* v, const S* x) { return hankelFunction(c, v, x, 1, SCALED); }
std::int32_t H2vFunction(S* c, const S* v, const S* x) { return hankelFunction(c, v, x, 2, PLAIN); }
std::int32_t H2eFunction(S* c, const S* v, const S* x) { return hankelFunction(c, v, x, 2, SCALED); }
std::int32_t JvcFunction(S* c, const S* v, const S* x) { return besselJFunction(c, v, x, PLAIN); }
std::int32_t JveFunction(S* c, const S* v, const S* x) { return besselJFunction(c, v, x, SCALED); }
std::int32_t YvcFunction(S* c, const S* v, const S* x) { return besselYFunction(c, v, x, PLAIN); }
std::int32_t YveFunction(S* c, const S* v, const S* x) { return besselYFunction(c, v, x, SCALED); }
std::int32_t IvcFunction(S* c, const S* v, const S* x) { return besselIFunction(c, v, x, PLAIN); }
std::int32_t IveFunction(S* c, const S* v, const S* x) { return besselIFunction(c, v, x, SCALED); }
std::int32_t KvcFunction(S* c, const S* v, const S* x) { return besselKFunction(c, v, x, PLAIN); }
std::int32_t KveFunction(S* c, const S* v, const S* x) { return besselKFunction(c, v, x, SCALED); }

std::int32_t jsphFunction(S* c, const S* v, const S* x) {
    if (std::int32_t code = checkOrderAndArgument(v, x, false)) return code;
    const double order = v->real, mu = order + 0.5, xr = x->real;
    // At z = 0: j_0 = 1, j_v = 0 for v > 0, singular for v < 0.
    if (xr == 0.0 && x->imag == 0.0) {
        if (order < 0.0) return resultCode(2, SINGULARITY);
        c->real = order == 0.0 ? 1.0 : 0.0;
        return 0;
    }
    if (x->imag == 0.0 && xr > 0.0 && std::isfinite(mu) && order >= -1.0 && xr < SPHERICAL_SERIES) {
        // Two terms of the power series (x/2)^v sqrt(pi)/(2 gamma(v + 3/2))
        // (1 - x^2/(4v + 6)): J of order v + 1/2 would underflow long before
        // j_v does.
        const double b = order + 1.5;
        c->real = std::pow(xr, order) * std::exp2(-order) * (0.5 * SQRTPI) * kernels::rgamma(b) *
                  (1.0 - xr * xr / (4.0 * b));
        return realPathCode(c);
    }
    if (order <= -HALF_LOST) return resultCode(1, TOTAL_LOSS);
    if (x->imag == 0.0 && xr > 0.0 && kernels::jvreal(mu, xr)) {
        if (phaseLost(mu, xr)) return resultCode(1, TOTAL_LOSS);
        // sqrt(pi/(2x)); where pi/(2x) itself would overflow, its root by parts.
        const double f = xr >= DBL_MIN ? std::sqrt(PIO2 / xr) : std::sqrt(PIO2) / std::sqrt(xr);
        c->real = f * kernels::jv(mu, xr);
        return realPathCode(c);
    }
    double fr = 0.0, fi = 0.0;
    const i32 ierr = besselJ(mu, xr, x->imag, PLAIN, &fr, &fi);
    if (x->imag == 0.0 && xr >= 0.0) fi = 0.0;
    return sphericalFinish(c, x, fr, fi, ierrCode(ierr, true, 2));
}

std::int32_t ysphFunction(S* c, const S* v, const S* x) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    if (v->real <= -HALF_LOST) return resultCode(1, TOTAL_LOSS);
    const double mu = v->real + 0.5;
    double fr = 0.0, fi = 0.0;
    const i32 ierr = besselY(mu, x->real, x->imag, PLAIN, &fr, &fi);
    if (x->imag == 0.0 && x->real > 0.0) fi = 0.0;
    return sphericalFinish(c, x, fr, fi, ierrCode(ierr, true, 2));
}

std::int32_t h1sphFunction(S* c, const S* v, const S* x) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    if (v->real <= -HALF_LOST) return resultCode(1, TOTAL_LOSS);
    double fr = 0.0, fi = 0.0;
    const i32 ierr = hankelH(v->real + 0.5, x->real, x->imag, PLAIN, 1, &fr, &fi);
    return sphericalFinish(c, x, fr, fi, ierrCode(ierr, true, 2));
}

std::int32_t h2sphFunction(S* c, const S* v, const S* x) {
    if (std::int32_t code = checkOrderAndArgument(v, x, true)) return code;
    if (v->real <= -HALF_LOST) return resultCode(1, TOTAL_LOSS);
    double fr = 0.0, fi = 0.0;
    const i32 ierr = hankelH(v->real + 0.5, x->real, x->imag, PLAIN, 2, &fr, &fi);
    return sphericalFinish(c, x, fr, fi, ierrCode(ierr, true, 2));
}

std::int32_t AiFunction(S* c, const S* x) { return airyPlain(c, x, Airy::Ai); }
std::int32_t AieFunction(S* c, const S* x) { return airyScaled(c, x, Airy::Ai); }
std::int32_t BiFunction(S* c, const S* x) { return airyPlain(c, x, Airy::Bi); }
std::int32_t BieFunction(S* c, const S* x) { return airyScaled(c, x, Airy::Bi); }
std::int32_t AipFunction(S* c, const S* x) { return airyPlain(c, x, Airy::Aip); }
std::int32_t AipeFunction(S* c, const S* x) { return airyScaled(c, x, Airy::Aip); }
std::int32_t BipFunction(S* c, const S* x) { return airyPlain(c, x, Airy::Bip); }
std::int32_t BipeFunction(S* c, const S* x) { return airyScaled(c, x, Airy::Bip); }

std::int32_t struvecFunction(S* c, const S* v, const S* x) {
    if (!(v->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    if (!(x->imag == 0.0)) return resultCode(2, MUST_BE_REAL);
    if (std::isnan(v->real)) return resultCode(1, DOMAIN);
    if (std::isnan(x->real)) return resultCode(2, DOMAIN);
    c->real = kernels::struve(v->real, x->real);
    return realPathCode(c);
}

} // namespace kestrum::functions
