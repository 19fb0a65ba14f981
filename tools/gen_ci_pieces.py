"""Polynomial pieces of Ci(x)/(x - x0) around the first two zeros of Ci,
for kernels/ci_pieces.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_ci_pieces.fit.txt identically on every run.

In the windows of the first two zeros x0 (0.6165 +- 0.25 and [1.7, 4.25],
the windows of kernels/integral_zeros.h) the kernel forms
Ci(x) = h Q(x) with h = x - x0 in double-double and Q(x) = Ci(x)/h, which
is smooth and far from zero there.  Each window is cut into pieces of
equal width; on each, Q(x) = q0 + t P(t), t = x - c, with the centre c a
short binary fraction (x - c is then exact), q0 as hi + lo and P a
polynomial with double coefficients: the Chebyshev interpolant of Q at
high precision, converted to powers of t, of the lowest degree whose
error stays below 2^-64 relative on a dense grid.  |t P(t)| is at most a few hundredths of |q0|, so that P's own
rounding in double costs well under a hundredth of a unit.
"""
import os

from mpmath import mp, mpf

mp.dps = 60
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "ci_pieces.h")
FIT = os.path.join(HERE, "gen_ci_pieces.fit.txt")

TARGET = mpf(2) ** -64
MAX_DEG = 24
GRID = 400

# Window, number of pieces (widths 1/16 and 0.15: a power of two divides
# the first exactly, the second's centres are rounded to multiples of 2^-10).
WINDOWS = [
    (0, mpf("0.6165054856207163") - mpf("0.25"), mpf("0.6165054856207163") + mpf("0.25"), 8),
    (1, mpf("1.7"), mpf("4.25"), 17),
]


def zero(k):
    guess = mpf("0.6165") if k == 0 else mpf("3.3842")
    return mp.findroot(mp.ci, guess)


def q(x, x0):
    h = x - x0
    if abs(h) < mpf(10) ** -20:
        # Ci'(x0) + Ci''(x0) h/2 + ...: the derivative series.
        return mp.cos(x0) / x0 + h * mp.diff(lambda t: mp.cos(t) / t, x0) / 2
    return mp.ci(x) / h


def cheb_coeffs(f, a, b, n):
    """Coefficients of f's degree-n interpolant at Chebyshev nodes, in
    powers of t = x - (a + b)/2."""
    c = (a + b) / 2
    r = (b - a) / 2
    nodes = [mp.cos(mp.pi * (j + mpf(0.5)) / (n + 1)) for j in range(n + 1)]
    vals = [f(c + r * u) for u in nodes]
    # Solve the Vandermonde system in u, then scale to t = r u.
    A = mp.matrix([[u ** i for i in range(n + 1)] for u in nodes])
    sol = mp.lu_solve(A, mp.matrix(vals))
    return [sol[i] / r ** i for i in range(n + 1)]


def main():
    pieces = []
    report = []
    for k, lo, hi, count in WINDOWS:
        x0 = zero(k)
        width = (hi - lo) / count
        for i in range(count):
            a = lo + i * width
            b = a + width
            c = mpf(round(float((a + b) / 2) * 1024)) / 1024
            f = lambda x: q(x, x0)
            for n in range(4, MAX_DEG + 1):
                co = cheb_coeffs(f, a, b, n)
                # Re-expand about the rounded centre c (exact shift).
                cm = (a + b) / 2
                d = cm - c
                # coefficients of p(t') with t' = x - c = t + d  ->  p(t' - d)
                sh = [mpf(0)] * (n + 1)
                for j in range(n + 1):
                    for m in range(j + 1):
                        sh[m] += co[j] * mp.binomial(j, m) * (-d) ** (j - m)
                q0hi = float(sh[0])
                q0lo = float(sh[0] - mpf(q0hi))
                rest = [float(v) for v in sh[1:]]
                fit = mpf(0)   # the interpolant itself
                err = mpf(0)   # with the coefficients as rounded
                tp = mpf(0)
                for g in range(GRID + 1):
                    x = a + (b - a) * g / GRID
                    t = x - c
                    p = mpf(0)
                    pe = mpf(0)
                    for v, ve in zip(reversed(rest), reversed(sh[1:])):
                        p = p * t + mpf(v)
                        pe = pe * t + ve
                    exact = f(x)
                    err = max(err, abs((mpf(q0hi) + mpf(q0lo) + t * p) / exact - 1))
                    fit = max(fit, abs((sh[0] + t * pe) / exact - 1))
                    tp = max(tp, abs(t * p / exact))
                if fit < TARGET:
                    break
            else:
                raise SystemExit("no fit on [%s, %s]" % (a, b))
            pieces.append((k, float(c), q0hi, q0lo, rest))
            report.append("zero %d  piece %2d  [%.6f, %.6f]  degree %2d  fit 2^%.1f  as rounded %.3g (2^%.1f)  max |t P/Q| %.3f"
                          % (k, i, float(a), float(b), n, float(mp.log(fit, 2)), float(err), float(mp.log(err, 2)), float(tp)))
    deg = max(len(p[4]) for p in pieces)
    with open(OUT, "w") as out:
        out.write("// Ci(x)/(x - x0) around the first two zeros x0 of Ci, piecewise\n")
        out.write("// q0 + t P(t), t = x - c.  Written by tools/gen_ci_pieces.py (mpmath);\n")
        out.write("// do not edit.  Fit errors: tools/gen_ci_pieces.fit.txt.\n")
        out.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        out.write("inline constexpr int CI_PIECE_TERMS = %d;\n\n" % deg)
        for k, lo, hi, count in WINDOWS:
            out.write("// Zero %d: %d pieces of [%s, %s].\n" % (k, count, repr(float(lo)), repr(float(hi))))
            out.write("inline constexpr double CI_PIECE%d_LO = %r;\n" % (k, float(lo)))
            out.write("inline constexpr double CI_PIECE%d_SCALE = %r;  // pieces per unit of x\n"
                      % (k, float(count / (hi - lo))))
            out.write("inline constexpr int CI_PIECE%d_COUNT = %d;\n" % (k, count))
        out.write("\n// c, q0 hi, q0 lo, the number n of P's coefficients, then P's\n")
        out.write("// coefficients from t^0 up (zero-padded).\n")
        out.write("static const double CI_PIECES[%d][%d] = {\n" % (len(pieces), deg + 4))
        for k, c, qh, ql, rest in pieces:
            row = [c, qh, ql, float(len(rest))] + rest + [0.0] * (deg - len(rest))
            out.write("    {" + ", ".join(repr(v) for v in row) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")
    with open(FIT, "w") as out:
        out.write("Fit of tools/gen_ci_pieces.py: relative error of q0 + t P(t) against\n")
        out.write("Ci(x)/(x - x0) (mpmath, 60 digits) on %d + 1 points per piece, with the\n" % GRID)
        out.write("interpolant itself (fit, target 2^-64: the degree is the lowest that meets\n")
        out.write("it) and with the coefficients as rounded to doubles, which is about\n")
        out.write("max |t P/Q| 2^-53: the same size as P's rounding in the kernel.\n\n")
        out.write("\n".join(report) + "\n")


if __name__ == "__main__":
    main()
