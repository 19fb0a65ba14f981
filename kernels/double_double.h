// Double-double arithmetic: a value hi + lo with |lo| at most half an ulp of
// hi, for the few places where an intermediate needs about 106 bits.
#pragma once

#include <cmath>

namespace kestrum::kernels {

struct DD {
    double hi, lo;
};

// a + b exactly, as a double-double.
inline DD ddTwoSum(double a, double b) {
    const double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// hi + lo renormalised; needs |hi| >= |lo| (or hi = 0).
inline DD ddNorm(double hi, double lo) {
    const double s = hi + lo;
    return {s, lo - (s - hi)};
}

// a * b exactly, as a double-double.
inline DD ddTwoProd(double a, double b) {
    const double p = a * b;
    return {p, std::fma(a, b, -p)};
}

// The same exact product by splitting each factor into halves of 26 bits
// (no fma, which is a library call on the baseline x86-64 target); |a| and
// |b| must stay below about 2^995 for the split not to overflow.
inline DD ddTwoProdSplit(double a, double b) {
    constexpr double SPLIT = 134217729.0;  // 2^27 + 1
    const double ca = SPLIT * a, ah = ca - (ca - a), al = a - ah;
    const double cb = SPLIT * b, bh = cb - (cb - b), bl = b - bh;
    const double p = a * b;
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

inline DD ddAdd(DD a, DD b) {
    const DD s = ddTwoSum(a.hi, b.hi);
    return ddNorm(s.hi, s.lo + a.lo + b.lo);
}

// a * b for a double b.
inline DD ddMulD(DD a, double b) {
    const double p = a.hi * b;
    return ddNorm(p, std::fma(a.hi, b, -p) + a.lo * b);
}

// a + b for a double b, to about 2^-106 of max(|a|, |a + b|).
inline DD ddAddD(DD a, double b) {
    const DD s = ddTwoSum(a.hi, b);
    return ddTwoSum(s.hi, s.lo + a.lo);
}

// a - b to about 2^-104 of max(|a|, |b|), however much the two cancel.
inline DD ddSubExact(DD a, DD b) {
    const DD s = ddTwoSum(a.hi, -b.hi);
    const DD t = ddTwoSum(a.lo, -b.lo);
    const DD u = ddTwoSum(s.hi, s.lo + t.hi);
    return ddTwoSum(u.hi, u.lo + t.lo);
}

inline DD ddMul(DD a, DD b) {
    const double p = a.hi * b.hi;
    return ddNorm(p, std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi));
}

// a / b to about 2^-104: the quotient of the leading parts, corrected by
// the remainder a - q b, exact in its leading part.
inline DD ddDiv(DD a, DD b) {
    const double q = a.hi / b.hi;
    const double r = (std::fma(-q, b.hi, a.hi) + a.lo) - q * b.lo;
    return ddNorm(q, r / b.hi);
}

} // namespace kestrum::kernels
