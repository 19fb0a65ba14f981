"""K0 and K1 of real argument for kernels/bessel_k01_tables.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
fit report tools/gen_bessel_ik_k01.fit.txt identically on every run.

x <= 1: the power series split into their logarithmic and regular parts,
with q = x^2/4 and L = ln(x/2),
  K0(x) = A(q) - L I0(x),          I0(x) = sum q^k/(k!)^2,
                                   A(q)  = sum psi(k+1) q^k/(k!)^2,
  K1(x) = 1/x + x (L S(q)/2 + B(q)),  S(q) = sum q^k/(k! (k+1)!),
                                   B(q)  = -sum (psi(k+1) + psi(k+2)) q^k/(4 k! (k+1)!).
The coefficients are the Taylor coefficients themselves, rounded; the
truncation is below 2^-62 of the leading term at q = 1/4.

x >= 1: g_nu(t) = sqrt(x) e^x K_nu(x) as a function of t = 1/x, which
tends to sqrt(pi/2) as x grows.  [1, 64] is cut into quarter octaves (the
piece is read from the exponent and the two leading mantissa bits of x),
[64, inf) is one more piece.  On each, g = c0 + u P(u), u = t - c with c
the piece's centre in t rounded to a multiple of 2^-12 (0 for the last
piece), c0 as hi + lo and P with double coefficients: the Chebyshev
interpolant at high precision, converted to powers of u, of the lowest
degree whose error stays below 2^-62 relative on a dense grid.
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "bessel_k01_tables.h")
FIT = os.path.join(HERE, "gen_bessel_ik_k01.fit.txt")

TARGET = mpf(2) ** -62
MAX_DEG = 24
GRID = 200
SERIES_TERMS = 11
OCTAVES = 6   # [1, 64]
SUB = 4       # pieces per octave


def g(nu, t):
    if t == 0:
        return mp.sqrt(mp.pi / 2)
    x = 1 / t
    return mp.sqrt(x) * mp.exp(x) * mp.besselk(nu, x)


def series():
    f = mp.factorial
    i0 = [1 / f(k) ** 2 for k in range(SERIES_TERMS)]
    a = [mp.digamma(k + 1) / f(k) ** 2 for k in range(SERIES_TERMS)]
    s = [1 / (f(k) * f(k + 1)) for k in range(SERIES_TERMS)]
    b = [-(mp.digamma(k + 1) + mp.digamma(k + 2)) / (4 * f(k) * f(k + 1)) for k in range(SERIES_TERMS)]
    return {"K01_I0": i0, "K01_A": a, "K01_S": s, "K01_B": b}


def main():
    pieces = []
    report = []
    bounds = []
    for e in range(OCTAVES):
        for q in range(SUB):
            xa = mpf(2) ** e * (1 + mpf(q) / SUB)
            xb = mpf(2) ** e * (1 + mpf(q + 1) / SUB)
            bounds.append((xa, xb))
    bounds.append((mpf(2) ** OCTAVES, None))
    for xa, xb in bounds:
        ta = mpf(0) if xb is None else 1 / xb
        tb = 1 / xa
        c = mpf(0) if xb is None else mpf(round(float((ta + tb) / 2) * 4096)) / 4096
        row = [float(c)]
        for nu in (0, 1):
            n, hi, lo, rest, fit, err, _ = piecefit.lowest_degree(
                lambda t: g(nu, t), ta, tb, c, range(3, MAX_DEG + 1), TARGET, GRID)
            row.append((hi, lo, rest))
            report.append("K%d  x in [%s, %s]  degree %2d  fit 2^%.1f  as rounded 2^%.1f"
                          % (nu, mp.nstr(xa, 6), "inf" if xb is None else mp.nstr(xb, 6), n,
                             float(mp.log(fit, 2)), float(mp.log(err, 2))))
        pieces.append(row)
    deg = max(max(len(r[1][2]), len(r[2][2])) for r in pieces)
    ser = series()
    trunc = max(abs(v[-1]) * mpf(0.25) ** (SERIES_TERMS - 1) / abs(v[0]) for v in ser.values())
    body = ["// Taylor coefficients in q = x^2/4, from q^0 up.",
            "inline constexpr int K01_SERIES_TERMS = %d;" % SERIES_TERMS]
    for name, vals in ser.items():
        body += ["static const double %s[%d] = {" % (name, SERIES_TERMS),
                 "    " + ", ".join(repr(float(v)) for v in vals) + "};"]
    body += ["",
             "// Quarter octaves of [1, %d], then [%d, inf): %d pieces." % (2 ** OCTAVES, 2 ** OCTAVES, len(pieces)),
             "inline constexpr int K01_OCTAVES = %d;" % OCTAVES,
             "inline constexpr int K01_PIECES = %d;" % len(pieces),
             "inline constexpr int K01_TERMS = %d;" % deg,
             "",
             "// Per piece: c, the number n of coefficients of P (the larger of the",
             "// two; the other is padded with zeros at the top), c0 hi and lo of K0,",
             "// c0 hi and lo of K1, then P of K0 and P of K1 from u^0 up, each in",
             "// K01_TERMS places (zero-padded)."]
    rows = []
    for r in pieces:
        n = max(len(r[1][2]), len(r[2][2]))
        vals = [r[0], float(n), r[1][0], r[1][1], r[2][0], r[2][1]]
        for hi, lo, rest in r[1:]:
            vals += rest + [0.0] * (deg - len(rest))
        rows.append(vals)
    body += piecefit.table_lines("static const double K01_PIECE[%d][%d]" % (len(pieces), 6 + 2 * deg), rows)
    piecefit.write_header(OUT, [
        "K0 and K1: the coefficients of their power series (x <= 1) and the",
        "pieces of sqrt(x) e^x K(x) in t = 1/x (x >= 1).  Written by",
        "tools/gen_bessel_ik_k01.py (mpmath); do not edit.  Fit errors:",
        "tools/gen_bessel_ik_k01.fit.txt.",
    ], body)
    piecefit.write_report(FIT,
                          "Fit of tools/gen_bessel_ik_k01.py.\n\n"
                          "Power series (x <= 1): %d terms; the last term at q = 1/4 is 2^%.1f of\n"
                          "the first in each of the four series (the truncation error is smaller).\n\n"
                          "Pieces of sqrt(x) e^x K(x) in t = 1/x: relative error against mpmath\n"
                          "(50 digits) on %d + 1 points per piece, of the interpolant itself (fit,\n"
                          "target 2^-62: the degree is the lowest that meets it) and with the\n"
                          "coefficients as rounded to doubles.\n\n"
                          % (SERIES_TERMS, float(mp.log(trunc, 2)), GRID),
                          report)

if __name__ == "__main__":
    main()
