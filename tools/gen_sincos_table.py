"""sin and cos of i/32, i = 0 ... 25, as hi + lo, for kernels/sincos_table.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header identically
on every run.  The Jacobian functions take the sine and cosine of an angle
theta in [0, pi/4] in double-double as those of the nearest i/32 combined
with those of the rest, |rest| <= 1/64, whose Taylor series is short.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402

mp.dps = 60
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "sincos_table.h")
COUNT = 26  # i/32 up to 25/32, the nearest to pi/4


def main():
    comment = ("// sin(i/32) hi, lo, cos(i/32) hi, lo for i = 0 ... %d.  Written by\n" % (COUNT - 1)
               + "// tools/gen_sincos_table.py (mpmath); do not edit.\n")
    rows = [(mp.sin(mpf(i) / 32), mp.cos(mpf(i) / 32)) for i in range(COUNT)]
    refgen.write_dd_table(OUT, comment, "SINCOS_TABLE", rows)


if __name__ == "__main__":
    main()
