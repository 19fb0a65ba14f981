"""Reference table for the carried power series of 1F1(a; b; x) (hyperg for
0 < a, b <= 1000 and 0 < |x| <= 50: the direct series for x > -1, Kummer's
with the exact b - a for x <= -1): the points where the choice of the
series and its tests decide.

Run with /usr/bin/python3 (needs mpmath); it rewrites
tests/data/hyp1f1_carried.ref.csv identically on every run (random points
from random.Random(20261225)).  Regions:
  carried-x-ends     x = +-50 and x = -1 (where the direct series gives way
                     to Kummer's) with the doubles next to them inside
                     0 < |x| <= 50, and tiny x
  carried-x-outside  the doubles just beyond |x| = 50 (the general path)
  carried-ab-ends    a and b at 1000 and the double below it, and tiny a and
                     b (1e-300 to 2^-13, where the grid of the parameters no
                     longer holds them and the first term is formed from
                     them directly)
  carried-ab-outside a or b the double above 1000 (the general path)
  carried-kummer-integer  x < -1 with b - a exactly 0, a negative integer
                     (a polynomial), or a negative integer plus or minus
                     2^-30 (1 + 1/16) and 1e-6 (where the series nearly
                     ends, beyond the test at 2^-30)
  carried-random     0.001 < a, b < 100 log-uniform, -50 < x < 50
Only points where the series taken has terms below 1e299 that exceed its sum
by at most 1e9, and b - a is not within 2^-30 of a negative integer without
being one, are kept in the carried-* regions inside the domain (elsewhere
the kernel takes its general path, which reports the loss where it
cancels).
Every expected value is computed at 60 and at 90 digits and kept only when
both agree to 1e-30.
"""
import math
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import around  # noqa: E402
from gen_incomplete import stable, in_range  # noqa: E402
import mpmath as mp  # noqa: E402

SEED = 20261225


def main():
    rng = random.Random(SEED)
    rows = []

    def add(region, a, b, x):
        v = stable(mp.hyp1f1, a, b, x)
        if v is None or v == 0 or not in_range(v):
            return
        rows.append(refgen.row("hyp1f1", region, [a, b, x], v))

    def fits(a, b, x):
        """Whether the kernel takes its carried series for 0 < a, b and x:
        one whose terms stay below 1e299 and exceed its sum by at most 1e9
        (elsewhere the kernel takes its general path)."""
        if x <= -1.0:
            # Kummer's series is not taken where b - a lies within 2^-30 of a
            # negative integer without being one.
            c = Fraction(b) - Fraction(a)
            chi = float(c)
            m = round(chi)
            if chi < 0 and m != 0 and c != m and abs(chi - m) <= 2.0 ** -30:
                return False
        with mp.workdps(30):
            c, y = (mp.mpf(a), mp.mpf(x)) if x > -1.0 else (mp.mpf(b) - mp.mpf(a), -mp.mpf(x))
            t = s = top = mp.mpf(1)
            for k in range(1000):
                t *= y * (c + k) / ((mp.mpf(b) + k) * (k + 1))
                s += t
                top = max(top, abs(t))
                if t == 0 or (k > abs(y) + abs(c) and abs(t) < abs(s) * mp.mpf("1e-25")):
                    break
            return s != 0 and top <= mp.mpf("1e299") and top <= abs(s) * mp.mpf("1e9")

    for a, b in ((0.75, 2.5), (3.25, 0.5), (4.9, 4.9), (0.2, 3.7), (2.0, 1.5)):
        for e in (50.0, -50.0):
            for x in around(e, 2):
                if fits(a, b, x):
                    add("carried-x-ends" if abs(x) <= 50.0 else "carried-x-outside", a, b, x)
        for x in around(-1.0, 2) + [1e-300, -1e-300, 5e-324, 1e-17, -1e-17]:
            add("carried-x-ends", a, b, x)

    ends = [1000.0, math.nextafter(1000.0, 0.0), math.nextafter(1000.0, math.inf), 1e-300, 1e-12,
            1.3700637846447705e-12, 1e-6, 2.0 ** -13, 0.0123]
    for a in ends:
        for b in ends:
            inside = a <= 1000.0 and b <= 1000.0
            for x in (-37.5, -3.0, -0.5, 0.25, 7.0, 49.0) if inside else (-3.0, -0.5, 0.25, 7.0):
                if fits(a, b, x):
                    add("carried-ab-ends" if inside else "carried-ab-outside", a, b, x)

    for _ in range(60):
        b = math.exp(rng.uniform(math.log(0.01), math.log(20.0)))
        m = rng.randint(0, 6)
        x = -rng.uniform(1.0, 50.0)
        for d in (0.0, 2.0 ** -30 * (1 + 1 / 16), -(2.0 ** -30) * (1 + 1 / 16), 1e-6, -1e-6):
            a = b + m + d
            if a > 0 and fits(a, b, x):
                add("carried-kummer-integer", a, b, x)

    for _ in range(400):
        a = math.exp(rng.uniform(math.log(0.001), math.log(100.0)))
        b = math.exp(rng.uniform(math.log(0.001), math.log(100.0)))
        x = rng.uniform(-50.0, 50.0)
        if fits(a, b, x):
            add("carried-random", a, b, x)

    refgen.write("hyp1f1_carried", 3, rows, """
hyp1f1 = 1F1(a; b; x) where the kernel takes one power series with its
roundings carried (0 < a, b <= 1000, 0 < |x| <= 50): the ends of that
domain, x = -1 where the direct series gives way to Kummer's, tiny
parameters, b - a at and next to negative integers, random points.
Generated by tools/gen_hyp1f1_carried.py (seed 20261225).""")


if __name__ == "__main__":
    main()
