"""Reference tables for Y of real order on the positive real axis, where
zbesy_ computes in real arithmetic: around the switches between its methods
(Temme's series up to x = 2 while |mu ln(2/x)| <= 1, Steed's method up to
x = 20, Hankel's expansion beyond, the closed forms at half-integer orders)
and around the limits of that path (orders up to 60, x below 32767), on
both sides.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261226); the tables are rewritten identically on every run:

  tests/data/bessel_yreal.ref.csv   Yv, Ye and yv through the user functions
  tests/data/bessel_yreal_seq.csv   Y(v + i, x), i < n, from one driver call
                                    with n orders (columns v, x, n, i)

Every value is computed at 80 digits and must agree with 40 digits to 1e-25
(refgen.checked).  mu is the order's distance to the nearest integer.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mpf  # noqa: E402

rng = random.Random(20261226)


def below(x):
    return math.nextafter(x, -math.inf)


def above(x):
    return math.nextafter(x, math.inf)


def nonint(lo, hi):
    while True:
        v = rng.uniform(lo, hi)
        if v != math.floor(v) and v - math.floor(v) != 0.5:
            return v


def Y(v, x):
    return mpmath.bessely(mpf(v), mpf(x))


def Yshift(v, i, x):
    # The order v + i exact, as the driver's recurrence takes it.
    return mpmath.bessely(mpf(v) + i, mpf(x))


def sph_y(l, x):
    return mpmath.bessely(mpf(l) + mpf(0.5), mpf(x)) * mpmath.sqrt(mpmath.pi / (2 * mpf(x)))


class Table:
    def __init__(self):
        self.rows = []

    def add(self, region, pairs, fns=("Yv", "Ye")):
        for v, x in pairs:
            value = refgen.checked(Y, v, x)
            if value is None:
                continue
            for fn in fns:
                self.rows.append(refgen.row(fn, region, [v, x], value))

    def add_spherical(self, region, pairs):
        for l, x in pairs:
            value = refgen.checked(sph_y, l, x)
            if value is not None:
                self.rows.append(refgen.row("yv", region, [l, x], value))


def main():
    t = Table()
    # Temme's series: x up to 2 (and the first points beyond), and the edge
    # |mu ln(2/x)| = 1 below which it serves (x_edge = 2 e^(-1/|mu|)).
    pts = [(nonint(0, 20), rng.uniform(0.3, 2.0)) for _ in range(12)]
    pts += [(v, 2.0) for v in (0.3, 0.5001, 4.75, 13.2)]
    pts += [(v, below(2.0)) for v in (0.4999, 7.1)]
    pts += [(nonint(0, 20), rng.uniform(0.01, 0.3)) for _ in range(6)]
    for mu in (0.45, 0.3, 0.2, -0.35):
        edge = 2.0 * math.exp(-1.0 / abs(mu))
        for f in (1.02, 0.98):
            x = edge * f
            pts += [(mu if mu > 0 else 1.0 + mu, x), (3.0 + mu, x)]
    pts += [(0.001, 1e-10), (1.01, 1e-30), (2.5e-7, 1e-200)]
    t.add("yreal_temme", pts)
    # Steed's method: above 2 to below 20, mu near +-1/2 and near 0.
    pts = [(v, above(2.0)) for v in (0.2, 0.4999, 0.5001, 9.7)]
    pts += [(nonint(0, 20), rng.uniform(2.0, 20.0)) for _ in range(20)]
    pts += [(v, x) for v in (0.49999, 3.50001, 1e-6, 19.99) for x in (2.7, 6.3, 11.9, 17.6)]
    pts += [(v, below(20.0)) for v in (0.3, 1.4999, 15.2)]
    t.add("yreal_steed", pts)
    # Hankel's expansion: from 20 on, up to the path's limit and beyond it
    # (the complex path, of reduced accuracy from 32768).
    pts = [(v, 20.0) for v in (0.3, 0.4999, 1.2, 17.6)]
    pts += [(nonint(0, 20), rng.uniform(20.0, 30.0)) for _ in range(10)]
    pts += [(nonint(0, 60), math.exp(rng.uniform(math.log(30.0), math.log(3e4)))) for _ in range(16)]
    pts += [(v, x) for v in (0.25, 11.75) for x in (below(32767.0), 32767.0, 32767.5)]
    t.add("yreal_hankel", pts)
    # Half-integer orders: the closed forms and the recurrence, every x.
    pts = [(k + 0.5, rng.uniform(0.05, 40.0)) for k in range(0, 60, 3)]
    pts += [(k + 0.5, math.exp(rng.uniform(math.log(40.0), math.log(3e4)))) for k in range(1, 60, 4)]
    pts += [(0.5, 1e-3), (1.5, 2.0), (2.5, 20.0), (59.5, 25.0), (60.5, 25.0)]
    t.add("yreal_half", pts)
    t.add_spherical("yreal_spherical", [(float(rng.randint(0, 20)), rng.uniform(1.0, 30.0)) for _ in range(16)] +
                    [(float(rng.randint(0, 20)), rng.uniform(30.0, 1000.0)) for _ in range(8)] +
                    [(0.0, 1e-5), (20.0, 1.0), (59.0, 40.0), (60.0, 40.0)])
    # The order limit 60 on both sides, and values near the size where the
    # path hands over (1e250).
    pts = [(v, x) for v in (59.7, 60.0, 60.3) for x in (5.0, 35.0, 600.0)]
    pts += [(45.2, 0.3), (52.25, 0.2), (30.4, 0.02)]
    t.add("yreal_orders", pts)

    # Sequences: n orders from one call.
    seq = []
    for v, x, n in ((0.3, 1.1, 4), (2.75, 7.5, 5), (0.5, 12.0, 6), (19.2, 25.0, 3), (57.4, 40.0, 4),
                    (0.0, 3.0, 3), (8.5, 0.7, 4)):
        for i in range(n):
            value = refgen.checked(Yshift, v, i, x)
            seq.append(refgen.row("Y", "yreal_sequence", [v, x, float(n), float(i)], value))

    gen = "Generated by tools/gen_bessel_yreal.py (mpmath, seed 20261226); do not edit."
    refgen.write("bessel_yreal", 2, t.rows,
                 "Y of real order on the positive real axis around the switches of the real path.\n" + gen)
    refgen.write("bessel_yreal_seq", 4, seq,
                 "Y(v + i, x), i < n, from one zbesy_ call with n orders (args v, x, n, i).\n" + gen,
                 suffix=".csv")


if __name__ == "__main__":
    main()
