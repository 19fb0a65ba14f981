"""Reference tables of the gamma family: lgam, rgam, Psi, sfact, binomial,
beta and lbeta, real and complex.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_gamma.py

It writes tests/data/gamma_real.ref.csv (one-argument functions of a real
argument), tests/data/gamma_two.ref.csv (binomial, beta, lbeta of real
arguments) and tests/data/gamma_complex.ref.csv (complex arguments).  Points
are drawn from random.Random(SEED) with SEED = 20240603, and the fixed points
sit on both sides of every switch point of the kernels: lgam at 13, 1000,
1e8, -34 and 2.556348e305; rgam at 34.84 and -34.034 (and where 1/gamma
leaves the normal range, 171.6); Psi at 10 and 1e17; sfact at 35 and 60;
binomial at a = 56; beta and lbeta where |a + b| or one argument passes
171.62; for complex arguments all four quadrants, large |Im z| (where the
tangent of the reflection saturates), the reflection region Re z < 0.5, the
lines Re z = -0.5, -2.5, ... and the neighbourhood of the poles.  Dense
points, from streams of their own (seeds SEED + 1, + 2, + 3, + 6), sit
where the kernels sum series next to the zeros: lgam on [0.5, 2.5], within
3/4 of 1 and 2 and within 3/2 of 1, 2 and 3 (complex), Psi on [0.5, 3],
within 0.54 of x0 = 1.4616... and x0 -+ 1, and within 1/4 of its zeros in
(-n, -n + 1) up to n = 100 (the tabled zeros; a few more beyond).  Complex
beta gets points of its own (seed SEED + 7) where the shift steps switch
and next to the poles; the zeros of Psi beyond -100, up to n = 2^47 - 1,
get theirs (seed SEED + 8).

With --series it prints instead the coefficient tables of
kernels/gamma_series.h (computed with mpmath at 60 digits) and writes no
file.

Conventions the expected values follow (those of the user functions):
- lgam(x) for real x < 0: ln|gamma(x)| - ceil(-x) pi i, the value on the
  upper side of the cut (mpmath's loggamma there); complex z: the principal
  branch, mpmath's loggamma.
- lbeta(a, b) for real a, b: ln|B(a, b)| - m pi i with m = ceil(-a) [a < 0]
  + ceil(-b) [b < 0] - ceil(-(a + b)) [a + b < 0].  With a complex argument:
  g(a) + g(b) - g(a + b) where g is loggamma for a complex value and
  ln|gamma(x)| + ceil(-x) pi i for a real x < 0.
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

SEED = 20240603
rnd = random.Random(SEED)
PI = mpmath.pi


def c_table(name, values, per_line=3):
    """A static const C++ table of doubles (round-trip text)."""
    text = [repr(float(v)) for v in values]
    lines = ["static const double %s[%d] = {" % (name, len(text))]
    for i in range(0, len(text), per_line):
        lines.append("    " + ", ".join(text[i:i + per_line]) + ",")
    return "\n".join(lines + ["};"])


def psi_zero(n):
    """The zero of psi in (-n, -n + 1) for n >= 1, the positive zero for
    n = 0, to 60 digits."""
    if n == 0:
        return mpmath.findroot(mpmath.digamma, mpmath.mpf("1.46"))
    eps = mpmath.mpf(10) ** -40
    return mpmath.findroot(mpmath.digamma, (-n + eps, -n + 1 - eps), solver="anderson")


def hi_lo(x):
    hi = float(x)
    return hi, float(x - hi)


NEG_ZEROS = 100


def series_tables():
    """The tables of kernels/gamma_series.h."""
    # ln gamma(2 + t) = (1 - gamma) t + sum_k (-1)^k (zeta(k) - 1) t^k / k,
    # k = 2 ... 38, highest power first.
    lgs = [1 - mpmath.euler] + [(-1) ** k * (mpmath.zeta(k) - 1) / k for k in range(2, 39)]
    print(c_table("LGS", reversed(lgs)))
    # The same series to t^140 for the wider disks of the complex kernel,
    # which sums 56, 65, 76, 90, 108 or 140 terms for |t| up to 1, 1.1,
    # 1.2, 1.3, 1.4 or 1.5: the omitted terms stay below 2^-61 there.
    with mpmath.workdps(60):
        lgw = [1 - mpmath.euler] + [(-1) ** k * (mpmath.zeta(k) - 1) / k for k in range(2, 141)]
        for n, r in [(56, 1.0), (65, 1.1), (76, 1.2), (90, 1.3), (108, 1.4), (140, 1.5)]:
            tail = sum(abs((mpmath.zeta(k) - 1) / k) * mpf(r) ** k for k in range(n + 1, 700))
            assert tail < mpf(2) ** -61, (n, tail)
    print(c_table("LGW", reversed(lgw)))
    # The positive zero of psi and its series psi^(k)(x0)/k!, k = 40 ... 1.
    with mpmath.workdps(80):
        x0 = psi_zero(0)
        print("PSI_ROOT_HI = %r, PSI_ROOT_LO = %r" % hi_lo(x0))
        psr = [mpmath.polygamma(k, x0) / mpmath.factorial(k) for k in range(1, 41)]
        print(c_table("PSR", reversed(psr)))
    # The zeros in (-n, -n + 1), n = 1 ... NEG_ZEROS, as hi, lo.
    zeros = []
    for n in range(1, NEG_ZEROS + 1):
        z = psi_zero(n)
        assert -n < z < -n + 1 and abs(mpmath.digamma(z)) < mpmath.mpf(10) ** -50
        zeros += hi_lo(z)
    print(c_table("PSI_NEG_ROOTS", zeros, per_line=2))


if "--series" in sys.argv:
    series_tables()
    sys.exit(0)


def uniform(a, b, n):
    return [rnd.uniform(a, b) for _ in range(n)]


def logu(a, b, n):
    """n points log-uniform in [a, b] (a, b > 0)."""
    la, lb = math.log(a), math.log(b)
    return [math.exp(rnd.uniform(la, lb)) for _ in range(n)]


def near(x, n, lo=1e-12, hi=1e-2):
    """n points on both sides of x at log-uniform distances."""
    out = []
    for d in logu(lo, hi, n):
        out.append(x + d if rnd.random() < 0.5 else x - d)
    return out


# The dense points next to the zeros of ln gamma and psi come from streams
# of their own, so that adding them leaves every other point as it was.
dense_lgam = random.Random(SEED + 1)
dense_psi = random.Random(SEED + 2)


def neighbours(x, n):
    """The n doubles on each side of x."""
    out, lo, hi = [], x, x
    for _ in range(n):
        lo, hi = math.nextafter(lo, -math.inf), math.nextafter(hi, math.inf)
        out += [lo, hi]
    return out


def dense_near(rng, x, n, lo, hi):
    """n points on both sides of x at log-uniform distances in [lo, hi]."""
    out = []
    for _ in range(n):
        d = math.exp(rng.uniform(math.log(lo), math.log(hi)))
        out.append(x + d if rng.random() < 0.5 else x - d)
    return out


def dense_disk(rng, c, n, lo, hi):
    """n complex points around c at log-uniform distances in [lo, hi], at
    uniform angles."""
    out = []
    for _ in range(n):
        r = math.exp(rng.uniform(math.log(lo), math.log(hi)))
        a = rng.uniform(0.0, 2.0 * math.pi)
        out.append(complex(c + r * math.cos(a), r * math.sin(a)))
    return out


def lgam_real(x):
    x = mpf(x)
    v = mpmath.log(abs(mpmath.gamma(x))) if abs(x) < 1e6 else mpmath.loggamma(abs(x)).real
    if x < 0 and abs(x) >= 1e6:
        v = mpmath.log(PI / abs(x * mpmath.sinpi(x))) - mpmath.loggamma(-x).real
    im = -mpmath.ceil(-x) * PI if x < 0 else 0
    return mpc(v, im)


def lgam_cut(x):
    """ln|gamma(x)| with +ceil(-x) pi i, the real term of clbeta."""
    x = mpf(x)
    v = mpmath.log(abs(mpmath.gamma(x)))
    return mpc(v, mpmath.ceil(-x) * PI if x < 0 else 0)


def g_term(z):
    z = complex(z)
    if z.imag == 0:
        return lgam_cut(z.real)
    return mpmath.loggamma(mpc(z.real, z.imag))


def is_pole(x):
    return x <= 0 and x == math.floor(x)


# ---------------------------------------------------------------------------
# One-argument functions of a real argument.
real_rows = []


def add(f, region, x, value):
    real_rows.append(row(f, region, [x], value))


# lgam
for x in [1.0, 2.0, 3.0, 0.5, 1.5, 2.5, 12.5, 12.999999999999998]:
    add("lgam", "recurrence", x, lgam_real(x))
for x in uniform(2.05, 13.0, 40) + uniform(0.05, 0.95, 15) + uniform(1.05, 1.95, 10):
    add("lgam", "recurrence", x, lgam_real(x))
# Next to the zeros at 1 and 2 the relative error grows as 1/|x - 1|.
for x in near(1.0, 8, 1e-6, 1e-2) + near(2.0, 8, 1e-6, 1e-2):
    add("lgam", "zeros", x, lgam_real(x))
# There the series in x - 1 and x - 2 take over, on [0.5, 2.5]: the doubles
# next to 1 and 2, points down to 1e-15 away, and the ends of the windows.
for x in (neighbours(1.0, 4) + neighbours(2.0, 4) + dense_near(dense_lgam, 1.0, 24, 1e-15, 0.5) +
          dense_near(dense_lgam, 2.0, 24, 1e-15, 0.5) + [0.5, 1.5, 2.5] + neighbours(0.5, 1) + neighbours(1.5, 1) +
          neighbours(2.5, 1)):
    add("lgam", "zeros", x, lgam_real(x))
for x in logu(1e-17, 0.05, 15) + [-v for v in logu(1e-17, 0.05, 10)]:
    add("lgam", "small", x, lgam_real(x))
# Below 2^-60 ln|gamma(x)| = -ln|x|.  (Subnormal arguments, which the table
# reader cannot take, are in tests/gamma_test.cpp.)
for x in [2.2250738585072014e-308, -2.2250738585072014e-308, 1e-300, 3e-20, -7e-19]:
    add("lgam", "tiny", x, lgam_real(x))
for x in [13.0, 13.000000000000002] + uniform(13.0, 1000.0, 40) + [999.9999999999999, 999.5]:
    add("lgam", "stirling", x, lgam_real(x))
for x in [1000.0, 1000.0000000000001] + logu(1000.0, 1e8, 30) + [99999999.99999999, 1e8]:
    add("lgam", "asymptotic", x, lgam_real(x))
for x in [100000000.00000001, 2.556348e305, 2.5563479999999998e305] + logu(1e8, 2.5e305, 30):
    add("lgam", "huge", x, lgam_real(x))
# Negative arguments by recurrence (-34 <= x < 0), away from the poles.
for x in [-0.5, -1.5, -2.5, -33.5, -34.0 + 1e-10, -33.999999999999993] + uniform(-34.0, 0.0, 40):
    if not is_pole(x):
        add("lgam", "negative", x, lgam_real(x))
# Reflection below -34.
for x in [-34.000000000000007, -34.5, -35.25, -170.5, -171.75, -1000.5, -1e15 - 0.5] + uniform(-200.0, -34.0, 30) + [
    -v for v in logu(200.0, 1e15, 10)
]:
    if not is_pole(x):
        add("lgam", "reflection", x, lgam_real(x))
for n in [1, 2, 3, 10, 33, 34, 35, 60]:
    for x in near(-float(n), 2, 1e-12, 1e-3):
        add("lgam", "near_poles", x, lgam_real(x))

# rgam
for x in [1.0, 2.0, 3.0, 0.5, -0.5, -1.5, 34.84, -34.0, -34.03] + uniform(-34.034, 34.844, 60):
    add("rgam", "chebyshev", x, mpmath.rgamma(x))
for x in [2.2250738585072014e-308, -1e-300, -1e-18, 1e-10, -1e-10]:
    add("rgam", "chebyshev", x, mpmath.rgamma(x))
for n in [1, 2, 5, 20, 34]:
    for x in near(-float(n), 2, 1e-13, 1e-3):
        add("rgam", "chebyshev", x, mpmath.rgamma(x))
# Above 34.84 the value is computed (it used to be reported as underflow).
for x in [34.844256272771763, 35.0, 100.0, 170.0, 171.0] + uniform(34.85, 171.0, 30):
    add("rgam", "large", x, mpmath.rgamma(x))
# 1/gamma(x) is subnormal beyond about 171.01 (and nonzero up to about 177.9;
# the deeply subnormal values are checked in tests/gamma_test.cpp).
for x in [171.1, 171.5, 171.62]:
    add("rgam", "subnormal", x, mpmath.rgamma(x))
for x in [-34.034000000000006, -34.5, -35.25, -100.75, -170.5] + uniform(-171.0, -34.04, 30):
    add("rgam", "reflection", x, mpmath.rgamma(x))
# Below -171 the value stays finite next to the integers up to about -179
# (gamma(w) of the reflection is then a product of gamma(w - m) and exact
# factors).
for x in [-35.000000000000007, -35.999999999999993, -60.0001, -99.99999, -150.000000001, -170.75, -170.999,
          -171.05, -171.0000000001, -171.999999999, -172.000001, -172.999999999, -175.0000000001,
          -174.99999999999997, -175.99999999999997]:
    add("rgam", "reflection", x, mpmath.rgamma(x))
# Exact zeros at the poles of gamma.
for x in [0.0, -1.0, -2.0, -33.0, -34.0, -35.0, -40.0, -100.0, -1e20]:
    add("rgam", "zeros", x, mpf(0))

# Psi
for n in range(1, 11):
    add("Psi", "integers", float(n), mpmath.digamma(n))
for x in uniform(0.05, 10.0, 40) + logu(1e-12, 0.05, 10):
    if x != math.floor(x):
        add("Psi", "small", x, mpmath.digamma(x))
for x in [10.0, 10.000000000000002, 11.0, 9.9999999999999982] + logu(10.0, 1e17, 40) + [
    99999999999999984.0
]:
    add("Psi", "asymptotic", x, mpmath.digamma(x))
for x in [1e17, 1.0000000000000002e17, 1e20, 1e300] + logu(1e17, 1e300, 10):
    add("Psi", "huge", x, mpmath.digamma(x))
for x in [-0.5, -1.5, -10.5, -0.25, -0.75, -1e10 - 0.5] + uniform(-40.0, 0.0, 40):
    if not is_pole(x):
        add("Psi", "negative", x, mpmath.digamma(x))
for n in [0, 1, 2, 10, 30]:
    for x in near(-float(n), 2, 1e-12, 1e-3):
        add("Psi", "near_poles", x, mpmath.digamma(x))
# The positive zero 1.4616... : the relative error grows as 1/|x - x0|.
x0 = float(mpmath.findroot(mpmath.digamma, 1.46))
for x in near(x0, 6, 1e-8, 1e-3):
    add("Psi", "root", x, mpmath.digamma(x))
# On [0.5, 3] psi sums its series at x0 (with a step of the recurrence below
# 1 and above 2): the doubles next to x0, points down to 1e-16 away, and the
# ends of the pieces.
for x in (neighbours(x0, 4) + dense_near(dense_psi, x0, 30, 1e-16, 0.46) + [0.5, 0.75, 2.5, 2.75] + neighbours(1.0, 2) +
          neighbours(2.0, 2) + neighbours(0.5, 1) + neighbours(3.0, 1)):
    add("Psi", "root", x, mpmath.digamma(x))
# A zero of psi in each (-n, -n + 1).  Within 1/4 of it psi forms the
# difference to the zero (the reflection formula would subtract two values
# of size ln n): tabled for n <= NEG_ZEROS, computed beyond.
dense_neg = random.Random(SEED + 3)
for n in [1, 2, 3, 4, 5, 7, 10, 20, 33, 50, 75, 99, 100]:
    z = psi_zero(n)
    zd = float(z)
    for x in neighbours(zd, 2) + [zd] + dense_near(dense_neg, zd, 8, 1e-16, 0.25) + [zd - 0.25, zd + 0.25]:
        if -n < x < -n + 1:
            add("Psi", "neg_zeros", x, mpmath.digamma(x))
for n in [101, 200, 1000]:
    zd = float(psi_zero(n))
    for x in dense_near(dense_neg, zd, 4, 1e-6, 0.1):
        add("Psi", "neg_zeros_beyond", x, mpmath.digamma(x))
# Beyond the table, from a stream of its own: the doubles next to the zero,
# points down to the spacing of the doubles there, the ends of the window
# |x - r| <= 1/4 and just past them, for n from 101 up to 2^47 - 1, the last
# n whose interval still holds doubles on both sides of its zero (from 2^47
# on the spacing 1/32 exceeds the distance 0.03 of the zero from -n).
dense_beyond = random.Random(SEED + 8)
for n in [101, 102, 137, 500, 1000, 1001, 10 ** 4, 65537, 10 ** 6, 10 ** 6 + 1, 10 ** 9, 10 ** 12, 2 ** 40 + 3,
          2 ** 46, 2 ** 47 - 1]:
    z = psi_zero(n)
    zd = float(z)
    lo = max(1e-16, math.ulp(zd))
    xs = neighbours(zd, 2) + [zd] + dense_near(dense_beyond, zd, 8, lo, 0.25)
    xs += [zd - 0.25, zd + 0.25, zd - 0.2500001, zd + 0.2500001]
    for x in xs:
        if -n < x < -n + 1:
            add("Psi", "neg_zeros_beyond", x, mpmath.digamma(x))
# Past 2^47 the window still holds the doubles -n + k/32, ..., up to 2^52.
for n in [2 ** 47 + 1, 2 ** 48 - 1, 2 ** 50 + 3, 2 ** 52 - 1]:
    u = math.ulp(float(n))
    for k in range(1, 9):
        x = -n + k * u
        if k * u <= 0.3 and -n < x < -n + 1:
            add("Psi", "neg_zeros_beyond", x, mpmath.digamma(x))

# sfact
for n in list(range(0, 35)):
    add("sfact", "table", float(n), mpmath.fac2(n))
for n in range(35, 60):
    add("sfact", "product", float(n), mpmath.fac2(n))
# n >= 60 from one gamma value and a power of 2: every n up to 300.
for n in range(60, 301):
    add("sfact", "large", float(n), mpmath.fac2(n))

refgen.write(
    "gamma_real",
    1,
    real_rows,
    "Gamma family, real argument: lgam, rgam, Psi, sfact.\nGenerated by tools/gen_gamma.py (seed %d); do not edit." % SEED,
)

# ---------------------------------------------------------------------------
# Two real arguments: binomial, beta, lbeta.
two_rows = []


def add2(f, region, a, b, value):
    two_rows.append(row(f, region, [a, b], value))


def wide(fn):
    """fn evaluated with enough digits that a + b, a - k + 1, ... of large
    arguments are exact."""
    def g(*args):
        m = max(abs(complex(x).real) + abs(complex(x).imag) for x in args)
        with mpmath.workdps(60 + max(0, int(math.log10(m + 1)))):
            return +fn(*args)
    return g


def _beta(a, b):
    return mpmath.beta(mpmath.mpmathify(a), mpmath.mpmathify(b))


def _binomial(a, k):
    return mpmath.binomial(mpmath.mpf(a), k)


beta_w = wide(_beta)
binomial_w = wide(_binomial)


for a, k in [(5, 2), (2, 5), (0, 0), (10, 3), (55, 27), (55, 55), (30, 15), (50, 1)]:
    add2("binomial", "int_small", float(a), float(k), binomial_w(a, k))
for _ in range(30):
    a = rnd.randint(0, 55)
    k = rnd.randint(0, a + 3)
    add2("binomial", "int_small", float(a), float(k), binomial_w(a, k))
for a, k in [(56, 3), (56, 28), (60, 30), (100, 50), (1000, 3), (1000, 500)]:
    add2("binomial", "int_large", float(a), float(k), binomial_w(a, k))
for _ in range(25):
    a = rnd.randint(56, 1030)
    k = rnd.randint(0, a)
    if binomial_w(a, k) < 1e300:
        add2("binomial", "int_large", float(a), float(k), binomial_w(a, k))
# Large upper arguments: a short product, where differences of log-gammas
# would cancel.
for a, k in [(1e15, 2), (1e6, 50), (123456789.0, 7), (1e6, 999990)]:
    add2("binomial", "int_large", float(a), float(k), binomial_w(a, k))
# Dense: C(a, k) beyond 2^53 with min(k, a - k) >= 13 (the Stirling form
# of 1/((a + 1) B(k + 1, a - k + 1))), integer and real a.
dense_bino = random.Random(SEED + 5)
for _ in range(40):
    a = int(math.exp(dense_bino.uniform(math.log(56.0), math.log(1e7))))
    m = int(math.exp(dense_bino.uniform(math.log(13.0), math.log(min(a / 2.0, 1000.0)))))
    k = m if dense_bino.random() < 0.5 else a - m
    v = binomial_w(a, k)
    if 2.0 ** 53 < v < 1e300:
        add2("binomial", "int_large", float(a), float(k), v)
for _ in range(20):
    k = int(math.exp(dense_bino.uniform(math.log(101.0), math.log(300.0))))
    a = k - 1 + math.exp(dense_bino.uniform(math.log(13.0), math.log(1e3)))
    v = binomial_w(a, k)
    if abs(v) < 1e300:
        add2("binomial", "real", a, float(k), v)
for a, k in [(-1, 3), (-1, 4), (-5, 2), (-10, 7), (-30, 20)]:
    add2("binomial", "neg_int", float(a), float(k), binomial_w(a, k))
for a, k in [(0.5, 2), (-0.5, 3), (2.5, 5), (10.25, 4), (-7.75, 6), (100.5, 50), (1e15 + 0.5, 2),
             (-1e10 - 0.5, 3), (1e5 + 0.25, 50), (250.5, 120), (300.75, 150)]:
    add2("binomial", "real", a, float(k), binomial_w(a, k))
for _ in range(30):
    a = rnd.uniform(-60, 60)
    k = rnd.randint(0, 40)
    add2("binomial", "real", a, float(k), binomial_w(a, k))

for a, b in [(2, 3), (1, 1), (0.5, 0.5), (1e-300, 1), (1e-10, 1e-10), (-0.5, 2), (-0.5, -0.25), (30, 40)]:
    add2("beta", "product", float(a), float(b), beta_w(a, b))
for _ in range(50):
    a, b = rnd.uniform(-40, 80), rnd.uniform(-40, 80)
    if not (is_pole(a) or is_pole(b) or is_pole(a + b)):
        add2("beta", "product", a, b, beta_w(a, b))
for a, b in [(100.0, 71.5), (85.8, 85.8), (171.0, 0.6), (-170.5, 171.5), (-100.5, -70.7)]:
    add2("beta", "product", a, b, beta_w(a, b))
# |a + b| beyond 171.62: Stirling's formula with the large parts cancelled
# (the larger argument and a + b at least 13).
for a, b in [(100.0, 72.0), (200.0, 0.5), (300.0, 300.0), (1000.0, 2.5), (171.0, 0.7), (1e300, 1.0),
             (1e10, 2.5), (1e15, 0.5), (2.5, 1e100), (1e6, -0.75)]:
    add2("beta", "logarithmic", a, b, beta_w(a, b))
for _ in range(20):
    a, b = rnd.uniform(90, 400), rnd.uniform(90, 400)
    add2("beta", "logarithmic", a, b, beta_w(a, b))
# One argument beyond +-171.62 while a + b is in range: the product of gamma
# values would overflow (or underflow) on the way.
for a, b in [(172.0, -1.5), (180.0, -10.5), (171.7, -100.25)]:
    add2("beta", "mixed", a, b, beta_w(a, b))
# Where gamma of the negative argument leaves the double range, or a + b is
# below 13: still by logarithms.
for a, b in [(-175.5, 170.0), (250.0, -200.5), (-172.25, 172.0), (-180.5, -0.25)]:
    add2("beta", "reflected", a, b, beta_w(a, b))
# Dense: both arguments from 13 to 1e6, and one below 13 (down to -169,
# where gamma of it is still a normal double) with the other large, where B
# is a normal double.
dense_beta = random.Random(SEED + 4)
for _ in range(80):
    a = math.exp(dense_beta.uniform(math.log(13.0), math.log(1e6)))
    u = dense_beta.random()
    if u < 0.4:
        b = math.exp(dense_beta.uniform(math.log(13.0), math.log(1e6)))
    elif u < 0.8:
        b = dense_beta.uniform(-12.5, 13.0)
    else:
        b = dense_beta.uniform(-169.0, -13.0)
    if a + b > 171.7 and not is_pole(b):
        v = beta_w(a, b)
        if 2.3e-308 < abs(v) < 1.7e308:
            add2("beta", "logarithmic", a, b, v)
# Zeros: a + b a pole of gamma, a and b not.
for a, b in [(0.5, -0.5), (2.5, -4.5), (-0.25, -0.75), (10.5, -20.5)]:
    add2("beta", "zeros", a, b, mpf(0))


def lbeta_real(a, b):
    v = mpmath.log(abs(beta_w(a, b)))
    m = 0
    if a < 0:
        m += math.ceil(-a)
    if b < 0:
        m += math.ceil(-b)
    if a + b < 0:
        m -= math.ceil(-(a + b))
    return mpc(v, -m * PI)


for a, b in [(2, 3), (-0.5, 2), (1, 1), (0.5, 0.5), (-1.5, -2.25), (30, 40), (1e-300, 1)]:
    add2("lbeta", "product", float(a), float(b), lbeta_real(a, b))
for _ in range(40):
    a, b = rnd.uniform(-40, 80), rnd.uniform(-40, 80)
    if not (is_pole(a) or is_pole(b) or is_pole(a + b)):
        add2("lbeta", "product", a, b, lbeta_real(a, b))
for a, b in [(100.0, 72.0), (300.0, 300.0), (1000.0, 2.5), (1e10, 1e10), (172.0, -1.5), (-175.5, 170.0),
             (1e300, 1.0), (1e10, 2.5), (0.5, 1e200), (1e6, -0.75)]:
    add2("lbeta", "logarithmic", a, b, lbeta_real(a, b))
for _ in range(20):
    a, b = rnd.uniform(90, 2000), rnd.uniform(90, 2000)
    add2("lbeta", "logarithmic", a, b, lbeta_real(a, b))

refgen.write(
    "gamma_two",
    2,
    two_rows,
    "Gamma family, two real arguments: binomial, beta, lbeta.\nGenerated by tools/gen_gamma.py (seed %d); do not edit." % SEED,
)

# ---------------------------------------------------------------------------
# Complex arguments.
cx_rows = []


def addc(f, region, args, value):
    cx_rows.append(row(f, region, args, value))


def quadrant_points(n, lo, hi):
    """n points with both parts of modulus in [lo, hi] spread over the four
    quadrants."""
    pts = []
    for k in range(n):
        sx = 1 if k % 4 in (0, 3) else -1
        sy = 1 if k % 4 in (0, 1) else -1
        pts.append(complex(sx * math.exp(rnd.uniform(math.log(lo), math.log(hi))),
                           sy * math.exp(rnd.uniform(math.log(lo), math.log(hi)))))
    return pts


QUADRANT = ["q1", "q2", "q3", "q4"]


def quadrant(z):
    return QUADRANT[(0 if z.real >= 0 else 1) if z.imag > 0 else (3 if z.real >= 0 else 2)]


def loggamma(z):
    return mpmath.loggamma(mpc(z.real, z.imag))


def region_lgam(z, region):
    """Within 3/4 of the zeros 1 and 2 of ln gamma clgam sums a series; such
    points get a region of their own, and so do the points outside these
    disks where |ln gamma| is below 1 (the longer series within 3/2 of 1, 2
    and 3, or beyond it the shift to Re z >= 10 and back, whose absolute
    error weighs on the small value)."""
    if min(abs(z - 1), abs(z - 2)) <= 0.75:
        return "zeros_cplx"
    return "small_cplx" if abs(loggamma(z)) < 1 else region


def region_psi(z, region):
    """Within 0.54 of x0, x0 - 1 or x0 + 1 cpsi sums the series at the zero
    x0; elsewhere a small |psi| gets a region of its own (the shift to
    Re z >= 8 and back leaves its absolute error on it)."""
    if min(abs(z - x0), abs(z - x0 + 1), abs(z - x0 - 1)) <= 0.54:
        return "root_cplx"
    return "small_cplx" if abs(digamma(z)) < 0.5 else region


def digamma(z):
    z = mpc(z.real, z.imag)
    # mpmath's digamma does not return for some z in the left half-plane;
    # there the reflection formula gives the value.
    if z.real < 0.5:
        return mpmath.digamma(1 - z) - PI * mpmath.cospi(z) / mpmath.sinpi(z)
    return mpmath.digamma(z)


# lgam
for z in [1 + 1j, 2 + 1j, 1j, -1j, 0.5 + 0.5j, -3.2 - 0.5j, 3 - 4j, -0.7 + 2j]:
    addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
for z in quadrant_points(80, 0.05, 30.0):
    addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
for c in [1.0, 2.0]:
    for r in [1e-6, 1e-3, 0.05, 0.3]:
        for k in range(4):
            z = c + r * complex(math.cos(0.4 + k * math.pi / 2), math.sin(0.4 + k * math.pi / 2))
            addc("lgam", "zeros_cplx", [z], loggamma(z))
# Dense around 1 and 2 out to the edge of the series' disks, and the gap
# between the disks above and below 1.5.
for c in [1.0, 2.0]:
    for z in dense_disk(dense_lgam, c, 24, 1e-15, 0.75):
        addc("lgam", "zeros_cplx", [z], loggamma(z))
# Just outside the disks |ln gamma| stays small for a while.
for c in [1.0, 2.0]:
    for z in dense_disk(dense_lgam, c, 12, 0.76, 1.2):
        if z.real >= 0.5:
            addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
# The wider disks of radius 3/2 around 1, 2 and 3 (Re z >= 1/2), from a
# stream of their own: dense in the ring outside the 3/4 disks, reflected
# into Re z < 1/2, and on both sides of the radii 1, 5/4 and 3/2 (where the
# number of terms changes or the series ends) and of the lines Re z = 1.5,
# 2.5 (where the centre changes).
dense_wide = random.Random(SEED + 6)
for c in [1.0, 2.0, 3.0]:
    for z in dense_disk(dense_wide, c, 24, 0.76, 1.5):
        if z.real >= 0.5:
            addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
for c in [1.0, 2.0]:
    for u in dense_disk(dense_wide, c, 8, 0.76, 1.5):
        if u.real > 0.5:
            addc("lgam", region_lgam(1 - u, quadrant(1 - u)), [1 - u], loggamma(1 - u))
for c in [1.0, 2.0, 3.0]:
    for r in [1.0, 1.25, 1.5]:
        for f in [1 - 1e-9, 1 + 1e-9]:
            phi = dense_wide.uniform(0.3, 1.3) * dense_wide.choice([-1, 1])
            z = c + r * f * complex(math.cos(phi), math.sin(phi))
            addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
    for r in [1.6, 1.8]:
        z = c + r * complex(0.0, dense_wide.choice([-1, 1]))
        addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
# After the shift the product of the factors (u - j)/u turns past the
# negative real axis (sums of their arguments near +-pi and beyond).
for z in [0.5 + 3j, 0.5 - 3j, 0.75 + 6j, 1.25 - 9j, 0.5 + 2.2j, -0.25 - 6j, 0.5 + 12j, 0.5 + 1.6j, 0.5 - 1.6j]:
    addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
for x in [1.5, 2.5]:
    for y in [0.9, -1.2, 1.4]:
        for z in [complex(math.nextafter(x, 0.0), y), complex(x, y)]:
            addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
for z in [complex(1.5, 0.1), complex(1.5, -0.3), complex(1.5, 0.55), complex(0.5, 0.5), complex(2.5, -0.5),
          complex(1.0, 0.75), complex(2.0, -0.75), complex(1.0 + 2 ** -52, 2 ** -60), complex(2.0 - 2 ** -51, -1e-300)]:
    addc("lgam", region_lgam(z, quadrant(z)), [z], loggamma(z))
# Large |Im z|: the shift no longer grows with |Im z|.
for z in [complex(0.5, 1e3), complex(-0.5, -1e4), complex(3, 1e6), complex(-20, 1e8), complex(1, 1e15),
          complex(-1e3, 1e12), complex(0.25, -226.0), complex(-0.25, 230.0), complex(100.0, -1e200)]:
    addc("lgam", "large_im", [z], loggamma(z))
for z in quadrant_points(24, 1.0, 10.0):
    z = complex(z.real, math.copysign(math.exp(rnd.uniform(math.log(10.0), math.log(1e12))), z.imag))
    addc("lgam", "large_im", [z], loggamma(z))
# Reflection: Re z < 0.5, far from the origin as well.
for z in [complex(-1e3 + 0.3, 2.0), complex(-1e6 - 0.7, -0.5), complex(-1e15 + 0.5, 3.0), complex(-50.25, 1e-3),
          complex(0.49, 0.01), complex(-200.5, -40.0)]:
    addc("lgam", "reflection", [z], loggamma(z))
for _ in range(30):
    z = complex(rnd.uniform(-300.0, 0.5), rnd.choice([-1, 1]) * math.exp(rnd.uniform(math.log(1e-6), math.log(100.0))))
    addc("lgam", "reflection", [z], loggamma(z))
# The lines Re z = -0.5, -2.5, ...: the value continuous with both sides.
for xr in [-0.5, -2.5, -4.5, -10.5, -100.5]:
    for y in [1e-3, 0.5, -2.0, 40.0]:
        z = complex(xr, y)
        addc("lgam", "lines", [z], loggamma(z))
# Next to the poles, off the real axis.
for n in [0, 1, 2, 5, 20, 100]:
    for d in [complex(1e-10, 1e-9), complex(-1e-7, -1e-8), complex(0.0, 1e-5), complex(1e-3, -1e-3)]:
        z = complex(-n + d.real, d.imag)
        addc("lgam", "near_poles", [z], loggamma(z))
# Large modulus up to the overflow limit.
for z in [complex(1e10, 1e10), complex(-1e10 + 0.5, 1.0), complex(1e300, 1e300), complex(1e305, -1e305),
          complex(-2e305 + 0.0, 1e305)]:
    addc("lgam", "large", [z], loggamma(z))

# Psi
for z in [1 + 1j, 1j, -1j, 0.5 + 0.5j, -3.2 - 0.5j, 3 - 4j, -0.7 + 2j, 8 + 1j, 7.99 - 1j]:
    addc("Psi", region_psi(z, quadrant(z)), [z], digamma(z))
for z in quadrant_points(80, 0.05, 30.0):
    addc("Psi", region_psi(z, quadrant(z)), [z], digamma(z))
for r in [1e-6, 1e-3, 0.05, 0.3]:
    for k in range(4):
        z = x0 + r * complex(math.cos(0.4 + k * math.pi / 2), math.sin(0.4 + k * math.pi / 2))
        addc("Psi", "root_cplx", [z], digamma(z))
for z in (dense_disk(dense_psi, x0, 24, 1e-15, 0.54) + dense_disk(dense_psi, x0 - 1, 8, 0.01, 0.54) +
          dense_disk(dense_psi, x0 + 1, 8, 0.01, 0.54)):
    addc("Psi", region_psi(z, quadrant(z)), [z], digamma(z))
for z in dense_disk(dense_psi, x0, 8, 0.55, 0.9):
    addc("Psi", region_psi(z, quadrant(z)), [z], digamma(z))
for z in [complex(0.5, 1e3), complex(-0.5, -1e4), complex(3, 1e6), complex(-20, 1e8), complex(1, 1e15),
          complex(-3.3, -113.0), complex(-3.3, -114.0), complex(-1e3 + 0.25, -500.0), complex(0.2, 200.0),
          complex(-7.5, -1e200)]:
    addc("Psi", "large_im", [z], digamma(z))
for _ in range(30):
    z = complex(rnd.uniform(-300.0, 0.5), rnd.choice([-1, 1]) * math.exp(rnd.uniform(math.log(1e-6), math.log(100.0))))
    addc("Psi", "reflection", [z], digamma(z))
for n in [0, 1, 2, 5, 20, 100]:
    for d in [complex(1e-10, 1e-9), complex(-1e-7, -1e-8), complex(0.0, 1e-5), complex(1e-3, -1e-3)]:
        z = complex(-n + d.real, d.imag)
        addc("Psi", "near_poles", [z], digamma(z))
for z in [complex(1e10, 1e10), complex(-1e10 + 0.5, 1.0), complex(1e300, 1e300), complex(-1e300, 1e300)]:
    addc("Psi", "large", [z], digamma(z))


def clbeta(a, b):
    return g_term(a) + g_term(b) - g_term(complex(a) + complex(b))


def beta_c(a, b):
    return beta_w(mpc(complex(a).real, complex(a).imag), mpc(complex(b).real, complex(b).imag))


# beta and lbeta with a complex argument.
pairs = [(1 + 1j, 3.0), (2 + 1j, 1 - 1j), (0.5j, -0.5j + 1), (-0.5 + 1j, 2.0), (-2.5, 1 + 1j),
         (1 + 1j, -1.5), (3 - 2j, -4.25 + 0.5j), (10 + 10j, 10 - 10j)]
for z in quadrant_points(40, 0.1, 15.0):
    w = quadrant_points(1, 0.1, 15.0)[0] if rnd.random() < 0.7 else complex(rnd.uniform(-10.0, 10.0), 0.0)
    pairs.append((z, w))
for a, b in pairs:
    region = quadrant(complex(a)) if complex(a).imag != 0 else quadrant(complex(b))
    addc("beta", region, [a, b], beta_c(a, b))
    addc("lbeta", region, [a, b], clbeta(a, b))
big_pairs = [(100 + 50j, 80 - 20j), (-150.5 + 3j, 140.0), (300 + 1j, 300 - 1j), (5 + 100j, 5 - 90j),
             (0.5 + 1e4j, 2.0), (-50.25 - 20j, -60.5 + 10j)]
for a, b in big_pairs:
    addc("beta", "large", [a, b], beta_c(a, b))
    addc("lbeta", "large", [a, b], clbeta(a, b))
# Complex beta from the shifted Stirling formulas, from a stream of its own:
# both sides of Re = 10 (no shift) and of 400 shift steps in all (where
# exp(clbeta) takes over), many steps, next to the poles of gamma(a), B of
# size near 1e300, and random pairs with arguments far left.
dense_cbeta = random.Random(SEED + 7)
switch_pairs = [(complex(10.0, 2.5), complex(math.nextafter(10.0, 0.0), -1.5)),
                (complex(math.nextafter(10.0, 20.0), 0.75), 3.25 - 4j),
                (complex(-184.7, 0.5), 5.0 + 0.25j), (complex(-185.7, 0.5), 5.0 + 0.25j),
                (complex(-95.25, -2.0), -94.5 + 1j), (complex(-96.25, -2.0), -94.5 + 1j),
                (complex(-384.7, 0.5), 5.0 + 0.25j), (complex(-385.7, 0.5), 5.0 + 0.25j),
                (complex(-195.25, -2.0), -194.5 + 1j), (complex(-196.25, -2.0), -194.5 + 1j)]


def shift_steps(x):
    return math.ceil(10.0 - x) if x < 10.0 else 0


for a, b in switch_pairs:
    far = shift_steps(complex(a).real) + shift_steps(complex(b).real) > 400
    addc("beta", "shifted_far" if far else "shifted", [a, b], beta_c(a, b))
for _ in range(16):
    a = complex(dense_cbeta.uniform(-150.0, 0.0), dense_cbeta.uniform(-10.0, 10.0))
    b = complex(dense_cbeta.uniform(-40.0, 40.0), dense_cbeta.uniform(-10.0, 10.0) if dense_cbeta.random() < 0.7 else 0.0)
    addc("beta", "shifted", [a, b], beta_c(a, b))
for _ in range(16):
    z = complex(dense_cbeta.uniform(-15.0, 15.0), dense_cbeta.uniform(-15.0, 15.0))
    w = complex(dense_cbeta.uniform(-15.0, 15.0), dense_cbeta.uniform(-15.0, 15.0))
    addc("beta", quadrant(z), [z, w], beta_c(z, w))
for a, b in [(complex(-3.0, 1e-9), 2.5 + 1j), (complex(-7.000001, 1e-7), 0.5 - 0.5j), (complex(1e-15, 1e-15), 1.0),
             (complex(3e-16, -2e-16), 2.5 + 0.5j), (complex(-40.0 - 1e-12, 1e-12), 1.5 + 2j)]:
    addc("beta", "near_poles", [a, b], beta_c(a, b))
# B = 0 where a + b is a pole of gamma and a, b are not.
for a, b in [(0.5 + 1j, -0.5 - 1j), (-2.25 + 3j, 0.25 - 3j)]:
    addc("beta", "zeros", [a, b], mpc(0))

# Rows of one and two arguments go to separate tables (one header each).
one = [r for r in cx_rows if r.split(",")[0] in ("lgam", "Psi")]
two = [r for r in cx_rows if r.split(",")[0] in ("beta", "lbeta")]
refgen.write(
    "gamma_complex",
    1,
    one,
    "Gamma family, complex argument: lgam, Psi.\nGenerated by tools/gen_gamma.py (seed %d); do not edit." % SEED,
)
refgen.write(
    "gamma_complex_two",
    2,
    two,
    "Gamma family, a complex argument: beta, lbeta.\nGenerated by tools/gen_gamma.py (seed %d); do not edit." % SEED,
)
