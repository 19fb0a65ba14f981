"""Reference values of RF, RD and RJ where their duplication stops, for
tests/data/elliptic_carlson_edges.ref.csv (RF, RD) and
tests/data/elliptic_carlson_edges_rj.ref.csv (RJ, four arguments).

Run with /usr/bin/python3 (it has mpmath); points are drawn from
random.Random(20261226), so a rerun rewrites the same file.

The first RF rows are where its seventh-order series stopped, once every
relative deviation from the mean was below errtol^(3/4) = 0.00562
(errtol = 0.001); later rows are where the nineteenth-order series stops
(16 errtol^(3/4)), where RJ's first pass switches the way it takes its
RC term, and where the thirteenth-order series of RD and RJ stop
(8 errtol^(3/4)).  The first rows:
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


def rf_stops(out, thresholds):
    """RF rows whose largest relative deviation from the mean is about each
    d0 (within 5%), at random deviations and scales."""
    for d0, region in thresholds:
        for _ in range(20):
            d = d0 * (1 + rng.uniform(-0.05, 0.05))
            a, b = rng.uniform(-1, 1), rng.uniform(-1, 1)
            c = -(a + b)
            top = max(abs(a), abs(b), abs(c))
            mu = 10.0 ** rng.uniform(-5, 5)
            args = [mu * (1 - d * t / top) for t in (a, b, c)]
            v = mpmath.elliprf(*[mpf(x) for x in args])
            out.append(refgen.row("Rf", region, args, v))


def rd_rj_stops(out, thresholds):
    """RD and RJ rows whose largest relative deviation from the mean is
    about each d0 (within 5%), at random deviations and scales."""
    for func, weights in (("Rd", (1, 1, 3)), ("Rj", (1, 1, 1, 2))):
        for d0, region in thresholds:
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


def rows():
    out = []
    rf_stops(out, ((0.00562, "stop_now"), (4 * 0.00562, "stop_after_one"), (0.001, "old_stop")))
    # RD and RJ after RF, so that the RF rows stay as they were.
    rd_rj_stops(out, ((0.00562, "stop_now"), (4 * 0.00562, "stop_after_one"), (0.001, "old_stop")))
    # Rows added later, after all the above so that those stay as they were.
    # RF now runs its series to the nineteenth order and stops at deviations
    # below 16 errtol^(3/4) = 0.08998: rows at that threshold and at its
    # fourfold.
    rf_stops(out, ((0.08998, "stop_order19"), (4 * 0.08998, "stop_order19_after_one")))
    # RJ takes the term of each pass from RC(1, 1 + e), e = delta / d^2 with
    # delta = (p - x)(p - y)(p - z) and d = (sqrt p + sqrt x)(sqrt p + sqrt y)
    # (sqrt p + sqrt z): by RC's duplication below e = -1/2, by the series
    # for |e| < 2^-6, by atan or atanh between.  Rows whose first pass has e
    # within 1% of -1/2 and of +-2^-6, on both sides.
    for e0, region in ((-0.5, "rc_switch_cancel"), (2.0 ** -6, "rc_switch_series_pos"),
                       (-(2.0 ** -6), "rc_switch_series_neg")):
        for _ in range(20):
            target = e0 * (1 + rng.uniform(-0.01, 0.01))
            xyz = [10.0 ** rng.uniform(-3, 3) for _ in range(3)]
            lo, hi = (max(xyz), 1e12) if target > 0 else (0.0, min(xyz))
            X, Y, Z = (mpf(t) for t in xyz)

            def e_of(p):
                d = (mpmath.sqrt(p) + mpmath.sqrt(X)) * (mpmath.sqrt(p) + mpmath.sqrt(Y)) * (mpmath.sqrt(p) + mpmath.sqrt(Z))
                return (p - X) * (p - Y) * (p - Z) / d ** 2

            a, b = mpf(lo), mpf(hi)
            for _ in range(200):  # e rises with p on either side of x, y, z
                mid = (a + b) / 2
                if e_of(mid) < target:
                    a = mid
                else:
                    b = mid
            args = xyz + [float(a)]
            v = mpmath.elliprj(*[mpf(x) for x in args])
            out.append(refgen.row("Rj", region, args, v))
    # RD and RJ now run their series to the thirteenth order and stop at
    # deviations below 8 errtol^(3/4) = 0.04499: rows there and at the
    # fourfold.
    rd_rj_stops(out, ((0.04499, "stop_order13"), (4 * 0.04499, "stop_order13_after_one")))
    return out


def main():
    out = rows()
    refgen.write("elliptic_carlson_edges", 3, [r for r in out if not r.startswith("Rj,")],
                 "Carlson's RF and RD where the duplication stops; tools/gen_carlson_edges.py")
    refgen.write("elliptic_carlson_edges_rj", 4, [r for r in out if r.startswith("Rj,")],
                 "Carlson's RJ where the duplication stops; tools/gen_carlson_edges.py")


if __name__ == "__main__":
    main()
