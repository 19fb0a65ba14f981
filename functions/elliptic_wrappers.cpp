// Legendre's elliptic integrals of the three kinds, Carlson's integrals and
// the Jacobian elliptic functions.  The user gives the modulus k; each
// wrapper hands its kernel the parameter k^2 or the complementary
// parameter (1 - k)(1 + k).  The third kind is built from Carlson's RF and
// RJ:  Pi(n; phi | m) = s RF(c^2, 1 - m s^2, 1) + (n s^3 / 3) RJ(c^2, 1 - m s^2, 1, 1 - n s^2)
// with s = sin phi, c = cos phi.
#include <cmath>

#include "carlson/carlson.h"
#include "functions/elliptic_wrappers.h"
#include "functions/error_model.h"
#include "kernels/elliptic.h"

namespace kestrum::functions {

namespace {

bool isComplex(const S* a) { return !(a->imag == 0.0); }

const std::int32_t DOMAIN_1 = resultCode(1, DOMAIN);

// RF(X, Y, 1) + (n x^2 / 3) RJ(X, Y, 1, 1 - n x^2), the third kind divided
// by x, with X = 1 - x^2, Y = 1 - m x^2 (x = 1 for the complete integral);
// any refusal by the Carlson routines is a domain error of argument 1.
// 1 - n x^2 carries the rounding errors of x^2 and n x^2: close to the pole
// it is a small difference.
//
// For n x^2 well below 0 the two terms cancel (the integral falls like
// |n|^(-1/2)).  There the characteristic is exchanged for m/n: Carlson's
// relation (P - 1) RJ(X, Y, 1, P) + (Q - 1) RJ(X, Y, 1, Q)
// = 3 RF(X, Y, 1) - 3 RC(X Y, P Q), which holds when
// (P - 1)(Q - 1) = (X - 1)(Y - 1) = m x^4, gives with P = 1 - n x^2 and
// Q = 1 - (m/n) x^2
//   RF + (n x^2 / 3) RJ(P) = RC(X Y, P Q) - (m x^2 / (3 n)) RJ(X, Y, 1, Q),
// a sum of two positive terms for n < 0, with Q between 1 and 1 + 10 m x^2.
std::int32_t thirdKind(S* c, double X, double Y, double n, double x, double m) {
    const double tol = 0.001;
    const double Z = 1.0;
    const double x2 = x * x;
    const double x2e = std::fma(x, x, -x2);
    const double nx2 = n * x2;
    const double nx2e = std::fma(n, x2, -nx2) + n * x2e;
    const double P = (1.0 - nx2) - nx2e;
    std::int32_t ierr = 0;
    if (nx2 < -0.1) {
        const double Q = 1.0 - (m / n) * x2;
        const double XY = X * Y, PQ = P * Q;
        c->real = carlson::rc_(&XY, &PQ, &tol, &ierr);
        if (ierr != 0) return DOMAIN_1;
        c->real -= (m * x2 / (3.0 * n)) * carlson::rj_(&X, &Y, &Z, &Q, &tol, &ierr);
        if (ierr != 0) return DOMAIN_1;
        return 0;
    }
    c->real = carlson::rf_(&X, &Y, &Z, &tol, &ierr);
    if (ierr != 0) return DOMAIN_1;
    c->real += nx2 * carlson::rj_(&X, &Y, &Z, &P, &tol, &ierr) / 3.0;
    if (ierr != 0) return DOMAIN_1;
    return 0;
}

enum class Jacobi { SN, CN, DN, PHI };

std::int32_t jacobi(S* c, const S* u, const S* k, Jacobi which) {
    if (isComplex(u)) return resultCode(1, MUST_BE_REAL);
    if (isComplex(k)) return resultCode(2, MUST_BE_REAL);
    const double m = k->real * k->real;
    if (m > 1.0) return resultCode(2, DOMAIN);
    // The complementary parameter 1 - k^2 = (1 - k)(1 + k) from k itself,
    // in double-double: near |k| = 1 the rounding of k*k would move it, and
    // with it the period, by up to 2^-53, and for large u every digit of
    // the period counts.
    const double ak = std::fabs(k->real);
    const double a = 1.0 - ak;  // exact from ak = 1/2 on
    const double ae = (1.0 - a) - ak;
    const double b = 1.0 + ak;
    const double be = ak - (b - 1.0);  // exact for ak <= 1
    const double m1 = a * b;
    const double m1lo = std::fma(a, b, -m1) + (a * be + ae * b);
    // Only the wanted value: the kernel leaves out the work for the others.
    double* out = &c->real;
    kernels::ellpjc(u->real, m, m1, m1lo, which == Jacobi::SN ? out : nullptr, which == Jacobi::CN ? out : nullptr,
                    which == Jacobi::DN ? out : nullptr, which == Jacobi::PHI ? out : nullptr);
    return takeError();
}

// The checks shared by the complete integrals of the first and second kind.
std::int32_t checkModulus(const S* k) {
    if (isComplex(k)) return resultCode(1, MUST_BE_REAL);
    if (std::fabs(k->real) > 1.0) return DOMAIN_1;
    return 0;
}

} // namespace

std::int32_t LegEFunction(S* c, const S* x, const S* k) {
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (std::fabs(x->real) > 1.0) return DOMAIN_1;
    if (isComplex(k)) return resultCode(2, MUST_BE_REAL);
    c->real = kernels::ellie(std::asin(x->real), k->real * k->real);
    return takeError();
}

std::int32_t LegFFunction(S* c, const S* x, const S* k) {
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (std::fabs(x->real) > 1.0) return DOMAIN_1;
    if (isComplex(k)) return resultCode(2, MUST_BE_REAL);
    const double s = x->real;
    const double ak = std::fabs(k->real);
    if (std::isfinite(ak)) {
        // 1 - k^2 x^2 with the rounding of k x carried, and its sign: above
        // k = 1 the integrand turns imaginary where |k x| > 1, also when the
        // product rounds to 1 from above.
        const double ks = ak * std::fabs(s);
        const double ke = std::fma(ak, std::fabs(s), -ks);
        if (ks > 1.0 || (ks == 1.0 && ke > 0.0)) return DOMAIN_1;
        const double Y = ((1.0 - ks) - ke) * ((1.0 + ks) + ke);
        if (ak == 1.0 && std::fabs(s) < 1.0) {
            c->real = std::atanh(s);
            return 0;
        }
        // Where 1 - k^2 x^2 is small the amplitude asin(x) is close to pi/2
        // and F grows like 1/sqrt(1 - k^2 x^2) in it, magnifying the
        // amplitude's rounding; there, near k = 1 (where the Landen
        // iteration also takes long), above k = 1, and for small x (where
        // RF's arguments lie close together) take
        // F = x RF(1 - x^2, 1 - k^2 x^2, 1) from x itself.  The Landen
        // iteration is kept for moderate moduli at larger x, where it is the
        // more accurate.  RF(0, 0, 1) (x = k = 1) is the singularity and
        // stays with the amplitude path.
        const bool carlsonForm = ak > 1.0 || (ak != 0.0 && Y > 0.0 && (std::fabs(s) < 0.5 || ak * ak >= 0.99 || Y < 0.05));
        if (carlsonForm) {
            const double tol = 0.001, one = 1.0;
            const double X = (1.0 - s) * (1.0 + s);
            std::int32_t ierr = 0;
            const double v = carlson::rf_(&X, &Y, &one, &tol, &ierr);
            if (ierr != 0) return DOMAIN_1;
            c->real = s * v;
            return 0;
        }
    }
    c->real = kernels::ellik(std::asin(s), k->real * k->real);
    return takeError();
}

std::int32_t LegPFunction(S* c, const S* x, const S* n, const S* k) {
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (std::fabs(x->real) > 1.0) return DOMAIN_1;
    if (isComplex(n)) return resultCode(2, MUST_BE_REAL);
    if (isComplex(k)) return resultCode(3, MUST_BE_REAL);
    const double s = x->real;
    // 1 - x^2 and 1 - k^2 x^2 as products of the two factors, with the
    // rounding error of k x carried into them: accurate also where the
    // factors nearly vanish.
    const double ks = k->real * s;
    const double ke = std::fma(k->real, s, -ks);
    const double Y = ((1.0 - ks) - ke) * ((1.0 + ks) + ke);
    const std::int32_t code = thirdKind(c, (1.0 - s) * (1.0 + s), Y, n->real, s, k->real * k->real);
    if (code != 0) return code;
    c->real *= s;
    return 0;
}

std::int32_t LegEcFunction(S* c, const S* k) {
    if (const std::int32_t code = checkModulus(k)) return code;
    c->real = kernels::ellpe((1.0 - k->real) * (1.0 + k->real));
    return takeError();
}

std::int32_t LegEc1Function(S* c, const S* k) {
    if (const std::int32_t code = checkModulus(k)) return code;
    c->real = kernels::ellpe(k->real * k->real);
    return takeError();
}

std::int32_t LegKcFunction(S* c, const S* k) {
    if (const std::int32_t code = checkModulus(k)) return code;
    c->real = kernels::ellpk((1.0 - k->real) * (1.0 + k->real));
    return takeError();
}

std::int32_t LegKc1Function(S* c, const S* k) {
    if (const std::int32_t code = checkModulus(k)) return code;
    // For |k| < 1e-8, K(k') = ln(4/|k|) to double precision; taken from |k|
    // itself, since k^2 loses bits below 1.5e-154 and underflows below 1e-162.
    const double ak = std::fabs(k->real);
    if (ak != 0.0 && ak < 1.0e-8) {
        c->real = std::log(4.0) - std::log(ak);
        return takeError();
    }
    c->real = kernels::ellpk(k->real * k->real);
    return takeError();
}

std::int32_t LegPcFunction(S* c, const S* n, const S* k) {
    if (isComplex(n)) return resultCode(1, MUST_BE_REAL);
    if (n->real >= 1.0) return DOMAIN_1;
    if (isComplex(k)) return resultCode(2, MUST_BE_REAL);
    if (std::fabs(k->real) >= 1.0) return resultCode(2, DOMAIN);
    return thirdKind(c, 0.0, (1.0 - k->real) * (1.0 + k->real), n->real, 1.0, k->real * k->real);
}

std::int32_t LegPc1Function(S* c, const S* n, const S* k) {
    if (isComplex(n)) return resultCode(1, MUST_BE_REAL);
    if (n->real >= 1.0) return DOMAIN_1;
    if (isComplex(k)) return resultCode(2, MUST_BE_REAL);
    if (std::fabs(k->real) > 1.0 || k->real == 0.0) return resultCode(2, DOMAIN);
    return thirdKind(c, 0.0, k->real * k->real, n->real, 1.0, (1.0 - k->real) * (1.0 + k->real));
}

std::int32_t RfFunction(S* c, const S* x, const S* y, const S* z) {
    static const double tol = 0.001;
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (isComplex(y)) return resultCode(2, MUST_BE_REAL);
    if (isComplex(z)) return resultCode(3, MUST_BE_REAL);
    if (x->real < 0.0) return DOMAIN_1;
    if (y->real < 0.0) return resultCode(2, DOMAIN);
    if (z->real < 0.0) return resultCode(3, DOMAIN);
    std::int32_t ierr = 0;
    c->real = carlson::rf_(&x->real, &y->real, &z->real, &tol, &ierr);
    return ierr != 0 ? DOMAIN_1 : 0;
}

std::int32_t RdFunction(S* c, const S* x, const S* y, const S* z) {
    static const double tol = 0.001;
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (isComplex(y)) return resultCode(2, MUST_BE_REAL);
    if (isComplex(z)) return resultCode(3, MUST_BE_REAL);
    if (x->real < 0.0) return DOMAIN_1;
    if (y->real < 0.0) return resultCode(2, DOMAIN);
    if (z->real <= 0.0) return resultCode(3, DOMAIN);
    std::int32_t ierr = 0;
    c->real = carlson::rd_(&x->real, &y->real, &z->real, &tol, &ierr);
    return ierr != 0 ? DOMAIN_1 : 0;
}

std::int32_t RjFunction(S* c, const S* x, const S* y, const S* z, const S* p) {
    static const double tol = 0.001;
    if (isComplex(x)) return resultCode(1, MUST_BE_REAL);
    if (isComplex(y)) return resultCode(2, MUST_BE_REAL);
    if (isComplex(z)) return resultCode(3, MUST_BE_REAL);
    if (isComplex(p)) return resultCode(4, MUST_BE_REAL);
    if (x->real < 0.0) return DOMAIN_1;
    if (y->real < 0.0) return resultCode(2, DOMAIN);
    if (z->real < 0.0) return resultCode(3, DOMAIN);
    if (p->real <= 0.0) return resultCode(4, DOMAIN);
    std::int32_t ierr = 0;
    c->real = carlson::rj_(&x->real, &y->real, &z->real, &p->real, &tol, &ierr);
    return ierr != 0 ? DOMAIN_1 : 0;
}

std::int32_t snFunction(S* c, const S* u, const S* k) { return jacobi(c, u, k, Jacobi::SN); }
std::int32_t cnFunction(S* c, const S* u, const S* k) { return jacobi(c, u, k, Jacobi::CN); }
std::int32_t dnFunction(S* c, const S* u, const S* k) { return jacobi(c, u, k, Jacobi::DN); }
std::int32_t phiFunction(S* c, const S* u, const S* k) { return jacobi(c, u, k, Jacobi::PHI); }

} // namespace kestrum::functions
