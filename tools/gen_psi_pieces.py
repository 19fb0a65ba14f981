"""Polynomial pieces of psi on [1, 16), for kernels/psi_tables.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_psi_pieces.fit.txt identically on every run.

Each binade [2^e, 2^(e+1)), e = 0 ... 3, is cut into 32 pieces of equal
width, so that the piece of x is read from the exponent and the first five
bits of the significand, and its centre c (those bits followed by a 1) makes
t = x - c exact.  On a piece psi(x) = p0 + t P(t) with p0 as hi + lo and P a
polynomial with double coefficients: the Chebyshev interpolant at high
precision, converted to powers of t, of the lowest degree whose error stays
below 2^-62 relative on a dense grid.  |t P(t)| stays below 1/20 of |psi|,
so that P's own rounding costs a small fraction of a unit.

Around the zero x0 = 1.4616... psi is small against its change over a
piece, and there (the pieces of [1.25, 1.75)) the form is psi(x) = h Q(x)
with h = x - x0 and Q(x) = psi(x)/h = q0 + t P(t), smooth and near
psi'(x0) = 0.97; the kernel takes h as (x - hi) - lo with x - hi exact.

For 0 < x < 1 the kernel evaluates the pieces of [1, 2) at 1 + x
(t = x - (c - 1), again exact for all but the smallest x) and subtracts
1/x.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "psi_tables.h")
FIT = os.path.join(HERE, "gen_psi_pieces.fit.txt")

TARGET = mpf(2) ** -62
BITS = 5
PER_BINADE = 2 ** BITS
BINADES = 4
MAX_DEG = 16
GRID = 200
ROOT_LO, ROOT_HI = mpf("1.25"), mpf("1.75")

X0 = mp.findroot(mp.digamma, mpf("1.46"))
X0_HI = float(X0)
X0_LO = float(X0 - mpf(X0_HI))


def q_root(x):
    h = x - X0
    if abs(h) < mpf(10) ** -30:
        return mp.polygamma(1, X0) + h * mp.polygamma(2, X0) / 2
    return mp.digamma(x) / h


def main():
    pieces = []
    report = []
    for e in range(BINADES):
        w = mpf(2) ** e / PER_BINADE
        for i in range(PER_BINADE):
            a = mpf(2) ** e + i * w
            b = a + w
            c = a + w / 2
            root = ROOT_LO <= a and b <= ROOT_HI
            n, p0hi, p0lo, rest, fit, err, tail = piecefit.lowest_degree(
                q_root if root else mp.digamma, a, b, c, range(3, MAX_DEG + 1), TARGET, GRID)
            pieces.append((float(c), root, p0hi, p0lo, rest))
            report.append("piece %3d  [%9.6f, %9.6f]  %s  degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/p| %.3f"
                          % (len(pieces) - 1, float(a), float(b), "h Q " if root else "psi ", n,
                             float(mp.log(fit, 2)), float(mp.log(err, 2)), float(tail)))
    deg = max(len(p[4]) for p in pieces)
    first = min(i for i, p in enumerate(pieces) if p[1])
    last = max(i for i, p in enumerate(pieces) if p[1])
    piecefit.write_header(OUT, [
        "psi on [1, 16) in pieces of 1/32 of a binade: psi(x) = p0 + t P(t),",
        "t = x - c, or on [1.25, 1.75) psi(x) = (x - x0) (p0 + t P(t)).  Written",
        "by tools/gen_psi_pieces.py (mpmath); do not edit.  Fit errors:",
        "tools/gen_psi_pieces.fit.txt.",
    ], [
        "inline constexpr int PSI_PIECE_COUNT = %d;" % len(pieces),
        "inline constexpr int PSI_PIECE_TERMS = %d;" % deg,
        "// The pieces of [1, 2) in the form (x - x0) Q(x).",
        "inline constexpr int PSI_PIECE_ROOT_FIRST = %d;" % first,
        "inline constexpr int PSI_PIECE_ROOT_LAST = %d;" % last,
        "",
        "// p0 hi, p0 lo, then P's coefficients from t^0 up (zero-padded).",
    ] + piecefit.table_lines("static const double PSI_PIECES[%d][%d]" % (len(pieces), deg + 2),
                             [[ph, pl] + rest + [0.0] * (deg - len(rest)) for c, root, ph, pl, rest in pieces]))
    piecefit.write_report(FIT,
                          "Fit of tools/gen_psi_pieces.py: relative error of p0 + t P(t) against\n"
                          "psi(x) or psi(x)/(x - x0) (mpmath, 50 digits) on %d + 1 points per piece,\n"
                          "with the interpolant itself (fit, target 2^-62: the degree is the lowest\n"
                          "that meets it) and with the coefficients as rounded to doubles.\n"
                          "x0 = %r + %r\n\n" % (GRID, X0_HI, X0_LO),
                          report)

if __name__ == "__main__":
    main()
