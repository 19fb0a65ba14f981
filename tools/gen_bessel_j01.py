"""Piecewise polynomials of J0, J1, Y0 and Y1 on 0 < x < 32, for
kernels/bessel_j01_tables.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the fit
report tools/gen_bessel_j01.fit.txt identically on every run.

On [1/2, 32) each binade [2^e, 2^(e+1)) is cut into pieces of equal width,
32 per binade below 16 and 64 in [16, 32), so that the piece of x is read
off the exponent and the top five (six) bits of the significand, and its centre c (the midpoint, a short binary
fraction) makes s = x - c exact.  On each piece the kernel forms

    f(x) = T(x) (q0 + s P(s)),   T(x) = (m x - z_hi) - z_lo,

q0 as hi + lo and P of degree DEG - 1 with double coefficients: the
Chebyshev interpolant at high precision, converted to powers of s.  On
pieces next to a zero z of f (its nearest, z = 0 for J1) m = 1, z_hi + z_lo
= z and the polynomial is f(x)/(x - z), which is smooth and far from zero
there, so that the relative error stays small up to the zero; elsewhere
m = 0, z_hi = -1, z_lo = 0 (T = 1 exactly) and the polynomial is f itself.
A piece is of the second kind when max |f(x) - f(c)| / |f(x)| on it is at
most 1/2: then s P(s) is small beside q0 and P's rounding costs little.

Below 1/2 the power series in z = x^2:
    J0 = 1 + z A(z),  J1 = x (1/2 + z B(z)),
    Y0 = (2/pi) J0 log(x) + C(z),  Y1 = (2/pi) J1 log(x) + D(z)/x,
C and D the Chebyshev interpolants of Y0 - (2/pi) J0 log x and
x Y1 - (2/pi) x J1 log x (entire in z).
"""
import multiprocessing
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402
from piecefit import peval, split  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "bessel_j01_tables.h")
FIT = os.path.join(HERE, "gen_bessel_j01.fit.txt")

DEG = 10            # coefficients of P
BINADES = [(-1, 32), (0, 32), (1, 32), (2, 32), (3, 32), (4, 64)]  # [1/2, 32)
SMALL_DEG = 9       # coefficients of A, B, C, D
GRID = 64           # check points per piece

FUNCS = [
    ("J0", lambda x: mp.besselj(0, x), lambda k: mp.besseljzero(0, k)),
    ("J1", lambda x: mp.besselj(1, x), lambda k: mp.besseljzero(1, k)),
    ("Y0", lambda x: mp.bessely(0, x), lambda k: mp.besselyzero(0, k)),
    ("Y1", lambda x: mp.bessely(1, x), lambda k: mp.besselyzero(1, k)),
]


def zeros_of(name, zero):
    zs = [mpf(0)] if name == "J1" else []
    k = 1
    while True:
        z = zero(k)
        zs.append(z)
        if z > 40:
            return zs
        k += 1


def pieces(name, f, zs, report):
    rows = []
    for e, per in BINADES:
        w = mpf(2) ** e / per
        for j in range(per):
            lo = mpf(2) ** e + j * w
            c = lo + w / 2
            r = w / 2
            z = min(zs, key=lambda q: abs(q - c))
            grid = [c + r * (mpf(2 * i) / GRID - 1) for i in range(GRID + 1)]
            fc = f(c)
            spread = max(abs(f(x) - fc) / abs(f(x)) for x in grid)
            factored = spread > mpf(1) / 2
            if factored:
                def h(s, z=z):
                    x = c + s
                    d = x - z
                    return f(x) / d
                m, zhi, zlo = 1.0, *split(z)
            else:
                h = lambda s: f(c + s)
                m, zhi, zlo = 0.0, -1.0, 0.0
            a = piecefit.cheb_coeffs(h, -r, r, DEG)
            q0hi, q0lo = split(a[0])
            p = [float(v) for v in a[1:]]
            rounded = [mpf(q0hi) + mpf(q0lo)] + [mpf(v) for v in p]
            fit = max(abs(peval(a, x - c) - h(x - c)) / abs(h(x - c)) for x in grid)
            err = max(abs(peval(rounded, x - c) - h(x - c)) / abs(h(x - c)) for x in grid)
            tail = max(abs(peval(rounded, x - c) - rounded[0]) / abs(peval(rounded, x - c)) for x in grid)
            report.append("%s  [%9.6f, %9.6f)  %s  fit 2^%6.1f  as rounded 2^%6.1f  max |s P/q| %.3f"
                          % (name, lo, lo + w, "zero %9.6f" % z if factored else "plain         ",
                             mp.log(fit, 2), mp.log(err, 2), tail))
            rows.append([m, zhi, zlo, q0hi, q0lo] + p + [0.0])
    return rows


def small(report):
    """A, B, C, D on 0 <= z <= 1/4."""
    two_pi = 2 / mp.pi
    fA = lambda z: (mp.besselj(0, mp.sqrt(z)) - 1) / z
    fB = lambda z: (mp.besselj(1, mp.sqrt(z)) / mp.sqrt(z) - mpf(1) / 2) / z
    fC = lambda z: mp.bessely(0, mp.sqrt(z)) - two_pi * mp.besselj(0, mp.sqrt(z)) * mp.log(mp.sqrt(z))
    fD = lambda z: mp.sqrt(z) * (mp.bessely(1, mp.sqrt(z)) - two_pi * mp.besselj(1, mp.sqrt(z)) * mp.log(mp.sqrt(z)))
    out = {}
    for name, fn in (("A", fA), ("B", fB), ("C", fC), ("D", fD)):
        # The interpolant on [0, 1/4] in powers of z - 1/8, back to powers of z.
        q = mpf(1) / 8
        pz = piecefit.shift(piecefit.cheb_coeffs(fn, 0, 2 * q, SMALL_DEG - 1), q)
        grid = [mpf(i) / 1000 / 4 for i in range(1, 1001)]
        fit = max(abs(peval(pz, z) - fn(z)) / abs(fn(z)) for z in grid)
        rounded = [mpf(float(v)) for v in pz]
        err = max(abs(peval(rounded, z) - fn(z)) / abs(fn(z)) for z in grid)
        report.append("%s(z), 0 < z <= 1/4: fit 2^%6.1f  as rounded 2^%6.1f" % (name, mp.log(fit, 2), mp.log(err, 2)))
        out[name] = [float(v) for v in pz]
    return out


def fmt(v):
    return repr(float(v))


def one(i):
    name, f, zero = FUNCS[i]
    report = []
    return pieces(name, f, zeros_of(name, zero), report), report


def main():
    with multiprocessing.Pool(2) as pool:
        done = pool.map(one, range(len(FUNCS)))
    report = []
    tables = {}
    for (name, _, _), (rows, rep) in zip(FUNCS, done):
        tables[name] = rows
        report += rep
    sm = small(report)
    body = [
        "inline constexpr int J01_PIECES = %d;" % sum(per for _, per in BINADES),
        "inline constexpr double J01_XMIN = 0.5;  // below: the series in x^2",
        "inline constexpr double J01_XMAX = %s;" % fmt(mpf(2) ** (BINADES[-1][0] + 1)),
        "",
        "// Rows: m, z_hi, z_lo, q0 hi, q0 lo, P's %d coefficients from s^0 up," % DEG,
        "// and a zero that pads the row to 16 doubles (two cache lines).",
    ]
    for name in ("J0", "J1", "Y0", "Y1"):
        body += piecefit.table_lines("alignas(64) static const double %s_PIECES[J01_PIECES][16]" % name,
                                     tables[name])
        body.append("")
    body.append("// The series below 1/2, coefficients of z^0 up (z = x^2).")
    for name, what in (("A", "J0 = 1 + z A(z)"), ("B", "J1 = x (1/2 + z B(z))"),
                       ("C", "Y0 - (2/pi) J0 log x"), ("D", "x Y1 - (2/pi) x J1 log x")):
        body.append("static const double J01_SERIES_%s[%d] = {  // %s" % (name, SMALL_DEG, what))
        body.append("    " + ", ".join(fmt(v) for v in sm[name]) + "};")
    piecefit.write_header(OUT, [
        "J0, J1, Y0, Y1 on 0 < x < 32: power series in x^2 below 1/2, and on",
        "[1/2, 32) 32 pieces per binade (64 in [16, 32)), f = ((m x - z_hi) - z_lo) (q0 + s P(s)),",
        "s = x - c (c the piece's midpoint).  Written by tools/gen_bessel_j01.py",
        "(mpmath); do not edit.  Fit errors: tools/gen_bessel_j01.fit.txt.",
    ], body)
    piecefit.write_report(FIT,
                          "Fit of tools/gen_bessel_j01.py: relative error of q0 + s P(s) against f or\n"
                          "f/(x - z) (mpmath, 50 digits) on %d + 1 points per piece, for the\n"
                          "interpolant itself (fit) and with its coefficients rounded to doubles\n"
                          "(q0 as hi + lo), and max |s P(s)/(q0 + s P(s))| on the piece.\n\n" % GRID,
                          report)


if __name__ == "__main__":
    main()
