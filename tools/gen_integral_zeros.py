"""Zeros of Ci and Chi to about 160 bits, for kernels/integral_zeros.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header
identically on every run (no random input).

Next to a zero x0 the usual formulas for Ci(x) and Chi(x) are differences
of much larger terms.  The kernels instead integrate cos(t)/t (cosh(t)/t)
from x0 to x by a Taylor series in h = x - x0, which needs x0 to 106 bits
or more.  This tool writes

  CI_ZERO[k]    k = 0 ... CI_ZERO_COUNT - 1: x0 as hi + lo + lo2 (a double
                next to a zero may lie within a hundredth of a unit of it,
                where 106 bits would leave a visible error), cos x0 as
                hi + lo, sin x0 and the window [wlo, whi] of x in which the
                series is used.  Entry 0 is the zero 0.6165, entry k >= 1
                the zero near k pi + 1/(k pi).
  CHI_ZERO      the same for the only positive zero of Chi, with cosh, sinh.
  CI_ZERO_ASYM  a_3, a_5, ..., as hi/lo pairs: beyond the table the zero near
                b = k pi is x0 = b + e + a_3 e^3 + a_5 e^5 + ..., e = 1/b, the
                expansion of tan(x0 - b) = g(x0)/f(x0) in the asymptotic
                series f(x) ~ sum (-1)^n (2n)!/x^(2n+1),
                g(x) ~ sum (-1)^n (2n+1)!/x^(2n+2).  Its coefficients are
                exact rationals, found here by fixed-point iteration on
                truncated power series, and checked against zeros found by
                mpmath.

Windows: the ordinary formulas lose about K/(x |h|) units of 2^-52 at
distance |h| from a zero of Ci (K about 2 beyond x = 6, more in the power
series below 4); the window ends where that loss is down to about a unit:
|h| <= min(1, 8/x0), and around the first two zeros 0.6165 +- 0.25 and
[1.7, 4.25] (the series cancels over much of [1.7, 4]).  The Taylor series
wants |h| <= x0/2, which bounds the first windows; Chi's is 0.5238 +- 0.2.
"""
import math
import os
from fractions import Fraction

import mpmath
from mpmath import mp, mpf

DPS = 80
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "kernels", "integral_zeros.h")

CI_ZERO_COUNT = 40   # the zeros up to 126; beyond, the expansion in 1/(k pi)
ASYM_TERMS = 19      # a_3 ... a_39: from k = 40 on the expansion is then
                     # off by less than 2^-112 of x0 - k pi
WINDOW_C = 8.0       # half-width WINDOW_C/x0 beyond x = 6 (at most 1)


def dd(v):
    """v as hi + lo: hi the double nearest v, lo the double nearest v - hi."""
    hi = float(v)
    lo = float(mpf(v) - mpf(hi)) if not isinstance(v, Fraction) else float(v - Fraction(hi))
    return hi, lo


def td(v):
    """v as hi + lo + lo2, each the double nearest what is left."""
    hi, lo = dd(v)
    return hi, lo, float(mpf(v) - mpf(hi) - mpf(lo))


def ci(t):
    return mpmath.re(mpmath.ci(t))


def chi(t):
    return mpmath.re(mpmath.chi(t))


def root(f, guess):
    with mp.workdps(DPS):
        z = mpmath.findroot(f, mpf(guess), tol=mpf(10) ** -75)
        assert abs(f(z)) < mpf(10) ** -70
    return z


def ci_zero(k):
    """Zero k of Ci: k = 0 is 0.6165, k >= 1 the zero near k pi + 1/(k pi)."""
    if k == 0:
        return root(ci, 0.6165)
    if k == 1:
        return root(ci, 3.3842)
    with mp.workdps(DPS):
        b = k * mp.pi
        guess = b + 1 / b
    return root(ci, guess)


def chi_zero():
    return root(chi, 0.5238)


def ci_zeros():
    zs = [ci_zero(k) for k in range(CI_ZERO_COUNT)]
    # one zero per interval, in increasing order
    assert all(zs[i] < zs[i + 1] for i in range(len(zs) - 1))
    return zs


def window(k, z):
    """The window [wlo, whi] of zero k (any k, beyond the table too)."""
    if k == 0:
        return float(z) - 0.25, float(z) + 0.25
    if k == 1:
        return 1.7, 4.25
    w = min(1.0, WINDOW_C / float(z))
    return float(z) - w, float(z) + w


def chi_window(z):
    return float(z) - 0.2, float(z) + 0.2


# --------------------------------------------- the expansion of the zeros

N = 2 * ASYM_TERMS + 1


def ps_mul(a, b):
    c = [Fraction(0)] * (N + 1)
    for i, x in enumerate(a):
        if x:
            for j in range(N + 1 - i):
                if b[j]:
                    c[i + j] += x * b[j]
    return c


def ps_inv(a):
    c = [Fraction(0)] * (N + 1)
    c[0] = 1 / a[0]
    for n in range(1, N + 1):
        c[n] = -sum(a[k] * c[n - k] for k in range(1, n + 1)) / a[0]
    return c


def ps_compose(coeffs, s):
    r = [Fraction(0)] * (N + 1)
    p = [Fraction(1)] + [Fraction(0)] * N
    for cf in coeffs:
        r = [x + cf * y for x, y in zip(r, p)]
        p = ps_mul(p, s)
    return r


def zero_expansion():
    """psi(e) = x0 - b as a power series in e = 1/b."""
    eps = [Fraction(0), Fraction(1)] + [Fraction(0)] * (N - 1)
    one = [Fraction(1)] + [Fraction(0)] * N
    fc = [Fraction((-1) ** n * math.factorial(2 * n)) for n in range(N // 2 + 1)]
    gc = [Fraction((-1) ** n * math.factorial(2 * n + 1)) for n in range(N // 2 + 1)]
    at = [Fraction(0) if n % 2 == 0 else Fraction((-1) ** ((n - 1) // 2), n) for n in range(N + 1)]
    psi = [Fraction(0)] * (N + 1)
    for _ in range(N + 2):
        ix = ps_mul(eps, ps_inv([a + b for a, b in zip(one, ps_mul(psi, eps))]))  # 1/x0
        ix2 = ps_mul(ix, ix)
        ratio = ps_mul(ix, ps_mul(ps_compose(gc, ix2), ps_inv(ps_compose(fc, ix2))))
        new = ps_compose(at, ratio)
        if new == psi:
            break
        psi = new
    else:
        raise RuntimeError("expansion of the zeros did not settle")
    assert psi[1] == 1 and all(psi[n] == 0 for n in range(0, N + 1, 2))
    return [psi[n] for n in range(3, N + 1, 2)]


def check_expansion(coeffs):
    """The expansion against the zeros found by mpmath, at the first k it
    serves and further out: off by less than 2^-112 of psi = x0 - k pi."""
    for k in (CI_ZERO_COUNT, CI_ZERO_COUNT + 1, 50, 100, 1000, 10 ** 6, 10 ** 12):
        with mp.workdps(DPS):
            b = k * mp.pi
            e = 1 / b
            x0 = b + e + sum(mpf(c.numerator) / c.denominator * e ** (2 * i + 3) for i, c in enumerate(coeffs))
        z = root(ci, x0)
        assert abs(x0 - z) < mpf(2) ** -112 * e, (k, x0, z)


def fmt(v):
    return repr(float(v))


def main():
    with mp.workdps(DPS):
        write_header()


def write_header():
    zs = ci_zeros()
    coeffs = zero_expansion()
    check_expansion(coeffs)
    chz = chi_zero()

    lines = []
    lines.append("// Zeros of Ci and Chi as hi + lo + lo2, with the cosine (cosh)")
    lines.append("// and sine (sinh) at the zero and the window of x in which the kernels")
    lines.append("// integrate from the zero by a Taylor series.  Written by")
    lines.append("// tools/gen_integral_zeros.py (mpmath); do not edit.")
    lines.append("#pragma once")
    lines.append("")
    lines.append("namespace kestrum::kernels {")
    lines.append("")
    lines.append("inline constexpr int CI_ZERO_COUNT = %d;" % CI_ZERO_COUNT)
    lines.append("// Half-width of the window beyond the table, as a multiple of 1/x0.")
    lines.append("inline constexpr double CI_ZERO_WINDOW = %s;" % fmt(WINDOW_C))
    lines.append("")
    lines.append("// x0 hi, lo, lo2, cos x0 hi, lo, sin x0, wlo, whi.  Entry 0: the zero")
    lines.append("// 0.6165; entry k >= 1: the zero near k pi + 1/(k pi).")
    lines.append("static const double CI_ZERO[CI_ZERO_COUNT][8] = {")
    for k, z in enumerate(zs):
        hi, lo, lo2 = td(z)
        chi_, clo = dd(mpmath.cos(z))
        wlo, whi = window(k, z)
        lines.append("    {%s, %s, %s, %s, %s, %s, %s, %s}," % (
            fmt(hi), fmt(lo), fmt(lo2), fmt(chi_), fmt(clo), fmt(mpmath.sin(z)), fmt(wlo), fmt(whi)))
    lines.append("};")
    lines.append("")
    hi, lo, lo2 = td(chz)
    chi_, clo = dd(mpmath.cosh(chz))
    wlo, whi = chi_window(chz)
    lines.append("// The zero of Chi: x0 hi, lo, lo2, cosh x0 hi, lo, sinh x0, wlo, whi.")
    lines.append("static const double CHI_ZERO[8] = {%s, %s, %s, %s, %s, %s, %s, %s};" % (
        fmt(hi), fmt(lo), fmt(lo2), fmt(chi_), fmt(clo), fmt(mpmath.sinh(chz)), fmt(wlo), fmt(whi)))
    lines.append("")
    lines.append("// Zero near b = k pi for k >= CI_ZERO_COUNT: x0 = b + e + sum a_j e^j over")
    lines.append("// odd j >= 3, e = 1/b; a_3, a_5, ... as hi, lo.")
    lines.append("inline constexpr int CI_ZERO_ASYM_TERMS = %d;" % len(coeffs))
    lines.append("static const double CI_ZERO_ASYM[CI_ZERO_ASYM_TERMS][2] = {")
    for c in coeffs:
        hi, lo = dd(c)
        lines.append("    {%s, %s}," % (fmt(hi), fmt(lo)))
    lines.append("};")
    lines.append("")
    lines.append("} // namespace kestrum::kernels")
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s" % os.path.relpath(OUT))


if __name__ == "__main__":
    main()
