"""Tables of the factorials n! for n = 0 ... 55, the binomial coefficients
C(n, k) for 0 <= k <= n <= 55 (all exact: C(55, 27) < 2^53) and the
semifactorials n!! for n = 0 ... 300, correctly rounded; and the factorials
up to 1000! as (hi + lo) 2^e with 1 <= hi < 2, hi + lo the correctly rounded
double-double of n!/2^e (e = floor(log2 n!)), for the binomial coefficients
up to n = 1000.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_factorials.py

It writes kernels/factorial_tables.h.  The products are exact Python
integers; float() of an integer rounds to nearest, ties to even, so every
entry is the correctly rounded value (300!! = 8.15e307 is the last
semifactorial below the double limit).

For 35 <= n < 60 the kernel's semifactorials are not the correctly rounded
values but the product of doubles n (n - 2) ... 35 (or 36) times the rounded
33!! (or 34!!), multiplied in that order: the values the Legendre functions
of negative order were measured with (their start value is this product).
SEMIFACT_PRODUCT repeats that product here with Python's floats, IEEE
doubles rounded to nearest like the kernel's, so that the lookup gives the
same bits.
"""
import math
import os
from fractions import Fraction

N_FACT = 55
N_SEMI = 300
N_SCALED = 1000


def semifact(n):
    p = 1
    while n > 1:
        p *= n
        n -= 2
    return p


def semifact_product(n):
    """n!! as the product of doubles n (n - 2) ... down to 35 or 36, times
    the correctly rounded 33!! or 34!!."""
    p = float(n)
    m = n - 2
    while m >= 35:
        p *= float(m)
        m -= 2
    return p * float(semifact(m))


def table(name, comment, values):
    lines = ["// " + comment, "static const double %s[%d] = {" % (name, len(values))]
    for i in range(0, len(values), 4):
        lines.append("    " + ", ".join(repr(float(v)) for v in values[i:i + 4]) + ",")
    lines.append("};")
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "kernels", "factorial_tables.h")
    lines = [
        "// Factorials, binomial coefficients and semifactorials, correctly rounded",
        "// (written by tools/gen_factorials.py).",
        "#pragma once",
        "",
        "namespace kestrum::kernels {",
        "",
    ]
    lines += table("FACTORIAL", "n! for n = 0 ... 55.", [math.factorial(n) for n in range(N_FACT + 1)])
    lines.append("")
    lines += table("BINOMIAL", "C(n, k) for 0 <= k <= n <= 55 at n (n + 1)/2 + k.",
                   [math.comb(n, k) for n in range(N_FACT + 1) for k in range(n + 1)])
    lines.append("")
    lines += table("SEMIFACT", "n!! for n = 0 ... 300.", [semifact(n) for n in range(N_SEMI + 1)])
    lines.append("")
    lines += table("SEMIFACT_PRODUCT", "n!! for n = 35 ... 59 as the product of doubles (see the generator).",
                   [semifact_product(n) for n in range(35, 60)])
    lines.append("")
    lines += ["// n! = (hi + lo) 2^e for n = 0 ... %d: hi, lo." % N_SCALED,
              "static const double FACTORIAL_SCALED[%d][2] = {" % (N_SCALED + 1)]
    exps = []
    for n in range(N_SCALED + 1):
        f = math.factorial(n)
        e = f.bit_length() - 1
        x = Fraction(f, 2 ** e)
        hi = float(x)
        lo = float(x - Fraction(hi))
        assert 1 <= hi < 2 and abs(Fraction(hi) + Fraction(lo) - x) <= Fraction(1, 2 ** 106)
        exps.append(e)
        lines.append("    {%r, %r}," % (hi, lo))
    lines.append("};")
    lines.append("// The exponents e of FACTORIAL_SCALED.")
    lines.append("static const short FACTORIAL_EXP2[%d] = {" % (N_SCALED + 1))
    for i in range(0, len(exps), 12):
        lines.append("    " + ", ".join(str(v) for v in exps[i:i + 12]) + ",")
    lines.append("};")
    lines += ["", "} // namespace kestrum::kernels", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
