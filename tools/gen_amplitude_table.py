"""asin(j/64) and sqrt(1 - (j/64)^2), j = 0 ... 46, as hi + lo, for
kernels/amplitude_table.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header identically
on every run.  The Jacobian amplitude am = atan2(sn, cn) is taken, for the
smaller of sn and cn, as theta_j = asin(j/64) with j/64 the nearest to it,
plus asin(sn cos theta_j - cn j/64) (the sine of the difference), whose
series is short; min(sn, cn) <= 1/sqrt(2) < 45.5/64.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402

mp.dps = 60
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "amplitude_table.h")
COUNT = 47  # j/64 up to 46/64, past the largest nearest point 45/64


def main():
    comment = ("// asin(j/64) hi, lo, sqrt(1 - (j/64)^2) hi, lo for j = 0 ... %d.  Written\n" % (COUNT - 1)
               + "// by tools/gen_amplitude_table.py (mpmath); do not edit.\n")
    rows = [(mp.asin(mpf(j) / 64), mp.sqrt(1 - (mpf(j) / 64) ** 2)) for j in range(COUNT)]
    refgen.write_dd_table(OUT, comment, "AMPLITUDE_TABLE", rows)


if __name__ == "__main__":
    main()
