"""Polynomial pieces of Ai, Ai', Bi and Bi' on [-2.25, 8.375), for
kernels/airy_pieces.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_airy_pieces.fit.txt identically on every run.

The interval is cut into pieces of width 1/8.  On each piece every function
y is y(x) = q0 + t P(t), t = x - c, with c the piece's centre (a multiple of
1/16, so that x - c is exact wherever |x| >= |c|/2, and harmless where not),
q0 as hi + lo and P a polynomial with double coefficients: the Chebyshev
interpolant of y at high precision, converted to powers of t, of one common
degree, the lowest whose error stays below 2^-62 relative on a dense grid on
every piece.  On the pieces within 1/2 of a zero z of the function (of Ai at
-2.3381, Ai' at -1.0188, Bi at -1.1737, Bi' at -2.2944) the fit is of
y(x)/(x - z) instead, and the kernel multiplies by (x - z_hi) - z_lo, with
z = z_hi + z_lo: x - z_hi is exact near z, so that the relative error stays
small up to the zero itself.  All four functions share the
centre and the degree, so that the kernel evaluates them side by side.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "airy_pieces.h")
FIT = os.path.join(HERE, "gen_airy_pieces.fit.txt")

TARGET = mpf(2) ** -62
LO = mpf("-2.25")
WIDTH = mpf(1) / 8
HI = mpf("8.375")
COUNT = int((HI - LO) / WIDTH)
GRID = 200
NAMES = ["Ai", "Ai'", "Bi", "Bi'"]


def value(k, x):
    if k == 0:
        return mp.airyai(x)
    if k == 1:
        return mp.airyai(x, derivative=1)
    if k == 2:
        return mp.airybi(x)
    return mp.airybi(x, derivative=1)


def derivative(k, x):
    # (Ai)' = Ai', (Ai')' = x Ai, and the same for Bi.
    if k == 0:
        return value(1, x)
    if k == 1:
        return x * value(0, x)
    if k == 2:
        return value(3, x)
    return x * value(2, x)


# The zero of each function next to [-2.25, 8.375) or in it; on the pieces
# within NEAR of it the fit is of y/(x - z).
ZEROS = {k: mp.findroot(lambda x: value(k, x), mpf(g))
         for k, g in ((0, "-2.3381"), (1, "-1.0188"), (2, "-1.1737"), (3, "-2.2944"))}
NEAR = mpf("0.5")


def factored(k, piece):
    a = LO + piece * WIDTH
    z = ZEROS[k]
    return a - NEAR <= z <= a + WIDTH + NEAR


def target(k, piece):
    """The function fitted on the piece: y, or y/(x - z) next to the zero."""
    if not factored(k, piece):
        return (lambda x: value(k, x)), None
    z = ZEROS[k]
    def q(x):
        h = x - z
        if abs(h) < mpf(10) ** -25:
            # y'(z) + y''(z) h/2: y(z) = 0 and y'' = x y or x y' + y.
            second = z * derivative(k, z) + (value(k - 1, z) if k in (1, 3) else 0)
            return derivative(k, z) + h * second / 2
        return value(k, x) / h
    return q, z


def fit(k, piece, n):
    a = LO + piece * WIDTH
    b = a + WIDTH
    c = (a + b) / 2
    f, z = target(k, piece)
    xs = piecefit.grid(a, b, GRID)
    co = piecefit.cheb_coeffs(f, a, b, n)
    q0hi, q0lo, rest, interp, err, tp = piecefit.rounded_errors(co, c, xs, [f(x) for x in xs])
    return q0hi, q0lo, rest, interp, err, tp, z


def main():
    # The lowest common degree that meets the target everywhere.
    for n in range(10, 20):
        fits = [[fit(k, i, n) for k in range(4)] for i in range(COUNT)]
        if all(f[3] < TARGET for row in fits for f in row):
            break
    else:
        raise SystemExit("no common degree meets the target")
    terms = n  # coefficients of P: t^0 .. t^(n-1)
    rows = []
    for i in range(COUNT):
        c = float(LO + (i + mpf(0.5)) * WIDTH)
        row = [c] + [fits[i][k][0] for k in range(4)] + [fits[i][k][1] for k in range(4)]
        row += [1.0 if factored(k, i) else 0.0 for k in range(4)]
        zs = [ZEROS[k] if factored(k, i) else mpf(0) for k in range(4)]
        row += [float(z) for z in zs] + [float(z - mpf(float(z))) for z in zs]
        for j in range(terms):
            row += [fits[i][k][2][j] for k in range(4)]
        rows.append(row)
    piecefit.write_header(OUT, [
        "Ai, Ai', Bi, Bi' on [-2.25, 8.375) in pieces of width 1/%d: on each," % int(1 / WIDTH),
        "q0 + t P(t), t = x - c, for the four functions side by side; next to",
        "a function's zero z the fit is of y/(x - z).  Written by",
        "tools/gen_airy_pieces.py (mpmath); do not edit.  Fit errors:",
        "tools/gen_airy_pieces.fit.txt.",
    ], [
        "inline constexpr double AIRY_PIECE_LO = %r;" % float(LO),
        "inline constexpr double AIRY_PIECE_SCALE = %r;  // pieces per unit of x" % float(1 / WIDTH),
        "inline constexpr int AIRY_PIECE_COUNT = %d;" % COUNT,
        "inline constexpr int AIRY_PIECE_TERMS = %d;  // coefficients of P" % terms,
        "",
        "// Per piece, and within each group Ai, Ai', Bi, Bi' in turn: c; q0 hi;",
        "// q0 lo; m, 1 where the fit is of y/(x - z), else 0; z hi and z lo",
        "// (z = hi + lo; 0 where m = 0); then P's coefficients from t^0 up.",
    ] + piecefit.table_lines("static const double AIRY_PIECES[%d][%d]" % (COUNT, 21 + 4 * terms), rows))
    report = []
    for i in range(COUNT):
        a = LO + i * WIDTH
        for k in range(4):
            q0hi, q0lo, rest, interp, err, tp, z = fits[i][k]
            report.append("piece %2d  [%6.3f, %6.3f)  %-3s%s  fit 2^%.1f  as rounded %.3g (2^%.1f)  max |t P/q| %.3f"
                          % (i, float(a), float(a + WIDTH), NAMES[k], " /(x-z)" if z is not None else "       ",
                             float(mp.log(interp, 2)), float(err), float(mp.log(err, 2)), float(tp)))
    piecefit.write_report(FIT,
                          "Fit of tools/gen_airy_pieces.py: relative error of q0 + t P(t) against\n"
                          "Ai, Ai', Bi, Bi' (next to their zeros: y/(x - z)), mpmath at\n"
                          "60 digits, on %d + 1 points per piece; with the interpolant itself (fit,\n"
                          "target 2^-62: the common degree %d of q is the lowest that meets it) and\n"
                          "with the coefficients as rounded to doubles, which is about\n"
                          "max |t P/q| 2^-53: the same size as P's rounding in the kernel.\n\n" % (GRID, n),
                          report)


if __name__ == "__main__":
    main()
