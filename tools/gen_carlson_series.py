"""The series of RD and RJ in carlson/carlson.cpp (series32): prints the
C++ of the sum over N = 2..NMAX of 3/(2N + 3) T_N, where T_N is the
coefficient of s^N in (1 + E2 s^2 - E3 s^3 + E4 s^4 - E5 s^5)^(-1/2) and
E2..E5 are the elementary symmetric functions of the five relative
deviations (E1 = 0): both RD and RJ are R_{-3/2}(1/2, ..., 1/2) of five
arguments (RD: x, y, z, z, z; RJ: x, y, z, p, p).  T follows from
2 U G' + U' G = 0 for G = U^(-1/2):
  T_N = -(1/(2N)) sum_{k=2..5} (2N - k) U_k T_{N-k},  U = (1, 0, E2, -E3, E4, -E5).
The coefficients are exact rationals, grouped by the powers of E3, E4, E5
with a polynomial in E2 for each.  The terms to order 7 are checked against
those of the seventh-order series used before.

Usage: /usr/bin/python3 tools/gen_carlson_series.py [NMAX]   (default 13)
"""
import sys
from collections import defaultdict
from fractions import Fraction as Fr


def coefficients(nmax):
    def mul(p, q):
        r = defaultdict(Fr)
        for k1, v1 in p.items():
            for k2, v2 in q.items():
                r[tuple(x + y for x, y in zip(k1, k2))] += v1 * v2
        return r

    u = {2: {(1, 0, 0, 0): Fr(1)}, 3: {(0, 1, 0, 0): Fr(-1)}, 4: {(0, 0, 1, 0): Fr(1)}, 5: {(0, 0, 0, 1): Fr(-1)}}
    t = [{(0, 0, 0, 0): Fr(1)}, {}]
    for n in range(2, nmax + 1):
        acc = defaultdict(Fr)
        for k in range(2, 6):
            if n - k >= 0:
                for key, v in mul(u[k], t[n - k]).items():
                    acc[key] += -Fr(2 * n - k, 2 * n) * v
        t.append(dict(acc))
    coef = defaultdict(Fr)
    for n in range(2, nmax + 1):
        for key, v in t[n].items():
            coef[key] += Fr(3, 2 * n + 3) * v
    return {k: v for k, v in coef.items() if v != 0}


# The terms of the former seventh-order series (E2^a E3^b E4^c E5^d).
SEVENTH = {(1, 0, 0, 0): Fr(-3, 14), (0, 1, 0, 0): Fr(1, 6), (2, 0, 0, 0): Fr(9, 88), (0, 0, 1, 0): Fr(-3, 22),
           (1, 1, 0, 0): Fr(-9, 52), (0, 0, 0, 1): Fr(3, 26), (3, 0, 0, 0): Fr(-1, 16), (0, 2, 0, 0): Fr(3, 40),
           (1, 0, 1, 0): Fr(3, 20), (2, 1, 0, 0): Fr(45, 272), (0, 1, 1, 0): Fr(-9, 68), (1, 0, 0, 1): Fr(-9, 68)}


def lit(v):
    return "%d.0 / %d.0" % (v.numerator, v.denominator) if v.denominator != 1 else "%d.0" % v.numerator


def main():
    nmax = int(sys.argv[1]) if len(sys.argv) > 1 else 13
    coef = coefficients(nmax)
    for k, v in SEVENTH.items():
        assert coef[k] == v, (k, coef[k], v)
    groups = defaultdict(dict)
    for (a, b, c, d), v in coef.items():
        groups[(b, c, d)][a] = v
    lines, names = [], []
    for (b, c, d) in sorted(groups):
        g = groups[(b, c, d)]
        amax, amin = max(g), min(g)
        expr = lit(g.get(amax, Fr(0)))
        for a in range(amax - 1, amin - 1, -1):
            expr = "%s + e2 * (%s)" % (lit(g.get(a, Fr(0))), expr)
        pre = []
        if amin:
            pre.append("e2" if amin == 1 else "e2_%d" % amin)
        for name, pw in (("e3", b), ("e4", c), ("e5", d)):
            if pw == 1:
                pre.append(name)
            elif pw > 1:
                pre.append("%s_%d" % (name, pw))
        nm = "g%d%d%d" % (b, c, d)
        lines.append("    const double %s = %s;" % (nm, expr))
        names.append(("*".join(pre), nm))
    print("\n".join(lines))
    print("    return " + " +\n           ".join("%s * %s" % (p, n) if p else n for p, n in names) + ";")


if __name__ == "__main__":
    main()
