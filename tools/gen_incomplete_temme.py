"""Degrees to which the coefficient polynomials c_k(eta) of the uniform
expansion of the incomplete gamma integral (TEMME in kernels/incomplete.cpp,
c_0 ... c_11 of degree 19 in eta) are summed, by the range of a and of
|eta|.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_incomplete_temme.py

It reads TEMME from kernels/incomplete.cpp and writes
kernels/incomplete_temme_degrees.h.  For a >= A_BIN[i] and |eta| <= ETA_BIN[e]
the entry DEG[i][e][k] is the lowest degree d of c_k for which the terms left
out, |coefficient of eta^j| |eta|^j a^-k for j > d summed over every k, stay
below 2^-64 (the sum is at least 0.29 in magnitude there, and its share of
P or Q at most about a fifth); -1 where all of c_k a^-k is below that.  The
bound for every k is spread evenly over the twelve of them.
"""
import os
import re
from fractions import Fraction

A_BIN = [20, 40, 100, 300, 1000, 10000, 100000]
ETA_BIN = [0.0625, 0.125, 0.25, 0.5]
TOL = Fraction(1, 2 ** 64) / 12


def read_temme(path):
    text = open(path).read()
    block = text[text.index("static const double TEMME[12][20]"):]
    block = block[block.index("{") + 1:block.index("};")]
    rows = re.findall(r"\{([^{}]*)\}", block)
    coef = []
    for r in rows:
        vals = [float(v) for v in r.replace("\n", " ").split(",") if v.strip()]
        assert len(vals) == 20
        coef.append(vals[::-1])  # coefficient of eta^j at j
    assert len(coef) == 12
    return coef


def degree(c, eta, a, k):
    """Lowest d with sum_{j > d} |c_j| eta^j a^-k below TOL."""
    scale = Fraction(a) ** -k
    tail = Fraction(0)
    for j in range(19, -1, -1):
        tail += abs(Fraction(c[j])) * Fraction(eta) ** j * scale
        if tail >= TOL:
            return j
    return -1


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    coef = read_temme(os.path.join(here, "..", "kernels", "incomplete.cpp"))
    lines = [
        "// Degrees of the coefficient polynomials c_k(eta) of the uniform expansion",
        "// of the incomplete gamma integral, by the range of a and |eta| (written by",
        "// tools/gen_incomplete_temme.py).",
        "#pragma once",
        "",
        "namespace kestrum::kernels {",
        "",
        "// DEG applies from a >= TEMME_A_BIN[i] and for |eta| <= TEMME_ETA_BIN[e].",
        "static const double TEMME_A_BIN[%d] = {%s};" % (len(A_BIN), ", ".join("%r" % float(a) for a in A_BIN)),
        "static const double TEMME_ETA_BIN[%d] = {%s};" % (len(ETA_BIN), ", ".join(repr(e) for e in ETA_BIN)),
        "static const signed char TEMME_DEG[%d][%d][12] = {" % (len(A_BIN), len(ETA_BIN)),
    ]
    for a in A_BIN:
        lines.append("    {")
        for eta in ETA_BIN:
            ds = [degree(coef[k], eta, a, k) for k in range(12)]
            lines.append("        {%s},  // a >= %g, |eta| <= %g" % (", ".join(str(d) for d in ds), a, eta))
        lines.append("    },")
    lines += ["};", "", "} // namespace kestrum::kernels", ""]
    with open(os.path.join(here, "..", "kernels", "incomplete_temme_degrees.h"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
