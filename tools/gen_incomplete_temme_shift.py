"""Coefficient polynomials c_k(eta) of the uniform expansion of the
incomplete gamma integral,

    Q(a, x) = erfc(eta sqrt(a/2))/2 + exp(-a eta^2/2)/sqrt(2 pi a) sum_k c_k(eta) a^-k,

re-expanded about the centres of short intervals of eta, so that each c_k
needs a fraction of the degree of its expansion about 0.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_incomplete_temme_shift.py

It writes kernels/incomplete_temme_shift.h and, beside this script,
tools/gen_incomplete_temme_shift.fit.txt.

The Taylor coefficients at eta = 0 are exact rationals: lambda - 1 = L(eta)
with L - ln(1 + L) = eta^2/2 solves L L' = eta (1 + L); c_0 = 1/L - 1/eta and
c_k = c_{k-1}'(eta)/eta + (-1)^k g_k / L, g_k the Stirling coefficients of
Gamma (the poles at eta = 0 cancel, which is checked, and the values at
eta = 0 are checked against the known -1/3, -1/540, 25/6048, 101/155520,
-3184811/3695155200).  They are carried to degree NDEG, far beyond what the
intervals need (the coefficients fall by a factor of about 4.5 per degree),
and shifted exactly to each centre, a dyadic rational.

Intervals: eta in [-5/8, 5/8] in twenty pieces of width 1/16 (centres
-19/32, -17/32, ..., 19/32).  For a >= A_BIN[i] and a piece the entry
DEG[i][p][k] is the lowest degree d of c_k (in t = eta - centre, |t| <= 1/32)
for which the terms left out, |coefficient of t^j| (1/32)^j a^-k for j > d
summed over every k, stay below 2^-64 (the sum is at least 0.29 in magnitude
for -5/8 <= eta <= 3/8, where the kernel uses it, and its share of P or Q at
most about a fifth); -1 where
all of c_k a^-k is below that.  The bound for every k is spread evenly over
the twelve of them.
"""
import os

import mpmath as mp
from fractions import Fraction
from math import comb

NDEG = 90            # degree of the exact expansions about 0
KMAX = 12            # c_0 ... c_11
A_BIN = [20, 40, 100, 300, 1000, 10000, 100000]
CENTRES = [Fraction(2 * n + 1, 32) for n in range(-10, 10)]
HALF = Fraction(1, 32)
TOL = Fraction(1, 2 ** 64) / 12
KEEP = 24            # coefficients per centre written (the highest degree used is below)


def bernoulli(n):
    """B_0 ... B_n (B_1 = -1/2)."""
    b = [Fraction(0)] * (n + 1)
    b[0] = Fraction(1)
    for m in range(1, n + 1):
        b[m] = -sum(comb(m + 1, j) * b[j] for j in range(m)) / (m + 1)
    return b


def stirling(kmax):
    """g_0 ... g_kmax with Gamma(a) ~ sqrt(2 pi/a) (a/e)^a sum g_k a^-k."""
    n = 2 * kmax + 2
    b = bernoulli(n)
    # ln of the series: sum_m B_2m / (2m (2m - 1)) u^(2m - 1), u = 1/a
    lg = [Fraction(0)] * (kmax + 1)
    for m in range(1, kmax + 1):
        if 2 * m - 1 <= kmax:
            lg[2 * m - 1] = b[2 * m] / (2 * m * (2 * m - 1))
    # exp of a series without constant term: e' = lg' e
    e = [Fraction(0)] * (kmax + 1)
    e[0] = Fraction(1)
    for n_ in range(1, kmax + 1):
        e[n_] = sum(j * lg[j] * e[n_ - j] for j in range(1, n_ + 1)) / n_
    return e


def lambda_minus_one(n):
    """l_0 ... l_n of L(eta)."""
    l = [Fraction(0)] * (n + 1)
    l[1] = Fraction(1)
    for m in range(2, n + 1):
        s = sum((m - j + 1) * l[m - j + 1] * l[j] for j in range(2, m))
        l[m] = (l[m - 1] - s) / (m + 1)
    return l


def coefficients():
    """c[k][j], the coefficient of eta^j in c_k, j <= NDEG."""
    n = NDEG + 2 * KMAX + 4
    l = lambda_minus_one(n + 2)
    # 1/L = (1/eta) sum b_i eta^i with L/eta = sum l_{i+1} eta^i.
    b = [Fraction(0)] * (n + 1)
    b[0] = Fraction(1)
    for i in range(1, n + 1):
        b[i] = -sum(l[j + 1] * b[i - j] for j in range(1, i + 1))
    c0 = b[1:]  # 1/L - 1/eta
    g = stirling(KMAX)
    c = [c0]
    for k in range(1, KMAX):
        prev = c[-1]
        # c'_{k-1}/eta: the term j = 1 of c_{k-1} gives the pole, which
        # (-1)^k g_k / eta must cancel.
        assert prev[1] + (-1) ** k * g[k] == 0, k
        new = [(j + 2) * prev[j + 2] + (-1) ** k * g[k] * c0[j] for j in range(len(prev) - 2)]
        c.append(new)
    return [ck[:NDEG + 1] for ck in c]


def shift(ck, centre):
    """Coefficients of ck in t = eta - centre (exact, from the degree-NDEG expansion)."""
    powers = [centre ** i for i in range(NDEG + 1)]
    return [sum(comb(i, j) * ck[i] * powers[i - j] for i in range(j, NDEG + 1)) for j in range(KEEP + 8)]


def degree(s, a, k):
    """Lowest d with sum_{j > d} |s_j| HALF^j a^-k below TOL (j up to the kept terms)."""
    scale = Fraction(a) ** -k
    tail = Fraction(0)
    for j in range(len(s) - 1, -1, -1):
        tail += abs(s[j]) * HALF ** j * scale
        if tail >= TOL:
            return j
    return -1


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    c = coefficients()
    known = [Fraction(-1, 3), Fraction(-1, 540), Fraction(25, 6048), Fraction(101, 155520),
             Fraction(-3184811, 3695155200)]
    for k, v in enumerate(known):
        assert c[k][0] == v, (k, c[k][0])
    # The expansion about 0 itself: its terms of degree NDEG are negligible
    # at |eta| = 5/8.
    tail0 = max(abs(c[k][NDEG]) * Fraction(5, 8) ** NDEG for k in range(KMAX))
    assert tail0 < Fraction(1, 2 ** 100), float(tail0)

    shifted = [[shift(c[k], ctr) for k in range(KMAX)] for ctr in CENTRES]
    degs = [[[degree(shifted[p][k], a, k) for k in range(KMAX)] for p in range(len(CENTRES))] for a in A_BIN]
    dmax = max(d for row in degs for piece in row for d in piece)
    assert dmax < KEEP, dmax
    ncoef = dmax + 1

    lines = [
        "// Coefficient polynomials c_k(eta) of the uniform expansion of the",
        "// incomplete gamma integral about the centres of twenty intervals of",
        "// width 1/16 of eta in [-5/8, 5/8], and the degrees to which they are",
        "// summed by the range of a (written by tools/gen_incomplete_temme_shift.py).",
        "#pragma once",
        "",
        "namespace kestrum::kernels {",
        "",
        "// Piece p serves |eta - TEMME_SHIFT_CENTRE[p]| <= 1/32; TEMME_SHIFT[p][k]",
        "// holds the coefficients of c_k in t = eta - centre, lowest power first.",
        "static const double TEMME_SHIFT_CENTRE[%d] = {%s};" % (len(CENTRES), ", ".join(repr(float(x)) for x in CENTRES)),
        "// The bins of a: TEMME_SHIFT_DEG[i] applies from a >= TEMME_A_BIN[i].",
        "static const double TEMME_A_BIN[%d] = {%s};" % (len(A_BIN), ", ".join("%r" % float(a) for a in A_BIN)),
        "static const double TEMME_SHIFT[%d][%d][%d] = {" % (len(CENTRES), KMAX, ncoef),
    ]
    for p, ctr in enumerate(CENTRES):
        lines.append("    {  // eta = %s" % float(ctr))
        for k in range(KMAX):
            vals = [repr(float(v)) for v in shifted[p][k][:ncoef]]
            body = []
            for i in range(0, len(vals), 4):
                body.append("            " + ", ".join(vals[i:i + 4]) + ",")
            lines.append("        {")
            lines += body
            lines.append("        },")
        lines.append("    },")
    lines += [
        "};",
        "",
        "// The degree of c_k for a >= TEMME_A_BIN[i] in piece p is",
        "// TEMME_SHIFT_DEG[i][p][k] (-1: c_k a^-k is left out).",
        "static const signed char TEMME_SHIFT_DEG[%d][%d][%d] = {" % (len(A_BIN), len(CENTRES), KMAX),
    ]
    for i, a in enumerate(A_BIN):
        lines.append("    {")
        for p, ctr in enumerate(CENTRES):
            lines.append("        {%s},  // a >= %g, eta = %s" % (", ".join(str(d) for d in degs[i][p]), a, float(ctr)))
        lines.append("    },")
    lines += ["};", "", "} // namespace kestrum::kernels", ""]
    with open(os.path.join(here, "..", "kernels", "incomplete_temme_shift.h"), "w") as f:
        f.write("\n".join(lines))

    # What the shifted sums give against the expansion about 0 (degree
    # NDEG, 50 digits) on points of each piece, with the coefficients as
    # rounded and the degrees as written, at the smallest a of each bin.
    out = [
        "Re-expansion of the uniform expansion's c_k(eta) about the centres of",
        "tools/gen_incomplete_temme_shift.py: for each piece and bin of a, the",
        "largest |sum_k (c_k(eta) - p_k(t)) a^-k| / |sum_k c_k(eta) a^-k| on 33 points",
        "of the piece (p_k as rounded to doubles and summed to the degrees written,",
        "c_k to degree %d in exact rationals), at the smallest a of the bin." % NDEG,
        "",
    ]
    mp.mp.dps = 50
    cm = [[mp.mpf(v.numerator) / v.denominator for v in ck] for ck in c]
    for p, ctr in enumerate(CENTRES):
        pts = []
        for q in range(33):
            t = mp.mpf(float(HALF)) * (mp.mpf(q) / 16 - 1)
            eta = mp.mpf(float(ctr)) + t
            pts.append((t, [mp.polyval(cm[k][::-1], eta) for k in range(KMAX)]))
        for i, a in enumerate(A_BIN):
            worst = mp.mpf(0)
            for t, ck in pts:
                exact = sum(ck[k] * mp.mpf(a) ** -k for k in range(KMAX))
                approx = mp.mpf(0)
                for k in range(KMAX):
                    d = degs[i][p][k]
                    if d >= 0:
                        approx += mp.polyval([mp.mpf(float(v)) for v in shifted[p][k][:d + 1]][::-1], t) * mp.mpf(a) ** -k
                worst = max(worst, abs((approx - exact) / exact))
            out.append("a >= %-6g  eta = %+.4f  degrees %s  error %.3g (2^%.1f)" % (
                a, float(ctr), " ".join("%2d" % d for d in degs[i][p]), float(worst),
                float(mp.log(worst, 2)) if worst > 0 else -999))
    with open(os.path.join(here, "gen_incomplete_temme_shift.fit.txt"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
