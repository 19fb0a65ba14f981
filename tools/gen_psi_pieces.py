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

For -n < x < -n + 1, n = 1 ... NEG, with y = x + n: F(y) = y (1 - y) psi(x),
which is free of the poles at y = 0 and 1 (the nearest others lie at a
distance 1 from [0, 1]), in 32 pieces of [0, 1) of the same form; the
kernel divides by y (1 - y).  Around the zero f of F (that of psi, r = f - n)
the pieces within 0.14 of f take F = (y - f) V(y); there y - f_hi is exact
for f >= 0.28, which holds up to n = 10 (f = 0.297).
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
NEG = 10
NEG_ROOT_WINDOW = mpf("0.14")

X0 = mp.findroot(mp.digamma, mpf("1.46"))
X0_HI = float(X0)
X0_LO = float(X0 - mpf(X0_HI))


def q_root(x):
    h = x - X0
    if abs(h) < mpf(10) ** -30:
        return mp.polygamma(1, X0) + h * mp.polygamma(2, X0) / 2
    return mp.digamma(x) / h


def neg_zero(n):
    eps = mpf(10) ** -40
    return mp.findroot(mp.digamma, (-n + eps, -n + 1 - eps), solver="anderson") + n


def neg_f(n):
    def f(y):
        # The limits at the poles: psi(x) = -1/y + O(1), 1/(1 - y) + O(1).
        if y == 0:
            return mpf(-1)
        if y == 1:
            return mpf(1)
        return y * (1 - y) * mp.digamma(y - n)
    return f


def neg_v(n, f0):
    def v(y):
        h = y - f0
        if abs(h) < mpf(10) ** -30:
            return mp.diff(neg_f(n), f0)
        return neg_f(n)(y) / h
    return v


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


def fit_piece(a, b, c, f):
    grid = [a + (b - a) * g / GRID for g in range(GRID + 1)]
    exact = [f(x) for x in grid]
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
            n, p0hi, p0lo, rest, fit, err, tail = fit_piece(a, b, c, q_root if root else mp.digamma)
            pieces.append((float(c), root, p0hi, p0lo, rest))
            report.append("piece %3d  [%9.6f, %9.6f]  %s  degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/p| %.3f"
                          % (len(pieces) - 1, float(a), float(b), "h Q " if root else "psi ", n,
                             float(mp.log(fit, 2)), float(mp.log(err, 2)), float(tail)))
    negs = []
    neg_report = []
    neg_roots = []
    for k in range(1, NEG + 1):
        f0 = neg_zero(k)
        fhi = float(f0)
        neg_roots += [fhi, float(f0 - mpf(fhi))]
        first = last = None
        for i in range(PER_BINADE):
            a = mpf(i) / PER_BINADE
            b = a + mpf(1) / PER_BINADE
            c = a + mpf(1) / (2 * PER_BINADE)
            root = f0 - NEG_ROOT_WINDOW <= a and b <= f0 + NEG_ROOT_WINDOW
            if root:
                assert f0 / 2 <= a and b <= 2 * f0
                first = i if first is None else first
                last = i
            n, p0hi, p0lo, rest, fit, err, tail = fit_piece(a, b, c, neg_v(k, f0) if root else neg_f(k))
            negs.append((float(c), root, p0hi, p0lo, rest))
            neg_report.append("n %2d piece %2d  [%8.6f, %8.6f]  %s  degree %2d  fit 2^%.1f  as rounded 2^%.1f  max |t P/p| %.3f"
                              % (k, i, float(a), float(b), "h V " if root else "F   ", n,
                                 float(mp.log(fit, 2)), float(mp.log(err, 2)), float(tail)))
        neg_roots += [float(first), float(last)]
    deg = max(len(p[4]) for p in pieces + negs)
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
        out.write("};\n\n")
        out.write("// -n < x < -n + 1, n = 1 ... PSI_NEG_PIECE_N: F(y) = y (1 - y) psi(x), y = x + n,\n")
        out.write("// in 32 pieces of [0, 1), F = p0 + t P(t), t = y - c, or F = (y - f) (p0 + t P(t))\n")
        out.write("// on the pieces first ... last of each n.\n")
        out.write("inline constexpr int PSI_NEG_PIECE_N = %d;\n" % NEG)
        out.write("// For each n: f hi, f lo (the zero of psi is f - n), first, last.\n")
        out.write("static const double PSI_NEG_PIECE_ROOTS[%d][4] = {\n" % NEG)
        for k in range(NEG):
            out.write("    {" + ", ".join(repr(v) for v in neg_roots[4 * k:4 * k + 4]) + "},\n")
        out.write("};\n\n")
        out.write("static const double PSI_NEG_PIECES[%d][%d] = {\n" % (len(negs), deg + 2))
        for c, root, ph, pl, rest in negs:
            row = [ph, pl] + rest + [0.0] * (deg - len(rest))
            out.write("    {" + ", ".join(repr(v) for v in row) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")
    with open(FIT, "w") as out:
        out.write("Fit of tools/gen_psi_pieces.py: relative error of p0 + t P(t) against\n")
        out.write("psi(x) or psi(x)/(x - x0) (mpmath, 50 digits) on %d + 1 points per piece,\n" % GRID)
        out.write("with the interpolant itself (fit, target 2^-62: the degree is the lowest\n")
        out.write("that meets it) and with the coefficients as rounded to doubles.\n")
        out.write("x0 = %r + %r\n\n" % (X0_HI, X0_LO))
        out.write("\n".join(report) + "\n\n")
        out.write("\n".join(neg_report) + "\n")


if __name__ == "__main__":
    main()
