"""Polynomial pieces of g(x) = zeta(x) - 1/(x - 1) on [0, 10], for
kernels/zeta_pieces.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_zeta_pieces.fit.txt identically on every run.

g is an entire function (the pole of zeta is all of 1/(x - 1)), between
0.5 and 0.9 on [0, 10].  Each unit interval [i, i + 1] is one piece, read
off the integer part of x, with centre c = i + 1/2, so that t = x - c is
exact from x = 1/4 on (below, its rounding moves g by less than 2^-57 of
zeta).  On a piece g(x) = g0 + t P(t) with g0 as hi + lo and P a polynomial
with double coefficients: the Chebyshev interpolant at high precision,
converted to powers of t.  All pieces take the same degree, the highest of
the lowest degrees whose error stays below 2^-62 relative on a dense grid,
so that the kernel evaluates P by one fixed scheme; |t P(t)| stays below
1/12 of g, so that P's own rounding costs a small fraction of a unit.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "zeta_pieces.h")
FIT = os.path.join(HERE, "gen_zeta_pieces.fit.txt")

TARGET = mpf(2) ** -62
PIECES = 10
MAX_DEG = 16
GRID = 200


def g(x):
    # Next to 1 the Laurent series: zeta(x) - 1/(x - 1) = gamma_0 - gamma_1 (x - 1) + ...
    h = x - 1
    if abs(h) < mpf(10) ** -20:
        return mp.stieltjes(0) - mp.stieltjes(1) * h + mp.stieltjes(2) * h * h / 2
    return mp.zeta(x) - 1 / h


def main():
    lowest = []
    for i in range(PIECES):
        a, b = mpf(i), mpf(i + 1)
        n = piecefit.lowest_degree(g, a, b, a + mpf(0.5), range(3, MAX_DEG + 1), TARGET, GRID)[0]
        lowest.append(n)
    deg = max(lowest)
    pieces = []
    report = []
    for i in range(PIECES):
        a, b = mpf(i), mpf(i + 1)
        n, g0hi, g0lo, rest, fit, err, tail = piecefit.lowest_degree(g, a, b, a + mpf(0.5), [deg], 1, GRID)
        pieces.append([g0hi, g0lo] + rest)
        report.append("piece %2d  [%2d, %2d]  lowest degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/g| %.3f"
                      % (i, i, i + 1, lowest[i], float(mp.log(fit, 2)), float(mp.log(err, 2)), float(tail)))
    piecefit.write_header(OUT, [
        "g(x) = zeta(x) - 1/(x - 1) on [0, 10] in pieces of unit width:",
        "g(x) = g0 + t P(t), t = x - (i + 1/2) on [i, i + 1].  Written by",
        "tools/gen_zeta_pieces.py (mpmath); do not edit.  Fit errors:",
        "tools/gen_zeta_pieces.fit.txt.",
    ], [
        "inline constexpr int ZETA_PIECE_COUNT = %d;" % PIECES,
        "inline constexpr int ZETA_PIECE_TERMS = %d;" % deg,
        "",
        "// g0 hi, g0 lo, then P's coefficients from t^0 up.",
    ] + piecefit.table_lines("static const double ZETA_PIECES[%d][%d]" % (PIECES, deg + 2), pieces))
    piecefit.write_report(FIT,
                          "Fit of tools/gen_zeta_pieces.py: relative error of g0 + t P(t) against\n"
                          "g(x) = zeta(x) - 1/(x - 1) (mpmath, 50 digits) on %d + 1 points per piece,\n"
                          "with the interpolant itself (fit; every piece takes degree %d, the highest\n"
                          "of the lowest degrees that meet 2^-62) and with the coefficients as\n"
                          "rounded to doubles.\n\n" % (GRID, deg),
                          report)


if __name__ == "__main__":
    main()
