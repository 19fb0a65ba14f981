// Steps that the complex helpers and zbesk_'s real-axis path share, inline
// so that both run the same operations (and so the same values) and the
// real-axis path pays no call for them.
#pragma once

#include <cmath>

#include "bessel/machine.h"
#include "bessel/zbessel.h"
#include "kernels/double_double.h"

namespace kestrum::bessel {

// ln r as hi + lo from r^2 = (m + mlo) 2^(2e + k), with m in
// [1/sqrt(2), sqrt(2)) and mlo small beside it: ln m = 2 atanh(s),
// s = (m - 1)/(m + 1), with s in double-double and the tail
// 2 s^3/3 + 2 s^5/5 + ... (at most 4e-3) in double.
inline void lnReduced(double m, double mlo, int e, int k, double& hi, double& lo) {
    // f = m - 1 (exact) + mlo; s = f / (2 + f).
    const kernels::DD f = kernels::ddTwoSum(m - 1.0, mlo);
    const kernels::DD den = kernels::ddAdd(kernels::DD{2.0, 0.0}, f);
    const double sh = f.hi / den.hi;
    // f.hi - sh den.hi exactly (the remainder of a rounded quotient is a
    // double), by the split product: fma is a library call on the baseline
    // x86-64 target.
    const kernels::DD p = kernels::ddTwoProdSplit(sh, den.hi);
    const double sl = ((((f.hi - p.hi) - p.lo) + f.lo) - sh * den.lo) / den.hi;
    const double s2 = sh * sh;
    // 1/19, 1/17, ..., 1/3 as the divisions round them.
    double tail = 1.0 / 19.0;
    tail = 1.0 / 17.0 + s2 * tail;
    tail = 1.0 / 15.0 + s2 * tail;
    tail = 1.0 / 13.0 + s2 * tail;
    tail = 1.0 / 11.0 + s2 * tail;
    tail = 1.0 / 9.0 + s2 * tail;
    tail = 1.0 / 7.0 + s2 * tail;
    tail = 1.0 / 5.0 + s2 * tail;
    tail = 1.0 / 3.0 + s2 * tail;
    tail *= 2.0 * sh * s2;
    // ln m = 2 (sh + sl) + tail.
    const kernels::DD lm = kernels::ddAdd(kernels::DD{2.0 * sh, 2.0 * sl}, kernels::DD{tail, 0.0});
    // ln r = (e + k/2) ln 2 + ln(m)/2; (e + k/2) LN2_HI is exact.
    const double fe = static_cast<double>(e) + 0.5 * static_cast<double>(k);
    const kernels::DD r = kernels::ddAdd(kernels::ddTwoSum(fe * LN2_HI, 0.5 * lm.hi),
                                         kernels::DD{fe * LN2_LO + 0.5 * lm.lo, 0.0});
    hi = r.hi;
    lo = r.lo;
}

// The |z| from which zbknu_ takes the start index of Miller's backward
// recurrence from a forward run of the three-term relation (below it, from
// an empirical formula): 2/3 of the digits of a double (clamped to
// [12, 60]) less 6.
inline double millerForwardFrom() {
    constexpr double tth = 0.66666666666666663;
    const i32 i14 = 14, i5 = 5;
    double t1 = static_cast<double>(i1mach_(&i14) - 1) * d1mach_(&i5) * 3.321928094;
    t1 = std::fmax(t1, 12.0);
    t1 = std::fmin(t1, 60.0);
    return tth * t1 - 6.0;
}

// The start index fk of Miller's backward recurrence for K at |z| = caz:
// the three-term relation run forwards from p1 = 0, p2 = 1 until |p2| fk
// exceeds the error test ak/(pi caz tol) (fk = 1 when that is below 1).
// ak = |cos(pi dnu)| and fhs = |1/4 - dnu^2| on entry.  False when 30
// steps do not get there.
inline bool millerStartIndex(double caz, double tol, double ak, double fhs, double& fk) {
    constexpr double pi = 3.1415926535897931;
    constexpr int kmax = 30;
    const double etest = ak / (pi * caz * tol);
    fk = 1.0;
    if (etest < 1.0) return true;
    double fks = 2.0, ck = caz + caz + 2.0, p1 = 0.0, p2 = 1.0;
    for (int k = 0; k < kmax; ++k) {
        ak = fhs / fks;
        const double cb = ck / (fk + 1.0);
        const double pt = p2;
        p2 = cb * p2 - p1 * ak;
        p1 = pt;
        ck += 2.0;
        fks = fks + fk + fk + 2.0;
        fhs = fhs + fk + fk;
        fk += 1.0;
        if (etest < std::fabs(p2) * fk) return true;
    }
    return false;
}

} // namespace kestrum::bessel
