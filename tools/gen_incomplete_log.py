"""Table of ln(1 + j/256) as double-double values, for j = -75 ... 106 (the
points 1 + j/256 cover [sqrt(1/2), sqrt(2)] to within 1/512), used by the
logarithm in the exponent of the incomplete gamma and beta integrals.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_incomplete_log.py

It writes kernels/incomplete_log_table.h.  Each entry is hi + lo with hi the
correctly rounded logarithm and lo the correctly rounded remainder, so that
hi + lo is ln(1 + j/256) to about 2^-106 of itself.
"""
import os

import mpmath as mp

J_MIN = -75
J_MAX = 106


def main():
    mp.mp.prec = 300
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "kernels", "incomplete_log_table.h")
    lines = [
        "// ln(1 + j/256) for j = %d ... %d as double-double values, hi then lo" % (J_MIN, J_MAX),
        "// (written by tools/gen_incomplete_log.py).",
        "#pragma once",
        "",
        "namespace kestrum::kernels {",
        "",
        "constexpr int LOG_TABLE_JMIN = %d;" % J_MIN,
        "static const double LOG_TABLE[%d][2] = {" % (J_MAX - J_MIN + 1),
    ]
    for j in range(J_MIN, J_MAX + 1):
        v = mp.log(1 + mp.mpf(j) / 256)
        hi = float(v)
        lo = float(v - mp.mpf(hi))
        assert float(mp.mpf(hi) + mp.mpf(lo)) == hi
        lines.append("    {%r, %r},  // j = %d" % (hi, lo, j))
    lines += ["};", "", "} // namespace kestrum::kernels", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
