// Complete and incomplete elliptic integrals of the first and second kind
// in Legendre's form, and the Jacobian elliptic functions.  The parameter
// is m = k^2; the complete integrals take the complementary parameter
// 1 - m.  Failures are reported through mtherr.
#pragma once

namespace kestrum::kernels {

// K(m) given x = 1 - m, 0 <= x <= 1.
double ellpk(double x);
// E(m) given x = 1 - m, 0 <= x <= 1.
double ellpe(double x);
// F(phi | m) = int_0^phi (1 - m sin^2 t)^(-1/2) dt.
double ellik(double phi, double m);
// E(phi | m) = int_0^phi (1 - m sin^2 t)^(1/2) dt.
double ellie(double phi, double m);
// sn, cn, dn and the amplitude of (u | m), 0 <= m <= 1; returns 0, or -1
// when the arguments are refused.  Any of sn, cn, dn and ph may be null
// where that value is not wanted; the work for it is then left out (the
// amplitude costs about a fifth of the call, cn and dn a step's products).
int ellpj(double u, double m, double* sn, double* cn, double* dn, double* ph);
// As ellpj, with the complementary parameter given by the caller as the
// unevaluated sum m1 + m1lo = 1 - m (m1lo = 0 where m1 is exact), who may
// know it more accurately than 1 - m of a rounded m: from a modulus k close
// to 1, m1 = (1 - k)(1 + k).  It fixes the period, to which the reduction
// of u is carried out in double-double; from m = 1e-9 on (below, m serves
// an expansion about 0) the functions are those of the parameter
// 1 - (m1 + m1lo), and m serves only the series for |u| < 2^-26.
int ellpjc(double u, double m, double m1, double m1lo, double* sn, double* cn, double* dn, double* ph);

} // namespace kestrum::kernels
