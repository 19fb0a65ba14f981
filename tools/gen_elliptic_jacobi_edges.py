"""Reference values of the Jacobian functions where their evaluation
switches method, for tests/data/elliptic_jacobi_edges.ref.csv.

Run with /usr/bin/python3 (it has mpmath); points are drawn from
random.Random(20261225), so a rerun rewrites the same file.

- last_modulus_*: moduli whose descending Landen sequence reaches a modulus
  within a few percent of 2^-12 after 1, 2 or 3 steps, on both sides, where
  the sequence stops and the expansions to second order in m take over.
- amplitude_table: u where sn or cn of the reduced argument lies halfway
  between two points j/64 of the amplitude's table, and where sn = cn (the
  amplitude pi/4, where the smaller of the two changes).
The values are sn, cn, dn and the amplitude phi at (u, modulus k), as in
tests/data/elliptic_jacobi.ref.csv (tools/gen_elliptic.py).
"""
import random

import mpmath
from mpmath import mpf

import gen_elliptic as ge
import refgen

rng = random.Random(20261225)
KINDS = ("sn", "cn", "dn", "phi")


def modulus_after(k0, steps):
    """k(steps) of the descending Landen sequence from k0."""
    kp = mpmath.sqrt((1 - k0) * (1 + k0))
    for _ in range(steps):
        k = (1 - kp) / (1 + kp)
        kp = mpmath.sqrt((1 - k) * (1 + k))
    return k


def modulus_reaching(target, steps):
    """The k0 in (0, 1) with k(steps) = target (bisection; k(steps) grows with k0)."""
    lo, hi = mpf(0), mpf(1) - mpf(2) ** -60
    for _ in range(200):
        mid = (lo + hi) / 2
        if modulus_after(mid, steps) < target:
            lo = mid
        else:
            hi = mid
    return lo


def last_modulus_rows():
    rows = []
    target = mpf(2) ** -12
    for steps in (1, 2, 3):
        k0 = modulus_reaching(target, steps)
        for _ in range(6):
            k = float(k0 * (1 + mpf(rng.uniform(-0.02, 0.02))))
            u = rng.uniform(-10.0, 10.0)
            for kind in KINDS:
                rows.append(refgen.row(kind, "last_modulus_%d" % steps, [u, k], ge.checked_jacobi(kind, u, k)))
    return rows


def amplitude_rows():
    rows = []
    for _ in range(24):
        k = rng.choice([rng.uniform(0.05, 0.9), rng.uniform(0.9, 0.999999)])
        m = mpf(k) ** 2
        if rng.random() < 0.25:
            phi = mpmath.pi / 4
        else:
            t = (rng.randint(0, 45) + mpf(1) / 2) / 64
            phi = mpmath.asin(t) if rng.random() < 0.5 else mpmath.acos(t)
        # u = F(phi | m), moved by a few half periods and the sign drawn.
        u = mpmath.ellipf(phi, m) + 2 * rng.randint(-2, 2) * mpmath.ellipk(m)
        u = float(u) * rng.choice([-1.0, 1.0])
        for kind in KINDS:
            rows.append(refgen.row(kind, "amplitude_table", [u, k], ge.checked_jacobi(kind, u, k)))
    return rows


def main():
    refgen.write("elliptic_jacobi_edges", 2, last_modulus_rows() + amplitude_rows(),
                 "Jacobian elliptic functions sn, cn, dn and the amplitude of (u, modulus k)\n"
                 "where the evaluation switches method; tools/gen_elliptic_jacobi_edges.py")


if __name__ == "__main__":
    main()
