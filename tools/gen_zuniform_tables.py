"""Coefficient tables of the uniform asymptotic expansions of I and K for
large orders: bessel/zuniform_tables.h.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_zuniform_tables.py

Tables:
  c      the Debye polynomials u_0 .. u_14, each highest power first,
         u_0 = 1, u_(k+1)(t) = t^2 (1 - t^2) u_k'(t) / 2
                               + (1/8) int_0^t (1 - 5 s^2) u_k(s) ds
  ar, br ar(s+1) = (3/2)^s u_s and br(s+1) = (3/2)^s v_s, the coefficients
         of the Airy-type expansion's outer sums
  gama   Taylor coefficients in x = w^2 = 1 - z^2 of zeta / w^2
  alfa   Taylor coefficients in x of A_1 .. A_6 (30 each)
  beta   Taylor coefficients in x of B_0 .. B_6 (30 each)

Everything is exact rational arithmetic on power series in x, so that the
cancellation of the singular parts of A_k and B_k at the turning point is
exact (and checked).  With h(x) = sum_j 3 x^j / (2j + 3):

    (2/3) zeta^(3/2) = atanh(w) - w = w^3 h / 3
    zeta             = 2^(-2/3) x h^(2/3)
    zeta^(-3j/2)     = 2^j x^(-3j/2) h^(-j)
    zeta^(-1/2)      = 2^(1/3) x^(-1/2) h^(-1/3)
    A_k = sum_(j=0..2k) br(j+1) zeta^(-3j/2) u_(2k-j)(x^(-1/2))
    B_k = -zeta^(-1/2) sum_(j=0..2k+1) ar(j+1) zeta^(-3j/2) u_(2k+1-j)(x^(-1/2))

The only irrational factors, 2^(-2/3) of gama and 2^(1/3) of beta, are
applied with mpmath at 60 digits before rounding to double.  Values are
printed as round-trip doubles (repr).
"""
import os
import sys
from fractions import Fraction as F

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from refgen import cpp_table as table  # noqa: E402

mpmath.mp.dps = 60
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bessel", "zuniform_tables.h")

NTAYLOR = 30   # Taylor coefficients kept per function
NSERIES = 64   # working length of the series in x (covers the x^(-3k-2) poles)


def debye(kmax):
    """u_0 .. u_kmax as dicts power -> Fraction."""
    us = [{0: F(1)}]
    for _ in range(kmax):
        u = us[-1]
        nxt = {}
        for p, a in u.items():
            if p > 0:
                # t^2 (1 - t^2) p a t^(p-1) / 2
                nxt[p + 1] = nxt.get(p + 1, F(0)) + F(p) * a / 2
                nxt[p + 3] = nxt.get(p + 3, F(0)) - F(p) * a / 2
            # (1/8) int_0^t (1 - 5 s^2) a s^p ds
            nxt[p + 1] = nxt.get(p + 1, F(0)) + a / (8 * (p + 1))
            nxt[p + 3] = nxt.get(p + 3, F(0)) - 5 * a / (8 * (p + 3))
        us.append({p: a for p, a in nxt.items() if a != 0})
    return us


def mul(a, b):
    n = min(len(a), len(b))
    return [sum(a[i] * b[k - i] for i in range(k + 1)) for k in range(n)]


def power(f, alpha):
    """f^alpha for a series with f[0] = 1 (alpha a Fraction)."""
    g = [F(1)] + [F(0)] * (len(f) - 1)
    for n in range(1, len(f)):
        s = F(0)
        for k in range(1, n + 1):
            s += ((alpha + 1) * k - n) * f[k] * g[n - k]
        g[n] = s / n
    return g


def main():
    us = debye(14)
    c = []
    for k, u in enumerate(us):
        c += [u.get(p, F(0)) for p in range(3 * k, k - 1, -2)]
    assert len(c) == 120

    # ar(s+1) from the closed product, checked against the recurrence of u_s.
    ar = []
    for s in range(14):
        num = F(1)
        for m in range(2 * s + 1, 6 * s, 2):
            num *= m
        fact = 1
        for m in range(1, s + 1):
            fact *= m
        ar.append(num / (F(144) ** s * fact))
    u = F(1)
    for s in range(1, 14):
        u = u * F((6 * s - 5) * (6 * s - 3) * (6 * s - 1), (2 * s - 1) * 216 * s)
        assert ar[s] == F(3, 2) ** s * u
    br = [F(1)] + [-F(6 * s + 1, 6 * s - 1) * ar[s] for s in range(1, 14)]

    h = [F(3, 2 * j + 3) for j in range(NSERIES)]
    h23 = power(h, F(2, 3))
    hm13 = power(h, F(-1, 3))
    hinv = power(h, F(-1))
    hpow = [[F(1)] + [F(0)] * (NSERIES - 1)]
    for _ in range(14):
        hpow.append(mul(hpow[-1], hinv))

    def laurent_sum(terms, low):
        """terms: (coefficient, series in x, exponent shift); returns the
        coefficients of x^low .. x^(NTAYLOR-1)."""
        out = {e: F(0) for e in range(low, NTAYLOR)}
        for coef, ser, shift in terms:
            for i, a in enumerate(ser):
                e = i + shift
                if e < NTAYLOR and a != 0:
                    out[e] += coef * a
        return out

    alfa = []
    for k in range(1, 7):
        terms = []
        for j in range(2 * k + 1):
            for p, a in us[2 * k - j].items():
                # br(j+1) 2^j h^(-j) a x^(-(3j+p)/2)
                assert (3 * j + p) % 2 == 0
                terms.append((br[j] * 2 ** j * a, hpow[j], -(3 * j + p) // 2))
        out = laurent_sum(terms, -3 * k)
        for e in range(-3 * k, 0):
            assert out[e] == 0, ("pole left in A", k, e)
        alfa.append([out[e] for e in range(NTAYLOR)])

    beta = []
    for k in range(0, 7):
        terms = []
        for j in range(2 * k + 2):
            ser = mul(hpow[j], hm13)
            for p, a in us[2 * k + 1 - j].items():
                # -ar(j+1) 2^j h^(-j-1/3) a x^(-(1+3j+p)/2), times 2^(1/3)
                assert (1 + 3 * j + p) % 2 == 0
                terms.append((-ar[j] * 2 ** j * a, ser, -(1 + 3 * j + p) // 2))
        out = laurent_sum(terms, -3 * k - 2)
        for e in range(-3 * k - 2, 0):
            assert out[e] == 0, ("pole left in B", k, e)
        beta.append([out[e] for e in range(NTAYLOR)])

    cbrt2 = mpmath.cbrt(2)
    gama_d = [float(mpmath.mpf(a.numerator) / a.denominator / cbrt2 ** 2) for a in h23[:NTAYLOR]]
    c_d = [float(a) for a in c]
    ar_d = [float(a) for a in ar]
    br_d = [float(a) for a in br]
    alfa_d = [float(a) for blk in alfa for a in blk]
    beta_d = [float(mpmath.mpf(a.numerator) / a.denominator * cbrt2) for blk in beta for a in blk]

    # Values quoted for these tables (first and last entries).
    checks = [
        (c_d[:3], [1.0, -0.20833333333333334, 0.125]),
        (c_d[119:], [118838.42625678325]),
        (c_d[104:105], [18257.755474293175]),
        (gama_d[:2], [0.6299605249474366, 0.25198420997897464]),
        (gama_d[29:], [0.011833826239848241]),
        (alfa_d[:1], [-0.0044444444444444444]),
        (beta_d[:1], [0.017998872141355329]),
        (ar_d, [1, 0.10416666666666667, 0.083550347222222224, 0.12822657455632716, 0.29184902646414046,
                0.88162726744375763, 3.3214082818627677, 14.995762986862555, 78.923013011586519,
                474.45153886826432, 3207.490090890662, 24086.549640874004, 198923.1191695098,
                1791902.0077753437]),
        (br_d, [1, -0.14583333333333334, -0.098741319444444448, -0.14331205391589505,
                -0.31722720267841353, -0.94242914795712029, -3.5112030408263544, -15.727263620368046,
                -82.281439097185938, -492.3553705236705, -3316.2185685479726, -24827.674245208589,
                -204526.58731512979, -1838444.91706821]),
    ]
    for got, want in checks:
        assert got == [float(w) for w in want], (got, want)
    # The last entries of alfa and beta are commonly tabulated as
    # 4.8200592455209545e-05 and 0.0014211197566443854, 4 and 88 units in the
    # last place from the exact coefficients (which contour integrals of A_6
    # and B_6 around the turning point confirm): keep the exact ones.
    assert alfa_d[179] == 4.820059245520952e-05
    assert abs(alfa_d[179] - 4.8200592455209545e-05) < 5 * 2.0 ** -67
    assert beta_d[209] == 0.0014211197566444049
    assert abs(beta_d[209] - 0.0014211197566443854) < 100 * 2.0 ** -62

    parts = [
        "// Coefficient tables of the uniform asymptotic expansions of I and K",
        "// for large orders.  Generated by tools/gen_zuniform_tables.py; do not edit.",
        "#pragma once",
        "",
        "namespace kestrum::bessel {",
        "",
        table("c", c_d, "Debye polynomials u_0 .. u_14, each from its highest power down."),
        "",
        table("gama", gama_d, "Taylor coefficients in w^2 of zeta / w^2 at the turning point."),
        "",
        table("alfa", alfa_d, "Taylor coefficients in w^2 of A_1 .. A_6, 30 each."),
        "",
        table("beta", beta_d, "Taylor coefficients in w^2 of B_0 .. B_6, 30 each."),
        "",
        table("ar", ar_d, "(3/2)^s u_s: (2s + 1)(2s + 3)...(6s - 1) / (144^s s!)."),
        "",
        table("br", br_d, "(3/2)^s v_s = -((6s + 1)/(6s - 1)) (3/2)^s u_s."),
        "",
        "} // namespace kestrum::bessel",
        "",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
