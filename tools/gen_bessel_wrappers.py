"""Reference tables for what the Bessel-type user functions add to their
kernels and drivers: the real paths, the boundary between the real and the
complex path, negative orders (reflected), the scaled variants, the
spherical functions with the principal root, the Airy functions real,
complex and scaled, and the Struve function on both sides of its switch
points.  (Non-negative orders at complex arguments, the drivers' own
ground, are in tests/data/bessel_complex_*.ref.csv.)

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261225); the tables are rewritten identically on every run:

  tests/data/bessel_wrappers_real.ref.csv      the real paths
  tests/data/bessel_wrappers_struve.ref.csv    the Struve function
  tests/data/bessel_wrappers_complex.ref.csv   the complex path where the
                                               wrappers choose it or reflect
  tests/data/bessel_wrappers_airy_real.ref.csv     the Airy functions, real path
  tests/data/bessel_wrappers_airy_complex.ref.csv  and complex path

Every value is computed at 80 and at 120 digits and the two must agree to
1e-35.  Regions of the real paths are named real_*, those of the complex
path cx_*.

Conventions (those of the user functions):
  H1e = e^(-iz) H1, H2e = e^(iz) H2, Je = e^(-|Im z|) J, Ye = e^(-|Im z|) Y,
  Ie = e^(-|Re z|) I, Ke = e^z K;
  jv(v, z) = J_(v+1/2)(z) / sqrt(2z/pi), the same for yv, h1v, h2v, with the
  principal square root (arg z = pi on the negative axis);
  Ae = e^zeta Ai, Aep = e^zeta Ai', Be = e^(-|Re zeta|) Bi, Bep likewise,
  zeta = (2/3) z^(3/2) (principal);
  Struve(v, x) = H_v(x).
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import above, below, nonint  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mp, mpf, mpc  # noqa: E402

rng = random.Random(20261225)


def logu(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def stable(f):
    """f at 80 and at 120 digits; the two must agree to 1e-35."""
    def g(*args):
        with mp.workdps(80):
            a = f(*args)
        with mp.workdps(120):
            b = f(*args)
        if a != b and abs(a - b) > mpf(10) ** -35 * abs(b):
            raise RuntimeError("unstable reference value at %r: %s vs %s" % (args, a, b))
        return b
    return g


def cz(z):
    """The argument as mpmath takes it: real on the real axis (mpmath's
    complex evaluation of some Bessel functions loses digits there)."""
    z = complex(z)
    if z.imag == 0:
        return mpf(z.real)
    return mpc(z.real, z.imag)


# ------------------------------------------------------------- the functions

# Guard digits: mpmath's series for I and K at complex z cancel terms of size
# e^(2|z|) (and lose digits beyond that at some points).
GUARD = 50

def J(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.besselj(mpf(v), cz(z))


def Y(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.bessely(mpf(v), cz(z))


def I(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.besseli(mpf(v), cz(z))


def K(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.besselk(mpf(v), cz(z))


def H1(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.hankel1(mpf(v), cz(z))


def H2(v, z):
    with mp.workdps(mp.dps + GUARD):
        return +mpmath.hankel2(mpf(v), cz(z))


def sph(f):
    def g(v, z):
        z = complex(z)
        zz = mpc(z.real, z.imag)
        return f(mpf(v) + mpf(1) / 2, z) / mpmath.sqrt(2 * zz / mp.pi)
    return g


FUN = {
    "H1v": H1,
    "H2v": H2,
    "H1e": lambda v, z: mpmath.exp(mpc(0, -1) * cz(z)) * H1(v, z),
    "H2e": lambda v, z: mpmath.exp(mpc(0, 1) * cz(z)) * H2(v, z),
    "Jv": J,
    "Je": lambda v, z: mpmath.exp(-abs(mpmath.im(cz(z)))) * J(v, z),
    "Yv": Y,
    "Ye": lambda v, z: mpmath.exp(-abs(mpmath.im(cz(z)))) * Y(v, z),
    "Iv": I,
    "Ie": lambda v, z: mpmath.exp(-abs(mpmath.re(cz(z)))) * I(v, z),
    "Kv": K,
    "Ke": lambda v, z: mpmath.exp(cz(z)) * K(v, z),
    "jv": sph(J),
    "yv": sph(Y),
    "h1v": sph(H1),
    "h2v": sph(H2),
}


def zeta(z):
    z = complex(z)
    return mpf(2) / 3 * mpc(z.real, z.imag) ** mpf(1.5)


AIRY = {
    "Ai": lambda z: mpmath.airyai(cz(z)),
    "Aip": lambda z: mpmath.airyai(cz(z), derivative=1),
    "Bi": lambda z: mpmath.airybi(cz(z)),
    "Bip": lambda z: mpmath.airybi(cz(z), derivative=1),
    "Ae": lambda z: mpmath.exp(zeta(z)) * mpmath.airyai(cz(z)),
    "Aep": lambda z: mpmath.exp(zeta(z)) * mpmath.airyai(cz(z), derivative=1),
    "Be": lambda z: mpmath.exp(-abs(zeta(z).real)) * mpmath.airybi(cz(z)),
    "Bep": lambda z: mpmath.exp(-abs(zeta(z).real)) * mpmath.airybi(cz(z), derivative=1),
}


def struve_ref(v, x):
    return mpmath.struveh(mpf(v), mpf(x))


class Table:
    """Rows of the cylindrical and spherical functions (rows), the Airy
    functions (airy) and the Struve function (struve)."""

    def __init__(self):
        self.rows = []
        self.airy = []
        self.struve = []

    def add(self, fn, region, pairs):
        f = stable(lambda v, z: FUN[fn](v, z))
        for v, z in pairs:
            self.rows.append(refgen.row(fn, region, [v, z], f(v, z)))

    def add_airy(self, fn, region, zs):
        f = stable(lambda z: AIRY[fn](z))
        for z in zs:
            self.airy.append(refgen.row(fn, region, [z], f(z)))

    def add_struve(self, region, pairs):
        f = stable(struve_ref)
        for v, x in pairs:
            self.struve.append(refgen.row("Struve", region, [v, x], f(v, x)))


def int_order(lo, hi):
    return float(rng.randint(lo, hi))


# ------------------------------------------------------------------ real paths

def real_rows():
    t = Table()
    # Hankel functions: integer order, x > 0 (J + iY and the scaled forms).
    hank = [(int_order(-20, 20), logu(0.1, 300.0)) for _ in range(30)] + [(2.0, 3.0), (0.0, 1e-3)]
    for fn in ("H1v", "H2v", "H1e", "H2e"):
        t.add(fn, "real_int", hank)
    # J: any order at x >= 0, integer orders at x < 0.
    t.add("Jv", "real_nonint", [(nonint(rng, -40, 40), logu(1e-3, 300.0)) for _ in range(40)])
    t.add("Jv", "real_int", [(int_order(-40, 40), rng.choice([-1, 1]) * logu(1e-3, 300.0)) for _ in range(40)]
          + [(3.0, -2.0), (-3.0, 2.0)])
    t.add("Je", "real_nonint", [(nonint(rng, -40, 40), logu(1e-3, 300.0)) for _ in range(15)])
    t.add("Je", "real_int", [(int_order(-40, 40), -logu(1e-3, 300.0)) for _ in range(15)])
    # Y: integer orders at x > 0.
    ys = [(int_order(-30, 30), logu(0.5, 300.0)) for _ in range(40)] + [(-3.0, 2.0), (-2.0, 2.0)]
    t.add("Yv", "real_int", ys)
    t.add("Ye", "real_int", ys[:15])
    # I: |x| <= 28, |v| <= 30; x < 0 for integer orders only; negative
    # half-integer orders (off Kummer's relation in the kernel).
    iv = [(nonint(rng, -30, 30), rng.uniform(0.0, 28.0)) for _ in range(40)]
    iv += [(int_order(-30, 30), rng.uniform(-28.0, 28.0)) for _ in range(30)]
    iv += [(1.0, 28.0), (30.0, 1.0), (-30.0, 28.0), (2.0, -1.0), (30.0, -28.0)]
    t.add("Iv", "real", iv)
    t.add("Iv", "real_neg_half", [(-rng.randint(0, 29) - 0.5, rng.uniform(0.01, 28.0)) for _ in range(25)]
          + [(-1.5, 1.0), (-1.5, 10.0), (-29.5, 28.0), (-0.5, 3.0)])
    t.add("Ie", "real", iv[::3] + [(-1.5, 10.0), (-29.5, 28.0)])
    # K: integer |v| <= 31 at x > 0; the scaled one while kn is a normal
    # double (below x = 704.4 or so for the orders here).
    ks = [(int_order(-31, 31), logu(0.01, 700.0)) for _ in range(40)] + [(31.0, 1.0), (-2.0, 3.0), (0.0, 9.55),
                                                                         (0.0, above(9.55))]
    t.add("Kv", "real", ks)
    t.add("Ke", "real", ks[:25] + [(0.0, 700.0), (5.0, 700.0), (31.0, 700.0), (0.0, 704.0),
                                      (0.0, 705.0)])
    # Spherical j: x > 0, any order; next to 0 by its power series.
    t.add("jv", "real", [(nonint(rng, -10, 30), logu(1e-3, 300.0)) for _ in range(30)]
          + [(int_order(0, 30), logu(1e-3, 300.0)) for _ in range(20)] + [(0.0, 1.0), (1.0, 1.0)])
    def normal_series_value(v, x):
        # log10 of (x/2)^v sqrt(pi) / (2 gamma(v + 3/2)) above -300
        return v * math.log10(x / 2) - math.lgamma(v + 1.5) / math.log(10) > -299.0

    series = []
    while len(series) < 36:
        v = rng.uniform(-1.0, 30.0) if len(series) < 30 else float(len(series) - 30)
        x = logu(1e-300, 2.0 ** -30)
        if normal_series_value(v, x):
            series.append((v, x))
    t.add("jv", "real_series", series
          + [(3.0, below(2.0 ** -30)), (3.0, 2.0 ** -30), (-1.0, 1e-300), (0.5, 1e-300),
             (0.0, 4.9406564584124654e-324), (-1.0, below(2.0 ** -30)), (1.0, 1e-250), (2.0, 1e-150)])
    # Airy functions of real argument by the real kernel (x <= 103.892).
    # (Below -2.09 the phase 2/3 |x|^(3/2) + pi/4 is rounded before its sine
    # is taken: the error grows with |x|^(3/2) there.)
    xs = [rng.uniform(-100.0, 103.892) for _ in range(30)] + [logu(1e-3, 100.0) * rng.choice([-1, 1])
                                                             for _ in range(20)]
    xs += [0.0, 2.09, below(2.09), -2.09, below(-2.09), 8.3203353, above(8.3203353), 103.892]
    for fn in ("Ai", "Aip", "Bi", "Bip"):
        t.add_airy(fn, "real", [x for x in xs if x >= -2.09])
        t.add_airy(fn, "real_oscillatory", [x for x in xs if x < -2.09])
    # Struve: the series below 18, whichever is better from 18 to 30, the
    # asymptotic form beyond 30 where x > 1.5|v| (the series where not),
    # negative half-integer orders through J, and integer orders at x < 0.
    st = []
    st += [(rng.uniform(-8.0, 10.0), rng.uniform(0.0, 18.0)) for _ in range(25)]
    t.add_struve("real_series", st + [(0.0, below(18.0)), (1.0, below(18.0)), (2.5, 10.0)])
    t.add_struve("real_mid", [(rng.uniform(-5.0, 12.0), rng.uniform(18.0, 30.0)) for _ in range(25)]
                 + [(0.0, 18.0), (1.0, 30.0), (0.5, 30.0), (0.5, 20.0), (3.0, 25.0)])
    t.add_struve("real_asym", [(rng.uniform(-5.0, 15.0), logu(30.0, 1000.0)) for _ in range(25)]
                 + [(0.0, above(30.0)), (0.5, 40.0), (0.5, 100.0), (10.0, above(30.0)), (1.5, 31.0)])
    big = []
    for _ in range(15):
        v = rng.uniform(20.0, 200.0)
        big.append((v, 1.5 * v * rng.uniform(0.3, 0.999)))
    for v in (30.0, 60.0, 100.0):
        big += [(v, below(1.5 * v)), (v, 1.5 * v), (v, above(1.5 * v))]
    t.add_struve("real_large_order", big + [(200.0, 500.0), (25.0, 30.0)])
    t.add_struve("real_neg_half", [(-rng.randint(0, 10) - 0.5, logu(0.1, 200.0)) for _ in range(15)])
    t.add_struve("real_neg_x", [(int_order(0, 8), -logu(0.1, 30.0)) for _ in range(15)])
    return t


# --------------------------------------------------------------- complex path

def complex_rows():
    t = Table()
    # The boundaries of the real paths, just outside: x beyond 28 and orders
    # beyond 30 for I, orders beyond 31 for K, non-integer orders on the
    # positive axis for H, Y, K, and K scaled where kn is no longer normal.
    t.add("Iv", "cx_boundary", [(1.0, above(28.0)), (1.0, 28.5), (30.5, 1.0), (above(30.0), 3.0), (2.0, -28.5),
                                (-2.0, 40.0), (5.5, 100.0), (0.5, -1.0), (2.5, -3.0), (-30.5, 2.0)])
    t.add("Ie", "cx_boundary", [(1.0, above(28.0)), (1.0, 500.0), (30.5, 1.0), (0.5, -1.0), (-3.0, -600.0)])
    t.add("Kv", "cx_boundary", [(32.0, 1.0), (2.5, 1.0), (above(31.0), 2.0), (-40.0, 30.0), (0.5, 650.0)])
    t.add("Ke", "cx_boundary", [(0.0, 706.0), (0.0, 708.0), (0.0, 800.0), (3.0, 3e4), (31.0, 720.0),
                                (2.5, 1.0), (32.0, 5.0)])
    t.add("Yv", "cx_boundary", [(2.5, 3.0), (-2.5, 3.0), (0.3, 1e-3), (10.25, 50.0), (-7.75, 20.0)])
    t.add("Ye", "cx_boundary", [(2.5, 3.0), (-0.5, 10.0)])
    for fn in ("H1v", "H2v", "H1e", "H2e"):
        t.add(fn, "cx_boundary", [(2.5, 3.0), (2.0, -3.0), (-1.5, 0.5), (0.0, -1e-3)])
    # J at negative x of non-integer order; negative non-integer orders
    # beyond 500 where the real kernel refuses.
    t.add("Jv", "cx_boundary", [(2.5, -2.0), (0.3, -1.0), (-600.5, 1000.0), (-700.25, 800.0)])
    # On and next to the negative real axis (arg z = pi, and just above and
    # below the cut).
    axis = []
    for _ in range(6):
        v, x = nonint(rng, -10, 10), logu(0.1, 50.0)
        axis += [(v, complex(-x, 0.0)), (v, complex(-x, 1e-10 * x)), (v, complex(-x, -1e-10 * x))]
    for fn in ("Jv", "Yv", "Iv", "Kv", "H1v", "H2v", "Je", "Ke"):
        t.add(fn, "cx_negative_axis", axis)
    # Negative orders, reflected: integer and not, plain and scaled.
    neg = []
    for _ in range(12):
        v = -nonint(rng, 0, 40) if rng.random() < 0.7 else -int_order(1, 40)
        r = logu(0.1, 100.0)
        a = rng.uniform(-math.pi * 0.99, math.pi * 0.99)
        neg.append((v, complex(r * math.cos(a), r * math.sin(a))))
    neg += [(-2.0, complex(1.5, 2.0)), (-3.0, complex(1.5, 2.0)), (-0.5, complex(1.5, 2.0)),
            (-2.5, complex(40.0, 1.0)), (-1.5, complex(0.0, 3.0))]
    for fn in ("H1v", "H1e", "H2v", "H2e", "Jv", "Je", "Yv", "Ye", "Iv", "Ie", "Kv", "Ke"):
        t.add(fn, "cx_negative_order", neg)
    # Negative non-integer orders on the real axis and far out.
    # (Beyond |z| = 32768 the drivers report a partial loss: the tests of the
    # wrappers take those points with the switch off.)
    t.add("Yv", "cx_negative_order", [(-2.5, 30000.0), (-7.3, 3.0)])
    t.add("Iv", "cx_negative_order", [(-2.5, 30000j), (-0.25, 29.0)])
    # Spherical functions: y, h1, h2 always by the drivers; j at x <= 0 and
    # complex z; the principal root on both sides of the cut.
    sp = []
    for _ in range(12):
        v = int_order(-5, 20) if rng.random() < 0.6 else nonint(rng, -5, 20)
        r = logu(0.01, 100.0)
        a = rng.uniform(-math.pi * 0.99, math.pi)
        sp.append((v, complex(r * math.cos(a), r * math.sin(a))))
    sp += [(0.0, -1.0), (2.0, complex(-2.0, 0.5)), (2.0, complex(-2.0, -0.5)), (1.5, complex(0.0, -3.0))]
    reals = [(int_order(0, 20), logu(0.01, 200.0)) for _ in range(10)] + [(-3.0, 30000.0), (-1.0, 2.0)]
    for fn in ("jv", "yv", "h1v", "h2v"):
        t.add(fn, "cx_spherical", sp)
    for fn in ("yv", "h1v", "h2v"):
        t.add(fn, "cx_spherical_real", reals)
    t.add("jv", "cx_spherical_real", [(v, -x) for v, x in reals[:10]])
    # Airy functions: complex argument in every sector, plain and scaled;
    # the scaled ones on the real axis too; real x beyond the kernel's
    # range, where the values are still doubles.
    az = []
    for k in range(16):
        r = logu(0.01, 60.0)
        a = -math.pi + (k + rng.random()) * 2 * math.pi / 16
        az.append(complex(r * math.cos(a), r * math.sin(a)))
    az += [complex(-5.0, 1e-8), complex(-5.0, -1e-8), complex(0.0, 10.0), complex(3.0, -3.0)]
    for fn in ("Ai", "Aip", "Bi", "Bip", "Ae", "Aep", "Be", "Bep"):
        t.add_airy(fn, "cx_complex", az)
    ar = [rng.uniform(-50.0, 200.0) for _ in range(10)] + [0.0, 2.0, -3.0, 104.0, 200.0]
    for fn in ("Ae", "Aep", "Be", "Bep"):
        t.add_airy(fn, "cx_scaled_real", ar)
    # (Ai and Ai' are subnormal there: their behaviour is tested apart.)
    t.add_airy("Bi", "cx_beyond", [above(103.892), 104.0, 104.3])
    t.add_airy("Bip", "cx_beyond", [above(103.892), 104.0])
    return t


def main():
    head = __doc__.split("\n\n")[0] + "\n"
    gen = "Generated by tools/gen_bessel_wrappers.py (mpmath, seed 20261225)."
    real = real_rows()
    cx = complex_rows()
    refgen.write("bessel_wrappers_real", 2, real.rows, head + "Real paths.  " + gen)
    refgen.write("bessel_wrappers_struve", 2, real.struve, head + "Struve function.  " + gen)
    refgen.write("bessel_wrappers_complex", 2, cx.rows, head + "Complex path.  " + gen)
    refgen.write("bessel_wrappers_airy_real", 1, real.airy, head + "Airy functions, real path.  " + gen)
    refgen.write("bessel_wrappers_airy_complex", 1, cx.airy, head + "Airy functions, complex path.  " + gen)


if __name__ == "__main__":
    main()
