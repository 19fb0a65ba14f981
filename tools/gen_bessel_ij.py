"""Reference points for the I and J drivers zbesi_ and zbesj_.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_bessel_ij.py

It writes tests/data/bessel_ij_kernels.csv: I and J of real order nu and
complex argument z, plain and exponentially scaled, at points chosen on
each route of the right-half-plane selector and on both sides of each of
its switches: the power series (|z| <= 2, or |z|^2/4 <= nu + n), Miller's
recurrence (|z| below rl = 21.78), the large-argument expansion (|z| >= rl
with nu <= 1 or 2|z| >= nu^2), the Wronskian with K (|z| > rl, 2|z| < nu^2)
and the uniform expansions (order above fnul = 85.92, or |z| above it).
The region of a row names the method the selector takes for the argument
it is handed (z or -z for I, -iz or iz for J); a region ending in "_run"
holds runs of four consecutive orders (rows nu, nu + 1, nu + 2, nu + 3 in
a row) for a call with n = 4, classified for that n.  Every point is taken
in all four quadrants; the axes have their own region, with the upper side
of the negative real axis (Im z = +0, the principal branch).  Region "tiny"
holds nonzero |z| below 1000 times the smallest normal number, down to
subnormal z; "overflow_edge" values next to the overflow limit of the
expansion; "ierr3" points beyond the square root of the size limit; and
"underflow_run" runs whose top members underflow, with every order's value
(also those below the normal range).  Points are drawn from random.Random(SEED).

Columns: the driver and kode (zbesi.1 = I, zbesi.2 = I e^(-|Re z|),
zbesj.1 = J, zbesj.2 = J e^(-|Im z|)), the region, nu, z, and the value
to 30 digits.

Each value is computed at 40 and at 80 digits and kept only where both
agree to 25 digits; values off the scale of a double are left out except
in the regions made for them.
"""
import math
import os
import random
import sys

import mpmath
from mpmath import mpf, mpc

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import polar  # noqa: E402

SEED = 20261226
rnd = random.Random(SEED)

# The limits the drivers derive (machine parameters of IEEE double).
RL = 21.784271729432426
FNUL = 85.921358647162123


def value(function, nu, z):
    nu = mpf(nu)
    z = mpc(z)
    if function == "zbesi.1":
        return mpmath.besseli(nu, z)
    if function == "zbesi.2":
        return mpmath.besseli(nu, z) * mpmath.exp(-abs(z.real))
    if function == "zbesj.1":
        return mpmath.besselj(nu, z)
    if function == "zbesj.2":
        return mpmath.besselj(nu, z) * mpmath.exp(-abs(z.imag))
    raise ValueError(function)


def checked(function, nu, z):
    """The value at 80 digits, or None when 40 digits disagree."""
    return refgen.checked(value, function, nu, z)


def handed(function, z):
    """The argument the right-half-plane computation receives."""
    if function.startswith("zbesi"):
        return -z if z.real < 0 else z
    w = complex(z.imag, -z.real)
    return -w if z.imag < 0 else w


def method(nu, n, w):
    """The route of the selector for orders nu .. nu + n - 1 at w (Re w >= 0),
    assuming no member underflows."""
    az = abs(w)
    dfnu = nu + n - 1
    if az <= 2 or az * az / 4 <= dfnu + 1:
        return "series"
    if az >= RL and (dfnu <= 1 or 2 * az >= dfnu * dfnu):
        return "asymptotic"
    if az < RL and dfnu <= 1:
        return "miller"
    if dfnu > FNUL or az > FNUL:
        return "uniform"
    return "wronskian" if az > RL else "miller"


def angle(sector):
    """A random angle inside quadrant sector (0..3)."""
    return rnd.uniform(sector * math.pi / 2 + 0.05, (sector + 1) * math.pi / 2 - 0.05)


rows = []
skipped = []
I1, I2, J1, J2 = "zbesi.1", "zbesi.2", "zbesj.1", "zbesj.2"
FUNCS = [I1, I2, J1, J2]


def add(function, nu, z, n=1, region=None, scale=280):
    """Rows for orders nu .. nu + n - 1; all kept or none.  A run is also
    taken order by order, as single calls."""
    region = region or method(nu, n, handed(function, z)) + ("_run" if n > 1 else "")
    out = []
    for k in range(n):
        v = checked(function, nu + k, z)
        if v is None:
            skipped.append((function, nu + k, z))
            return
        if not (mpf(10) ** -scale < abs(v) < mpf(10) ** scale):
            return
        v = mpc(v)
        out.append(",".join([function, region, refgen.fmt_in(nu + k), refgen.fmt_in(z.real), refgen.fmt_in(z.imag),
                             refgen.fmt_out(v.real), refgen.fmt_out(v.imag) if v.imag != 0 else "0"]))
    rows.extend(out)
    if n > 1 and not region.startswith("underflow"):
        for k in range(n):
            add(function, nu + k, z, scale=scale)


def fractional(top):
    """A random order in [0, top) that is not a half integer."""
    while True:
        nu = round(rnd.uniform(0, top), 3)
        if abs(nu * 2 - round(nu * 2)) > 1e-9:
            return nu


def quadrants(nu, r, funcs=FUNCS, n=1, jitter=True):
    """Points of modulus r (or a little below) in every quadrant."""
    for s in range(4):
        z = polar(r * (rnd.uniform(0.97, 1.0) if jitter else 1.0), angle(s))
        for f in funcs:
            add(f, nu, z, n)


# Power series: |z| <= 2, and beyond 2 where |z|^2/4 <= nu + n.
for nu in [0.0, 1.0, fractional(1), fractional(4)]:
    quadrants(nu, rnd.uniform(0.05, 1.0))
    quadrants(nu, 1.99, jitter=False)
quadrants(20.4, 9.1, jitter=False)           # |z|^2/4 = 20.7 <= 21.4
quadrants(20.4, 9.3, [I1, J1], jitter=False)  # just beyond: Miller

# Miller's recurrence: 2 < |z| < rl, orders up to |z|^2/4 - 1.
for nu in [0.0, fractional(1), 1.0]:
    quadrants(nu, 2.05, jitter=False)
    quadrants(nu, rnd.uniform(3, 20))
    quadrants(nu, 21.7, jitter=False)
quadrants(5.3, 12.0)
quadrants(37.6, 16.0)

# Large-argument expansion: |z| >= rl with nu <= 1, or 2|z| >= nu^2.
for nu in [0.0, fractional(1)]:
    quadrants(nu, 21.9, jitter=False)
    quadrants(nu, rnd.uniform(30, 600))
quadrants(7.7, 30.5, jitter=False)    # 2|z| = 61 >= 59.3
quadrants(2.6, 25000.0, [I2, J2])

# Wronskian with K: rl < |z| <= fnul, 2|z| < nu^2, nu <= fnul.
quadrants(7.9, 30.5, jitter=False)    # 2|z| = 61 < 62.4
quadrants(8.0, 21.9, jitter=False)
quadrants(24.2, 50.0)
quadrants(85.5, 80.0, jitter=False)

# Uniform expansions beyond fnul (orders or |z|), and the raised-order
# start with a recurrence down to orders below fnul.
quadrants(86.4, 30.0, jitter=False)
quadrants(15.3, 95.0)
quadrants(150.7, 120.0, [I2, J2])

# Runs of four orders in every method.
quadrants(0.3, 1.5, n=4)
quadrants(17.3, 9.0, n=4, jitter=False)  # series for n = 4 (|z|^2/4 = 20.25 <= 21.3), Miller for one order
quadrants(0.6, 12.0, n=4)         # Miller
quadrants(0.2, 40.0, n=4)         # asymptotic: 2|z| = 80 >= 10.24
quadrants(6.4, 35.0, n=4)         # Wronskian: 2|z| = 70 < 88.4
quadrants(83.9, 50.0, [I1, J1], n=4)  # orders across fnul

# Axes: both sides of the imaginary axis, the positive real axis and the
# upper side of the negative real axis, at a point of each method.
for nu, r in [(0.3, 1.2), (2.0, 1.2), (0.7, 7.5), (0.0, 7.5), (9.6, 26.5), (0.4, 60.0)]:
    for z in [complex(r, 0), complex(-r, 0), complex(0, r), complex(0, -r)]:
        for f in FUNCS:
            add(f, nu, z, region="axes")

# Tiny nonzero arguments, down to subnormal z: the series, member by member.
for nu, z in [(0.5, complex(1e-306, 1e-306)), (0.0, complex(-1e-306, 0)), (0.5, complex(-1e-306, 0)),
              (0.25, complex(1e-310, 0)), (0.3, complex(0, 5e-324)), (0.75, complex(-3e-320, 2e-321)),
              (0.95, complex(2e-306, -1e-307))]:
    for f in [I1, J1]:
        add(f, nu, z, region="tiny", scale=320)

# Beside the overflow limit of the expansion (|Re z| <= elim = 700.92), and
# beyond the square root of the size limit (ierr 3, loss of significance).
for nu, z in [(0.0, complex(700.0, 0)), (1.5, complex(-700.0, 3.0)), (0.3, complex(700.5, -40.0))]:
    add(I1, nu, z, region="overflow_edge", scale=306)
for nu, z in [(0.0, complex(0, 700.0)), (2.5, complex(-30.0, -700.5))]:
    add(J1, nu, z, region="overflow_edge", scale=306)
# Scaled values where the plain ones overflow (|Re| of the handed argument
# above elim), by the expansion and by the uniform expansions.
for f, nu, z in [(I2, 0.0, complex(701.0, 0)), (I2, 1.3, complex(-705.0, 20.0)), (J2, 0.0, complex(0, 701.0)),
                 (J2, 2.5, complex(-3.0, -720.0)), (I2, 40.0, complex(720.0, 5.0)), (J2, 40.0, complex(1.0, -720.0))]:
    add(f, nu, z, 2)

# Runs where e^z is applied after the recurrence (|Re| above alim = 664.87).
add(I1, 0.3, complex(690.0, 5.0), 4, scale=306)
add(J1, 1.1, complex(-7.0, -680.0), 4, scale=306)
for f, nu, z in [(J1, 0.3, complex(40000.0, 0)), (I2, 1.2, polar(40000.0, 2.0)), (J2, 0.0, polar(50000.0, -0.4))]:
    add(f, nu, z, region="ierr3")

# Runs whose top members underflow (rows carry every order, values below
# the normal range included): the series at small |z|, down to tiny z, and
# the uniform expansions.  The drivers zero the members below about 1e-305
# and count them in nz.
UNDER = [(60.0, complex(0.01, 0), 40), (60.3, polar(0.01, 1.1), 40), (0.5, complex(1e-306, 1e-306), 3),
         (0.0, complex(0, -1e-306), 3), (305.2, complex(20.0, 20.0), 30)]
for nu, z, n in UNDER:
    for f in [I1, J1]:
        add(f, nu, z, n, region="underflow_run", scale=1000)

path = os.path.join(refgen.DATA, "bessel_ij_kernels.csv")
with open(path, "w") as f:
    f.write("# I and J of complex argument from the drivers zbesi_ and zbesj_ (.1: kode 1,\n")
    f.write("# .2: kode 2, scaled by e^-|Re z| or e^-|Im z|).  The region names the method the\n")
    f.write("# selector takes (series, miller, asymptotic, wronskian, uniform; _run: four\n")
    f.write("# consecutive orders for one call with n = 4), or axes, tiny.\n")
    f.write("# Generated by tools/gen_bessel_ij.py (seed %d); mpmath at 80 digits, kept where\n" % SEED)
    f.write("# 40 digits agree.\n")
    f.write("function,region,nu,z_re,z_im,re,im\n")
    for r in rows:
        f.write(r + "\n")
print("wrote %s (%d rows)" % (os.path.relpath(path), len(rows)))
if skipped:
    print("skipped %d points where 40 and 80 digits disagree" % len(skipped))
