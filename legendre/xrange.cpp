// Extended-range arithmetic for the Legendre routines.  A mantissa is kept
// in the band [R^-L, R^L), so that the product of two mantissas never
// leaves the double range and a sum never overflows; the exponent counts
// powers of R and must stay within [-K, K].  Powers of the radix are formed
// with ldexp, which is exact.
#include "legendre/xrange.h"

#include <cmath>
#include <cstdlib>

#include "bessel/machine.h"
#include "kernels/foundation.h"

namespace kestrum::legendre {

Dxblk1 dxblk1_ = {0};
Dxblk2 dxblk2_ = {0.0, 0.0, 0.0, 0.0, 0, 0, 0};

namespace {

// Bits per radix digit, fixed with the other constants.
std::int32_t log2r = 1;

// x R^k.
double scaled(double x, std::int64_t k) { return std::ldexp(x, static_cast<int>(k * log2r)); }

std::int32_t adjust(double* x, std::int32_t* ix) {
    const Dxblk2& b = dxblk2_;
    // An infinite or NaN mantissa has no place in the band; scaling it would
    // never end.
    if (!std::isfinite(*x)) return XR_NOT_FINITE;
    if (*x == 0.0) {
        *ix = 0;
    } else if (std::fabs(*x) >= 1.0) {
        if (std::fabs(*x) >= b.radixl) {
            *x /= b.rad2l;
            if (*ix > 0 && *ix > b.kmax - b.l2) return XR_EXPONENT;
            *ix += b.l2;
            return 0;
        }
    } else if (b.radixl * std::fabs(*x) < 1.0) {
        *x *= b.rad2l;
        if (*ix < 0 && *ix < -b.kmax + b.l2) return XR_EXPONENT;
        *ix -= b.l2;
        return 0;
    }
    return std::abs(*ix) > b.kmax ? XR_EXPONENT : 0;
}

// The sum of s and t at one exponent e, kept clear of overflow and of
// needless loss in the low bits.
void sumAt(double s, double t, std::int64_t e, double* z, std::int64_t* iz) {
    const Dxblk2& b = dxblk2_;
    if (std::fabs(s) > 1.0 && std::fabs(t) > 1.0) {
        *z = s / b.radixl + t / b.radixl;
        *iz = e + b.l;
    } else if (std::fabs(s) < 1.0 && std::fabs(t) < 1.0) {
        *z = s * b.radixl + t * b.radixl;
        *iz = e - b.l;
    } else {
        *z = s + t;
        *iz = e;
    }
}

} // namespace

std::int32_t dxset_(const std::int32_t* irad, const std::int32_t* nradpl, const double* dzero,
                    const std::int32_t* nbits, std::int32_t* ierror) {
    static std::int32_t iflag = 0;
    *ierror = 0;
    if (iflag == 1) return 0;

    auto machine = [](std::int32_t i) { return bessel::i1mach_(&i); };
    const std::int32_t iradx = *irad != 0 ? *irad : machine(10);
    const std::int32_t nrdplc = *nradpl != 0 ? *nradpl : machine(14);
    const double dzerox = *dzero;
    const std::int32_t iminex = dzerox == 0.0 ? machine(15) : 0;
    const std::int32_t imaxex = dzerox == 0.0 ? machine(16) : 0;
    const std::int32_t nbitsx = *nbits != 0 ? *nbits : machine(8);

    std::int32_t bits;
    switch (iradx) {
    case 2: bits = 1; break;
    case 4: bits = 2; break;
    case 8: bits = 3; break;
    case 16: bits = 4; break;
    default: *ierror = XR_RADIX; return 0;
    }
    const std::int64_t nb = static_cast<std::int64_t>(bits) * nrdplc;
    const double radix = iradx;
    const double dlg10r = std::log10(radix);
    std::int64_t lx;
    if (dzerox == 0.0)
        lx = std::min((1 - static_cast<std::int64_t>(iminex)) / 2, (static_cast<std::int64_t>(imaxex) - 1) / 2);
    else
        lx = static_cast<std::int64_t>(0.5 * std::log10(dzerox) / dlg10r) - 1;
    if (!(lx >= 4)) {
        *ierror = XR_SMALL_L;
        return 0;
    }
    if (nbitsx < 15 || nbitsx > 63) {
        *ierror = XR_WORD;
        return 0;
    }
    // The exponent is a 32-bit integer whatever the word size offered.
    const std::int64_t kmax = (std::int64_t{1} << (std::min<std::int32_t>(nbitsx, 31) - 1)) - 2 * lx;
    if (nb < 1 || nb > 120) {
        *ierror = XR_MANTISSA;
        return 0;
    }
    if (nrdplc >= lx) {
        *ierror = XR_DIGITS;
        return 0;
    }
    if (6 * lx > kmax) {
        *ierror = XR_RANGE;
        return 0;
    }
    log2r = bits;
    dxblk1_.nbitsf = static_cast<std::int32_t>(nb);
    dxblk2_.radix = radix;
    dxblk2_.radixl = kernels::powi(radix, static_cast<std::int32_t>(lx));
    dxblk2_.rad2l = dxblk2_.radixl * dxblk2_.radixl;
    dxblk2_.dlg10r = dlg10r;
    dxblk2_.l = static_cast<std::int32_t>(lx);
    dxblk2_.l2 = static_cast<std::int32_t>(2 * lx);
    dxblk2_.kmax = static_cast<std::int32_t>(kmax);
    iflag = 1;
    return 0;
}

std::int32_t dxadj_(double* x, std::int32_t* ix, std::int32_t* ierror) {
    *ierror = adjust(x, ix);
    return 0;
}

std::int32_t dxadd_(const double* x, const std::int32_t* ix, const double* y, const std::int32_t* iy, double* z,
                    std::int32_t* iz, std::int32_t* ierror) {
    const Dxblk2& b = dxblk2_;
    double zz;
    std::int64_t izz;
    const std::int64_t i = *ix, j = *iy;
    if (*x == 0.0) {
        zz = *y;
        izz = j;
    } else if (*y == 0.0) {
        zz = *x;
        izz = i;
    } else if ((i >= 0) != (j >= 0) && (std::llabs(i) > 6 * b.l || std::llabs(j) > 6 * b.l)) {
        // Exponents of opposite sign far apart: the one below is negligible.
        zz = i >= 0 ? *x : *y;
        izz = i >= 0 ? i : j;
    } else if (i == j) {
        sumAt(*x, *y, i, &zz, &izz);
    } else {
        double s = i > j ? *x : *y, t = i > j ? *y : *x;
        const std::int64_t is = std::max(i, j);
        const std::int64_t d = i > j ? i - j : j - i;
        const std::int64_t q = d / b.l, r = d % b.l;
        // t brought to the exponent is - jj L.
        std::int64_t jj;
        const double at = std::fabs(t);
        if (at >= b.radixl && q >= 2) {
            jj = q - 2;
            t = scaled(t, -r - b.l2);
        } else if (at >= 1.0 && q >= 1) {
            jj = q - 1;
            t = scaled(t, -r - b.l);
        } else if (at * b.radixl >= 1.0) {
            jj = q;
            t = scaled(t, -r);
        } else {
            jj = q + 1;
            t = scaled(t, b.l - r);
        }
        bool negligible = false;
        if (jj != 0) {
            const double as = std::fabs(s);
            if (as >= b.radixl || jj > 3)
                negligible = true;
            else if (as >= 1.0)
                negligible = jj > 1;
            else if (as * b.radixl >= 1.0)
                negligible = jj > 2;
            if (!negligible) s = scaled(s, jj * b.l);
        }
        if (negligible) {
            zz = s;
            izz = is;
        } else {
            sumAt(s, t, is - jj * b.l, &zz, &izz);
        }
    }
    *z = zz;
    // Exponents beyond 32 bits cannot arise from adjusted operands; clamp so
    // that the check below reports them rather than wrapping.
    *iz = static_cast<std::int32_t>(std::max<std::int64_t>(std::min<std::int64_t>(izz, INT32_MAX), -INT32_MAX));
    *ierror = adjust(z, iz);
    return 0;
}

std::int32_t dxred_(double* x, std::int32_t* ix, std::int32_t* ierror) {
    const Dxblk2& b = dxblk2_;
    *ierror = 0;
    if (*x == 0.0) {
        *ix = 0;
        return 0;
    }
    if (!std::isfinite(*x)) {
        *ierror = XR_NOT_FINITE;
        return 0;
    }
    double a = std::fabs(*x);
    if (*ix != 0) {
        const std::int64_t iax = std::llabs(static_cast<std::int64_t>(*ix));
        std::int64_t q = iax / b.l2;
        const std::int64_t r = iax % b.l2;
        if (*ix > 0) {
            while (a >= 1.0) {
                a /= b.rad2l;
                ++q;
            }
            a = scaled(a, r);
            for (std::int64_t k = 0; k < q; ++k) {
                if (a > 1.0) return 0;
                a *= b.rad2l;
            }
        } else {
            while (a <= 1.0) {
                a *= b.rad2l;
                ++q;
            }
            a = scaled(a, -r);
            for (std::int64_t k = 0; k < q; ++k) {
                if (a < 1.0) return 0;
                a /= b.rad2l;
            }
        }
    }
    if (a > b.rad2l) return 0;
    if (a <= 1.0 && b.rad2l * a < 1.0) return 0;
    *x = std::copysign(a, *x);
    *ix = 0;
    return 0;
}

} // namespace kestrum::legendre
