"""asin(j/64) and sqrt(1 - (j/64)^2), j = 0 ... 46, as hi + lo, for
kernels/amplitude_table.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header identically
on every run.  The Jacobian amplitude am = atan2(sn, cn) is taken, for the
smaller of sn and cn, as theta_j = asin(j/64) with j/64 the nearest to it,
plus asin(sn cos theta_j - cn j/64) (the sine of the difference), whose
series is short; min(sn, cn) <= 1/sqrt(2) < 45.5/64.
"""
import os

from mpmath import mp, mpf

mp.dps = 60
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "amplitude_table.h")
COUNT = 47  # j/64 up to 46/64, past the largest nearest point 45/64


def dd(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def main():
    with open(OUT, "w") as out:
        out.write("// asin(j/64) hi, lo, sqrt(1 - (j/64)^2) hi, lo for j = 0 ... %d.  Written\n" % (COUNT - 1))
        out.write("// by tools/gen_amplitude_table.py (mpmath); do not edit.\n")
        out.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        out.write("inline constexpr int AMPLITUDE_TABLE_COUNT = %d;\n\n" % COUNT)
        out.write("static const double AMPLITUDE_TABLE[AMPLITUDE_TABLE_COUNT][4] = {\n")
        for j in range(COUNT):
            t = mpf(j) / 64
            row = dd(mp.asin(t)) + dd(mp.sqrt(1 - t * t))
            out.write("    {" + ", ".join(repr(v) for v in row) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")


if __name__ == "__main__":
    main()
