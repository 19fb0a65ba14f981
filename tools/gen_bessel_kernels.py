"""Reference table for the real Bessel, Airy and Struve kernels at their own
arguments: tests/data/bessel_kernels.csv.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261225); a rerun rewrites the same file.

Columns: kernel, region, a, b, value, cond.  The kernels are
  jv(a, b), yv(a, b), iv(a, b)   J, Y, I of real order a at b
  kn(a, b)                       K of integer order a at b
  ai, aip, bi, bip(b)            the Airy functions at b (a is 0)
  struve(a, b)                   the Struve function H of order a at b
and cond is the condition number of the value with respect to rounding of
its inputs, |b f_b / f| + |a f_a / f| (the order term only for real
orders): near a zero of the function no algorithm in double can do better
than cond units, so the tests measure the error in units of max(1, cond),
except in the regions *_zeros next to the zeros of J0, J1, Y0, Y1, where
the kernels are accurate in relative terms and are measured so.
Regions follow the methods of the kernels: for jv the power series
(tiny x, and x well below the order), Hankel's expansion, the recurrences
from a higher or a lower order, the recurrence upwards from Hankel's
expansion far beyond the order, the uniform expansion and the transition
region for orders of 500 and more, and the points of past faults.  Every
value is evaluated at 60 and at 90 digits, which must agree to 32.
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
import mpmath  # noqa: E402
from mpmath import mp, mpf  # noqa: E402

rng = random.Random(20261225)


def logu(lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


def uni(lo, hi):
    return rng.uniform(lo, hi)


def signed(x):
    return x if rng.random() < 0.5 else -x


def nonint(v):
    """v moved off the integers (the draws are continuous; this guards)."""
    return v + 0.25 if v == math.floor(v) else v


def airy_fn(kind):
    if kind == "ai":
        return lambda x: mpmath.airyai(x)
    if kind == "aip":
        return lambda x: mpmath.airyai(x, derivative=1)
    if kind == "bi":
        return lambda x: mpmath.airybi(x)
    return lambda x: mpmath.airybi(x, derivative=1)


def value_fn(kernel):
    if kernel == "jv":
        return lambda a, b: mpmath.besselj(a, b, maxterms=10**6, maxprec=10**5)
    if kernel == "yv":
        return lambda a, b: mpmath.bessely(a, b, maxterms=10**6, maxprec=10**5)
    if kernel == "iv":
        return lambda a, b: mpmath.besseli(a, b, maxterms=10**6, maxprec=10**5)
    if kernel == "kn":
        return lambda a, b: mpmath.besselk(a, b)
    if kernel == "struve":
        return lambda a, b: mpmath.struveh(a, b, maxterms=10**6, maxprec=10**5)
    f = airy_fn(kernel)
    return lambda a, b: f(b)


def evaluate(kernel, a, b):
    f = value_fn(kernel)
    with mp.workdps(60):
        v1 = f(mpf(a), mpf(b))
    with mp.workdps(90):
        a, b = mpf(a), mpf(b)
        v = f(a, b)
        # Real functions of real arguments; mpmath may leave a rounding-level
        # imaginary part (negative x).
        if isinstance(v, mpmath.mpc):
            if abs(v.imag) > mpf(10) ** -60 * abs(v.real):
                raise RuntimeError("complex %s(%r, %r) = %s" % (kernel, a, b, v))
            v = v.real
        if isinstance(v1, mpmath.mpc):
            v1 = v1.real
        if abs(v - v1) > mpf(10) ** -32 * abs(v) and abs(v - v1) > mpf(10) ** -300:
            raise RuntimeError("unstable %s(%r, %r): %s vs %s" % (kernel, a, b, v1, v))
        if v == 0:
            return v, mpf(1)
        h = mpf(10) ** -30
        re = lambda w: w.real if isinstance(w, mpmath.mpc) else w
        cond = abs(b * re(mpmath.diff(lambda t: f(a, t), b)) / v) if b != 0 else mpf(0)
        if kernel in ("jv", "yv", "iv", "struve") and a != 0:
            cond += abs(a * re(f(a + h * abs(a), b) - f(a - h * abs(a), b)) / (2 * h * abs(a)) / v)
        return v, cond


rows = []


def add(kernel, region, pairs):
    for a, b in pairs:
        a, b = float(a), float(b)
        v, cond = evaluate(kernel, a, b)
        # Values outside the normal double range are left out.
        if v != 0 and not (mpf(10) ** -300 < abs(v) < mpf(10) ** 300):
            continue
        rows.append((kernel, region, a, b, v, cond))


def draw(n, fa, fb):
    return [(fa(), fb()) for _ in range(n)]


def jv_rows():
    N = 40
    # Integer orders: J0 and J1 of the C library, and the recurrence down
    # to them; negative orders and arguments by symmetry.
    add("jv", "j0", draw(N, lambda: 0, lambda: signed(logu(1e-3, 200))))
    add("jv", "j1", draw(N, lambda: 1, lambda: signed(logu(1e-3, 200))))
    add("jv", "int_recur", draw(N, lambda: rng.randint(2, 60), lambda: uni(1, 60)))
    add("jv", "int_negative", draw(N, lambda: -rng.randint(2, 60), lambda: signed(uni(1, 60))))
    add("jv", "int_huge_x", draw(N, lambda: rng.randint(2, 400), lambda: logu(1000, 1e5)))
    # Tiny and small x: the power series.
    add("jv", "tiny_x", draw(N, lambda: nonint(uni(-0.9, 3)), lambda: logu(1e-300, 1e-8)))
    add("jv", "small_x", draw(N, lambda: signed(nonint(uni(0, 30))), lambda: logu(1e-8, 1)))
    add("jv", "int_tiny_x", draw(N, lambda: rng.randint(2, 5), lambda: signed(logu(1e-60, 1))))
    # Step 4: series for x < 3.6 sqrt(order), Hankel for order < 3.6 sqrt(x).
    def series_pt():
        a = uni(21, 490)
        return nonint(a), uni(1, 3.6 * math.sqrt(a))
    add("jv", "series_large_order", [series_pt() for _ in range(N)])
    def hankel_pt():
        x = logu(21, 1e6)
        return signed(nonint(uni(0, 3.6 * math.sqrt(x)))), x
    add("jv", "hankel", [hankel_pt() for _ in range(N)])
    # Recurrence down from a higher order (order > 2x), and the band
    # 6 < x < 20 for orders below 20.
    def high_pt():
        x = uni(1, 30)
        return signed(nonint(uni(2 * x, min(4 * x + 30, 499)))), x
    add("jv", "recur_from_above", [high_pt() for _ in range(N)])
    # Large orders far above x, beyond the reach of the series: the uniform
    # expansion.
    def uniform_mid_pt():
        a = uni(60, 499)
        lo = 2 * math.sqrt(a) + 2
        return nonint(a), uni(lo, a / 2)
    add("jv", "uniform_moderate_order", [uniform_mid_pt() for _ in range(N)])
    add("jv", "recur_mid_band", draw(N, lambda: nonint(uni(0, 20)), lambda: uni(6, 20)))
    # Recurrence down to a low order, then series or Hankel there.
    def low_pt():
        x = uni(1, 400)
        return nonint(uni(min(3.6 * math.sqrt(x) + 3, 2 * x), min(2 * x, 499))), x
    add("jv", "recur_to_low", [low_pt() for _ in range(N)])
    add("jv", "negative_order", draw(N, lambda: -nonint(uni(0.1, 60)), lambda: uni(1, 100)))
    # Far beyond the order, where the continued fraction cannot settle.
    def far_pt():
        a = uni(100, 499)
        x = uni(a + 401, max(a + 402, (a / 3.6) ** 2))
        return signed(nonint(a)), x
    add("jv", "recur_from_hankel", [far_pt() for _ in range(N)])
    # Orders of 500 and more: uniform expansion, transition region, Hankel.
    def uniform_pt():
        n = logu(500, 5000)
        return nonint(n), n * uni(0.3, 2.0)
    add("jv", "large_order_uniform", [uniform_pt() for _ in range(N)])
    def transition_pt():
        n = logu(500, 5000)
        return nonint(n), n + uni(-0.7, 0.7) * n ** (1 / 3)
    add("jv", "large_order_transition", [transition_pt() for _ in range(N)])
    def negative_large_pt():
        a = logu(500, 4990)
        return -nonint(a), rng.choice([uni(1, a), uni(a, 3 * a), uni(0.95 * a, 1.05 * a)])
    add("jv", "large_negative_order", [negative_large_pt() for _ in range(N)])
    add("jv", "large_order_negative_small_x", draw(N // 2, lambda: -nonint(uni(500, 2000)), lambda: logu(1e-3, 1)))
    # The values of the faults mended.
    add("jv", "faults", [(0.01, 1e-17), (0.3, 1e-10), (-0.3, 1e-9), (3, 1e-17), (300, 2000),
                         (150.25, 1300), (-600.5, 1000), (-0.5, 1e-300)])


def zero_rows():
    """Next to the zeros of J0, J1, Y0, Y1: the doubles nearest to a zero and
    points at relative distances up to past the window (0.25) of the Taylor
    series, for a sample of the tabled zeros and two beyond the table."""
    for kernel, order, zero, tag in (("jv", 0, mpmath.besseljzero, "j0"), ("jv", 1, mpmath.besseljzero, "j1"),
                                     ("yv", 0, mpmath.besselyzero, "y0"), ("yv", 1, mpmath.besselyzero, "y1")):
        pts = []
        for k in (1, 2, 3, 7, 20, 41, 64):
            with mp.workdps(40):
                z = zero(order, k)
            x = float(z)
            pts += [(order, x), (order, math.nextafter(x, 0)), (order, math.nextafter(x, math.inf))]
            for d in (1e-14, 1e-9, 1e-4, 0.01, 0.1, 0.24):
                pts.append((order, float(z + signed(d))))
        add(kernel, tag + "_zeros", pts)


def yv_rows():
    N = 40
    add("yv", "int", draw(N, lambda: rng.randint(-60, 60), lambda: logu(1e-2, 1e3)))
    add("yv", "nonint", draw(N, lambda: signed(nonint(uni(0, 60))), lambda: logu(1e-2, 1e3)))


def iv_rows():
    N = 40
    add("iv", "int", draw(N, lambda: rng.randint(-30, 30), lambda: signed(uni(0.01, 28))))
    add("iv", "nonint", draw(N, lambda: signed(nonint(uni(0, 30))), lambda: uni(0.01, 28)))
    add("iv", "small_x", draw(N, lambda: nonint(uni(0, 30)), lambda: logu(1e-10, 1e-2)))
    add("iv", "negative_half", draw(N, lambda: -rng.randint(0, 30) - 0.5, lambda: logu(1e-2, 28)))
    add("iv", "faults", [(-1.5, 1), (-1.5, 10), (-29.5, 28), (-0.5, 2)])


def kn_rows():
    N = 40
    add("kn", "series", draw(N, lambda: rng.randint(0, 31), lambda: logu(1e-3, 1)))
    add("kn", "edges", [(n, x) for n in (0, 1, 2, 5, 31) for x in (1.0, math.nextafter(1.0, 2.0), 9.55, 700.0)])
    add("kn", "quadrature", draw(N, lambda: rng.randint(-31, 31), lambda: logu(1, 700)))


def airy_rows():
    N = 30
    for k in ("ai", "aip", "bi", "bip"):
        add(k, "oscillatory", draw(N, lambda: 0, lambda: -logu(2.0900001, 1e4)))
        add(k, "series", draw(N, lambda: 0, lambda: uni(-2.09, 1.0)))
        # Ai and Ai' by K of orders 1/3 and 2/3 (Bi and Bi' by the series).
        add(k, "from_1_to_2.09", draw(N, lambda: 0, lambda: uni(1.0, 2.09)))
        add(k, "exponential_low", draw(N, lambda: 0, lambda: uni(2.09, 8.3203353)))
        add(k, "exponential", draw(N, lambda: 0, lambda: uni(8.3203354, 103.892)))
        add(k, "edges", [(0, -2.09), (0, 1.0), (0, math.nextafter(1.0, 0)), (0, 2.09),
                         (0, math.nextafter(2.09, 0)), (0, 8.3203353), (0, 103.892)])


def struve_rows():
    N = 30
    add("struve", "series", draw(N, lambda: signed(nonint(uni(0, 20))), lambda: uni(0.01, 18)))
    add("struve", "int_negative_x", draw(N, lambda: rng.randint(0, 10), lambda: -uni(0.1, 60)))
    add("struve", "band_18_30", draw(N, lambda: uni(0, 10), lambda: uni(18, 30)))
    add("struve", "asymptotic", draw(N, lambda: uni(-1, 10), lambda: uni(30, 1000)))
    add("struve", "negative_half", draw(N, lambda: -rng.randint(0, 10) - 0.5, lambda: uni(0.1, 100)))
    # Below a large order, beyond 18: the series in double-double against
    # the asymptotic sum, which cancels against Y there.
    def below_order_pt():
        v = uni(30, 200)
        return v, uni(18, v)
    add("struve", "below_large_order", [below_order_pt() for _ in range(N)])
    add("struve", "faults", [(0.5, 40), (0.5, 30), (200, 500), (0.5, 25), (1.5, 50)])


def main():
    jv_rows()
    zero_rows()
    yv_rows()
    iv_rows()
    kn_rows()
    airy_rows()
    struve_rows()
    refgen.write_kernel_rows("bessel_kernels", rows,
                             "The real Bessel, Airy and Struve kernels at their own arguments;\n"
                             "cond: condition number for rounding of the inputs. tools/gen_bessel_kernels.py")


if __name__ == "__main__":
    main()
