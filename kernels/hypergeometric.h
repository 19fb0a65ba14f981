// Hypergeometric functions of real parameters and real argument.  The series
// routines give an estimate of their relative error through `err`; hyperg
// and hyp2f1 report imprecise results through mtherr themselves.
#pragma once

#include <cstdint>

namespace kestrum::kernels {

// 1F1(a; b; x), the confluent hypergeometric function.
double hyperg(double a, double b, double x);
// 2F0(a, b; ; x) as an asymptotic sum.  type 1 or 2 selects the estimate of
// the remainder added to the sum; *err receives an estimate of the error
// (absolute, in units of the leading term 1; MAXNUM when a term overflows).
double hyp2f0(double a, double b, double x, std::int32_t type, double* err);
// 2F1(a, b; c; x), the Gauss hypergeometric function.
double hyp2f1(double a, double b, double c, double x);
// 1F2(a; b, c; x); *err receives the relative error estimate, 1e38 when the
// series did not converge or is undefined.
double onef2(double a, double b, double c, double x, double* err);
// 3F0(a, b, c; ; x) as an asymptotic sum; *err as for onef2.
double threef0(double a, double b, double c, double x, double* err);

} // namespace kestrum::kernels
