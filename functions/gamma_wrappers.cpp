// Gamma-family user functions: log-gamma, reciprocal gamma, binomial
// coefficient, beta, log-beta, digamma and semifactorial.  A real argument
// goes to the real kernel, a complex one to the complex kernel; kernel
// failures become result codes by the common wrapper pattern.
#include <cmath>

#include "functions/error_model.h"
#include "functions/gamma_wrappers.h"
#include "kernels/complex.h"
#include "kernels/foundation.h"
#include "kernels/gamma.h"

namespace kestrum::functions {

namespace {

using kernels::cmplx;
using kernels::PI;

cmplx toCmplx(const S* s) { return {s->real, s->imag}; }

// Runs a complex kernel on copies of the records; a result the kernel does
// not write keeps the value the record had.
template <class Kernel>
void complexCall(S* c, Kernel kernel) {
    cmplx w = toCmplx(c);
    kernel(&w);
    c->real = w.r;
    c->imag = w.i;
}

} // namespace

std::int32_t lgFunction(S* c, const S* z) {
    if (z->imag == 0.0) {
        c->real = kernels::lgam(z->real);
        // The value on the upper side of the cut along the negative axis.
        if (z->real < 0.0) c->imag = -std::ceil(-z->real) * PI;
    } else {
        const cmplx a = toCmplx(z);
        complexCall(c, [&](cmplx* w) { kernels::clgam(&a, w); });
    }
    return takeError();
}

std::int32_t rgamFunction(S* c, const S* x) {
    if (!(x->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    c->real = kernels::rgamma(x->real);
    return takeError();
}

std::int32_t binomialFunction(S* c, const S* a, const S* k) {
    if (!(a->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    if (!(k->imag == 0.0)) return resultCode(2, MUST_BE_REAL);
    const double kr = k->real;
    if (std::floor(kr) != kr) return resultCode(2, MUST_BE_INTEGER);
    // The kernel takes k as a 32-bit integer; a larger k is refused rather
    // than wrapped.  A negative k of any size is the kernel's domain error.
    if (kr > 2147483647.0) return resultCode(2, DOMAIN);
    const std::int32_t ki = kr < -2147483648.0 ? INT32_MIN : static_cast<std::int32_t>(kr);
    c->real = kernels::bino(a->real, ki);
    return takeError();
}

std::int32_t Beta1Function(S* c, const S* x, const S* y) {
    if (x->imag == 0.0 && y->imag == 0.0) {
        c->real = kernels::beta(x->real, y->real);
    } else {
        const cmplx a = toCmplx(x), b = toCmplx(y);
        complexCall(c, [&](cmplx* w) { kernels::cbeta(&a, &b, w); });
    }
    return takeError();
}

std::int32_t lbeta1Function(S* c, const S* x, const S* y) {
    if (x->imag == 0.0 && y->imag == 0.0) {
        const double a = x->real, b = y->real;
        c->real = kernels::lbeta(a, b);
        // The sign of B as a multiple of pi, one term per log-gamma with the
        // convention of lgam.
        double m = 0.0;
        if (a < 0.0) m += std::ceil(-a);
        if (b < 0.0) m += std::ceil(-b);
        const double s = a + b;
        if (s < 0.0) m -= std::ceil(-s);
        c->imag = -m * PI;
    } else {
        const cmplx a = toCmplx(x), b = toCmplx(y);
        complexCall(c, [&](cmplx* w) { kernels::clbeta(&a, &b, w); });
    }
    return takeError();
}

std::int32_t psicFunction(S* c, const S* z) {
    if (z->imag == 0.0) {
        c->real = kernels::psi(z->real);
    } else {
        const cmplx a = toCmplx(z);
        complexCall(c, [&](cmplx* w) { kernels::cpsi(&a, w); });
    }
    return takeError();
}

std::int32_t sfactFunction(S* c, const S* x) {
    if (!(x->imag == 0.0)) return resultCode(1, MUST_BE_REAL);
    const double v = x->real;
    if (v < 0.0) return resultCode(1, DOMAIN);
    if (std::floor(v) != v) return resultCode(1, MUST_BE_INTEGER);
    // Every value beyond the last representable semifactorial, +inf
    // included, is passed as one above it.
    const std::int32_t n = v > 300.0 ? 301 : static_cast<std::int32_t>(v);
    c->real = kernels::semifact(n);
    return takeError();
}

} // namespace kestrum::functions
