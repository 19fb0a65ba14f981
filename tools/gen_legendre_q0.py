"""Reference table for the Ferrers function of the second kind of integer
degree and order 0, Qlm(l, 0, x), 0 <= x < 1, where the recurrence runs on
x itself: both sides of x = 1/2 (where it changes to the recurrence on the
differences of consecutive degrees), next to x = 1, next to 0 and at large
degrees.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261225); the table is rewritten identically on every run:

  tests/data/legendre_q0.ref.csv
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402
import mpmath  # noqa: E402

rng = random.Random(20261225)


def recurrence(l, x):
    """Q_l(x) by the three-term recurrence from atanh(x) and x atanh(x) - 1
    at the working precision (which must cover the cancellation of the
    even degrees next to x = 0)."""
    q0 = mpmath.atanh(x)
    if l == 0:
        return q0
    q1, q2 = x * q0 - 1, q0
    for k in range(1, l):
        q1, q2 = ((2 * k + 1) * x * q1 - k * q2) / (k + 1), q1
    return q1


def q(l, x):
    """The recurrence at two precisions, which must agree to 1e-30, and
    legenq where mpmath's own series settles (away from x = 0)."""
    x = mpmath.mpf(x)
    digits = 60 + (int(-mpmath.log10(x)) if x > 0 else 0)
    with mpmath.workdps(digits):
        a = recurrence(l, x)
    with mpmath.workdps(2 * digits):
        b = recurrence(l, x)
    if b == 0 or abs(a - b) > abs(b) * mpmath.mpf(10) ** -30:
        return None
    if x > 1e-3 and l <= 300:
        with mpmath.workdps(60):
            c = mpmath.legenq(l, 0, x, type=2)
        if abs(c - b) > abs(b) * mpmath.mpf(10) ** -30:
            raise RuntimeError("recurrence and legenq disagree at %r" % ((l, x),))
    return b


rows = []


def add(region, l, x):
    v = q(l, x)
    if v is not None:
        rows.append(refgen.row("Qlm", region, [l, 0, x], v))


for _ in range(60):
    add("int_order0_low", rng.randint(0, 20), rng.uniform(0.0, 0.5))
for _ in range(60):
    add("int_order0_high", rng.randint(0, 20), rng.uniform(0.5, 0.99))
for l in (1, 2, 7, 20):
    for x in (0.5, 0.49999999999999994, 0.5000000000000001, 0.4999, 0.5001):
        add("int_order0_switch", l, x)
for _ in range(40):
    add("int_order0_near_one", rng.randint(0, 20), 1.0 - 10.0 ** rng.uniform(-15, -2))
for l in (0, 1, 5, 20):
    add("int_order0_near_one", l, 0.9999999999999999)
for _ in range(30):
    add("int_order0_tiny", rng.randint(0, 20), 10.0 ** rng.uniform(-300, -2))
for l in (1, 3, 19):
    add("int_order0_tiny", l, 0.0)
for _ in range(30):
    add("int_order0_large", rng.randint(100, 3000), rng.uniform(0.0, 0.999))

refgen.write("legendre_q0", 3, rows, __doc__.split("\n\n")[0].replace("\n", " "))
