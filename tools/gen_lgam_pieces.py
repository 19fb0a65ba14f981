"""Polynomial pieces of ln gamma on [1/2, 13), for kernels/lgam_pieces.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_lgam_pieces.fit.txt identically on every run.

The zeros of ln gamma at 1 and 2 are factored out: the pieces are of
H(x) = ln gamma(x)/((x - 1)(x - 2)), smooth and between 0.15 and 0.77
there, and the kernel multiplies by the exact (x - 1)(x - 2).  Each binade
[2^e, 2^(e+1)), e = -1 ... 3, is cut into 8 pieces of equal width (the last
binade only up to 13), so that the piece of x is read from the exponent and
the first three bits of the significand, and its centre c (those bits
followed by a 1) makes t = x - c exact.  On a piece H(x) = h0 + t P(t) with
h0 as hi + lo and P a polynomial with double coefficients: the Chebyshev
interpolant at high precision, converted to powers of t.  All pieces take
the same degree, the highest of the lowest degrees whose error stays below
2^-62 relative on a dense grid, so that the kernel evaluates P by one fixed
scheme; the report gives max |t P/H| for each piece.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "lgam_pieces.h")
FIT = os.path.join(HERE, "gen_lgam_pieces.fit.txt")

TARGET = mpf(2) ** -62
PER_BINADE = 8
FIRST_EXP = -1
LAST = mpf(13)
MAX_DEG = 16
GRID = 200


def H(x):
    # At the zeros the limits psi(1)/(1 - 2) and psi(2)/(2 - 1), and next
    # to them the first two terms of the Taylor series.
    for z, d in ((1, -1), (2, 1)):
        h = x - z
        if abs(h) < mpf(10) ** -25:
            # ln gamma(z + h) = psi(z) h + psi'(z) h^2/2; (x - 1)(x - 2) = h (h + d)
            return (mp.digamma(z) + mp.psi(1, z) * h / 2) / (h + d)
    return mp.loggamma(x) / ((x - 1) * (x - 2))


def intervals():
    e = FIRST_EXP
    while True:
        w = mpf(2) ** e / PER_BINADE
        for i in range(PER_BINADE):
            a = mpf(2) ** e + i * w
            if a >= LAST:
                return
            yield a, a + w
        e += 1


def main():
    ivs = list(intervals())
    lowest = [piecefit.lowest_degree(H, a, b, (a + b) / 2, range(3, MAX_DEG + 1), TARGET, GRID)[0]
              for a, b in ivs]
    deg = max(lowest)
    pieces = []
    report = []
    for k, (a, b) in enumerate(ivs):
        n, h0hi, h0lo, rest, fit, err, tail = piecefit.lowest_degree(H, a, b, (a + b) / 2, [deg], 1, GRID)
        pieces.append([h0hi, h0lo] + rest)
        report.append("piece %2d  [%8.5f, %8.5f]  lowest degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/H| %.3f"
                      % (k, float(a), float(b), lowest[k], float(mp.log(fit, 2)), float(mp.log(err, 2)),
                         float(tail)))
    piecefit.write_header(OUT, [
        "ln gamma on [1/2, 13) in pieces of 1/8 of a binade: ln gamma(x) =",
        "(x - 1)(x - 2) (h0 + t P(t)), t = x - c.  Written by",
        "tools/gen_lgam_pieces.py (mpmath); do not edit.  Fit errors:",
        "tools/gen_lgam_pieces.fit.txt.",
    ], [
        "inline constexpr int LGAM_PIECE_COUNT = %d;" % len(pieces),
        "inline constexpr int LGAM_PIECE_TERMS = %d;" % deg,
        "// The first piece starts at 2^%d." % FIRST_EXP,
        "inline constexpr int LGAM_PIECE_FIRST_EXP = %d;" % FIRST_EXP,
        "",
        "// h0 hi, h0 lo, then P's coefficients from t^0 up.",
    ] + piecefit.table_lines("static const double LGAM_PIECES[%d][%d]" % (len(pieces), deg + 2), pieces))
    piecefit.write_report(FIT,
                          "Fit of tools/gen_lgam_pieces.py: relative error of h0 + t P(t) against\n"
                          "H(x) = ln gamma(x)/((x - 1)(x - 2)) (mpmath, 50 digits) on %d + 1 points\n"
                          "per piece, with the interpolant itself (fit; every piece takes degree %d,\n"
                          "the highest of the lowest degrees that meet 2^-62) and with the\n"
                          "coefficients as rounded to doubles.\n\n" % (GRID, deg),
                          report)


if __name__ == "__main__":
    main()
