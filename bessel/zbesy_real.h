// Y of real order on the positive real axis in real arithmetic: the fast
// path of zbesy_.
#pragma once

#include "bessel/zbessel.h"

namespace kestrum::bessel {

// Y(fnu + i, x) for i < n into cyr[i], with cyi[i] = 0, at 0 < x where the
// real methods are as accurate as the complex path and the values are far
// from overflow; false elsewhere (cyr may hold scratch), where the caller takes
// the complex path.
bool yRealAxis(double x, double fnu, i32 n, double* cyr, double* cyi);

} // namespace kestrum::bessel
