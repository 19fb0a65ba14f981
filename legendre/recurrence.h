// Associated Legendre functions of integer degree and order by upward
// recurrence in the degree, plain (with the factor (-1)^m) and normalised to
// unit square integral over [-1, 1].  Each kernel caches the state of its
// last recurrence, so that calls at one x and order with rising degree cost
// one step each.  Failures are reported through mtherr.
#pragma once

#include <cstdint>

namespace kestrum::legendre {

// P_l^m(x) = (-1)^m (1 - x^2)^(m/2) d^m P_l(x)/dx^m; any real x for m = 0,
// |x| <= 1 otherwise.  Degree -l - 1 gives the same function as l.
double legendrepol(std::int32_t l, std::int32_t m, double x);
// sqrt((2l + 1)/2 (l - m)!/(l + m)!) P_l^m(x).
double legendrepolnorm(std::int32_t l, std::int32_t m, double x);
// The same with s = sqrt(1 - x^2) given by the caller: at x = cos(theta)
// near the poles, |sin(theta)| carries the digits that 1 - x^2 has lost.
double legendrepolnorm(std::int32_t l, std::int32_t m, double x, double s);

// The Ferrers function of the second kind Q_l(x) of integer degree l >= 0
// and order 0 for 0 <= x < 1, by upward recurrence from Q_0 = atanh(x) and
// Q_1 = x atanh(x) - 1 (no cache).
double legendreq(std::int32_t l, double x);

// sqrt((2m + 1)/2 (2m - 1)!!/(2m)!!), the value of the normalised function
// of degree and order m at x = 0 apart from its sign; m >= 0.
double sectoralNorm(std::int32_t m);

// Degrees and orders must have magnitude below this bound.
inline constexpr std::int32_t DEGREE_LIMIT = 1 << 30;

} // namespace kestrum::legendre
