"""Reference tables for the Legendre functions and spherical harmonics.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20240714); the tables are rewritten identically on every run:

  tests/data/legendre_plm.ref.csv    Plm: integer and real degrees
  tests/data/legendre_qlm.ref.csv    Qlm
  tests/data/legendre_norm.ref.csv   plm (normalised functions)
  tests/data/legendre_ylm.ref.csv    Ylm
  tests/data/legendre_yl.csv         Yl: every row of a few sequences
                                     (columns l, theta, phi, m, re, im)

Conventions: Plm(l, m, x) = P_l^m(x) = (-1)^m (1 - x^2)^(m/2) d^m P_l/dx^m
for integer l, the Ferrers function P^m_l(x) (mpmath legenp type 2) for real
l and 0 <= x < 1, P^(-|m|) for a negative order; degrees l and -l - 1 give
the same functions.  Qlm is the Ferrers function of the second kind (legenq
type 2).  plm(l, m, x) = sqrt((2l + 1)/2 (l - m)!/(l + m)!) P_l^m(x);
Ylm(l, m, theta, phi) = plm(l, m, cos theta) e^(i m phi)/sqrt(2 pi), for
theta in [-pi, pi] (so |sin theta| enters, not sin theta).  Integer degrees
are evaluated by the three-term recurrence in mpmath at 60 digits (checked
against legenp on a sample); real degrees by legenp/legenq at 60 and 100
digits, which must agree.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

rng = random.Random(20240714)
mp.dps = 60

if "--psi" in sys.argv:
    # psi(k) = H_(k-1) - gamma for k = 1 ... 53, correctly rounded, for the
    # series of Q in legendre/dxlegf.cpp.
    vals = [mpmath.harmonic(k - 1) - mpmath.euler for k in range(1, 54)]
    print("static const double PSI_INTEGER[53] = {")
    for i in range(0, 53, 3):
        print("    " + " ".join("%s," % repr(float(v)) for v in vals[i:i + 3]))
    print("};")
    sys.exit(0)


def stable(f):
    """f at 60 and at 100 digits; the two must agree to 1e-35."""
    def g(*args):
        with mp.workdps(60):
            a = f(*args)
        with mp.workdps(100):
            b = f(*args)
        if abs(a - b) > mpf(10) ** -35 * abs(b):
            raise RuntimeError("unstable reference value at %r: %s vs %s" % (args, a, b))
        return b
    return g


def plm_int(l, m, x, s=None):
    """P_l^m(x) for integers l, m by the recurrence in the degree, any real x
    for m = 0, |x| <= 1 otherwise; s = sqrt(1 - x^2) when given (at x =
    cos(theta) for tiny theta, 1 - x^2 is lost at any working precision)."""
    x = mpf(x)
    if l < 0:
        l = -l - 1
    neg = m < 0
    m = abs(m)
    if l < m:
        return mpf(0)
    with mp.workdps(60 + l // 200):
        if m == 0:
            p1, p2 = mpf(1), mpf(0)
        else:
            if s is None:
                s = mpmath.sqrt((1 - x) * (1 + x))
            p1 = (-1) ** m * mpmath.fac2(2 * m - 1) * s ** m
            p2 = mpf(0)
        for k in range(m + 1, l + 1):
            p1, p2 = (x * (2 * k - 1) * p1 - (k + m - 1) * p2) / (k - m), p1
        if neg:
            p1 = (-1) ** m * p1 * mpmath.factorial(l - m) / mpmath.factorial(l + m)
        return +p1


def norm_int(l, m, x, s=None):
    if l < 0:
        l = -l - 1
    if l < abs(m):
        return mpf(0)
    with mp.workdps(60 + l // 200):
        return mpmath.sqrt(mpf(2 * l + 1) / 2 * mpmath.factorial(l - m) / mpmath.factorial(l + m)) \
            * plm_int(l, m, x, s)


# The recurrence against mpmath's own function on a sample.
for (l, m, x) in [(5, 2, 0.3), (7, -3, -0.6), (12, 0, 0.99), (3, 3, -0.2), (40, 17, 0.7)]:
    ref = mpmath.legenp(l, m, mpf(x), type=2)
    assert abs(plm_int(l, m, x) - ref) <= mpf(10) ** -40 * abs(ref), (l, m, x)

# Inputs as mpf: a Python float handed to mpmath may be read as its short
# decimal text rather than as the double it is.
legenp = stable(lambda n, m, x: mpmath.legenp(mpf(n), m, mpf(x), type=2))
legenq = stable(lambda n, m, x: mpmath.legenq(mpf(n), m, mpf(x), type=2, zeroprec=1000))


def logu(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def real_degree(lo, hi):
    """A degree in [lo, hi] that is not an integer."""
    while True:
        v = rng.uniform(lo, hi)
        if v != math.floor(v):
            return v


def near_one():
    """x = 1 - d or -1 + d at log-uniform d in [2^-52, 1e-3]."""
    d = logu(2.0 ** -52, 1e-3)
    return 1 - d


def representable(v):
    a = abs(v)
    return a == 0 or mpf("2.2250738585072014e-308") <= a <= mpf("1.7976931348623157e308")


rows = {"plm": [], "qlm": [], "norm": [], "ylm": []}


def add(table, name, region, args, value):
    if not representable(value):
        return
    rows[table].append(refgen.row(name, region, args, value))


def negative_degrees(count, lowest, table, name, region, f):
    """count rows at degrees in [lowest, -1], orders |m| <= -l - 1 and x in [-1, 1]."""
    for _ in range(count):
        l = rng.randint(lowest, -1)
        m = rng.randint(-(-l - 1), -l - 1)
        x = rng.uniform(-1, 1)
        add(table, name, region, [l, m, x], f(l, m, x))


# --- Plm, integer degree ---------------------------------------------------
for _ in range(60):
    l = rng.randint(0, 20)
    m = rng.randint(0, l)
    x = rng.uniform(-1, 1)
    add("plm", "Plm", "int_low", [l, m, x], plm_int(l, m, x))
negative_degrees(50, -20, "plm", "Plm", "int_negative_degree", plm_int)
for _ in range(60):
    l = rng.randint(1, 60)
    m = -rng.randint(1, l)
    x = rng.uniform(-1, 1)
    add("plm", "Plm", "int_negative_order", [l, m, x], plm_int(l, m, x))
for _ in range(60):
    m = rng.randint(20, 150)
    l = m + rng.randint(0, 60)
    x = rng.uniform(-1, 1) if rng.random() < 0.5 else rng.uniform(0.9, 1) * rng.choice([-1, 1])
    add("plm", "Plm", "int_orders", [l, m, x], plm_int(l, m, x))
for _ in range(40):
    m = rng.randint(20, 150)
    l = m + rng.randint(0, 40)
    x = rng.uniform(-1, 1)
    add("plm", "Plm", "int_orders_negative", [l, -m, x], plm_int(l, -m, x))
for _ in range(50):
    l = rng.randint(1, 40)
    m = rng.randint(0, min(l, 5))
    x = near_one() * rng.choice([-1, 1])
    add("plm", "Plm", "int_near_one", [l, m, x], plm_int(l, m, x))
for _ in range(40):
    l = rng.randint(1, 40)
    m = rng.randint(0, l)
    x = logu(1e-300, 1e-3) * rng.choice([-1, 1])
    add("plm", "Plm", "int_near_zero", [l, m, x], plm_int(l, m, x))
for _ in range(40):
    l = rng.randint(1, 30)
    x = logu(1.0000001, 1e6) * rng.choice([-1, 1])
    add("plm", "Plm", "int_outside", [l, 0, x], plm_int(l, 0, x))
for _ in range(25):
    l = rng.choice([rng.randint(1000, 5000), rng.randint(5000, 30000)])
    x = rng.uniform(-1, 1)
    add("plm", "Plm", "int_large", [l, 0, x], plm_int(l, 0, x))
for l in [30000, 29999]:
    for x in [0.5, -0.25, 0.999]:
        add("plm", "Plm", "int_large", [l, 0, x], plm_int(l, 0, x))
for _ in range(15):
    l = rng.randint(1000, 4000)
    m = rng.randint(1, 10)
    x = rng.uniform(-1, 1)
    add("plm", "Plm", "int_large_order", [l, m, x], plm_int(l, m, x))

# --- Plm, real degree -------------------------------------------------------
for _ in range(60):
    n = real_degree(-0.5, 30)
    m = rng.randint(0, 6)
    x = rng.uniform(0, 1)
    add("plm", "Plm", "real_degree", [n, m, x], legenp(n, m, x))
for _ in range(40):
    n = real_degree(-0.5, 30)
    m = rng.randint(1, 10)
    x = rng.uniform(0, 1)
    add("plm", "Plm", "real_negative_order", [n, -m, x], legenp(n, -m, x))
for _ in range(30):
    n = real_degree(-30, -0.5000001)
    m = rng.randint(-4, 4)
    x = rng.uniform(0, 1)
    add("plm", "Plm", "real_negative_degree", [n, m, x], legenp(-n - 1, m, x))
for _ in range(30):
    n = real_degree(0, 20)
    m = rng.randint(0, 3)
    x = near_one()
    add("plm", "Plm", "real_near_one", [n, m, x], legenp(n, m, x))
for _ in range(20):
    n = real_degree(100, 3000)
    m = rng.randint(0, 3)
    x = rng.uniform(0, 1)
    add("plm", "Plm", "real_large", [n, m, x], legenp(n, m, x))
for _ in range(20):
    m = rng.randint(20, 160)
    n = real_degree(m, m + 40)
    x = rng.uniform(0.2, 1)
    add("plm", "Plm", "real_orders", [n, m, x], legenp(n, m, x))
for n in [0.5, 1.5, 2.25]:
    add("plm", "Plm", "real_zero", [n, 0, 0.0], legenp(n, 0, 0))
    add("plm", "Plm", "real_zero", [n, 1, 0.0], legenp(n, 1, 0))

# --- Qlm --------------------------------------------------------------------
for _ in range(60):
    n = rng.uniform(-0.5, 30) if rng.random() < 0.7 else float(rng.randint(0, 30))
    m = rng.randint(0, 6)
    x = rng.uniform(0, 1)
    add("qlm", "Qlm", "degree", [n, m, x], legenq(n, m, x))
for _ in range(30):
    n = rng.uniform(-0.5, 20) if rng.random() < 0.5 else float(rng.randint(0, 20))
    m = rng.randint(0, 3)
    x = near_one()
    add("qlm", "Qlm", "near_one", [n, m, x], legenq(n, m, x))
for _ in range(20):
    m = rng.randint(7, 60)
    n = rng.uniform(0, 80)
    x = rng.uniform(0, 0.95)
    add("qlm", "Qlm", "orders", [n, m, x], legenq(n, m, x))
for _ in range(15):
    n = rng.uniform(100, 3000) if rng.random() < 0.5 else float(rng.randint(100, 3000))
    m = rng.randint(0, 2)
    x = rng.uniform(0, 1)
    add("qlm", "Qlm", "large", [n, m, x], legenq(n, m, x))
for n in [0.0, 1.0, 2.0, 0.5, 3.75]:
    for m in [0, 1, 2]:
        add("qlm", "Qlm", "zero", [n, m, 0.0], legenq(n, m, 0))

# --- plm --------------------------------------------------------------------
for _ in range(60):
    l = rng.randint(0, 30)
    m = rng.randint(-l, l)
    x = rng.uniform(-1, 1)
    add("norm", "plm", "low", [l, m, x], norm_int(l, m, x))
negative_degrees(40, -30, "norm", "plm", "negative_degree", norm_int)
for _ in range(50):
    m = rng.choice([rng.randint(27, 160), rng.randint(160, 1000)])
    l = m + rng.randint(0, 100)
    x = rng.uniform(-1, 1) if rng.random() < 0.5 else rng.uniform(-0.3, 0.3)
    m *= rng.choice([-1, 1])
    add("norm", "plm", "orders", [l, m, x], norm_int(l, m, x))
for _ in range(40):
    l = rng.randint(1, 40)
    m = rng.randint(0, min(l, 4))
    x = near_one() * rng.choice([-1, 1])
    add("norm", "plm", "near_one", [l, m, x], norm_int(l, m, x))
for _ in range(25):
    l = rng.choice([rng.randint(1000, 5000), rng.randint(5000, 30000)])
    m = rng.choice([0, 0, 1, 5])
    x = rng.uniform(-1, 1)
    add("norm", "plm", "large", [l, m, x], norm_int(l, m, x))
for x in [0.5, -0.75, 0.0]:
    add("norm", "plm", "large", [30000, 0, x], norm_int(30000, 0, x))
for _ in range(20):
    l = rng.randint(1, 20)
    x = logu(1.0000001, 1e3) * rng.choice([-1, 1])
    add("norm", "plm", "outside", [l, 0, x], norm_int(l, 0, x))


# --- Ylm --------------------------------------------------------------------
def ylm(l, m, theta, phi):
    c = mpmath.cos(mpf(theta))
    return norm_int(l, m, c, abs(mpmath.sin(mpf(theta)))) * mpmath.expjpi(m * mpf(phi) / mp.pi) / mpmath.sqrt(2 * mp.pi)


for _ in range(80):
    l = rng.randint(0, 40)
    m = rng.randint(-l, l)
    th = rng.uniform(-math.pi, math.pi)
    ph = rng.uniform(-2 * math.pi, 2 * math.pi)
    add("ylm", "Ylm", "low", [l, m, th, ph], ylm(l, m, th, ph))
for _ in range(40):
    m = rng.randint(30, 300)
    l = m + rng.randint(0, 60)
    th = rng.uniform(-math.pi, math.pi)
    ph = rng.uniform(-math.pi, math.pi)
    add("ylm", "Ylm", "orders", [l, m, th, ph], ylm(l, m, th, ph))
for _ in range(30):
    l = rng.randint(1, 30)
    m = rng.randint(0, min(l, 3))
    th = logu(1e-8, 1e-2) * rng.choice([-1, 1])
    if rng.random() < 0.5:
        th = math.copysign(math.pi - abs(th), th)
    add("ylm", "Ylm", "poles", [l, m, th, 0.75], ylm(l, m, th, 0.75))
for th in [math.pi, -math.pi, 0.0]:
    for (l, m) in [(0, 0), (3, 0), (4, 1), (5, 0)]:
        add("ylm", "Ylm", "poles", [l, m, th, 0.3], ylm(l, m, th, 0.3))

# --- Yl: every row of a few sequences --------------------------------------
yl = []
cases = [(0, 1.0, 0.5), (2, 0.7, 0.3), (5, -2.0, 1.25), (12, 3.0, -0.75), (40, 0.4, 2.0),
         (120, -1.1, 0.1), (310, 0.1, 0.2), (60, 1e-6, 0.0), (20, 1e-200, 0.5), (2, 1e-300, 0.5),
         (3, 5e-324, 0.5), (25, 3.1415926535897931, 0.9), (400, 1.5707963267948966, -1.0)]
for (l, th, ph) in cases:
    for m in range(l + 1):
        v = ylm(l, m, th, ph)
        re, im = mpmath.re(v), mpmath.im(v)
        yl.append(",".join([refgen.fmt_in(l), refgen.fmt_in(th), refgen.fmt_in(ph), str(m),
                            refgen.fmt_out(re), refgen.fmt_out(im) if im != 0 else "0"]))

refgen.write("legendre_plm", 3, rows["plm"], """
Plm: associated Legendre functions with the factor (-1)^m; integer degrees by
the recurrence at 60+ digits, real degrees as Ferrers functions (legenp).
Generated by tools/gen_legendre.py (mpmath, seed 20240714).""")
refgen.write("legendre_qlm", 3, rows["qlm"], """
Qlm: Ferrers functions of the second kind (legenq type 2), 0 <= x < 1.
Generated by tools/gen_legendre.py (mpmath, seed 20240714).""")
refgen.write("legendre_norm", 3, rows["norm"], """
plm: normalised associated Legendre functions sqrt((2l+1)/2 (l-m)!/(l+m)!) P_l^m.
Generated by tools/gen_legendre.py (mpmath, seed 20240714).""")
refgen.write("legendre_ylm", 4, rows["ylm"], """
Ylm: plm(l, m, cos theta) e^(i m phi)/sqrt(2 pi), theta in [-pi, pi].
Generated by tools/gen_legendre.py (mpmath, seed 20240714).""")
path = os.path.join(refgen.DATA, "legendre_yl.csv")
with open(path, "w") as f:
    f.write("# Yl(l, theta, phi): row m = Ylm(l, m, theta, phi), m = 0 ... l.\n")
    f.write("# Generated by tools/gen_legendre.py (mpmath, seed 20240714).\n")
    f.write("l,theta,phi,m,re,im\n")
    for r in yl:
        f.write(r + "\n")
print("wrote %s (%d rows)" % (os.path.relpath(path), len(yl)))


# --- Values at the ends of the double range ---------------------------------
# function,l,m,x,expected: a value between 2^1022 and DBL_MAX, values below
# 2^-1022 (subnormal or 0 in a double) and beyond DBL_MAX (an overflow).
ext = []
for (name, l, m, x) in [("Qlm", 0.25, 155, 0.5), ("Qlm", 0.25, 154, 0.5), ("Qlm", 0.25, 156, 0.5),
                        ("Plm", 1.5, -150, 0.9), ("Plm", 1.5, -150, 0.66), ("Plm", 1.5, -150, 0.62),
                        ("Plm", 2.5, -152, 0.64), ("Plm", 0.5, 170, 0.3)]:
    f = legenq if name == "Qlm" else legenp
    v = f(l, m, x)
    ext.append(",".join([name, refgen.fmt_in(l), refgen.fmt_in(m), refgen.fmt_in(x), refgen.fmt_out(v)]))
path = os.path.join(refgen.DATA, "legendre_extremes.csv")
with open(path, "w") as f:
    f.write("# Plm and Qlm at values outside [2^-1022, 2^1022].\n")
    f.write("# Generated by tools/gen_legendre.py (mpmath, seed 20240714).\n")
    f.write("function,l,m,x,value\n")
    for r in ext:
        f.write(r + "\n")
print("wrote %s (%d rows)" % (os.path.relpath(path), len(ext)))


# --- Runs of degrees and orders of the extended-range routines --------------
# routine,kind,nu1,nudiff,mu1,mu2,arg,index,value.  dxlegf_ at theta = arg:
# kind 1 P^(-mu), 2 Q^mu, 3 P^mu, 4 (-1)^mu sqrt((nu + 1/2)(nu - mu)!/(nu +
# mu)!) P^mu; dxnrmp_ (kind = mode, arg = x or theta) gives
# sqrt((2n + 1)/2 (n - mu)!/(n + mu)!) (-1)^mu P^mu_n.
def dxlegf_value(kind, nu, mu, theta):
    x = mpmath.cos(mpf(theta))
    if kind == 1:
        return mpmath.legenp(mpf(nu), -mu, x, type=2)
    if kind == 2:
        return mpmath.legenq(mpf(nu), mu, x, type=2)
    if nu == int(nu) and mu > nu:
        return mpf(0)
    p = mpmath.legenp(mpf(nu), mu, x, type=2)
    if kind == 3:
        return p
    return (-1) ** mu * mpmath.sqrt((mpf(nu) + 0.5) * mpmath.factorial(nu - mu) / mpmath.factorial(nu + mu)) * p


runs = []
for (kind, nu1, nudiff, mu1, mu2, theta) in [
        (3, 0.3, 10, 2, 2, 0.7), (1, 2.75, 6, 3, 3, 1.2), (2, 0.6, 8, 0, 0, 1.1), (2, 0.6, 8, 1, 1, 0.4),
        (2, 0.6, 8, 3, 3, 1.1), (2, 2.0, 5, 4, 4, 0.8), (1, 5.5, 0, 0, 6, 0.9), (3, 7.0, 0, 0, 9, 0.5),
        (3, 4.25, 0, 1, 5, 1.3), (2, 3.5, 0, 0, 5, 0.6), (4, 6.0, 0, 0, 8, 1.2), (4, 4.0, 4, 2, 2, 0.3),
        (3, 1.0, 0, 0, 0, 1.5707963267948966), (3, 40.5, 0, 30, 30, 0.2)]:
    count = (mu2 - mu1) + nudiff + 1
    for i in range(count):
        nu = nu1 + (i if nudiff else 0)
        mu = mu1 + (0 if nudiff else i)
        v = dxlegf_value(kind, nu, mu, theta)
        runs.append(",".join(["dxlegf", str(kind), refgen.fmt_in(nu1), str(nudiff), str(mu1), str(mu2),
                              refgen.fmt_in(theta), str(i), refgen.fmt_out(v)]))
for (mode, n, mu1, mu2, arg) in [(1, 10, 0, 12, 0.3), (1, 7, 2, 5, -0.85), (2, 10, 0, 10, 2.5), (2, 9, 0, 9, -0.2),
                                 (2, 60, 50, 60, 1e-3), (1, 25, 0, 25, 0.999999)]:
    for i in range(mu2 - mu1 + 1):
        mu = mu1 + i
        x = mpf(arg) if mode == 1 else mpmath.cos(mpf(arg))
        if mu > n:
            v = mpf(0)
        else:
            v = (-1) ** mu * mpmath.sqrt(mpf(2 * n + 1) / 2 * mpmath.factorial(n - mu) / mpmath.factorial(n + mu)) \
                * plm_int(n, mu, x)
        runs.append(",".join(["dxnrmp", str(mode), str(n), "0", str(mu1), str(mu2), refgen.fmt_in(arg), str(i),
                              refgen.fmt_out(v)]))
path = os.path.join(refgen.DATA, "legendre_runs.csv")
with open(path, "w") as f:
    f.write("# Runs of degrees and orders of dxlegf_ and dxnrmp_ (see tools/gen_legendre.py).\n")
    f.write("# Generated by tools/gen_legendre.py (mpmath, seed 20240714).\n")
    f.write("routine,kind,nu1,nudiff,mu1,mu2,arg,index,value\n")
    for r in runs:
        f.write(r + "\n")
print("wrote %s (%d rows)" % (os.path.relpath(path), len(runs)))
