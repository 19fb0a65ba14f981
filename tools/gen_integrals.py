"""Reference tables for the integrals, the dilogarithm and the zeta functions.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20240606), those next to the zeros of Ci and Chi from a second
stream random.Random(20240607) (so that adding them moved no other point),
and the tables are rewritten identically on every run:

  tests/data/integrals.ref.csv        Dawson, FresnelC, FresnelS, Si, Ci, Shi, Chi, dilog
  tests/data/integrals_zeta.ref.csv   Zeta
  tests/data/integrals_zeta2.ref.csv  Zeta2 (Hurwitz's zeta)
  tests/data/integrals_expn.ref.csv   Ei (E_n)

Conventions: FresnelC/FresnelS integrate cos/sin(pi t^2/2); dilog(x) is
Li2(1 - x); Zeta2(x, q) = sum_{k>=0} (k + q)^-x, also for negative
non-integer q with integer x; Ei(n, x) = E_n(x) = int_1^inf e^-xt t^-n dt.
Ci and Chi of negative x are the real parts of the principal values
(Ci(|x|), Chi(|x|)).  Regions follow the switch points of the algorithms,
with the last double below and the first at or above each switch point.

Next to the zeros of Ci and Chi the kernels integrate from the zero (see
tools/gen_integral_zeros.py, whose zeros and windows are used here): every
tabled zero gets points at relative distances from 1e-15 to the edge of its
window, the seven doubles nearest to it, and both sides of its window's ends; zeros beyond
the table (k = 40 up to 2^52) likewise for a sample of k, together with
zeros that have a double unusually close to them (found by screening many
k), the nearest doubles of the zeros negated, points between the first
windows, and a few zeros beyond 2^52 where the ordinary formula serves
again.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
from refgen import above, below  # noqa: E402
import gen_integral_zeros as zt  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

rng = random.Random(20240606)
zrng = random.Random(20240607)


def logu(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def signed(x):
    return x if rng.random() < 0.5 else -x


def pts(n, draw):
    return [draw() for _ in range(n)]


def stable(f):
    """f evaluated at 60 and at 100 digits; the two must agree to 1e-35, so
    that no value rests on a precision-dependent result of mpmath."""
    def g(*args):
        with mp.workdps(60):
            a = f(*args)
        with mp.workdps(100):
            b = f(*args)
        if a != b and abs(a - b) > mpf(10) ** -35 * abs(b):
            raise RuntimeError("unstable reference value at %r: %s vs %s" % (args, a, b))
        return b
    return g


def hurwitz_em(s, a, n=60, j=40):
    """sum_{k>=0} (k + a)^-s for a > 0, s > 1 by Euler-Maclaurin summation:
    n terms directly, then the integral, half the next term and j Bernoulli
    corrections; the remainder is far below 1e-40 for the arguments here."""
    with mp.workdps(mp.dps + 30):
        s, a = mpf(s), mpf(a)
        total = mpmath.fsum((a + k) ** (-s) for k in range(n))
        w = a + n
        total += w ** (1 - s) / (s - 1) + w ** (-s) / 2
        for i in range(1, j + 1):
            total += mpmath.bernoulli(2 * i) / mpmath.factorial(2 * i) * mpmath.rf(s, 2 * i - 1) * w ** (-s - 2 * i + 1)
    return +total


# ------------------------------------------------- next to the zeros of Ci, Chi

def near(z, n, rel_max):
    """n points at relative distances 1e-15 ... rel_max from z, both sides."""
    out = []
    for _ in range(n):
        d = math.exp(zrng.uniform(math.log(1e-15), math.log(rel_max)))
        out.append(float(z * (1 + (d if zrng.random() < 0.5 else -d))))
    return out


def ulps(z, n=3):
    """The double nearest z and n more on each side."""
    zf = float(z)
    out = [zf]
    lo = hi = zf
    for _ in range(n):
        lo, hi = below(lo), above(hi)
        out += [lo, hi]
    return sorted(out)


def edges(wlo, whi):
    """Both sides of both ends of a window."""
    return [below(wlo), wlo, whi, above(whi)]


def zero_near_double(k_lo, k_hi, screen):
    """Among `screen` zeros k drawn from [k_lo, k_hi), the one whose nearest
    double is closest to it.  The zeros are screened with the expansion in
    1/(k pi) at 50 digits (ample to rank them), then found by mpmath."""
    coeffs = [mpf(c.numerator) / c.denominator for c in zt.zero_expansion()]
    best = None
    with mp.workdps(50):
        for _ in range(screen):
            k = int(math.exp(zrng.uniform(math.log(k_lo), math.log(k_hi))))
            b = k * mp.pi
            e = 1 / b
            w = e * e
            poly = mpf(0)
            for c in reversed(coeffs):
                poly = poly * w + c
            x0 = b + e + e * w * poly
            d = abs(x0 - float(x0)) / math.ulp(float(x0))
            if best is None or d < best[0]:
                best = (d, k)
    return best[1]


def ci_deep(x):
    """Ci with 60 guard digits: next to a zero the value is a difference of
    terms up to 10^40 times larger."""
    with mp.workdps(mp.dps + 60):
        return mpmath.re(mpmath.ci(mpf(x)))


def chi_deep(x):
    with mp.workdps(mp.dps + 60):
        return mpmath.re(mpmath.chi(mpf(x)))


def ci_zero_rows(add):
    ci = ci_deep
    # The tabled zeros.
    table = [zt.ci_zero(k) for k in range(zt.CI_ZERO_COUNT)]
    inside = []
    for k, z in enumerate(table):
        wlo, whi = zt.window(k, z)
        inside += near(z, 8, float(min(z - wlo, whi - z) / z))
    add("Ci", "near_zero", inside, ci)
    add("Ci", "zero_ulps", [x for z in table for x in ulps(z)], ci)
    add("Ci", "zero_window", [x for k, z in enumerate(table) for x in edges(*zt.window(k, z))], ci)
    # Between the windows of the first three zeros the ordinary formulas
    # serve: the power series up to 4, the auxiliary functions above.
    w = [zt.window(k, table[k]) for k in range(3)]
    add("Ci", "series", [zrng.uniform(w[0][1], w[1][0]) for _ in range(12)], ci)
    add("Ci", "aux4", [zrng.uniform(w[1][1], w[2][0]) for _ in range(12)], ci)
    # Zeros from the expansion: its first k, a sample up to 2^52, the last
    # zero below 2^52, and zeros with a double unusually close.
    limit = 2.0 ** 52
    k_last = int(limit / math.pi - 0.5)
    ks = [zt.CI_ZERO_COUNT, zt.CI_ZERO_COUNT + 1, 100, 1000]
    ks += sorted(int(math.exp(zrng.uniform(math.log(50), math.log(k_last)))) for _ in range(24))
    ks += [k_last]
    ks += [zero_near_double(lo, hi, 3000) for lo, hi in ((40, 1e3), (1e3, 1e6), (1e6, 1e9),
                                                          (1e9, 1e12), (1e12, k_last))]
    asym = [zt.ci_zero(k) for k in ks]
    assert all(float(z) < limit for z in asym)
    pts = set()
    for z in asym:
        w = zt.WINDOW_C / float(z)
        for _ in range(4):
            h = w * math.exp(zrng.uniform(math.log(1e-6), 0.0))
            pts.add(float(z + (h if zrng.random() < 0.5 else -h)))
    # (far out the window is narrower than a unit: points coincide)
    add("Ci", "asym_zero", sorted(pts), ci)
    add("Ci", "asym_zero_ulps", sorted({x for z in asym for x in ulps(z, 2)}), ci)
    add("Ci", "asym_window", sorted({x for k, z in zip(ks, asym) for x in edges(*zt.window(k, z))}), ci)
    # Negative x: Ci(|x|), the real part of the principal value.
    add("Ci", "zero_negative", [-float(z) for z in table + asym], ci)
    # Beyond 2^52 the ordinary formula: the first zeros above it.
    k_first = k_last + 1
    beyond = [zt.ci_zero(k) for k in (k_first, k_first + 1, 2 * k_first, 10 ** 17)]
    assert all(float(z) > limit for z in beyond)
    add("Ci", "zero_beyond", [x for z in beyond for x in ulps(z, 1)], ci)


# ---------------------------------------------------------------- one argument

def fresnel_c(x):
    with mp.workdps(mp.dps + 30):
        return mpmath.fresnelc(mpf(x))


def fresnel_s(x):
    with mp.workdps(mp.dps + 30):
        return mpmath.fresnels(mpf(x))


def dawson(x):
    x = mpf(x)
    # exp(-x^2) int_0^x exp(t^2) dt = sqrt(pi)/2 exp(-x^2) erfi(x)
    with mp.workdps(mp.dps + 20):
        if abs(x) > 1e6:
            # asymptotic series 1/(2x) sum (2k-1)!!/(2x^2)^k, ample here
            s, t = mpf(0), mpf(1)
            for k in range(12):
                s += t
                t *= (2 * k + 1) / (2 * x * x)
            return s / (2 * x)
        return mpmath.sqrt(mp.pi) / 2 * mpmath.exp(-x * x) * mpmath.erfi(x)


def one_arg_rows():
    rows = []

    def add(fn, region, xs, f):
        f = stable(f)
        for x in xs:
            rows.append(refgen.row(fn, region, [x], f(x)))

    # Dawson: switch points 3.25, 6.25, 1e9.
    add("Dawson", "small", pts(40, lambda: signed(logu(1e-300, 3.25))) + [below(3.25), -below(3.25), 1e-5],
        dawson)
    add("Dawson", "mid", pts(40, lambda: signed(rng.uniform(3.25, 6.25))) + [3.25, below(6.25)], dawson)
    add("Dawson", "large", pts(40, lambda: signed(logu(6.25, 1e9))) + [6.25, -6.25, 1e9], dawson)
    add("Dawson", "huge", pts(20, lambda: signed(logu(1e9, 1e300))) + [above(1e9)], dawson)

    # Fresnel: x^2 < 2.5625 (x < 1.6), the asymptotic branch, beyond the
    # old cut-off 36974, and beyond 2^54 where 0.5 is the rounded value.
    for fn, f in (("FresnelC", fresnel_c), ("FresnelS", fresnel_s)):
        small = pts(40, lambda: signed(logu(1e-100, 1.6))) + [below(1.6), -below(1.6)]
        add(fn, "small", small, f)
        add(fn, "asym", pts(40, lambda: signed(logu(1.6, 36974.0))) + [1.6, -1.6, 36974.0], f)
        add(fn, "beyond", pts(40, lambda: signed(logu(36974.0, 2.0**54))) + [40000.0, above(36974.0)], f)
        add(fn, "huge", pts(10, lambda: signed(logu(2.0**54, 1e300))) + [2.0**54], f)

    # Sine and cosine integrals: x <= 4, 4 < x < 8, x >= 8.
    si = lambda x: mpmath.si(mpf(x))  # noqa: E731
    ci = lambda x: mpmath.re(mpmath.ci(mpf(x)))  # noqa: E731
    add("Si", "series", pts(40, lambda: signed(logu(1e-300, 4.0))) + [4.0, -4.0], si)
    add("Si", "aux4", pts(30, lambda: signed(rng.uniform(4.0, 8.0))) + [above(4.0), below(8.0)], si)
    add("Si", "aux8", pts(40, lambda: signed(logu(8.0, 1e6))) + [8.0, -8.0], si)
    add("Si", "large", pts(20, lambda: signed(logu(1e6, 1e300))), si)
    add("Ci", "series", pts(40, lambda: signed(logu(1e-300, 4.0))) + [4.0, -4.0], ci)
    add("Ci", "aux4", pts(30, lambda: signed(rng.uniform(4.0, 8.0))) + [above(4.0), below(8.0)], ci)
    add("Ci", "aux8", pts(40, lambda: signed(logu(8.0, 1e6))) + [8.0], ci)
    add("Ci", "large", pts(20, lambda: signed(logu(1e6, 1e300))), ci)
    # Next to the zeros of Ci the ordinary formulas are differences of terms
    # of order 1 (below 4) or 1/x (above); the kernel integrates from the
    # zero there.  More points next to the zeros in ci_zero_rows.
    zeros = [mpmath.findroot(lambda t: mpmath.ci(t), z0) for z0 in (0.6165, 3.3842, 6.4270, 9.6474, 12.8)]
    add("Ci", "near_zero", [float(z * (1 + signed(logu(1e-6, 1e-2)))) for z in zeros for _ in range(6)], ci)
    ci_zero_rows(add)

    # Hyperbolic sine and cosine integrals: x < 8, 8..18, 18..88, and the
    # asymptotic series beyond 88 up to the end of the double range.
    shi = lambda x: mpmath.shi(mpf(x))  # noqa: E731
    chi = lambda x: mpmath.re(mpmath.chi(mpf(x)))  # noqa: E731
    for fn, f, lo in (("Shi", shi, 1e-300), ("Chi", chi, 1e-300)):
        add(fn, "series", pts(40, lambda: signed(logu(lo, 8.0))) + [below(8.0)], f)
        add(fn, "cheb8", pts(30, lambda: signed(rng.uniform(8.0, 18.0))) + [8.0, below(18.0)], f)
        add(fn, "cheb18", pts(30, lambda: signed(rng.uniform(18.0, 88.0))) + [18.0, 88.0], f)
        add(fn, "asym", pts(40, lambda: signed(rng.uniform(88.0, 717.0))) + [above(88.0), 100.0, 717.0], f)
    # Chi = gamma + ln x + (series) cancels at its zero 0.5238, where the
    # kernel integrates from the zero instead.
    z = mpmath.findroot(lambda t: mpmath.chi(t), 0.5238)
    add("Chi", "near_zero", [float(z * (1 + signed(logu(1e-6, 1e-2)))) for _ in range(20)], chi)
    z = zt.chi_zero()
    wlo, whi = zt.chi_window(z)
    add("Chi", "near_zero", near(z, 30, float(min(z - wlo, whi - z) / z)), chi_deep)
    add("Chi", "zero_ulps", ulps(z), chi_deep)
    add("Chi", "zero_negative", [-x for x in ulps(z, 1)], chi_deep)
    add("Chi", "zero_window", edges(*zt.chi_window(z)), chi_deep)

    # Dilogarithm Li2(1 - x): reflection below 0.5, direct to 1.5,
    # inversion to 2 and beyond.
    dl = lambda x: mpmath.polylog(2, 1 - mpf(x))  # noqa: E731
    add("dilog", "reflect", pts(40, lambda: logu(1e-300, 0.5)) + [below(0.5), 0.25], dl)
    add("dilog", "direct", pts(40, lambda: rng.uniform(0.5, 1.5)) + [0.5, 1.5, below(1.0), above(1.0)], dl)
    add("dilog", "invert", pts(30, lambda: rng.uniform(1.5, 2.0)) + [above(1.5), 2.0], dl)
    add("dilog", "large", pts(40, lambda: logu(2.0, 1e300)) + [above(2.0)], dl)
    return rows


def zeta_rows():
    rows = []
    rz = lambda x: mpmath.zeta(mpf(x))  # noqa: E731

    def add(region, xs):
        f = stable(rz)
        for x in xs:
            rows.append(refgen.row("Zeta", region, [x], f(x)))

    add("neg_tiny", pts(20, lambda: -logu(1e-300, 2.0**-30)))
    add("neg_near0", pts(30, lambda: -logu(2.0**-30, 1.0)) + [-0.5, -1e-3, -2.0**-30])
    add("negative", pts(40, lambda: rng.uniform(-30.8148, -1.0)) + [-1.0, -3.0, -31.0, -30.5])
    add("neg_large", pts(40, lambda: rng.uniform(-170.0, -30.8148)) + [-101.0, -169.5])
    add("neg_huge", pts(30, lambda: rng.uniform(-259.0, -170.0)) + [-170.5, -259.0, -201.0])
    # Next to the trivial zeros at the negative even integers.
    near = []
    for _ in range(40):
        k = rng.randint(1, 60)
        near.append(-2.0 * k + signed(logu(1e-12, 1e-2)))
    add("near_trivial_zero", near)
    add("zero_one", pts(40, lambda: rng.uniform(0.0, 1.0)) + [below(1.0), 1e-300, 0.5])
    add("near_pole", [1.0 + signed(logu(1e-15, 1e-3)) for _ in range(30)] + [above(1.0), below(1.0)])
    add("one_ten", pts(40, lambda: rng.uniform(1.0, 10.0)) + [10.0, above(10.0)])
    add("ten_fifty", pts(30, lambda: rng.uniform(10.0, 50.0)) + [50.0])
    add("above_fifty", pts(20, lambda: rng.uniform(50.0, 140.0)) + [above(50.0), 127.0])
    add("integers", [float(n) for n in list(range(0, 41)) if n != 1] + [-1.0, -5.0, -13.0, -77.0])

    return rows


def hurwitz_direct(n, q):
    """sum (k + q)^-n for integer n >= 2 and q < 0 not an integer: the terms
    up to the first positive base summed one by one, then the rest."""
    q = mpf(q)
    m = int(-mpmath.floor(q))
    s = mpf(0)
    for k in range(m):
        s += (q + k) ** (-n)
    return s + hurwitz_em(n, q + m)


def hurwitz_shifted(n, q):
    """The same for huge |q|, through the shift identity
    sum_{k<m} (q + k)^-n = (-1)^n (zeta(n, 1 - f) - zeta(n, m + 1 - f)),
    f = q + m, which holds exactly."""
    q = mpf(q)
    m = -mpmath.floor(q)
    f = q + m
    sign = (-1) ** n
    return (hurwitz_em(n, f) + sign * hurwitz_em(n, 1 - f)) - sign * hurwitz_em(n, m + 1 - f)


def zeta2_rows():
    rows = []

    def add(region, pairs, f=hurwitz_em):
        f = stable(f)
        for x, q in pairs:
            rows.append(refgen.row("Zeta2", region, [x, q], f(x, q)))

    add("q_unit", [(logu(1.0 + 1e-3, 60.0), logu(1e-3, 1.0)) for _ in range(40)] + [(2.0, 1.0), (3.0, 0.5)])
    add("q_mid", [(logu(1.0 + 1e-3, 60.0), rng.uniform(1.0, 9.0)) for _ in range(40)] + [(2.0, 9.0), (2.0, above(9.0))])
    add("q_large", [(logu(1.0 + 1e-3, 30.0), logu(9.0, 2.0**26)) for _ in range(40)] + [(2.0, below(2.0**26))])
    huge = []
    for _ in range(30):
        q = logu(2.0**26, 1e300)
        # keep q^(1-x)/(x-1) a normal double
        xmax = min(10.0, 1.0 + 700.0 / math.log(q))
        huge.append((rng.uniform(1.0 + 1e-3, xmax), q))
    add("q_huge", huge + [(2.0, 2.0**26), (2.0, 1e200), (1.5, 1e300)])
    add("x_near1", [(1.0 + logu(1e-14, 1e-3), logu(1e-2, 100.0)) for _ in range(30)])
    neg = []
    for _ in range(40):
        q = -rng.uniform(0.0, 300.0)
        if q == math.floor(q):
            continue
        neg.append((float(rng.randint(2, 20)), q))
    add("q_negative", neg + [(2.0, -0.5), (3.0, -0.5), (2.0, -4.5), (5.0, -1e-3)],
        lambda x, q: hurwitz_direct(int(x), q))
    neg_huge = []
    for _ in range(20):
        m = rng.randint(10**6, 2**52 - 1)
        q = -(m - rng.choice([0.5, 0.25, 0.75, 0.125]))
        if q == math.floor(q):  # rounded to an integer: a pole
            continue
        neg_huge.append((float(rng.randint(2, 10)), q))
    add("q_negative_huge", neg_huge + [(2.0, -4503599627370495.5), (3.0, -4503599627370495.5)],
        lambda x, q: hurwitz_shifted(int(x), q))
    return rows


def expn_cf(n, x):
    """E_n(x) by its continued fraction (modified Lentz) with 20 guard
    digits."""
    with mp.workdps(mp.dps + 20):
        n, x = mpf(n), mpf(x)
        tiny = mpf(10) ** -300
        b = x + n
        c = 1 / tiny
        d = 1 / b
        h = d
        for i in range(1, 100000):
            a = -i * (n - 1 + i)
            b += 2
            d = 1 / (a * d + b)
            c = b + a / c
            de = c * d
            h *= de
            if abs(de - 1) < mpf(10) ** -(mp.dps - 5):
                return h * mpmath.exp(-x)
        raise RuntimeError("continued fraction of E_n did not converge")


def expn_ref(n, x):
    """mpmath's E_n for x <= 1; above, its incomplete gamma loses digits
    for some large n (E_807(451.76) changes with the working precision), so
    the continued fraction serves there."""
    if x <= 1.0:
        return mpmath.expint(int(n), mpf(x))
    return expn_cf(n, x)


def expn_rows():
    rows = []

    def add(region, pairs, f=expn_ref):
        f = stable(f)
        for n, x in pairs:
            rows.append(refgen.row("Ei", region, [n, x], f(n, x)))

    add("n0", [(0.0, logu(1e-300, 680.0)) for _ in range(30)] + [(0.0, 1.0), (0.0, 700.0)])
    add("series", [(float(rng.randint(1, 170)), logu(1e-300, 1.0)) for _ in range(40)] +
        [(1.0, 1.0), (2.0, 1.0), (1.0, 1e-300), (2.0, 1e-300), (170.0, 1.0), (1.0, 0.56), (5.0, 0.5)])
    add("series_large_n", [(float(rng.randint(171, 5000)), logu(1e-300, 1.0)) for _ in range(40)] +
        [(1000.0, 0.5), (171.0, 1.0), (5000.0, 1.0), (710.0, 0.999)])
    add("cf", [(float(rng.randint(1, 5000)), logu(above(1.0), 680.0)) for _ in range(50)] +
        [(1.0, above(1.0)), (1.0, 2.0), (3.0, 700.0), (20.0, 1.5), (5000.0, above(1.0))])
    add("large_n", [(float(rng.randint(5001, 2**31 - 1)), logu(1e-300, 680.0)) for _ in range(40)] +
        [(5001.0, 1.0), (5001.0, 1e-300), (2147483647.0, 3.0)])
    big = [(float(round(logu(2.0**31, 1e200))), logu(1e-10, 200.0)) for _ in range(20)]
    add("beyond_int32", big + [(2147483648.0, 1.0), (1e15, 1.0)], expn_cf)
    return rows


def main():
    refgen.write("integrals", 1, one_arg_rows(),
                 "Dawson, Fresnel (pi t^2/2), sine/cosine and hyperbolic sine/cosine integrals,\n"
                 "dilogarithm Li2(1 - x).\n"
                 "Generated by tools/gen_integrals.py (mpmath, seed 20240606).")
    refgen.write("integrals_zeta", 1, zeta_rows(),
                 "Riemann zeta function, negative arguments through the trivial zeros.\n"
                 "Generated by tools/gen_integrals.py (mpmath, seed 20240606).")
    refgen.write("integrals_zeta2", 2, zeta2_rows(),
                 "Hurwitz zeta sum (k + q)^-x; negative q with integer x.\n"
                 "Generated by tools/gen_integrals.py (mpmath, seed 20240606).")
    refgen.write("integrals_expn", 2, expn_rows(),
                 "E_n(x) = int_1^inf exp(-x t) t^-n dt.\n"
                 "Generated by tools/gen_integrals.py (mpmath, seed 20240606).")


if __name__ == "__main__":
    main()
