"""Reference table for the fitted J0, J1, Y0, Y1 below 32 and the integer
orders built on them: tests/data/bessel_j01.csv.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261226); a rerun rewrites the same file.

Columns: kernel, region, a, b, value, cond, as in bessel_kernels.csv
(jv(a, b) and yv(a, b), a the integer order; cond = |b f'(b) / f(b)|, the
condition number for rounding of b).  Regions:
  j01_piece_edges  J0, J1, Y0, Y1 at the binade edges 1/2 ... 32, at
                   sampled edges between pieces, and a double either side
  j01_series       x below 1/2 (the series in x^2), down to 1e-300
  j01_zeros        next to every zero of J0, J1, Y0, Y1 below 32: the
                   nearest doubles and relative offsets 1e-14 ... 1e-3
  jn_miller        J of orders 2-20 at 1 < x <= n (Miller's recurrence):
                   random points, x = n and a double either side, x just
                   above 1
  jn_upward        J of orders 2-20 at n < x < 32, where the upward
                   recurrence serves or, next to a zero of J(n), its test
                   hands over: random points and points next to the zeros
  yn_below_32      Y of orders 2-20 at 1/2 < x < 32 (upwards from the pieces)
  yn_hankel        Y of orders 2-40 at 32 <= x < 1e5 and at the edge 32
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

rng = random.Random(20261226)
rows = []


def fn(kernel):
    return (lambda a, b: mpmath.besselj(a, b)) if kernel == "jv" else (lambda a, b: mpmath.bessely(a, b))


def add(kernel, region, pairs):
    f = fn(kernel)
    for a, b in pairs:
        a, b = int(a), float(b)
        with mp.workdps(60):
            v1 = f(a, mpf(b))
        with mp.workdps(90):
            v = f(a, mpf(b))
            if abs(v - v1) > mpf(10) ** -32 * abs(v):
                raise RuntimeError("unstable %s(%r, %r)" % (kernel, a, b))
            cond = abs(b * mpmath.diff(lambda t: f(a, t), mpf(b)) / v)
        # Values outside the normal double range are left out.
        if not (mpf(10) ** -300 < abs(v) < mpf(10) ** 300):
            continue
        rows.append((kernel, region, a, b, v, cond))


def both_sides(x):
    return [x, math.nextafter(x, 0), math.nextafter(x, math.inf)]


def j01(pairs_of_x):
    """The same x for J0, J1, Y0, Y1."""
    out = []
    for x in pairs_of_x:
        for kernel, n in (("jv", 0), ("jv", 1), ("yv", 0), ("yv", 1)):
            out.append((kernel, n, x))
    return out


def add_j01(region, xs):
    for kernel, n, x in j01(xs):
        add(kernel, region, [(n, x)])


def main():
    # Binade edges and sampled piece edges (32 per binade, 64 in [16, 32)).
    xs = []
    for e in range(-1, 6):
        xs += both_sides(2.0 ** e)
    for e, per in ((-1, 32), (0, 32), (1, 32), (2, 32), (3, 32), (4, 64)):
        for j in rng.sample(range(1, per), 4):
            xs += both_sides(2.0 ** e * (1 + j / per))
    xs = [x for x in xs if x < 32] + [32.0]
    add_j01("j01_piece_edges", xs)
    add_j01("j01_series", [math.exp(rng.uniform(math.log(1e-300), math.log(0.5))) for _ in range(20)]
            + [math.nextafter(0.5, 0), 0.25, 1e-8, 5e-324])
    # Every zero below 32.
    for kernel, n, zero in (("jv", 0, mpmath.besseljzero), ("jv", 1, mpmath.besseljzero),
                            ("yv", 0, mpmath.besselyzero), ("yv", 1, mpmath.besselyzero)):
        pts = []
        k = 1
        while True:
            with mp.workdps(40):
                z = zero(n, k)
            if z > 32:
                break
            x = float(z)
            pts += [(n, v) for v in both_sides(x)]
            for d in (1e-14, 1e-9, 1e-6, 1e-3):
                pts.append((n, float(z * (1 + (d if rng.random() < 0.5 else -d)))))
            k += 1
        add(kernel, "j01_zeros", pts)
    # J(n) above its order: random points, and next to the zeros of J(n)
    # where the upward recurrence hands over.
    pts = []
    for _ in range(120):
        n = rng.randint(2, 20)
        pts.append((n, rng.uniform(n, 32)))
    for n in range(2, 21):
        k = 1
        while True:
            with mp.workdps(40):
                z = mpmath.besseljzero(n, k)
            if z >= 32:
                break
            if z > n:
                for d in (1e-12, 1e-4, 0.02, 0.1, 0.3):
                    pts.append((n, float(z * (1 + (d if rng.random() < 0.5 else -d)))))
            k += 3
    add("jv", "jn_upward", [(n, x) for n, x in pts if n < x < 32])
    pts = []
    for _ in range(60):
        n = rng.randint(2, 20)
        pts.append((n, rng.uniform(1, n)))
    for n in (2, 3, 9, 14, 20):
        pts += [(n, x) for x in both_sides(float(n))] + [(n, math.nextafter(1.0, 2.0))]
    add("jv", "jn_miller", pts)
    add("yv", "yn_below_32", [(rng.randint(2, 20), rng.uniform(0.5, 32)) for _ in range(60)])
    add("yv", "yn_hankel", [(rng.randint(2, 40), math.exp(rng.uniform(math.log(32), math.log(1e5))))
                            for _ in range(60)] + [(n, x) for n in (2, 7, 20) for x in both_sides(32.0)])
    refgen.write_kernel_rows("bessel_j01", rows,
                             "J0, J1, Y0, Y1 below 32 (fitted pieces) and the integer orders built on them;\n"
                             "cond: condition number for rounding of b. tools/gen_bessel_j01_edges.py")


if __name__ == "__main__":
    main()
