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

// hi + lo renormalised.
inline DD ddNorm(double hi, double lo) {
    const double s = hi + lo;
    return {s, lo - (s - hi)};
}

inline DD ddAdd(DD a, DD b) {
    const DD s = ddTwoSum(a.hi, b.hi);
    return ddNorm(s.hi, s.lo + a.lo + b.lo);
}

inline DD ddMul(DD a, DD b) {
    const double p = a.hi * b.hi;
    return ddNorm(p, std::fma(a.hi, b.hi, -p) + (a.hi * b.lo + a.lo * b.hi));
}

} // namespace kestrum::kernels
