// The complex drivers on the real axis as the user functions call them for
// v >= 0 (one order, the function itself), and the spherical functions as
// the user functions form them for x > 0: sqrt(pi/(2x)) J(l + 1/2, x) from
// the real kernel, and Y(l + 1/2, x) from the driver divided by the
// principal root of x/(pi/2).  Shared by the benchmark rows and the peer
// accuracy program.
#pragma once

#include <cmath>
#include <complex>

#include "bessel/zbessel.h"
#include "kernels/bessel.h"
#include "kernels/complex.h"
#include "kernels/foundation.h"

namespace kbench {

inline double driverY(double v, double x) {
    const kestrum::bessel::i32 one = 1;
    const double zi = 0;
    double fr = 0, fi = 0, wr = 0, wi = 0;
    kestrum::bessel::i32 nz = 0, ierr = 0;
    kestrum::bessel::zbesy_(&x, &zi, &v, &one, &one, &fr, &fi, &nz, &wr, &wi, &ierr);
    return fr;
}

inline double driverK(double v, double x) {
    const kestrum::bessel::i32 one = 1;
    const double zi = 0;
    double fr = 0, fi = 0;
    kestrum::bessel::i32 nz = 0, ierr = 0;
    kestrum::bessel::zbesk_(&x, &zi, &v, &one, &one, &fr, &fi, &nz, &ierr);
    return fr;
}

inline double sphericalJ(double l, double x) {
    return std::sqrt(kestrum::kernels::PIO2 / x) * kestrum::kernels::jv(l + 0.5, x);
}

inline double sphericalY(double l, double x) {
    namespace kk = kestrum::kernels;
    const std::complex<double> root = std::sqrt(std::complex<double>(x / kk::PIO2, 0.0));
    const kk::cmplx w{root.real(), root.imag()}, f{driverY(l + 0.5, x), 0.0};
    kk::cmplx q{0, 0};
    kk::cdiv(&w, &f, &q);
    return q.r;
}

} // namespace kbench
