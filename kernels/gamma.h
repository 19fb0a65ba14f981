// The real gamma family: gamma, log-gamma with its sign, factorial,
// reciprocal gamma, beta, log-beta, digamma, binomial coefficient and
// semifactorial.  Failures are reported through mtherr.
#pragma once

#include <cstdint>

namespace kestrum::kernels {

// Sign of gamma at the argument of the last gamma or lgam call (of the beta
// function after lbeta).
extern std::int32_t sgngam;

double gamma(double x);
double lgam(double x);
double fac(std::int32_t i);
double rgamma(double x);
double beta(double a, double b);
double lbeta(double a, double b);
double psi(double x);
double bino(double a, std::int32_t k);
double semifact(std::int32_t n);
double stirf(double x);

} // namespace kestrum::kernels
