"""Reference points for Y and the Airy functions of complex argument and for
I and K of large order (the uniform-expansion routes), with the exponential
scalings of the drivers.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_bessel_airy.py

It writes tests/data/bessel_airy_kernels.csv (Airy functions) and
tests/data/bessel_large_kernels.csv (Y, I, K), evaluated by
tests/bessel_airy_test.cpp through the routines themselves.  Every value is computed at 40 and
at 80 digits and kept only where the two agree to 25 digits (mpmath's Bessel
functions of large order lose digits at low working precision).  Random
points come from random.Random(SEED) with SEED = 20261225.

Functions (kode 2 = the scaled form):
- Ai, Aip, Bi, Bip (one argument z); Ai2 = Ai exp(zeta), Aip2 = Ai' exp(zeta),
  Bi2 = Bi exp(-|Re zeta|), Bip2 = Bi' exp(-|Re zeta|), zeta = (2/3) z^(3/2)
  on the principal branch.
- Y, Y2 = Y exp(-|Im z|) (arguments v, z).
- I, I2 = I exp(-|Re z|), K, K2 = K exp(z) (arguments v, z), at orders above
  fnul = 85.92, or at smaller orders where |z| > fnul sends I to the same
  route with a raised order; regions "run" and "run_large" hold runs of six
  consecutive orders.

Regions name the sector of z (arg z in [0, pi/3], [pi/3, 2pi/3], [2pi/3, pi]
and their mirror images below the axis) and the size of |z|; for I and K the
form of the expansion: "debye" for |Im z| <= 1.7321 |Re z|, "airy" beyond,
"turning" for z near the order (or i times the order), with "_left" for the
left half plane (continuation).
"""
import math
import os
import random
import sys

import mpmath
from mpmath import mpf, mpc

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import row  # noqa: E402

SEED = 20261225
rnd = random.Random(SEED)


def zeta(z):
    return mpf(2) / 3 * z * mpmath.sqrt(z)


def value(name, args):
    """The function at the current working precision."""
    if name in ("Ai", "Aip", "Bi", "Bip", "Ai2", "Aip2", "Bi2", "Bip2"):
        z = mpc(args[0])
        d = 1 if name.startswith(("Aip", "Bip")) else 0
        if name.startswith("Ai"):
            v = mpmath.airyai(z, derivative=d)
            return v * mpmath.exp(zeta(z)) if name.endswith("2") else v
        v = mpmath.airybi(z, derivative=d)
        return v * mpmath.exp(-abs(mpmath.re(zeta(z)))) if name.endswith("2") else v
    nu = mpf(args[0])
    z = mpc(args[1])
    if name in ("Y", "Y2"):
        v = mpmath.bessely(nu, z)
        return v * mpmath.exp(-abs(z.imag)) if name == "Y2" else v
    if name in ("I", "I2"):
        v = mpmath.besseli(nu, z)
        return v * mpmath.exp(-abs(z.real)) if name == "I2" else v
    v = mpmath.besselk(nu, z)
    return v * mpmath.exp(z) if name == "K2" else v


def reference(name, args):
    """The value at 80 digits when 40 digits agree to 25, else None (also
    when mpmath does not converge)."""
    try:
        with mpmath.workdps(40):
            lo = value(name, args)
        with mpmath.workdps(80):
            hi = value(name, args)
    except (ValueError, ZeroDivisionError):
        return None
    if hi == 0:
        return hi if lo == 0 else None
    if abs(lo - hi) > abs(hi) * mpf(10) ** -25:
        return None
    return hi


def representable(v, edge=False):
    """Comfortably inside the double range, or (edge) anywhere in the normal
    range short of the last three decades."""
    a = abs(v)
    lo, hi = ("1e-305", "1e305") if edge else ("1e-290", "1e290")
    return a == 0 or mpf(lo) < a < mpf(hi)


rows = []       # two arguments: order, z
airy_rows = []  # one argument: z


def add(name, region, args):
    v = reference(name, args)
    if v is None or not representable(v, region == "range_edge"):
        return False
    (airy_rows if len(args) == 1 else rows).append(row(name, region, args, v))
    return True


def polar(r, t):
    return complex(r * math.cos(t), r * math.sin(t))


SECTORS = [("s1", 0.0, math.pi / 3), ("s2", math.pi / 3, 2 * math.pi / 3), ("s3", 2 * math.pi / 3, math.pi)]


def sector_points(rmin, rmax, count):
    """count points per sector and half plane, |z| log-uniform in range."""
    out = []
    for tag, t0, t1 in SECTORS:
        for sign, half in ((1, "up"), (-1, "down")):
            for _ in range(count):
                r = math.exp(rnd.uniform(math.log(rmin), math.log(rmax)))
                t = rnd.uniform(t0, t1)
                out.append((tag + half, polar(r, sign * t)))
    return out


AIRY = ["Ai", "Aip", "Bi", "Bip"]

# Power series: |z| <= 1, random in the disc, and on the unit circle.
for _ in range(12):
    z = polar(math.sqrt(rnd.random()), rnd.uniform(-math.pi, math.pi))
    for f in AIRY:
        add(f, "series", [z])
        add(f + "2", "series", [z])
for t in (0.0, math.pi / 3, math.pi / 2, 2 * math.pi / 3, math.pi, -math.pi / 2, -2.5):
    z = polar(1.0, t)
    for f in AIRY:
        add(f, "unit", [z])
# Just outside the unit circle: the Bessel route.
for t in (0.0, 1.0, math.pi / 2, 2.5, math.pi, -1.0, -2.5):
    z = polar(1.0 + 2.0 ** -40, t)
    for f in AIRY:
        add(f, "beyond_unit", [z])

# Every sector, moderate and large |z|.
for region_size, rmin, rmax, n in (("mid", 1.0, 12.0, 3), ("large", 12.0, 900.0, 2)):
    for tag, z in sector_points(rmin, rmax, n):
        for f in AIRY:
            add(f, tag + "_" + region_size, [z])
            add(f + "2", tag + "_" + region_size, [z])

# Beyond the square root of the size limit (1024): ierr 3, values kept.
for tag, z in sector_points(1100.0, 9.0e5, 1):
    for f in AIRY:
        add(f + "2", "loss", [z])

# Unscaled values next to the ends of the double range, where the drivers
# carry the K or I value at a scale of tol or 1/tol (Re zeta beyond alim).
for r in (100.5, 102.0):
    for t in (0.0, 0.2, -0.35):
        for f in AIRY:
            add(f, "range_edge", [polar(r, t)])

# Negative real axis and its neighbours above and below (avoiding the zeros).
for x in (-1.5, -2.0, -3.3, -7.0, -31.7, -250.25):
    for im in (0.0, 1e-10, -1e-10, 1e-3, -1e-3):
        for f in AIRY:
            add(f, "negative_axis", [complex(x, im)])
            add(f + "2", "negative_axis", [complex(x, im)])

# Y: real and complex arguments, half-integer and general orders, orders on
# both sides of fnul (K of large order behind the Hankel functions).
for nu in (0.0, 0.5, 1.0, 2.5, 7.3, 30.0, 60.75):
    for x in (0.3, 1.0, 4.2, 17.0, 150.0):
        add("Y", "real", [nu, complex(x, 0)])
    for tag, z in sector_points(0.5, 80.0, 1):
        add("Y", "complex", [nu, z])
        add("Y2", "complex", [nu, z])
for nu in (90.5, 120.0, 300.25):
    for z in (complex(50, 0), complex(nu, 0), complex(2 * nu, 0), complex(30, 40), complex(-nu, 5),
              complex(nu, -nu), complex(3, 1.5 * nu)):
        add("Y", "large_order", [nu, z])
        add("Y2", "large_order", [nu, z])
for nu in (0.0, 1.5, 10.0):
    for z in (complex(3, 400), complex(-7, -650), complex(0.5, 900)):
        add("Y2", "large_im", [nu, z])

# I and K above fnul, both expansions, both half planes, turning points.
ORDERS = (86.5, 100.0, 150.25, 400.0, 1000.0)
for nu in ORDERS:
    pts = []
    for _ in range(3):
        r = nu * math.exp(rnd.uniform(math.log(0.05), math.log(4.0)))
        t = rnd.uniform(0, math.atan(1.7321) * 0.98)
        s = rnd.choice((1, -1))
        pts.append(("debye", polar(r, s * t)))
        pts.append(("debye_left", -polar(r, s * t)))
        t = rnd.uniform(math.atan(1.7321) * 1.02, math.pi / 2)
        pts.append(("airy", polar(r, s * t)))
        pts.append(("airy_left", -polar(r, s * t)))
    pts += [("turning", complex(nu, 0)), ("turning", complex(nu * 1.01, 0.3)),
            ("turning", complex(0.2, nu)), ("turning", complex(0.5, -nu * 0.99)),
            ("turning_left", complex(-nu, 0.7)), ("turning_left", complex(-0.3, nu))]
    for region, z in pts:
        for f in ("I", "I2", "K", "K2"):
            add(f, region, [nu, z])

# Orders below fnul with |z| above it: I through the raised-order start.
for nu in (0.0, 20.0, 45.5, 85.0):
    for z in (complex(100, 30), complex(60, 150), complex(-200, 40), complex(120, -90)):
        for f in ("I", "I2"):
            add(f, "raised", [nu, z])

# Runs of orders (the test calls each run once with n = 6 and compares every
# member): starting below fnul and ending above it, or wholly above it, in
# both expansions and both half planes.
RUN_Z = (complex(60, 20), complex(30, 95), complex(-70, 35), complex(-40, -110), complex(120, -1),
         complex(5, 0.5))
for f in ("I", "I2", "K", "K2"):
    for start in (83.5, 100.25, 300.0):
        for z in RUN_Z:
            for k in range(6):
                add(f, "run", [start + k, z])

# Scaled K in the left half plane at large order, where K(-z) e^(-z) overflows
# although K(z) e^z does not, as single points and as a run; scaled Y where
# one scaled Hankel function overflows although Y e^(-|Im z|) does not.
for nu, z in ((773.6278783617889, complex(-299.44070726593714, 46.59457310326021)),
              (1371.6949110798232, complex(-470.7232643869605, -160.54127934230192)),
              (500.0, complex(-200.0, 30.0)), (500.0, complex(-30.0, -200.0)), (300.5, complex(-250.0, 5.0))):
    add("K2", "scaled_left", [nu, z])
for k in range(6):
    add("K2", "run_large", [770.0 + k, complex(-299.44070726593714, 46.59457310326021)])
for nu, z in ((686.1930660238787, complex(-126.82190243540862, -203.15278230266856)),
              (527.8852997048925, complex(31.20923046529707, -103.00612965247886)),
              (655.3393427798942, complex(70.41129795889388, 159.1962213942681)),
              (1813.4515041568216, complex(-950.8386450711505, -729.7168971202582))):
    add("Y2", "scaled_overflow", [nu, z])

# The scaled exponent nu^2/(z + zeta2): I(100, 50 + 20i) exp(-50) ~ exp(-79.258).
for f in ("I2", "K2"):
    for z in (complex(50, 20), complex(-50, 20), complex(20, 90)):
        add(f, "scaled_exponent", [100.0, z])

def write(name, nargs, rows, comment):
    """tests/data/<name>.csv; not a .ref.csv, since these points go to the
    routines directly, not through the bridge."""
    refgen.write(name, nargs, rows, comment, suffix=".csv")


write("bessel_airy_kernels", 1, airy_rows, """
Airy functions of complex argument, plain and scaled; a1 = z.
Generated by tools/gen_bessel_airy.py (seed 20261225); do not edit.
Values at 80 digits, kept where 40 digits agree to 25.
""")
write("bessel_large_kernels", 2, rows, """
Y, and I and K of large order (or large argument), plain and scaled;
a1 = order, a2 = z.
Generated by tools/gen_bessel_airy.py (seed 20261225); do not edit.
Values at 80 digits, kept where 40 digits agree to 25.
""")
