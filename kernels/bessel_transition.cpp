// Parts of the real Bessel kernels for large orders near the transition
// x ~ n, where their cost grows with the order.
#include "kernels/bessel_transition.h"

#include <cmath>

#include "kernels/fma_clones.h"

namespace kestrum::kernels {

// Each step takes 2k/x as c + cl to about 2^-106 (the remainder 2k - c x is
// exact by fma; k is exact, as it steps down by ones) and rounds twice, with
// no division on the path from one value to the next: the divisions of the
// steps are independent of each other and overlap.
KESTRUM_FMA_CLONES void besselDown(double* k, double kf, double x, double* hi, double* lo) {
    double v = *k, f = *lo, g = *hi;
    do {
        const double c = (v + v) / x;
        const double cl = std::fma(-c, x, v + v) / x;
        const double next = std::fma(c, f, std::fma(cl, f, -g));
        g = f;
        f = next;
        v -= 1.0;
    } while (v > kf + 0.5);
    *k = v;
    *lo = f;
    *hi = g;
}

} // namespace kestrum::kernels
