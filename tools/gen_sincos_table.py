"""sin and cos of i/32, i = 0 ... 25, as hi + lo, for kernels/sincos_table.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header identically
on every run.  The Jacobian functions take the sine and cosine of an angle
theta in [0, pi/4] in double-double as those of the nearest i/32 combined
with those of the rest, |rest| <= 1/64, whose Taylor series is short.
"""
import os

from mpmath import mp, mpf

mp.dps = 60
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "sincos_table.h")
COUNT = 26  # i/32 up to 25/32, the nearest to pi/4


def dd(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def main():
    with open(OUT, "w") as out:
        out.write("// sin(i/32) hi, lo, cos(i/32) hi, lo for i = 0 ... %d.  Written by\n" % (COUNT - 1))
        out.write("// tools/gen_sincos_table.py (mpmath); do not edit.\n")
        out.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        out.write("inline constexpr int SINCOS_TABLE_COUNT = %d;\n\n" % COUNT)
        out.write("static const double SINCOS_TABLE[SINCOS_TABLE_COUNT][4] = {\n")
        for i in range(COUNT):
            a = mpf(i) / 32
            row = dd(mp.sin(a)) + dd(mp.cos(a))
            out.write("    {" + ", ".join(repr(v) for v in row) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")


if __name__ == "__main__":
    main()
