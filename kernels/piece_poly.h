// The polynomial part P(t) of the fitted pieces with eleven coefficients
// (tools/gen_zeta_pieces.py, gen_lgam_pieces.py) by Estrin's scheme: four
// dependent steps instead of ten.  t P(t) stays below a tenth of the piece's
// value there, so that the order of the roundings costs a small fraction of
// a unit.  Inline in every caller, so that the FMA clones keep one
// instruction per fma.
#pragma once

#include <cmath>

namespace kestrum::kernels {

// c[0] + c[1] t + ... + c[10] t^10.
[[gnu::always_inline]] inline double estrin11(const double* c, double t) {
    const double t2 = t * t;
    const double t4 = t2 * t2;
    const double a0 = std::fma(c[1], t, c[0]), a1 = std::fma(c[3], t, c[2]);
    const double a2 = std::fma(c[5], t, c[4]), a3 = std::fma(c[7], t, c[6]);
    const double a4 = std::fma(c[9], t, c[8]);
    const double b0 = std::fma(a1, t2, a0), b1 = std::fma(a3, t2, a2);
    const double b2 = std::fma(c[10], t2, a4);
    return std::fma(std::fma(b2, t4, b1), t4, b0);
}

} // namespace kestrum::kernels
