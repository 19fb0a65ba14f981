"""Reference table for the Legendre functions of integer degree and order
0 where their recurrences change form.  Qlm(l, 0, x), 0 <= x < 1, whose
recurrence runs on x itself: both sides of x = 1/2 (where it changes to
the recurrence on the differences of consecutive degrees), next to x = 1,
next to 0 and at large degrees.  Plm(l, 0, x), whose recurrence runs in
blocks of degrees up to degree 384 (the first to degree 22, then sixes):
degrees at the ends of blocks and on both sides of 384, for x across
[-1, 1] and next to +-1; around the end of the first block for P_l, Q_l
and, at l - m = 22, P_l^m, on both sides of degree 100, where P_l^m
leaves its blocks, and where the blocks change from the values to the
differences of consecutive degrees.

Run with /usr/bin/python3 (needs mpmath).  Points are drawn from
random.Random(20261225); the table is rewritten identically on every run:

  tests/data/legendre_order0.ref.csv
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

def p(l, x):
    """P_l(x) by its recurrence at 60 and 120 digits (which must agree)."""
    def rec(l, x):
        p1, p2 = mpmath.mpf(1), mpmath.mpf(0)
        for k in range(1, l + 1):
            p1, p2 = ((2 * k - 1) * x * p1 - (k - 1) * p2) / k, p1
        return p1
    x = mpmath.mpf(x)
    with mpmath.workdps(60):
        a = rec(l, x)
    with mpmath.workdps(120):
        b = rec(l, x)
    if b == 0 or abs(a - b) > abs(b) * mpmath.mpf(10) ** -30:
        return None
    return b


def addp(region, l, x):
    v = p(l, x)
    if v is not None:
        rows.append(refgen.row("Plm", region, [l, 0, x], v))


for l in (5, 6, 7, 11, 12, 13, 377, 378, 379, 383, 384, 385, 390):
    for _ in range(3):
        addp("int_order0_blocks", l, rng.uniform(-1.0, 1.0))
    addp("int_order0_blocks", l, 1.0 - 10.0 ** rng.uniform(-12, -3))
    addp("int_order0_blocks", l, -1.0 + 10.0 ** rng.uniform(-12, -3))

# The first block of the recurrences in blocks ends at degree 22 (for the
# higher orders at l - m = 22), the next ones six degrees later; orders 1 and
# up leave the blocks beyond degree 100.
for l in (21, 22, 23, 24, 28, 29):
    for _ in range(3):
        addp("int_order0_first_block", l, rng.uniform(-1.0, 1.0))
    addp("int_order0_first_block", l, 1.0 - 10.0 ** rng.uniform(-12, -3))
    for _ in range(2):
        add("int_order0_q_blocks", l, rng.uniform(0.0, 0.5))
        add("int_order0_q_blocks", l, rng.uniform(0.5, 0.99))


def addpm(l, m, x):
    with mpmath.workdps(60):
        v = mpmath.legenp(l, m, mpmath.mpf(x), type=2)
    rows.append(refgen.row("Plm", "int_orderm_blocks", [l, m, x], v))


for m in (1, 5, 17):
    for j in (21, 22, 23, 28, 29):
        for _ in range(2):
            addpm(m + j, m, rng.uniform(-1.0, 1.0))
for m in (3, 50):
    for l in (99, 100, 101, 102):
        for _ in range(2):
            addpm(l, m, rng.uniform(-1.0, 1.0))

# Where the recurrences in blocks change from the values to the differences
# of consecutive degrees: Q_l at x = 0.65, P_l at |x| = 0.95 up to degree 20
# and at |x| = 0.7 beyond.
for l in (1, 2, 7, 20, 23):
    for x in (0.65, 0.6499999999999999, 0.6500000000000001, 0.6499, 0.6501):
        add("int_order0_kinds", l, x)
for l in (1, 2, 5, 20, 21, 23):
    xs = ((0.95, 0.9499999999999998, 0.9500000000000001, 0.9499, 0.9501) if l <= 20 else
          (0.7, 0.6999999999999998, 0.7000000000000001, 0.6999, 0.7001))
    for x in xs:
        addp("int_order0_kinds", l, x)
        addp("int_order0_kinds", l, -x)

refgen.write("legendre_order0", 3, rows, __doc__.split("\n\n")[0].replace("\n", " "))
