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
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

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
            n, q0hi, q0lo, rest, fit, err, tp = piecefit.lowest_degree(
                lambda x: q(x, x0), a, b, c, range(4, MAX_DEG + 1), TARGET, GRID)
            pieces.append((k, float(c), q0hi, q0lo, rest))
            report.append("zero %d  piece %2d  [%.6f, %.6f]  degree %2d  fit 2^%.1f  as rounded %.3g (2^%.1f)  max |t P/Q| %.3f"
                          % (k, i, float(a), float(b), n, float(mp.log(fit, 2)), float(err), float(mp.log(err, 2)), float(tp)))
    deg = max(len(p[4]) for p in pieces)
    body = ["inline constexpr int CI_PIECE_TERMS = %d;" % deg, ""]
    for k, lo, hi, count in WINDOWS:
        body += ["// Zero %d: %d pieces of [%s, %s]." % (k, count, repr(float(lo)), repr(float(hi))),
                 "inline constexpr double CI_PIECE%d_LO = %r;" % (k, float(lo)),
                 "inline constexpr double CI_PIECE%d_SCALE = %r;  // pieces per unit of x"
                 % (k, float(count / (hi - lo))),
                 "inline constexpr int CI_PIECE%d_COUNT = %d;" % (k, count)]
    body += ["", "// c, q0 hi, q0 lo, the number n of P's coefficients, then P's",
             "// coefficients from t^0 up (zero-padded)."]
    body += piecefit.table_lines("static const double CI_PIECES[%d][%d]" % (len(pieces), deg + 4),
                                 [[c, qh, ql, float(len(rest))] + rest + [0.0] * (deg - len(rest))
                                  for k, c, qh, ql, rest in pieces])
    piecefit.write_header(OUT, [
        "Ci(x)/(x - x0) around the first two zeros x0 of Ci, piecewise",
        "q0 + t P(t), t = x - c.  Written by tools/gen_ci_pieces.py (mpmath);",
        "do not edit.  Fit errors: tools/gen_ci_pieces.fit.txt.",
    ], body)
    piecefit.write_report(FIT,
                          "Fit of tools/gen_ci_pieces.py: relative error of q0 + t P(t) against\n"
                          "Ci(x)/(x - x0) (mpmath, 60 digits) on %d + 1 points per piece, with the\n"
                          "interpolant itself (fit, target 2^-64: the degree is the lowest that meets\n"
                          "it) and with the coefficients as rounded to doubles, which is about\n"
                          "max |t P/Q| 2^-53: the same size as P's rounding in the kernel.\n\n" % GRID,
                          report)

if __name__ == "__main__":
    main()
