// Dawson's integral, the Fresnel integrals, the dilogarithm, the Riemann and
// Hurwitz zeta functions, E_n and the (hyperbolic) sine and cosine integrals,
// all of real arguments.
#include "functions/integral_wrappers.h"

#include <cmath>
#include <cstdint>

#include "functions/error_model.h"
#include "kernels/integrals.h"
#include "kernels/zeta.h"

namespace kestrum::functions {

namespace {

bool isReal(const S* x) { return x->imag == 0.0; }

} // namespace

std::int32_t DawsonFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    c->real = kernels::dawsn(x->real);
    return takeError();
}

std::int32_t FresnelCFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    double s, cc;
    kernels::fresnl(x->real, &s, &cc);
    c->real = cc;
    return takeError();
}

std::int32_t FresnelSFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    double s, cc;
    kernels::fresnl(x->real, &s, &cc);
    c->real = s;
    return takeError();
}

std::int32_t dilogFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    c->real = kernels::spence(x->real);
    return takeError();
}

std::int32_t RiezetaFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    // zeta itself rather than 1 + (zeta - 1), which would cancel near the
    // zeros at the negative even integers.
    c->real = kernels::rzeta(x->real);
    return takeError();
}

std::int32_t Riezeta2Function(S* c, const S* x, const S* q) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    if (!isReal(q)) return resultCode(2, MUST_BE_REAL);
    c->real = kernels::zeta(x->real, q->real);
    return takeError();
}

std::int32_t expintFunction(S* c, const S* n, const S* x) {
    if (!isReal(n)) return resultCode(1, MUST_BE_REAL);
    if (!isReal(x)) return resultCode(2, MUST_BE_REAL);
    const double order = n->real;
    if (!(std::floor(order) == order) || std::isinf(order)) return resultCode(1, MUST_BE_INTEGER);
    // Orders beyond 32 bits: a negative one is refused like any negative
    // order; a positive one is served by the expansion in large n, which is
    // exact to rounding there.
    if (order > 2147483647.0 || order < -2147483648.0)
        c->real = kernels::expnbig(order, x->real);
    else
        c->real = kernels::expn(static_cast<std::int32_t>(order), x->real);
    return takeError();
}

std::int32_t sinintFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    kernels::sici(x->real, &c->real, nullptr);
    return takeError();
}

std::int32_t cosintFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    kernels::sici(x->real, nullptr, &c->real);
    return takeError();
}

std::int32_t sinhintFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    double shi, chi;
    kernels::shichi(x->real, &shi, &chi);
    c->real = shi;
    return takeError();
}

std::int32_t coshintFunction(S* c, const S* x) {
    if (!isReal(x)) return resultCode(1, MUST_BE_REAL);
    double shi, chi;
    kernels::shichi(x->real, &shi, &chi);
    c->real = chi;
    return takeError();
}

} // namespace kestrum::functions
