"""Shared steps of the generators of fitted polynomial pieces
(tools/gen_airy_pieces.py, gen_ci_pieces.py, gen_psi_pieces.py,
gen_bessel_ik_k01.py, gen_bessel_j01.py, gen_bessel_j01_hankel.py,
gen_lgam_pieces.py, gen_zeta_pieces.py).

A piece is f(x) = q0 + t P(t), t = x - c: the Chebyshev interpolant of f
on [a, b] at high precision, in powers of t, with q0 rounded as hi + lo and
P's coefficients rounded to doubles.  Its fit is measured on a grid of
points against f, for the interpolant itself and as rounded.  The
generators set mpmath's working precision; nothing here changes it.
"""
from mpmath import mp, mpf


def cheb_coeffs(f, a, b, n):
    """Coefficients of f's degree-n interpolant at the Chebyshev nodes of
    [a, b], in powers of t = x - (a + b)/2, from t^0 up."""
    c = (a + b) / 2
    r = (b - a) / 2
    nodes = [mp.cos(mp.pi * (j + mpf(0.5)) / (n + 1)) for j in range(n + 1)]
    vals = [f(c + r * u) for u in nodes]
    # Solve the Vandermonde system in u, then scale to t = r u.
    A = mp.matrix([[u ** i for i in range(n + 1)] for u in nodes])
    sol = mp.lu_solve(A, mp.matrix(vals))
    return [sol[i] / r ** i for i in range(n + 1)]


def shift(co, d):
    """p(u) = sum co_j u^j re-expanded in u' = u + d: returns q with
    q(u') = p(u' - d)."""
    n = len(co) - 1
    sh = [mpf(0)] * (n + 1)
    for j in range(n + 1):
        for m in range(j + 1):
            sh[m] += co[j] * mp.binomial(j, m) * (-d) ** (j - m)
    return sh


def split(v):
    """v as hi + lo, two doubles."""
    hi = float(v)
    return hi, float(v - mpf(hi))


def peval(coefs, t):
    """The polynomial with coefficients coefs (from t^0 up) at t, by Horner's
    rule in the working precision."""
    acc = mpf(0)
    for c in reversed(coefs):
        acc = acc * t + c
    return acc


def grid(a, b, points):
    """points + 1 equally spaced points of [a, b], both ends included."""
    return [a + (b - a) * g / points for g in range(points + 1)]


def rounded_errors(co, c, xs, exacts):
    """co rounded (co[0] as hi + lo, the rest as doubles) and the relative
    errors of q0 + t P(t), t = x - c, against exacts at the points xs: of
    the interpolant itself (fit) and as rounded (err), and max |t P/f| with
    P as rounded (tail).  Returns hi, lo, rest, fit, err, tail."""
    hi, lo = split(co[0])
    rest = [float(v) for v in co[1:]]
    p_rounded = [mpf(v) for v in rest]
    fit = mpf(0)
    err = mpf(0)
    tail = mpf(0)
    for x, exact in zip(xs, exacts):
        t = x - c
        p = peval(p_rounded, t)
        pe = peval(co[1:], t)
        err = max(err, abs((mpf(hi) + mpf(lo) + t * p) / exact - 1))
        fit = max(fit, abs((co[0] + t * pe) / exact - 1))
        tail = max(tail, abs(t * p / exact))
    return hi, lo, rest, fit, err, tail


def lowest_degree(f, a, b, c, degrees, target, points):
    """The fit of f on [a, b] about c of the lowest degree in degrees whose
    error on grid(a, b, points) stays below target: the interpolant at the
    Chebyshev nodes, re-expanded about c when c is not the midpoint.
    Returns n, hi, lo, rest, fit, err, tail (see rounded_errors)."""
    xs = grid(a, b, points)
    exacts = [f(x) for x in xs]
    d = (a + b) / 2 - c
    for n in degrees:
        co = cheb_coeffs(f, a, b, n)
        if d != 0:
            co = shift(co, d)
        hi, lo, rest, fit, err, tail = rounded_errors(co, c, xs, exacts)
        if fit < target:
            return n, hi, lo, rest, fit, err, tail
    raise SystemExit("no fit on [%s, %s]" % (a, b))


def table_lines(decl, rows):
    """A C++ table `decl = { {...}, ... };` of round-trip doubles, one row
    a line."""
    return ([decl + " = {"]
            + ["    {" + ", ".join(repr(float(v)) for v in row) + "}," for row in rows]
            + ["};"])


def write_header(path, comment, body):
    """Write a header: comment (lines, each written after "// "), then body
    (lines) inside namespace kestrum::kernels."""
    lines = (["// " + line for line in comment]
             + ["#pragma once", "", "namespace kestrum::kernels {", ""]
             + body
             + ["", "} // namespace kestrum::kernels", ""])
    with open(path, "w") as out:
        out.write("\n".join(lines))


def write_report(path, intro, report):
    """Write a fit report: the text intro, then the report's lines."""
    with open(path, "w") as out:
        out.write(intro)
        out.write("\n".join(report) + "\n")
