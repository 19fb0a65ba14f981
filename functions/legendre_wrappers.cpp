// Legendre functions of the first and second kind, normalised associated
// Legendre functions and spherical harmonics.  Integer degrees go to the
// cached recurrences (the second kind of order 0 to a recurrence on x),
// real degrees and the rest of the second kind to the
// extended-range routines on the angle theta = acos(x), and the sequence of
// spherical harmonics to the extended-range normalised functions.  A value
// from the extended range is converted with one rounding: it becomes 0 or
// subnormal when it underflows, and is an overflow only when it is infinite.
#include "functions/legendre_wrappers.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "bridge/manager.h"
#include "functions/error_model.h"
#include "kernels/foundation.h"
#include "legendre/dxlegf.h"
#include "legendre/recurrence.h"
#include "legendre/xrange.h"

namespace kestrum::functions {

namespace {

using legendre::DEGREE_LIMIT;

bool isReal(const S* x) { return x->imag == 0.0; }
// 0 when every argument is real, else the code naming the first that is not.
std::int32_t firstNotReal(std::initializer_list<const S*> args) {
    std::int32_t a = 1;
    for (const S* v : args) {
        if (!isReal(v)) return resultCode(a, MUST_BE_REAL);
        ++a;
    }
    return 0;
}
bool isInteger(double v) { return std::floor(v) == v; }
// Degrees and orders are counted in 32 bits by the recurrences.
bool inRange(double v) { return std::fabs(v) < DEGREE_LIMIT; }

// 0 for an integer degree (argument 1) and order (argument 2) within the
// recurrences' range, else the code of the first fault.
std::int32_t integerDegreeOrder(double degree, double order) {
    if (!isInteger(degree)) return resultCode(1, MUST_BE_INTEGER);
    if (!isInteger(order)) return resultCode(2, MUST_BE_INTEGER);
    if (!inRange(degree)) return resultCode(1, DOMAIN);
    if (!inRange(order)) return resultCode(2, DOMAIN);
    return 0;
}

// Result code of an error output of the extended-range routines; a names
// the argument that carries the point or the angle.
std::int32_t mapError(std::int32_t ierror, std::int32_t a) {
    if (ierror >= legendre::LG_ARGUMENT || (ierror >= legendre::XR_RADIX && ierror <= legendre::XR_MANTISSA))
        return resultCode(a, DOMAIN);
    if (ierror == legendre::XR_DIGITS || ierror == legendre::XR_RANGE) return resultCode(a, UNKNOWN);
    return resultCode(a, OVERFLOW);
}

// mantissa 2^exponent, rounded once.
std::int32_t deliver(double mantissa, std::int32_t exponent, double* out, std::int32_t a) {
    const double v = std::ldexp(mantissa, exponent);
    if (!std::isfinite(v)) return resultCode(a, OVERFLOW);
    *out = v;
    return 0;
}

// One value of dxlegf_ at x = cos(theta), 0 <= x < 1, delivered into c.
std::int32_t extendedRange(S* c, double nu, std::int32_t mu, std::int32_t kind, double x) {
    const double theta = std::acos(x);
    const std::int32_t nudiff = 0;
    double mantissa = 0.0;
    std::int32_t exponent = 0, ierror = 0;
    legendre::dxlegf_(&nu, &nudiff, &mu, &mu, &theta, &kind, &mantissa, &exponent, &ierror);
    if (ierror != 0) return mapError(ierror, 3);
    return deliver(mantissa, exponent, &c->real, 3);
}

} // namespace

std::int32_t PlmFunction(S* c, const S* n, const S* m, const S* x) {
    if (const std::int32_t code = firstNotReal({n, m, x})) return code;
    const double order = m->real, degree = n->real, point = x->real;
    if (!isInteger(order)) return resultCode(2, MUST_BE_INTEGER);
    if (!inRange(order)) return resultCode(2, DOMAIN);
    if (!std::isfinite(degree)) return resultCode(1, DOMAIN);
    if (!std::isfinite(point)) return resultCode(3, DOMAIN);
    const auto mi = static_cast<std::int32_t>(order);
    if (isInteger(degree)) {
        if (!inRange(degree)) return resultCode(1, DOMAIN);
        c->real = legendre::legendrepol(static_cast<std::int32_t>(degree), mi, point);
        return takeError();
    }
    // Degrees n and -n - 1 give the same functions.
    const double nu = degree < -0.5 ? -degree - 1.0 : degree;
    if (!inRange(nu)) return resultCode(1, DOMAIN);
    if (point < 0.0 || point > 1.0) return resultCode(3, DOMAIN);
    // P^m for m >= 0, P^(-|m|) for a negative order.
    return extendedRange(c, nu, mi >= 0 ? mi : -mi, mi >= 0 ? legendre::KIND_P : legendre::KIND_P_NEGATIVE, point);
}

std::int32_t QlmFunction(S* c, const S* n, const S* m, const S* x) {
    if (const std::int32_t code = firstNotReal({n, m, x})) return code;
    const double order = m->real, degree = n->real, point = x->real;
    if (!isInteger(order)) return resultCode(2, MUST_BE_INTEGER);
    if (order < 0.0 || !inRange(order)) return resultCode(2, DOMAIN);
    if (!(degree >= -0.5) || !inRange(degree)) return resultCode(1, DOMAIN);
    if (!(point >= 0.0 && point < 1.0)) return resultCode(3, DOMAIN);
    // Integer degree, order 0: the recurrence on x itself (no angle to form).
    if (order == 0.0 && isInteger(degree)) {
        c->real = legendre::legendreq(static_cast<std::int32_t>(degree), point);
        return 0;
    }
    return extendedRange(c, degree, static_cast<std::int32_t>(order), legendre::KIND_Q, point);
}

std::int32_t pnormFunction(S* c, const S* n, const S* m, const S* x) {
    if (const std::int32_t code = firstNotReal({n, m, x})) return code;
    const double degree = n->real, order = m->real, point = x->real;
    if (const std::int32_t code = integerDegreeOrder(degree, order)) return code;
    if (!std::isfinite(point)) return resultCode(3, DOMAIN);
    c->real = legendre::legendrepolnorm(static_cast<std::int32_t>(degree), static_cast<std::int32_t>(order), point);
    return takeError();
}

std::int32_t YlmFunction(S* c, const S* n, const S* m, const S* theta, const S* phi) {
    if (const std::int32_t code = firstNotReal({n, m, theta, phi})) return code;
    const double degree = n->real, order = m->real, th = theta->real, ph = phi->real;
    if (!(std::fabs(th) <= kernels::PI)) return resultCode(3, DOMAIN);
    if (const std::int32_t code = integerDegreeOrder(degree, order)) return code;
    if (!std::isfinite(ph)) return resultCode(4, DOMAIN);
    const auto mi = static_cast<std::int32_t>(order);
    // The sine from theta itself: near the poles 1 - cos^2(theta) has lost
    // the digits of sin^2(theta).
    double v = legendre::legendrepolnorm(static_cast<std::int32_t>(degree), mi, std::cos(th), std::fabs(std::sin(th)));
    const std::int32_t code = takeError();
    if (code != 0) return code;
    v /= kernels::SQ2PI;
    // m phi = a + e exactly; the rounding e of the product (up to 1e-13 at
    // orders in the hundreds) enters the phase to first order.
    const double a = mi * ph, e = std::fma(static_cast<double>(mi), ph, -a);
    const double ca = std::cos(a), sa = std::sin(a);
    c->real = v * (ca - sa * e);
    c->imag = v * (sa + ca * e);
    return 0;
}

std::int32_t YlFunction(tagCOMPLEXARRAY* c, const S* l, const S* theta, const S* phi) {
    if (const std::int32_t code = firstNotReal({l, theta, phi})) return code;
    const double degree = l->real, ph = phi->real;
    if (!isInteger(degree)) return resultCode(1, MUST_BE_INTEGER);
    if (degree < 0.0 || !inRange(degree)) return resultCode(1, DOMAIN);
    if (!std::isfinite(ph)) return resultCode(3, DOMAIN);
    // A column of more than 2^24 rows (half a gigabyte with its scratch) is
    // refused as too large rather than risked.
    if (degree >= 16777216.0) return resultCode(1, INSUFFICIENT_MEMORY);
    const auto n = static_cast<std::int32_t>(degree);
    const auto rows = static_cast<std::uint32_t>(n) + 1;

    if (!MathcadArrayAllocate(c, rows, 1, 1, 1)) return resultCode(1, INSUFFICIENT_MEMORY);
    auto* mantissa = static_cast<double*>(std::malloc(rows * sizeof(double)));
    auto* exponent = static_cast<std::int32_t*>(std::malloc(rows * sizeof(std::int32_t)));
    auto fail = [&](std::int32_t code) {
        std::free(mantissa);
        std::free(exponent);
        MathcadArrayFree(c);
        return code;
    };
    if (!mantissa || !exponent) return fail(resultCode(1, INSUFFICIENT_MEMORY));

    const std::int32_t first = 0, mode = 2;
    std::int32_t isig = 0, ierror = 0;
    legendre::dxnrmp_(&n, &first, &n, &theta->real, &mode, mantissa, exponent, &isig, &ierror);
    if (ierror != 0) return fail(mapError(ierror, 2));

    // Row m: (-1)^m times the normalised value times e^(i m phi)/sqrt(2 pi),
    // the phase factor carried by rotation.
    double a = 1.0 / kernels::SQ2PI, b = 0.0;
    const double cp = std::cos(ph), sp = std::sin(ph);
    for (std::uint32_t m = 0; m < rows; ++m) {
        const double v = (m & 1) ? -mantissa[m] : mantissa[m];
        const double re = std::ldexp(v * a, exponent[m]), im = std::ldexp(v * b, exponent[m]);
        if (!std::isfinite(re) || !std::isfinite(im)) return fail(resultCode(1, OVERFLOW));
        c->hReal[0][m] = re;
        c->hImag[0][m] = im;
        const double an = a * cp - b * sp;
        b = a * sp + b * cp;
        a = an;
    }
    std::free(mantissa);
    std::free(exponent);
    return 0;
}

} // namespace kestrum::functions
