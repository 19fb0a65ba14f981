// Complex arithmetic and elementary functions on the kernels' complex number,
// and the complex gamma family: ln gamma, digamma, ln beta and beta.
//
// Every routine takes its operands by pointer and writes its result into the
// last one; the result may be the same record as an operand.  For the
// non-commutative operations the first operand is the one subtracted or
// divided by: csub(a, b, c) gives c = b - a, cdiv(a, b, c) gives c = b / a.
// Failures are reported through mtherr.
#pragma once

namespace kestrum::kernels {

struct cmplx {
    double r;  // real part
    double i;  // imaginary part
};

void cadd(const cmplx* a, const cmplx* b, cmplx* c);   // c = b + a
void csub(const cmplx* a, const cmplx* b, cmplx* c);   // c = b - a
void cmul(const cmplx* a, const cmplx* b, cmplx* c);   // c = a b
void cdmul(const cmplx* a, double d, cmplx* c);        // c = d a
void cdiv(const cmplx* a, const cmplx* b, cmplx* c);   // c = b / a; overflow reported
void cddiv(const cmplx* a, double d, cmplx* c);        // c = d / a; overflow reported
void cmov(const cmplx* a, cmplx* b);                   // b = a
void cneg(cmplx* a);                                   // a = -a

// The square root in the upper half-plane (the negative of the principal
// root when Im z < 0).
void csqrt(const cmplx* z, cmplx* w);
void clog(const cmplx* z, cmplx* w);  // principal logarithm
void cexp(const cmplx* z, cmplx* w);
void csin(const cmplx* z, cmplx* w);
void ccos(const cmplx* z, cmplx* w);
void ctan(const cmplx* z, cmplx* w);  // overflow reported at the poles
void ccot(const cmplx* z, cmplx* w);  // overflow reported at the poles

// ln gamma(z), continued from the positive real axis through the half-plane
// of z: the principal branch, continuous in the plane cut along the negative
// real axis.  At a pole (z within MACHEP of 0, -1, -2, ...) a singularity is
// reported and w is not written; |z| beyond 2.556348e305 reports overflow
// and leaves w unwritten.
void clgam(const cmplx* z, cmplx* w);
// psi(z).  A singularity is reported at the poles and a total loss of
// precision for Re z = -inf; w is then not written.
void cpsi(const cmplx* z, cmplx* w);
// ln B(a, b) = ln gamma(a) + ln gamma(b) - ln gamma(a + b), each term on the
// branch of clgam (for a real negative term, +ceil(-x) pi as imaginary part).
// Where a + b is a pole of gamma and a, b are not, B = 0: w = -inf.  When a
// log-gamma term fails its report stands and w is MAXNUM (B infinite: a
// pole of gamma(a) or gamma(b)) or -MAXNUM (B vanishing: gamma(a + b)).
void clbeta(const cmplx* a, const cmplx* b, cmplx* w);
// B(a, b).  Where a and b need together at most 400 unit steps to real
// parts >= 10 and B is a normal double, from Stirling's formulas with their
// large parts cancelled and the products of the steps; elsewhere
// exp(clbeta(a, b)).  Overflow reported where |B| exceeds MAXNUM.
void cbeta(const cmplx* a, const cmplx* b, cmplx* w);

// Helpers of the tangent and cotangent.
void cchsh(double x, double* c, double* s);  // cosh x, sinh x
double redupi(double x);                     // x less the nearest multiple of pi
double ctans(const cmplx* z);                // cosh 2y - cos 2x by its Taylor series

} // namespace kestrum::kernels
