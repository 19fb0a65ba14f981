// Incomplete gamma and beta integrals, their inverses, and the
// hypergeometric functions 1F1, 2F0, 2F1, 1F2 and 3F0, all of real
// arguments.
#include "functions/incomplete_wrappers.h"

#include <cmath>
#include <initializer_list>

#include "functions/error_model.h"
#include "kernels/foundation.h"
#include "kernels/hypergeometric.h"
#include "kernels/incomplete.h"

namespace kestrum::functions {

namespace {

// The code of the first argument with a nonzero imaginary part, else 0.
std::int32_t firstComplex(std::initializer_list<const S*> args) {
    std::int32_t k = 1;
    for (const S* a : args) {
        if (!(a->imag == 0.0)) return resultCode(k, MUST_BE_REAL);
        ++k;
    }
    return 0;
}

// Turns the error estimate of a series (relative to the sum) into a
// report: 1e38 or more means no result, above 1e-12 an imprecise one.
void reportEstimate(const char* name, double err) {
    if (err >= 1.0e38)
        mtherr(name, KERR_TLOSS);
    else if (err > 1.0e-12)
        mtherr(name, KERR_PLOSS);
}

} // namespace

std::int32_t igammaFunction(S* c, const S* a, const S* x) {
    if (std::int32_t code = firstComplex({a, x})) return code;
    c->real = kernels::igam(a->real, x->real);
    return takeError();
}

std::int32_t igammacFunction(S* c, const S* a, const S* x) {
    if (std::int32_t code = firstComplex({a, x})) return code;
    c->real = kernels::igamc(a->real, x->real);
    return takeError();
}

std::int32_t igammaiFunction(S* c, const S* a, const S* x) {
    if (std::int32_t code = firstComplex({a, x})) return code;
    c->real = kernels::igami(a->real, x->real);
    return takeError();
}

std::int32_t ibetaFunction(S* c, const S* a, const S* b, const S* x) {
    if (std::int32_t code = firstComplex({a, b, x})) return code;
    c->real = kernels::incbet(a->real, b->real, x->real);
    return takeError();
}

std::int32_t ibetaiFunction(S* c, const S* a, const S* b, const S* x) {
    if (std::int32_t code = firstComplex({a, b, x})) return code;
    c->real = kernels::incbi(a->real, b->real, x->real);
    return takeError();
}

std::int32_t hyp1c1Function(S* c, const S* a, const S* b, const S* x) {
    if (std::int32_t code = firstComplex({a, b, x})) return code;
    c->real = kernels::hyperg(a->real, b->real, x->real);
    return takeError();
}

std::int32_t hyp2c0Function(S* c, const S* a, const S* b, const S* x) {
    if (std::int32_t code = firstComplex({a, b, x})) return code;
    double err;
    const double v = kernels::hyp2f0(a->real, b->real, x->real, 1, &err);
    c->real = v;
    // The kernel's estimate is absolute, in units of the leading term; an
    // overflow it has reported itself.
    if (err < kernels::MAXNUM) reportEstimate("hyp2f0", v != 0.0 ? err / std::fabs(v) : err);
    return takeError();
}

std::int32_t hyp2c1Function(S* c, const S* a, const S* b, const S* cc, const S* x) {
    if (std::int32_t code = firstComplex({a, b, cc, x})) return code;
    if (std::fabs(x->real) > 1.0) return resultCode(4, DOMAIN);
    c->real = kernels::hyp2f1(a->real, b->real, cc->real, x->real);
    return takeError();
}

std::int32_t hyp1c2Function(S* c, const S* a, const S* b, const S* cc, const S* x) {
    if (std::int32_t code = firstComplex({a, b, cc, x})) return code;
    double err;
    c->real = kernels::onef2(a->real, b->real, cc->real, x->real, &err);
    reportEstimate("onef2", err);
    return takeError();
}

std::int32_t hyp3c0Function(S* c, const S* a, const S* b, const S* cc, const S* x) {
    if (std::int32_t code = firstComplex({a, b, cc, x})) return code;
    double err;
    c->real = kernels::threef0(a->real, b->real, cc->real, x->real, &err);
    reportEstimate("threef0", err);
    return takeError();
}

} // namespace kestrum::functions
