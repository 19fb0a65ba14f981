// Carlson's symmetric elliptic integrals RC, RF, RD and RJ by duplication.
// Every argument is passed by address; ierr is 0 when the value was
// computed and 1 when the arguments were refused (the value then means
// nothing).
#pragma once

#include <cstdint>

namespace kestrum::carlson {

// RC(x, y) = 1/2 int_0^inf (t + x)^(-1/2) (t + y)^(-1) dt; x >= 0, y > 0.
double rc_(const double* x, const double* y, const double* errtol, std::int32_t* ierr);
// RF(x, y, z); x, y, z >= 0, at most one of them 0.
double rf_(const double* x, const double* y, const double* z, const double* errtol, std::int32_t* ierr);
// RD(x, y, z) = RJ(x, y, z, z); x, y >= 0, at most one of them 0, z > 0.
double rd_(const double* x, const double* y, const double* z, const double* errtol, std::int32_t* ierr);
// RJ(x, y, z, p); x, y, z >= 0, at most one of them 0, p > 0.
double rj_(const double* x, const double* y, const double* z, const double* p, const double* errtol,
           std::int32_t* ierr);

} // namespace kestrum::carlson
