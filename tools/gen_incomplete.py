"""Reference tables for the incomplete gamma and beta integrals, their
inverses and the hypergeometric functions.

Run with /usr/bin/python3 (mpmath).  Writes

    tests/data/incomplete_gamma.ref.csv   igam, igamc, igami
    tests/data/incomplete_beta.ref.csv    ibeta, ibetai
    tests/data/incomplete_hyper3.ref.csv  hyp1f1, hyp2f0 (three arguments)
    tests/data/incomplete_hyper4.ref.csv  hyp2f1, hyp1f2, hyp3f0 (four arguments)
    tests/data/incomplete_ndtri.csv       the inverse normal distribution
                                          function (a kernel table, read by
                                          tests/incomplete_test.cpp)

Points are drawn from random.Random, reseeded with SEED = 20260404 at the
start of each table (regions added later from a second stream, EXT_SEED), so a rerun (of all tables or of one, named on the
command line: gamma, beta, hyper, ndtri) rewrites the same files.  Regions follow the switch points of the
algorithms: the series and the continued fraction of the incomplete gamma
integral on both sides of x = a and x = 1, the uniform expansion for a >= 20
with |x - a| <= 0.4 a and the series/fraction outside it, the direct small-a
form (a from 1e-300 to 1, x up to its switch at 1.5) and the inverse for
small a with targets near 0, near 1 and below the normal range, the power series,
both continued fractions and the swap of the incomplete beta integral, the
three regions of the inverse normal function (through the inverses), the
power series, Kummer's transformation and the asymptotic expansion of 1F1,
terminating series, and the transformations of 2F1 near x = 1 and x = -1
with integer and non-integer c - a - b.

Every expected value is computed twice, at 60 and at 90 digits (the
incomplete gamma integral for very large a by its positive series), and a
point is kept only when both agree to 1e-30; points whose value is outside
the normal double range are dropped.  Inverses are solved by bracketing on
the forward function to 50 digits.
"""
import math
import os
import random
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402

SEED = 20260404
rng = random.Random(SEED)
mpf = mp.mpf

TINY = mpf("1e-300")
HUGE = mpf("1e300")


# Regions added later draw from their own stream (seeded with EXT_SEED at
# the start of each table, after the points above), so the earlier rows stay.
EXT_SEED = 20261222
ext = random.Random(EXT_SEED)


def ext_logu(lo, hi):
    return math.exp(ext.uniform(math.log(lo), math.log(hi)))


def phi_root(target, upper):
    """mu with mu - ln(1 + mu) = target, mu > 0 (upper) or -1 < mu < 0."""
    lo, hi = (0.0, 1.0) if upper else (-1.0, 0.0)
    if upper:
        while hi - math.log1p(hi) < target:
            hi *= 2
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        f = mid - math.log1p(mid) if mid > -1 else math.inf
        if (f < target) == upper:
            lo = mid
        else:
            hi = mid
    return 0.5 * (lo + hi)


def logu(lo, hi):
    """Log-uniform double in [lo, hi]."""
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def unif(lo, hi):
    return rng.uniform(lo, hi)


def in_range(v):
    v = mpf(v)
    return v == 0 or TINY <= abs(v) <= HUGE


def stable(f, *args):
    """f(*args) at 60 and 90 digits; None unless they agree to 1e-30."""
    try:
        with mp.workdps(60):
            v1 = f(*[mpf(a) for a in args])
        with mp.workdps(90):
            v2 = f(*[mpf(a) for a in args])
    except (mp.libmp.NoConvergence, ZeroDivisionError, ValueError):
        return None
    if isinstance(v1, mp.mpc) or isinstance(v2, mp.mpc):
        if abs(mp.im(v2)) > abs(mp.re(v2)) * mpf("1e-30"):
            return None
        v1, v2 = mp.re(v1), mp.re(v2)
    if not (mp.isfinite(v1) and mp.isfinite(v2)):
        return None
    if v2 == 0:
        return v2 if v1 == 0 else None
    if abs(v1 - v2) > abs(v2) * mpf("1e-30"):
        return None
    return v2


# ---------------------------------------------------------------------------
# Incomplete gamma.

def gamma_pq(a, x):
    """(P, Q) at the current precision."""
    if a > 1e5 and abs(x - a) < 0.4 * a:
        p = x ** a * mp.exp(-x) / mp.gamma(a + 1) * mp.hyp1f1(1, a + 1, x, maxterms=10 ** 8)
        return p, 1 - p
    p = mp.gammainc(a, 0, x, regularized=True)
    q = mp.gammainc(a, x, mp.inf, regularized=True)
    return p, q


def gamma_rows(rows, region, a, x):
    got = [None, None]
    for i in range(2):
        got[i] = stable(lambda a, x, i=i: gamma_pq(a, x)[i], a, x)
    p, q = got
    if p is not None and p > 0 and in_range(p):
        rows.append(refgen.row("igam", region, [a, x], p))
    if q is not None and q > 0 and in_range(q):
        rows.append(refgen.row("igamc", region, [a, x], q))


def solve_monotone(f, target, lo, hi, increasing):
    """t in [lo, hi] with f(t) = target, f monotone, by bisection."""
    flo = f(lo)
    for _ in range(400):
        mid = (lo + hi) / 2
        fm = f(mid)
        if (fm < target) == increasing:
            lo = mid
        else:
            hi = mid
        if hi - lo <= abs(mid) * mpf(10) ** (-mp.mp.dps + 5) + mpf(10) ** (-mp.mp.dps):
            break
    del flo
    return (lo + hi) / 2


def igami_ref(a, y0):
    """x with Q(a, x) = y0, to 50 digits."""
    with mp.workdps(60):
        a = mpf(a)
        y0 = mpf(y0)
        if y0 > 0.5:
            target = mp.log(1 - y0)
            f = lambda t: mp.log(mp.gammainc(a, 0, mp.exp(t), regularized=True))
            inc = True
        else:
            target = mp.log(y0)
            f = lambda t: mp.log(mp.gammainc(a, mp.exp(t), mp.inf, regularized=True))
            inc = False
        lo, hi = mp.log(a) - 1, mp.log(a) + 1
        for _ in range(3000):
            if (f(lo) < target) == inc:
                break
            lo -= 1 + abs(lo)
        for _ in range(3000):
            if (f(hi) > target) == inc:
                break
            hi += 1 + abs(hi) / 4
        t = solve_monotone(f, target, lo, hi, inc)
        return mp.exp(t)


def gen_gamma():
    rng.seed(SEED)
    rows = []
    # The power series: x <= a or x <= 1, a below the uniform expansion.
    for _ in range(30):
        a = logu(1e-3, 1)
        gamma_rows(rows, "series-small-a", a, logu(1e-4, 1))
    for _ in range(20):
        a = logu(1e-12, 1e-3)
        gamma_rows(rows, "tiny-a", a, logu(1e-8, 5))
    for _ in range(40):
        a = unif(1, 20)
        gamma_rows(rows, "series", a, a * logu(0.01, 1))
    # The continued fraction: x > a and x > 1.
    for _ in range(40):
        a = logu(0.05, 20)
        x = max(a, 1.0) * unif(1, 1.5) + logu(1e-3, 40)
        gamma_rows(rows, "fraction", a, x)
    # Both sides of the switches at x = a and at x = 1.
    for _ in range(20):
        a = unif(1.5, 19.5)
        for f in (1 - 1e-9, 1 - 1e-3, 1.0, 1 + 1e-3, 1 + 1e-9):
            gamma_rows(rows, "switch", a, a * f)
    for _ in range(8):
        a = logu(0.01, 0.99)
        for x in (1 - 1e-6, 1.0, 1 + 1e-6):
            gamma_rows(rows, "switch", a, x)
    # Far tails: Q of large x, P of small x.
    for _ in range(25):
        a = logu(0.1, 19)
        gamma_rows(rows, "tail", a, unif(50, 680))
    for _ in range(20):
        a = unif(2, 19)
        gamma_rows(rows, "tail", a, logu(1e-12, 1e-2))
    # The uniform expansion and the edges of its region.
    for _ in range(50):
        a = logu(20, 1e4)
        gamma_rows(rows, "uniform", a, a * unif(0.6, 1.4))
    for _ in range(12):
        a = logu(20, 1e4)
        for f in (0.6 - 1e-6, 0.6 + 1e-6, 1.4 - 1e-6, 1.4 + 1e-6):
            gamma_rows(rows, "uniform-edge", a, a * f)
    # Large a outside the uniform region.
    for _ in range(30):
        a = logu(20, 1e4)
        f = unif(0.05, 0.6) if rng.random() < 0.5 else unif(1.4, 4)
        gamma_rows(rows, "large-a", a, a * f)
    for _ in range(12):
        a = unif(19.0, 21.0)
        gamma_rows(rows, "a-near-20", a, a * unif(0.5, 1.5))
    # Very large a, near the mean.
    for _ in range(16):
        a = logu(1e5, 1e11)
        gamma_rows(rows, "huge-a", a, a + unif(-8, 8) * math.sqrt(a))
    # The spurious-underflow cases: 1 - (an underflowing complement).
    for a, x in ((1, 800), (0.5, 1000), (3, 1e4), (800, 1), (1e3, 2.0), (200, 1e-3)):
        gamma_rows(rows, "complement-one", float(a), float(x))

    # The inverse of Q.
    def inv(region, a, y0):
        x = igami_ref(a, y0)
        if in_range(x):
            rows.append(refgen.row("igami", region, [a, y0], x))

    for _ in range(20):
        inv("small-a", logu(1e-2, 1), unif(0.001, 0.999))
    for _ in range(30):
        inv("moderate", unif(1, 20), unif(0.01, 0.99))
    for _ in range(20):
        inv("lower-tail", logu(0.5, 20), logu(1e-300, 1e-3))
    for _ in range(15):
        inv("upper-tail", logu(0.5, 20), 1 - logu(1e-15, 1e-3))
    for _ in range(25):
        inv("large-a", logu(20, 1e4), logu(1e-10, 0.999))
    for a, y0 in ((1, 1e-200), (1, 0.5), (5, 1e-100)):
        inv("spot", float(a), float(y0))

    # Small a, where Q is computed directly rather than as 1 - P: a down to
    # 1e-300, x from tiny to the switch to the continued fraction at 1.5.
    for _ in range(40):
        gamma_rows(rows, "small-a-tiny", logu(1e-300, 1e-6), logu(1e-300, 1.5))
    for _ in range(40):
        gamma_rows(rows, "small-a-x", logu(1e-6, 1), logu(1e-30, 1.5))
    for _ in range(40):
        gamma_rows(rows, "small-a-near-one", logu(1e-12, 1), unif(0.5, 1.5))
    for _ in range(8):
        a = logu(1e-10, 0.99)
        for x in (1.5 - 1e-9, 1.5, 1.5 + 1e-9, 2.0):
            gamma_rows(rows, "small-a-switch", a, x)
    for _ in range(15):
        gamma_rows(rows, "small-a-fraction", logu(1e-300, 1), unif(1.5, 40))
    # The inverse for small a: y0 near 0 and near 1 (where P = 1 - y0 is
    # inverted), and for tiny a the y0 of the order of a whose roots are
    # still doubles (Q(a, x) is about a E1(x)).
    for _ in range(20):
        inv("small-a-lower", logu(1e-3, 1), logu(1e-300, 1e-3))
    for _ in range(20):
        inv("small-a-upper", logu(1e-3, 1), 1 - logu(1.2e-16, 1e-3))
    for _ in range(20):
        inv("small-a-mid", logu(1e-3, 1), unif(0.01, 0.99))
    for _ in range(25):
        a = logu(1e-300, 1e-3)
        inv("tiny-a", a, a * logu(1e-8, 700))
    # Targets below the normal range: the root is still an ordinary double.
    for _ in range(12):
        inv("subnormal-y0", logu(0.05, 20), logu(5e-324, 2e-308))

    # Large a with the exponent a (mu - ln(1 + mu)) of the prefactor
    # between 50 and 700 (the values far down a tail, where its rounding
    # would show), inside and outside the uniform expansion.
    ext.seed(EXT_SEED)
    for _ in range(40):
        a = ext_logu(20, 1e5)
        e = ext.uniform(50, 700)
        mu = phi_root(e / a, ext.random() < 0.5)
        gamma_rows(rows, "large-a-deep", a, a * (1 + mu))
    for _ in range(30):
        a = ext_logu(2e3, 9e4)
        upper = ext.random() < 0.5
        cap = a * (0.4 - math.log1p(0.4) if upper else -0.4 - math.log1p(-0.4))
        e = ext.uniform(20, min(700.0, cap))
        mu = phi_root(e / a, upper)
        gamma_rows(rows, "uniform-deep", a, a * (1 + mu))

    refgen.write("incomplete_gamma", 2, rows,
                 "igam = P(a, x), igamc = Q(a, x), igami(a, y0) = x with Q(a, x) = y0.\n"
                 "Generated by tools/gen_incomplete.py (seed %d)." % SEED)


# ---------------------------------------------------------------------------
# Incomplete beta.

def ibeta_value(a, b, x):
    return mp.betainc(a, b, 0, x, regularized=True)


def ibeta_row(rows, region, a, b, x):
    v = stable(ibeta_value, a, b, x)
    if v is not None and v > 0 and in_range(v):
        rows.append(refgen.row("ibeta", region, [a, b, x], v))


def incbi_ref(a, b, y):
    """x with I_x(a, b) = y, to 50 digits, by bisection in t = ln(x/(1 - x)).
    The bracket grows outward from the mean in steps of the spread, so that
    the forward function is only evaluated where it is well conditioned."""
    with mp.workdps(60):
        a, b, y = mpf(a), mpf(b), mpf(y)
        sig = lambda t: 1 / (1 + mp.exp(-t))
        if y > 0.5:
            # 1 - I_x(a, b) = I_{1-x}(b, a).
            a, b, y = b, a, 1 - y
            flip = True
        else:
            flip = False
        f = lambda t: mp.log(mp.betainc(a, b, 0, sig(t), regularized=True))
        target = mp.log(y)
        t0 = mp.log(a / b)
        step = mp.sqrt(1 / a + 1 / b)
        lo, hi, k = t0 - step, t0 + step, step
        for _ in range(200):
            if f(lo) < target:
                break
            k *= 2
            lo = t0 - k
        k = step
        for _ in range(200):
            if f(hi) > target:
                break
            k *= 2
            hi = t0 + k
        x = sig(solve_monotone(f, target, lo, hi, True))
        return 1 - x if flip else x


def gen_beta():
    rng.seed(SEED)
    rows = []
    for _ in range(40):
        a = logu(0.01, 50)
        b = logu(0.01, 10)
        x = min(0.95, 1 / b) * unif(0.001, 1)
        ibeta_row(rows, "pseries", a, b, x)
    for _ in range(40):
        a = unif(2, 100)
        b = unif(2, 100)
        lo = 1 / b
        hi = (a - 1) / (a + b - 2)
        if hi > lo:
            ibeta_row(rows, "cf", a, b, unif(lo, hi))
    for _ in range(40):
        a = unif(1, 100)
        b = unif(1.5, 100)
        lo = max(1 / b, (a - 1) / (a + b - 2))
        hi = a / (a + b)
        if hi > lo:
            ibeta_row(rows, "cfd", a, b, unif(lo, hi))
    for _ in range(40):
        a = logu(0.5, 100)
        b = logu(0.5, 100)
        ibeta_row(rows, "swapped", a, b, unif(a / (a + b), 1))
    for _ in range(30):
        ibeta_row(rows, "small-ab", logu(1e-4, 1), logu(1e-4, 1), unif(0, 1))
    for _ in range(30):
        a = float(rng.randint(1, 20))
        b = float(rng.randint(1, 20))
        ibeta_row(rows, "integer", a, b, unif(0, 1))
    for _ in range(40):
        a = logu(100, 5000)
        b = logu(100, 5000)
        m = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        x = m + unif(-6, 6) * sd
        if 0 < x < 1:
            ibeta_row(rows, "large-ab", a, b, x)
    for _ in range(20):
        a = unif(1, 30)
        b = unif(1, 30)
        ibeta_row(rows, "tails", a, b, logu(1e-12, 1e-3))
        ibeta_row(rows, "tails", a, b, 1 - logu(1e-12, 1e-3))

    # Far from the mean for large a and b, and with one parameter below 10
    # and the other large (the prefactor from one gamma factor and Stirling's
    # formula).
    ext.seed(EXT_SEED)
    for _ in range(40):
        a = ext_logu(10, 3000)
        b = ext_logu(10, 3000)
        m = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        x = m + ext.uniform(-30, 30) * sd
        if 0 < x < 1:
            ibeta_row(rows, "large-ab-far", a, b, x)
    for _ in range(40):
        a = ext_logu(0.5, 10)
        b = ext_logu(10, 2000)
        if ext.random() < 0.5:
            a, b = b, a
        m = a / (a + b)
        sd = math.sqrt(a * b / ((a + b) ** 2 * (a + b + 1)))
        x = m + ext.uniform(-10, 10) * sd
        if 0 < x < 1:
            ibeta_row(rows, "mixed-ab", a, b, x)

    def inv(region, a, b, y):
        try:
            x = incbi_ref(a, b, y)
        except (mp.libmp.NoConvergence, ValueError):
            return  # mpmath's betainc fails for some large a, b
        if in_range(x) and x < 1:
            rows.append(refgen.row("ibetai", region, [a, b, y], x))

    for _ in range(25):
        inv("small-ab", logu(0.05, 1), logu(0.05, 5), unif(0.01, 0.99))
    for _ in range(35):
        inv("moderate", unif(1.01, 30), unif(1.01, 30), unif(0.001, 0.999))
    for _ in range(20):
        inv("tails", unif(1.5, 20), unif(1.5, 20), logu(1e-30, 1e-4))
    for _ in range(15):
        inv("tails", unif(1.5, 20), unif(1.5, 20), 1 - logu(1e-15, 1e-4))
    for _ in range(15):
        inv("large-ab", logu(100, 3000), logu(100, 3000), unif(0.01, 0.99))
    refgen.write("incomplete_beta", 3, rows,
                 "ibeta = I_x(a, b), ibetai(a, b, y) = x with I_x(a, b) = y.\n"
                 "Generated by tools/gen_incomplete.py (seed %d)." % SEED)


# ---------------------------------------------------------------------------
# Hypergeometric functions.

def hyp_row(rows, name, region, args, f, cancel=None):
    """A row of name(args) = f(args); with cancel, only when the series the
    method sums cancels by at most CANCEL (see cancellation())."""
    if cancel is not None:
        with mp.workdps(30):
            if cancel(*[mpf(a) for a in args]) > CANCEL:
                return
    v = stable(f, *args)
    if v is not None and v != 0 and in_range(v):
        rows.append(refgen.row(name, region, args, v))


# The series of 1F1, 2F0, 2F1, 1F2 and 3F0 report a loss of precision when
# their terms exceed the sum by more than about 1e4 (an error estimate above
# 1e-12); points whose series cancel by more than CANCEL are left to the
# tests of those reports (tests/incomplete_test.cpp).
CANCEL = 1e3


def cancellation(uppers, lowers, x, nmax=3000):
    """sum |t_n| / |sum t_n| for the series sum_n (uppers)_n / (lowers)_n x^n / n!."""
    t = mpf(1)
    s = mpf(1)
    sa = mpf(1)
    for n in range(nmax):
        num = mpf(1)
        for u in uppers:
            num *= u + n
        if num == 0:
            break
        den = mpf(n + 1)
        for l in lowers:
            den *= l + n
        if den == 0:
            return mp.inf
        t = t * num / den * x
        s += t
        sa += abs(t)
        if abs(t) < sa * mpf("1e-25") and n > 5:
            break
    return sa / abs(s) if s != 0 else mp.inf


def nonpos_int(v):
    return v <= 0 and v == int(v)


def cancel_1f1(a, b, x):
    r = cancellation([a], [b], x)
    if not nonpos_int(b):
        r = min(r, cancellation([b - a], [b], -x))
    return r


def cancel_2f1(a, b, c, x):
    if x < -0.5:
        s = 1 - x
        if b > a:
            return cancellation([a, c - b], [c], -x / s)
        return cancellation([c - a, b], [c], -x / s)
    return cancellation([a, b], [c], x)


def nonint(lo, hi):
    """Uniform in [lo, hi], at least 1e-3 away from an integer."""
    while True:
        v = unif(lo, hi)
        if abs(v - round(v)) > 1e-3:
            return v


def gen_hyper():
    rng.seed(SEED)
    rows = []
    f11 = lambda a, b, x: mp.hyp1f1(a, b, x)
    # 1F1.
    c11 = cancel_1f1
    for _ in range(40):
        hyp_row(rows, "hyp1f1", "series", [logu(0.01, 10), logu(0.1, 20), unif(0, 30)], f11)
    for _ in range(30):
        hyp_row(rows, "hyp1f1", "series-negative-a", [nonint(-10, 0), logu(0.1, 20), unif(0, 30)], f11, c11)
    for _ in range(40):
        hyp_row(rows, "hyp1f1", "kummer", [nonint(-10, 10), logu(0.1, 20), -unif(0, 30)], f11, c11)
    for _ in range(30):
        x = unif(50, 600) * (1 if rng.random() < 0.5 else -1)
        hyp_row(rows, "hyp1f1", "asymptotic", [nonint(-3, 5), logu(0.2, 5), x], f11)
    for _ in range(30):
        n = rng.randint(1, 20)
        b = nonint(-30, 30)
        hyp_row(rows, "hyp1f1", "terminating", [float(-n), b, unif(-20, 20)], f11, c11)
    for _ in range(25):
        n = rng.randint(1, 12)
        m = rng.randint(n + 1, 25)
        hyp_row(rows, "hyp1f1", "neg-int-b", [float(-n), float(-m), unif(-10, 10)], f11, c11)
    for a, b, x in ((-2, -3, -1), (-2, -3, -5), (-1, -2, -3), (-2, -3, 2), (-2, 1, -3), (0, -2, 1.5)):
        hyp_row(rows, "hyp1f1", "neg-int-b", [float(a), float(b), float(x)], f11)
    for _ in range(25):
        hyp_row(rows, "hyp1f1", "negative-b", [nonint(-5, 5), nonint(-20, -0.1), unif(-20, 20)], f11, c11)
    for _ in range(25):
        hyp_row(rows, "hyp1f1", "large-ab", [logu(10, 500), logu(10, 500), unif(-100, 100)], f11, c11)

    # 2F0, terminating, and asymptotic with small |x|.
    f20 = lambda a, b, x: mp.hyp2f0(a, b, x)
    c20 = lambda a, b, x: cancellation([a, b], [], x)
    for _ in range(30):
        n = rng.randint(1, 20)
        hyp_row(rows, "hyp2f0", "terminating", [float(-n), unif(-20, 20), unif(-2, 2)], f20, c20)
    for _ in range(20):
        n = rng.randint(1, 20)
        hyp_row(rows, "hyp2f0", "terminating-large-x", [float(-n), unif(-20, 20), unif(-30, 30)], f20, c20)
    for _ in range(20):
        hyp_row(rows, "hyp2f0", "asymptotic", [logu(0.1, 3), logu(0.1, 3), -logu(1e-4, 0.01)], f20)

    refgen.write("incomplete_hyper3", 3, rows,
                 "hyp1f1 = 1F1(a; b; x); hyp2f0 = 2F0(a, b; ; x), evaluated with the\n"
                 "remainder estimate of type 1.\n"
                 "Generated by tools/gen_incomplete.py (seed %d)." % SEED)
    rows = []

    # 2F1.
    f21 = lambda a, b, c, x: mp.hyp2f1(a, b, c, x)
    for _ in range(40):
        hyp_row(rows, "hyp2f1", "series", [unif(-5, 5), unif(-5, 5), nonint(0.5, 10), unif(-0.5, 0.9)], f21)
    for _ in range(40):
        a, b = unif(-4, 4), unif(-4, 4)
        c = a + b + nonint(-3, 3)
        if abs(c - round(c)) > 1e-3:
            hyp_row(rows, "hyp2f1", "near-one", [a, b, c, 1 - logu(1e-6, 0.1)], f21)
    for _ in range(40):
        a, b = unif(-4, 4), unif(-4, 4)
        if abs(a - round(a)) < 1e-3 or abs(b - round(b)) < 1e-3:
            continue
        c = a + b + rng.randint(-3, 3)
        if c <= 0 and abs(c - round(c)) < 1e-3:
            continue
        hyp_row(rows, "hyp2f1", "near-one-int", [a, b, c, 1 - logu(1e-6, 0.1)], f21)
    # c - a - b within 1e-3 .. 1e-2 of an integer: the transformation to
    # 1 - x cancels by about 1/distance, so the points stay within CANCEL.
    for _ in range(20):
        a, b = unif(0.5, 3), unif(0.5, 3)
        c = a + b + rng.randint(-2, 2) + logu(1e-3, 1e-2) * rng.choice((-1, 1))
        hyp_row(rows, "hyp2f1", "near-integer-d", [a, b, c, 1 - logu(1e-6, 0.1)], f21)
    for _ in range(35):
        hyp_row(rows, "hyp2f1", "negative-x", [unif(-5, 5), unif(-5, 5), nonint(0.5, 10), unif(-1, -0.5)], f21)
    for _ in range(25):
        a, b = unif(-3, 3), unif(-3, 3)
        c = a + b + logu(0.01, 20)
        hyp_row(rows, "hyp2f1", "x-one", [a, b, c, 1.0], f21)
    for c in (100.0, 150.0, 200.0, 300.5):
        hyp_row(rows, "hyp2f1", "x-one", [1.0, 1.0, c, 1.0], f21)
    for _ in range(15):
        a, b = unif(-3, 3), unif(-3, 3)
        c = a + b + unif(-0.99, 5)
        if c > 0.1:
            hyp_row(rows, "hyp2f1", "x-minus-one", [a, b, c, -1.0], f21)
    for _ in range(30):
        a, b = unif(0.5, 4), unif(0.5, 4)
        c = a + b - nonint(0.05, 3)
        if c > 0.1:
            hyp_row(rows, "hyp2f1", "negative-d", [a, b, c, unif(0.5, 0.99)], f21)
    for _ in range(30):
        n = rng.randint(1, 12)
        hyp_row(rows, "hyp2f1", "polynomial", [float(-n), unif(-10, 10), nonint(0.5, 10), unif(-1, 1)], f21,
                cancel_2f1)
    for _ in range(10):
        n = rng.randint(1, 6)
        m = rng.randint(n + 1, 12)
        hyp_row(rows, "hyp2f1", "polynomial", [float(-n), unif(-5, 5), float(-m), unif(-1, 1)], f21, cancel_2f1)
    for _ in range(25):
        hyp_row(rows, "hyp2f1", "large-c", [unif(-3, 3), unif(-3, 3), unif(50, 300), unif(0, 1)], f21)

    # 1F2 by its series.
    f12 = lambda a, b, c, x: mp.hyp1f2(a, b, c, x)
    c12 = lambda a, b, c, x: cancellation([a], [b, c], x)
    for _ in range(40):
        b, c = logu(0.5, 10), logu(0.5, 10)
        hyp_row(rows, "hyp1f2", "series", [unif(-5, 5), b, c, unif(-1, 1) * 5 * b * c], f12, c12)
    for _ in range(15):
        n = rng.randint(1, 10)
        hyp_row(rows, "hyp1f2", "terminating", [float(-n), nonint(-10, 10), nonint(-10, 10), unif(-20, 20)], f12,
                c12)

    # 3F0: terminating, and asymptotic with small |x|.
    f30 = lambda a, b, c, x: mp.hyper([a, b, c], [], x)
    for _ in range(20):
        n = rng.randint(1, 6)
        hyp_row(rows, "hyp3f0", "terminating", [float(-n), unif(-3, 3), unif(-3, 3), unif(-0.05, 0.05)], f30,
                lambda a, b, c, x: cancellation([a, b, c], [], x))
    for _ in range(20):
        hyp_row(rows, "hyp3f0", "asymptotic", [logu(0.1, 2), logu(0.1, 2), logu(0.1, 2), -logu(1e-5, 1e-3)], f30)

    refgen.write("incomplete_hyper4", 4, rows,
                 "hyp2f1 = 2F1(a, b; c; x), hyp1f2 = 1F2(a; b, c; x), hyp3f0 = 3F0(a, b, c; ; x).\n"
                 "Generated by tools/gen_incomplete.py (seed %d)." % SEED)


# ---------------------------------------------------------------------------
# The inverse normal distribution function (a kernel table).

def ndtri_ref(y):
    """x with Phi(x) = y, to 50 digits, by bisection on ln Phi (ln(1 - Phi)
    above 1/2)."""
    with mp.workdps(60):
        y = mpf(y)
        if y == 0.5:
            return mpf(0)
        if y > 0.5:
            return -ndtri_ref(1 - y)
        f = lambda x: mp.log(mp.ncdf(x))
        return solve_monotone(f, mp.log(y), mpf(-40), mpf(0.1), True)


def gen_ndtri():
    rng.seed(SEED)
    pts = []
    for _ in range(40):
        pts.append(unif(0.1353352832366127, 0.8646647167633873))
    for _ in range(30):
        pts.append(logu(1.3e-14, 0.135))  # sqrt(-2 ln y) < 8
        pts.append(1 - logu(1e-16, 0.135))
    for _ in range(30):
        pts.append(logu(1e-300, 1.2e-14))  # sqrt(-2 ln y) >= 8
    pts += [0.5, 0.1353352832366127, 0.13533528323661273, 0.8646647167633873, 0.86466471676338741]
    path = os.path.join(refgen.DATA, "incomplete_ndtri.csv")
    with open(path, "w") as f:
        f.write("# ndtri(y) = x with Phi(x) = y; generated by tools/gen_incomplete.py (seed %d).\n" % SEED)
        f.write("y,x\n")
        for y in pts:
            f.write("%s,%s\n" % (refgen.fmt_in(y), refgen.fmt_out(ndtri_ref(y))))
    print("wrote %s (%d rows)" % (os.path.relpath(path), len(pts)))


if __name__ == "__main__":
    which = sys.argv[1:] or ["gamma", "beta", "hyper", "ndtri"]
    for w in which:
        {"gamma": gen_gamma, "beta": gen_beta, "hyper": gen_hyper, "ndtri": gen_ndtri}[w]()
