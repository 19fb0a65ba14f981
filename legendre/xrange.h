// Extended-range arithmetic: a number is a double mantissa x with a 32-bit
// exponent ix, standing for x R^ix (R = 2 here).  dxset_ fixes the
// constants once; dxadd_ adds with rescaling, dxadj_ brings a mantissa into
// the band [R^-L, R^L), dxred_ turns a number into a plain double where it
// fits.  Every argument is passed by address; failures are reported in
// ierror (0: none).
#pragma once

#include <cstdint>

namespace kestrum::legendre {

// Number of radix digits (bits) of a mantissa.
struct Dxblk1 {
    std::int32_t nbitsf;
};
// R, R^L, R^(2L), log10 R, L, 2L and K, the largest exponent magnitude.
struct Dxblk2 {
    double radix, radixl, rad2l, dlg10r;
    std::int32_t l, l2, kmax;
};
extern Dxblk1 dxblk1_;
extern Dxblk2 dxblk2_;

// Error codes.
enum XrangeError : std::int32_t {
    XR_RADIX = 201,        // radix not 2, 4, 8 or 16
    XR_SMALL_L = 202,      // derived L below 4
    XR_WORD = 203,         // integer word size outside 15 to 63 bits
    XR_MANTISSA = 204,     // mantissa size outside 1 to 120 bits
    XR_DIGITS = 205,       // mantissa digits not below L
    XR_RANGE = 206,        // 6L above K
    XR_EXPONENT = 207,     // exponent beyond K in magnitude
    XR_NOT_FINITE = 208,   // a mantissa that is infinite or NaN
};

// Fixes the constants on the first successful call; 0 in an input stands for
// the machine's own value.  Later calls change nothing.
std::int32_t dxset_(const std::int32_t* irad, const std::int32_t* nradpl, const double* dzero,
                    const std::int32_t* nbits, std::int32_t* ierror);
// (z, iz) = (x, ix) + (y, iy), adjusted.
std::int32_t dxadd_(const double* x, const std::int32_t* ix, const double* y, const std::int32_t* iy, double* z,
                    std::int32_t* iz, std::int32_t* ierror);
// Adjusts (x, ix) by at most one step of R^(2L).
std::int32_t dxadj_(double* x, std::int32_t* ix, std::int32_t* ierror);
// (x, ix) becomes (value, 0) when the value lies in [R^(-2L), R^(2L)];
// otherwise it stays as it was.
std::int32_t dxred_(double* x, std::int32_t* ix, std::int32_t* ierror);

} // namespace kestrum::legendre
