"""Table of the semifactorials n!! for n = 0 ... 300, correctly rounded.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_semifact.py

It writes kernels/semifact_table.h.  The products are exact Python integers;
float() of an integer rounds to nearest, ties to even, so every entry is the
correctly rounded value (300!! = 8.15e307 is the last one below the double
limit).
"""
import os

N = 300


def semifact(n):
    p = 1
    while n > 1:
        p *= n
        n -= 2
    return p


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, "..", "kernels", "semifact_table.h")
    lines = [
        "// n!! for n = 0 ... 300, correctly rounded (written by tools/gen_semifact.py).",
        "#pragma once",
        "",
        "namespace kestrum::kernels {",
        "",
        "static const double SEMIFACT[%d] = {" % (N + 1),
    ]
    for n in range(0, N + 1, 4):
        row = ", ".join(repr(float(semifact(m))) for m in range(n, min(n + 4, N + 1)))
        lines.append("    " + row + ",")
    lines += ["};", "", "} // namespace kestrum::kernels", ""]
    with open(path, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
