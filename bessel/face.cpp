// One-value face of the complex drivers for the user-function wrappers.
#include "bessel/zbessel.h"

namespace kestrum::bessel {

namespace {

using Driver = int (*)(const double*, const double*, const double*, const i32*, const i32*, double*, double*,
                       i32*, i32*);

// Adapts the pointer-only driver interface to values. The sequence length n is fixed at 1, so a
// single yr, yi pair is enough room for the output. kode and fnu are passed on unchecked.
std::complex<double> single(Driver driver, double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz) {
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, n = 1;
    double yr = 0.0, yi = 0.0;
    ierr = 0;
    nz = 0;
    driver(&zr, &zi, &fnu, &k, &n, &yr, &yi, &nz, &ierr);
    // Codes 0 and 3 keep the computed value; other codes return 0, so a caller must read ierr to
    // tell a failure from a true zero.
    if (ierr != 0 && ierr != 3) return {0.0, 0.0};
    return {yr, yi};
}

} // namespace

std::complex<double> cbesj(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz) {
    return single(zbesj_, fnu, z, kode, ierr, nz);
}

std::complex<double> cbesi(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz) {
    return single(zbesi_, fnu, z, kode, ierr, nz);
}

std::complex<double> cbesk(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz) {
    return single(zbesk_, fnu, z, kode, ierr, nz);
}

// Written out because zbesy_ takes an extra work pair, wr and wi, and so does not fit the Driver
// type. One element each suffices for n = 1.
std::complex<double> cbesy(double fnu, std::complex<double> z, int kode, i32& ierr, i32& nz) {
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, n = 1;
    double yr = 0.0, yi = 0.0, wr = 0.0, wi = 0.0;
    ierr = 0;
    nz = 0;
    zbesy_(&zr, &zi, &fnu, &k, &n, &yr, &yi, &nz, &wr, &wi, &ierr);
    if (ierr != 0 && ierr != 3) return {0.0, 0.0};
    return {yr, yi};
}

// The additional selector m goes between kode and n in the driver's argument list, which again
// rules out single.
std::complex<double> cbesh(double fnu, std::complex<double> z, int kode, int m, i32& ierr, i32& nz) {
    const double zr = z.real(), zi = z.imag();
    const i32 k = kode, mm = m, n = 1;
    double yr = 0.0, yi = 0.0;
    ierr = 0;
    nz = 0;
    zbesh_(&zr, &zi, &fnu, &k, &mm, &n, &yr, &yi, &nz, &ierr);
    if (ierr != 0 && ierr != 3) return {0.0, 0.0};
    return {yr, yi};
}

// There is no order or sequence length here; id selects what the driver computes, and the ierr
// rule is the same as in single.
std::complex<double> cairy(std::complex<double> z, int id, int kode, i32& ierr, i32& nz) {
    const double zr = z.real(), zi = z.imag();
    const i32 d = id, k = kode;
    double ar = 0.0, ai = 0.0;
    ierr = 0;
    nz = 0;
    zairy_(&zr, &zi, &d, &k, &ar, &ai, &nz, &ierr);
    if (ierr != 0 && ierr != 3) return {0.0, 0.0};
    return {ar, ai};
}

// zbiry_ has no nz output, so unlike the other functions this one reports only ierr.
std::complex<double> cbiry(std::complex<double> z, int id, int kode, i32& ierr) {
    const double zr = z.real(), zi = z.imag();
    const i32 d = id, k = kode;
    double br = 0.0, bi = 0.0;
    ierr = 0;
    zbiry_(&zr, &zi, &d, &k, &br, &bi, &ierr);
    if (ierr != 0 && ierr != 3) return {0.0, 0.0};
    return {br, bi};
}

} // namespace kestrum::bessel
