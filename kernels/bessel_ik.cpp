// K0 and K1 of real argument from power series and fitted pieces, and the
// power series of I of non-negative order.
#include "kernels/bessel_ik.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernels/bessel_k01_tables.h"
#include "kernels/foundation.h"

namespace kestrum::kernels {

void k01(double x, double* k0, double* k1) {
    if (x <= 1.0) {
        // K0 = A(q) - L I0, K1 = 1/x + x (L S(q)/2 + B(q)), q = x^2/4 and
        // L = ln(x/2) (formed as ln x - ln 2: x/2 loses bits where x is
        // subnormal; both terms are negative, so nothing cancels).
        const double q = 0.25 * (x * x);
        const double l = std::log(x) - LOGE2;
        constexpr int n = K01_SERIES_TERMS;
        double i0 = K01_I0[n - 1], a = K01_A[n - 1], s = K01_S[n - 1], b = K01_B[n - 1];
        for (int k = n - 2; k >= 0; --k) {
            i0 = i0 * q + K01_I0[k];
            a = a * q + K01_A[k];
            s = s * q + K01_S[k];
            b = b * q + K01_B[k];
        }
        *k0 = a - l * i0;
        *k1 = 1.0 / x + x * (0.5 * l * s + b);
        return;
    }
    // The piece: quarter octaves of [1, 2^K01_OCTAVES] by the exponent and
    // the two leading mantissa bits of x, then the last piece.
    int index = K01_PIECES - 1;
    if (x < static_cast<double>(1 << K01_OCTAVES)) {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        index = static_cast<int>((bits >> 50) - (std::uint64_t{1023} << 2));
    }
    const double* p = K01_PIECE[index];
    const int n = static_cast<int>(p[1]);
    const double* c0 = p + 6;
    const double* c1 = c0 + K01_TERMS;
    const double u = 1.0 / x - p[0];
    double g0 = c0[n - 1], g1 = c1[n - 1];
    for (int k = n - 2; k >= 0; --k) {
        g0 = g0 * u + c0[k];
        g1 = g1 * u + c1[k];
    }
    g0 = p[2] + (p[3] + u * g0);
    g1 = p[4] + (p[5] + u * g1);
    const double e = std::exp(-x), r = std::sqrt(x);
    *k0 = e * (g0 / r);
    *k1 = e * (g1 / r);
}

double ivSeries(double v, double x) {
    const double q = 0.25 * (x * x);
    double t = 1.0, s = 1.0;
    for (double k = 1.0;; k += 1.0) {
        const double d = k * (v + k);
        t *= q / d;
        s += t;
        // Past the largest term the ratios fall below 1/2, so the tail is
        // below the last term: stop once that is below 2^-56 of the sum.
        if (t <= 0x1p-56 * s && d >= 2.0 * q) break;
    }
    return s;
}

} // namespace kestrum::kernels
