// Numeric foundation of the kernels: constants, polynomial and Chebyshev
// evaluation, rounding, cube root, integer powers and the by-address helpers.
#pragma once

#include <cmath>
#include <cstdint>

namespace kestrum::kernels {

inline constexpr double MACHEP = 1.1102230246251565e-16;  // 2^-53
inline constexpr double MAXLOG = 708.39641853226408;      // 1022 ln 2
inline constexpr double MINLOG = -708.39641853226408;
inline constexpr double MAXNUM = 1.7976931348623157e+308;
inline constexpr double PI = 3.1415926535897931;
inline constexpr double PIO2 = 1.5707963267948966;
inline constexpr double LOGE2 = 0.69314718055994529;
inline constexpr double LPI = 1.1447298858494002;    // ln pi
inline constexpr double LS2P = 0.91893853320467278;  // ln sqrt(2 pi)
inline constexpr double SQ2PI = 2.5066282746310007;
inline constexpr double SQT = 2.5066282746310007;
inline constexpr double s2p = 2.5066282746310007;
inline constexpr double sqpii = 0.56418958354775628;  // 1/sqrt(pi)
inline constexpr double sqrt3 = 1.7320508075688772;
inline constexpr double c1 = 0.35502805388781722;  // Ai(0)
inline constexpr double c2 = 0.25881940379280682;  // -Ai'(0)
inline constexpr double ac1 = 1.3862943611198906;  // ln 4
inline constexpr double big = 4503599627370496.0;  // 2^52
inline constexpr double biginv = 2.2204460492503131e-16;
inline constexpr double stop = 1.37e-17;
inline constexpr double P01 = 3.1415926516056061;
inline constexpr double P02 = 1.9841871479187034e-09;
inline constexpr double P03 = 1.1442377452219664e-17;
inline constexpr double CBRT2 = 1.2599210498948732;
inline constexpr double CBRT4 = 1.5874010519681996;
inline constexpr double CBRT2I = 0.79370052598409979;
inline constexpr double CBRT4I = 0.6299605249474366;

// coef[0] x^N + ... + coef[N].
double polevl(double x, const double* coef, int N);
// x^N + coef[0] x^(N-1) + ... + coef[N-1].
double p1evl(double x, const double* coef, int N);
// Chebyshev series, highest order first, at x = 2t for t in [-1, 1].
double chbevl(double x, const double* arr, int n);

// Round to nearest, ties to even, inline for the kernels that test their
// parameters for integers on every call.  Below 2^52, adding and taking
// away 2^52 rounds |x| to the nearest integer, ties to even, with no call
// of floor; from 2^52 on every double is an integer.  A result of 0 is +0,
// except for x = -0.
inline double round(double x) {
    if (x == 0.0) return x;
    const double a = std::fabs(x);
    if (!(a < 0x1p52)) return x + 0.0;  // a NaN comes back quiet
    const double r = (a + 0x1p52) - 0x1p52;
    return x < 0.0 && r != 0.0 ? -r : r;
}
// Real cube root.
double cbrt(double x);
// x^nn by repeated squaring; reports overflow.
double powi(double x, std::int32_t nn);

// Helpers taking every operand by address.
double d_sign(const double* a, const double* b);
double pow_dd(const double* a, const double* b);
double pow_di(const double* a, const std::int32_t* b);
std::int32_t pow_ii(const std::int32_t* x, const std::int32_t* y);
double d_lg10(const double* x);
double d_mod(const double* x, const double* y);
double r_mod(const float* x, const float* y);
std::int32_t i_sign(const std::int32_t* a, const std::int32_t* b);

} // namespace kestrum::kernels
