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

from mpmath import mp, mpf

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


def cheb_coeffs(f, a, b, n, c):
    """Coefficients of f's degree-n interpolant at Chebyshev nodes on
    [a, b], in powers of t = x - c."""
    m = (a + b) / 2
    r = (b - a) / 2
    nodes = [mp.cos(mp.pi * (j + mpf(0.5)) / (n + 1)) for j in range(n + 1)]
    vals = [f(m + r * u) for u in nodes]
    # Interpolate in s = (x - c)/r (c is m here: the centre is exact).
    assert m == c
    A = mp.matrix([[u ** i for i in range(n + 1)] for u in nodes])
    sol = mp.lu_solve(A, mp.matrix(vals))
    return [sol[i] / r ** i for i in range(n + 1)]


def fit_piece(a, b, c, root):
    f = q_root if root else mp.digamma
    grid = [a + (b - a) * g / GRID for g in range(GRID + 1)]
    exact = [f(x) for x in grid]
    psi = [mp.digamma(x) for x in grid] if root else exact
    for n in range(3, MAX_DEG + 1):
        co = cheb_coeffs(f, a, b, n, c)
        p0hi = float(co[0])
        p0lo = float(co[0] - mpf(p0hi))
        rest = [float(v) for v in co[1:]]
        fit = mpf(0)
        err = mpf(0)
        tail = mpf(0)
        for x, ex in zip(grid, exact):
            t = x - c
            p = mpf(0)
            pe = mpf(0)
            for v, ve in zip(reversed(rest), reversed(co[1:])):
                p = p * t + mpf(v)
                pe = pe * t + ve
            fit = max(fit, abs((co[0] + t * pe) / ex - 1))
            err = max(err, abs((mpf(p0hi) + mpf(p0lo) + t * p) / ex - 1))
            tail = max(tail, abs(t * p / ex))
        if fit < TARGET:
            return n, p0hi, p0lo, rest, fit, err, tail
    raise SystemExit("no fit on [%s, %s]" % (a, b))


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
            n, p0hi, p0lo, rest, fit, err, tail = fit_piece(a, b, c, root)
            pieces.append((float(c), root, p0hi, p0lo, rest))
            report.append("piece %3d  [%9.6f, %9.6f]  %s  degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/p| %.3f"
                          % (len(pieces) - 1, float(a), float(b), "h Q " if root else "psi ", n,
                             float(mp.log(fit, 2)), float(mp.log(err, 2)), float(tail)))
    deg = max(len(p[4]) for p in pieces)
    with open(OUT, "w") as out:
        out.write("// psi on [1, 16) in pieces of 1/32 of a binade: psi(x) = p0 + t P(t),\n")
        out.write("// t = x - c, or on [1.25, 1.75) psi(x) = (x - x0) (p0 + t P(t)).  Written\n")
        out.write("// by tools/gen_psi_pieces.py (mpmath); do not edit.  Fit errors:\n")
        out.write("// tools/gen_psi_pieces.fit.txt.\n")
        out.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        out.write("inline constexpr int PSI_PIECE_COUNT = %d;\n" % len(pieces))
        out.write("inline constexpr int PSI_PIECE_TERMS = %d;\n" % deg)
        out.write("// The pieces of [1, 2) in the form (x - x0) Q(x).\n")
        first = min(i for i, p in enumerate(pieces) if p[1])
        last = max(i for i, p in enumerate(pieces) if p[1])
        out.write("inline constexpr int PSI_PIECE_ROOT_FIRST = %d;\n" % first)
        out.write("inline constexpr int PSI_PIECE_ROOT_LAST = %d;\n\n" % last)
        out.write("// p0 hi, p0 lo, then P's coefficients from t^0 up (zero-padded).\n")
        out.write("static const double PSI_PIECES[%d][%d] = {\n" % (len(pieces), deg + 2))
        for c, root, ph, pl, rest in pieces:
            row = [ph, pl] + rest + [0.0] * (deg - len(rest))
            out.write("    {" + ", ".join(repr(v) for v in row) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")
    with open(FIT, "w") as out:
        out.write("Fit of tools/gen_psi_pieces.py: relative error of p0 + t P(t) against\n")
        out.write("psi(x) or psi(x)/(x - x0) (mpmath, 50 digits) on %d + 1 points per piece,\n" % GRID)
        out.write("with the interpolant itself (fit, target 2^-62: the degree is the lowest\n")
        out.write("that meets it) and with the coefficients as rounded to doubles.\n")
        out.write("x0 = %r + %r\n\n" % (X0_HI, X0_LO))
        out.write("\n".join(report) + "\n")


if __name__ == "__main__":
    main()
