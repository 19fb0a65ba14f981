"""Zeros of J0, J1, Y0 and Y1 to about 160 bits, for kernels/bessel_zeros.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header identically
on every run (no random input).

The C library's J0, J1, Y0, Y1 are accurate in absolute terms only: next to
a zero their relative error grows without bound.  Within a window around
each of the first BESSEL_ZERO_COUNT zeros the kernels sum instead the Taylor
series of the function about the zero, whose coefficients follow from the
differential equation and the first derivative at the zero.  This tool
writes, per function, x0 as hi + lo + lo2 (a double may lie much closer to a
zero than 2^-106 relative, where fewer bits would leave a visible error)
and the derivative at x0 (J0' = -J1, J1' = J0 - J1/x = J0 at a zero of J1,
and the same for Y).
"""
import os

import mpmath
from mpmath import mp, mpf

COUNT = 64
HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "bessel_zeros.h")


def split3(x):
    hi = float(x)
    lo = float(x - mpf(hi))
    lo2 = float(x - mpf(hi) - mpf(lo))
    return hi, lo, lo2


def rows(kind, order):
    out = []
    for k in range(1, COUNT + 1):
        if kind == "j":
            z = mpmath.besseljzero(order, k)
            d = -mpmath.besselj(1, z) if order == 0 else mpmath.besselj(0, z)
        else:
            z = mpmath.besselyzero(order, k)
            d = -mpmath.bessely(1, z) if order == 0 else mpmath.bessely(0, z)
        hi, lo, lo2 = split3(z)
        out.append((hi, lo, lo2, float(d)))
    return out


def main():
    mp.dps = 60
    tables = [("J0_ZERO", rows("j", 0)), ("J1_ZERO", rows("j", 1)),
              ("Y0_ZERO", rows("y", 0)), ("Y1_ZERO", rows("y", 1))]
    with open(HEADER, "w") as f:
        f.write("// The first zeros of J0, J1, Y0 and Y1 as hi + lo + lo2 with the\n")
        f.write("// derivative of the function at the zero.  Written by\n")
        f.write("// tools/gen_bessel_zeros.py (mpmath); do not edit.\n")
        f.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        f.write("inline constexpr int BESSEL_ZERO_COUNT = %d;\n\n" % COUNT)
        for name, rs in tables:
            f.write("static const double %s[BESSEL_ZERO_COUNT][4] = {\n" % name)
            for r in rs:
                f.write("    {%s},\n" % ", ".join(repr(v) for v in r))
            f.write("};\n\n")
        f.write("} // namespace kestrum::kernels\n")
    print("wrote %s" % os.path.relpath(HEADER))


if __name__ == "__main__":
    main()
