"""Reference points for the K and Hankel drivers zbesk_ and zbesh_.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_bessel_kh.py

It writes tests/data/bessel_kh_kernels.csv: K, H(1) and H(2) of real order nu
and complex argument z, plain and exponentially scaled, at points chosen on
each route of the algorithm: the power series (|z| <= 2), the backward
recurrence with either start-index rule (|z| below and above 28.67), the
continuation into the left half plane, the underflow-aware recurrence for
Re z above 664.87, orders on both sides of a whole number and up to the
switch to the uniform expansions at 85.92 and beyond it (region uniform, and
uniform_cont where the value comes by continuation).  All four quadrants, both sides
of the imaginary axis and the upper side of the negative real axis (Im z =
+0, the principal branch).  Points are drawn from random.Random(SEED).

Function names: K, Ke = K e^z, H1, H1e = H1 e^(-iz), H2, H2e = H2 e^(iz).
Arguments: a1 = nu (real), a2 = z.

mpmath's besselk and hankel functions lose digits at low working precision
in some regions, so every value is computed at 40 and at 80 digits and the
point is kept only where both agree to 25 digits.
"""
import os
import random
import sys

import mpmath
from mpmath import mpf, mpc

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import polar, row  # noqa: E402

SEED = 20261225
rnd = random.Random(SEED)


def hankel(m, nu, z):
    """H(m)(nu, z) on the principal branch.  Where K of the rotated argument
    is on its principal branch, from K: H1(nu, z) = (2/(pi i)) e^(-i pi nu/2)
    K(nu, -iz) for -pi/2 < arg z <= pi, H2(nu, z) = -(2/(pi i)) e^(i pi nu/2)
    K(nu, iz) for -pi < arg z <= pi/2; that avoids the cancellation of
    J + iY where H is exponentially small.  Elsewhere J +- iY."""
    t = mpmath.arg(z)
    pi = mpmath.pi
    if m == 1 and -pi / 2 < t <= pi:
        return 2 / (pi * 1j) * mpmath.expjpi(-nu / 2) * mpmath.besselk(nu, -1j * z)
    if m == 2 and -pi < t <= pi / 2:
        return -2 / (pi * 1j) * mpmath.expjpi(nu / 2) * mpmath.besselk(nu, 1j * z)
    return mpmath.hankel1(nu, z) if m == 1 else mpmath.hankel2(nu, z)


def value(function, nu, z):
    nu = mpf(nu)
    z = mpc(z)
    if function == "K":
        return mpmath.besselk(nu, z)
    if function == "Ke":
        return mpmath.besselk(nu, z) * mpmath.exp(z)
    if function == "H1":
        return hankel(1, nu, z)
    if function == "H1e":
        return hankel(1, nu, z) * mpmath.exp(-1j * z)
    if function == "H2":
        return hankel(2, nu, z)
    if function == "H2e":
        return hankel(2, nu, z) * mpmath.exp(1j * z)
    raise ValueError(function)


def checked(function, nu, z):
    """The value at 80 digits, or None when 40 digits disagree."""
    return refgen.checked(value, function, nu, z)


rows = []
skipped = []


def add(function, region, nu, z):
    v = checked(function, nu, z)
    if v is not None and not (mpf(10) ** -280 < abs(v) < mpf(10) ** 280):
        return  # not on the scale of a double: the drivers' range tests
    if v is None:
        skipped.append((function, region, nu, z))
        return
    rows.append(row(function, region, [nu, z], v))


def continued(function, z):
    """True where the drivers reach the value by continuation: the K
    argument (z for K, -iz for H1, iz for H2) in the left half plane, or
    for H2 on the lower imaginary axis."""
    w = z if function[0] == "K" else (-1j * z if function[1] == "1" else 1j * z)
    return w.real < 0 or (function[1:2] == "2" and w.real == 0 and w.imag < 0)


def orders(count, top):
    """Random orders in [0, top) avoiding half integers, plus a whole one."""
    out = [0.0, 1.0]
    while len(out) < count:
        nu = round(rnd.uniform(0, top), 3)
        if abs(nu * 2 - round(nu * 2)) > 1e-9:
            out.append(nu)
    return out


def angle(sector):
    """A random angle in quadrant sector (0..3) of the plane."""
    return rnd.uniform(sector * mpmath.pi / 2 + 0.05, (sector + 1) * mpmath.pi / 2 - 0.05)


FUNCS = ["K", "Ke", "H1", "H1e", "H2", "H2e"]

# Power series, |z| <= 2 (both orders dnu and dnu + 1, and the single order).
for nu in orders(6, 4):
    for s in range(4):
        z = polar(rnd.uniform(0.05, 2.0), angle(s))
        for f in FUNCS:
            add(f, "series", nu, z)

# Backward recurrence, empirical start index (2 < |z| < 28.67).
for nu in orders(6, 12):
    for s in range(4):
        z = polar(rnd.uniform(2.1, 28), angle(s))
        for f in FUNCS:
            add(f, "miller", nu, z)

# Backward recurrence, start index from the three-term recurrence.
for nu in orders(4, 20):
    for s in range(4):
        z = polar(rnd.uniform(29, 600), angle(s))
        for f in ["Ke", "H1e", "H2e"]:
            add(f, "large", nu, z)

# Orders up to the uniform-expansion switch, moderate |z|.
for nu in [30.4, 61.7, 85.9]:
    for s in range(4):
        z = polar(rnd.uniform(1, 60), angle(s))
        for f in FUNCS:
            add(f, "order", nu, z)

# Axes: the imaginary axis (both sides) and the upper side of the negative
# real axis, where H(1) runs in the right half plane and H(2) by continuation.
for nu in [0.3, 2.0, 7.6]:
    for z in [complex(0, 3.5), complex(0, -3.5), complex(-3.5, 0), complex(3.5, 0),
              complex(0, 40.25), complex(-40.25, 0)]:
        for f in FUNCS:
            add(f, "axes", nu, z)

# Orders above the switch to the uniform expansions at 85.92, with |z| on
# both sides of the order.
for nu in [86.3, 120.7, 310.2]:
    for s in range(4):
        for r in [0.3 * nu, 1.1 * nu, 3.0 * nu]:
            z = polar(r * rnd.uniform(0.9, 1.1), angle(s))
            for f in FUNCS:
                add(f, "uniform_cont" if continued(f, z) else "uniform", nu, z)

# The same axes beyond the switch to the uniform expansions: H(2) of a
# negative real z takes the expansion at -zn with the continuation.
for nu in [120.7]:
    for z in [complex(-150.0, 0), complex(-60.0, 0), complex(0, 150.0), complex(0, -150.0), complex(150.0, 0)]:
        for f in FUNCS:
            add(f, "axes_uniform", nu, z)

# Re z above alim = 664.87: the scaled values (the plain ones lie below the
# scale kept in the table).
for nu in [0.2, 1.0, 13.7, 60.1]:
    for y in [0.0, 37.5, -410.0]:
        z = complex(666.0, y)
        for f in ["K", "Ke"]:
            add(f, "big_re", nu, z)

# Not a .ref.csv: the rows are calls of the drivers, not of user functions,
# so the bridge's table test leaves them alone.
COMMENT = """
K and Hankel functions of complex argument through zbesk_ and zbesh_: K, Ke = K e^z,
H1, H1e = H1 e^(-iz), H2, H2e = H2 e^(iz); a1 = order (real), a2 = argument.
Generated by tools/gen_bessel_kh.py (seed %d); do not edit.
Values computed with mpmath at 80 digits, kept where 40 digits agree.
""" % SEED
refgen.write("bessel_kh_kernels", 2, rows, COMMENT, suffix=".csv")
if skipped:
    print("skipped %d points where 40 and 80 digits disagree" % len(skipped))
