"""Tables of the factorials n! for n = 0 ... 55, the binomial coefficients
C(n, k) for 0 <= k <= n <= 55 (all exact: C(55, 27) < 2^53) and the
semifactorials n!! for n = 0 ... 300, correctly rounded.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_factorials.py

It writes kernels/factorial_tables.h.  The products are exact Python
integers; float() of an integer rounds to nearest, ties to even, so every
entry is the correctly rounded value (300!! = 8.15e307 is the last
semifactorial below the double limit).
"""
import math
import os

N_FACT = 55
N_SEMI = 300


def semifact(n):
    p = 1
    while n > 1:
        p *= n
        n -= 2
    return p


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
    lines += ["", "} // namespace kestrum::kernels", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
