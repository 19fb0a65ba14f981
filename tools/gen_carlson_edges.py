"""Reference values of RF, RD and RJ where their duplication stops, for
tests/data/elliptic_carlson_edges.ref.csv (RF, RD) and
tests/data/elliptic_carlson_edges_rj.ref.csv (RJ, four arguments).

Run with /usr/bin/python3 (it has mpmath); points are drawn from
random.Random(20261226), so a rerun rewrites the same file.

RF runs its series to the seventh order and stops once every relative
deviation from the mean is below errtol^(3/4) = 0.00562 (errtol = 0.001):
arguments mu (1 - X), mu (1 - Y), mu (1 - Z) with X + Y + Z = 0 and the
largest |deviation| within a few percent of that threshold, or of its
fourfold (one pass more), and of errtol itself (where the fifth-order
series stopped).  RD and RJ do the same with their seventh-order series:
RD at mu (1 - X), mu (1 - Y), mu (1 - Z) with X + Y + 3Z = 0, RJ at
mu (1 - X), ..., mu (1 - P) with X + Y + Z + 2P = 0 (the mean weighs z in
RD thrice and p in RJ twice).
"""
import random

import mpmath
from mpmath import mpf

import refgen

rng = random.Random(20261226)


def rows():
    out = []
    for d0, region in ((0.00562, "stop_now"), (4 * 0.00562, "stop_after_one"), (0.001, "old_stop")):
        for _ in range(20):
            d = d0 * (1 + rng.uniform(-0.05, 0.05))
            a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
            c = -(a + b)
            top = max(abs(a), abs(b), abs(c))
            mu = 10.0 ** rng.uniform(-5, 5)
            args = [mu * (1 - d * t / top) for t in (a, b, c)]
            v = mpmath.elliprf(*[mpf(x) for x in args])
            out.append(refgen.row("Rf", region, args, v))
    # RD and RJ after RF, so that the RF rows stay as they were.
    for func, weights in (("Rd", (1, 1, 3)), ("Rj", (1, 1, 1, 2))):
        for d0, region in ((0.00562, "stop_now"), (4 * 0.00562, "stop_after_one"), (0.001, "old_stop")):
            for _ in range(20):
                d = d0 * (1 + rng.uniform(-0.05, 0.05))
                devs = [rng.uniform(-1, 1) for _ in weights[:-1]]
                devs.append(-sum(w * t for w, t in zip(weights, devs)) / weights[-1])
                top = max(abs(t) for t in devs)
                mu = 10.0 ** rng.uniform(-5, 5)
                args = [mu * (1 - d * t / top) for t in devs]
                f = mpmath.elliprd if func == "Rd" else mpmath.elliprj
                v = f(*[mpf(x) for x in args])
                out.append(refgen.row(func, region, args, v))
    return out


def main():
    out = rows()
    refgen.write("elliptic_carlson_edges", 3, [r for r in out if not r.startswith("Rj,")],
                 "Carlson's RF and RD where the duplication stops; tools/gen_carlson_edges.py")
    refgen.write("elliptic_carlson_edges_rj", 4, [r for r in out if r.startswith("Rj,")],
                 "Carlson's RJ where the duplication stops; tools/gen_carlson_edges.py")


if __name__ == "__main__":
    main()
