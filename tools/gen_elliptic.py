"""Reference tables for the elliptic integrals, Carlson's integrals and the
Jacobian elliptic functions.

Run with /usr/bin/python3 (it has mpmath).  Points are drawn from
random.Random(20250605), so a rerun rewrites the same files.

tests/data/elliptic_*.ref.csv hold the user functions, which take the
modulus k; mpmath's elliptic functions take the parameter m = k^2, formed
here exactly from the double k:
  LegendreE(x, k)    = E(asin x | k^2)      LegendreF(x, k) = F(asin x | k^2)
  LegendreP(x, n, k) = Pi(n; asin x | k^2)
  LegendreEc(k) = E(k^2),  LegendreEc1(k) = E(1 - k^2)
  LegendreKc(k) = K(k^2),  LegendreKc1(k) = K(1 - k^2)
  LegendrePc(n, k) = Pi(n | k^2),  LegendrePc1(n, k) = Pi(n | 1 - k^2)
  Rf, Rd, Rj = elliprf, elliprd, elliprj
  sn, cn, dn(u, k) = ellipfun(.., u, m=k^2),  phi(u, k) = am(u | k^2).
Legendre's integrals are evaluated through Carlson's forms in x = sin(phi)
and the complementary quantities, which needs no arcsine and no 1 - m of a
rounded m; every value is checked against a second evaluation (mpmath's
Legendre-form function, or a rerun at twice the precision).

Blocks added after the first tables draw from streams of their own
(own_stream), seeded from SEED and the block's name, so that adding points
leaves the existing rows unchanged.

Most moduli are drawn with 26 significant bits, so that k*k is exact in
double and the tables measure the algorithms rather than the rounding of
k^2.  Regions named k53_* draw full-precision moduli close to 1, where the
rounding of k*k alone moves 1 - k^2 by up to 2^-53 and bounds the accuracy
that the parameter convention allows.

tests/data/elliptic_kernels.csv holds the kernels ellik, ellie, ellpj
at their own arguments (amplitude or u, and the double parameter m), for
the unit tests, including amplitudes beyond pi/2 and parameters outside
[0, 1].
"""
import contextlib
import math
import os
import random

import mpmath
from mpmath import mpf

import refgen

SEED = 20250605
rng = random.Random(SEED)
mp = mpmath.mp


# -- drawing points --------------------------------------------------------

@contextlib.contextmanager
def own_stream(tag):
    """Draw from random.Random("SEED/tag") inside the block."""
    global rng
    saved = rng
    rng = random.Random("%d/%s" % (SEED, tag))
    try:
        yield
    finally:
        rng = saved


def uniform(a, b):
    return rng.uniform(a, b)


def loguniform(a, b):
    """A double between a > 0 and b, uniform in its logarithm."""
    return math.exp(rng.uniform(math.log(a), math.log(b)))


def signed(v):
    return v if rng.random() < 0.5 else -v


def short(v, bits=26):
    """v rounded to `bits` significant bits: its square is exact in double."""
    if v == 0 or math.isinf(v):
        return v
    m, e = math.frexp(v)
    return math.ldexp(round(m * 2 ** bits) / 2 ** bits, e)


def near_one(dmin, dmax):
    """1 - d with d log-uniform in [dmin, dmax], as a double."""
    return 1.0 - loguniform(dmin, dmax)


def in_range(v):
    """Skip values that underflow or overflow double."""
    v = abs(mpmath.mpf(v))
    return v == 0 or mpf("2.3e-308") < v < mpf("1.7e308")


# -- mpmath values ---------------------------------------------------------

def M(v):
    return mpf(v)  # exact: every input is a double


def agree(a, b, what, rel=mpf(10) ** -30):
    a, b = mpmath.mpf(a), mpmath.mpf(b)
    scale = max(abs(a), abs(b))
    if scale == 0:
        return
    if abs(a - b) > rel * scale:
        raise AssertionError("%s: %s != %s" % (what, mpmath.nstr(a, 25), mpmath.nstr(b, 25)))


def carlson_F(s, c2, m):
    """F(phi | m) for |phi| <= pi/2 from s = sin phi, c2 = cos^2 phi."""
    return s * mpmath.elliprf(c2, 1 - m * s * s, 1)


def carlson_E(s, c2, m):
    y = 1 - m * s * s
    return s * mpmath.elliprf(c2, y, 1) - m * s ** 3 / 3 * mpmath.elliprd(c2, y, 1)


def legendre_F(x, k):
    x, k = M(x), M(k)
    v = carlson_F(x, (1 - x) * (1 + x), k * k)
    if abs(k) <= 1:
        agree(v, mpmath.ellipf(mpmath.asin(x), k * k), "F(%s, %s)" % (x, k))
    return v


def legendre_E(x, k):
    x, k = M(x), M(k)
    v = carlson_E(x, (1 - x) * (1 + x), k * k)
    if x != 0:  # mpmath's ellipe fails at amplitude 0
        agree(v, mpmath.ellipe(mpmath.asin(x), k * k), "E(%s, %s)" % (x, k))
    return v


def cancellation_digits(n):
    """Digits lost where RF and (n/3) RJ cancel, for n << 0."""
    return int(mpmath.log10(abs(n))) + 5 if n < -1 else 0


def exchanged_P(x, n, m, Y):
    """x Pi(n; asin x | m) for n < 0 with the characteristic exchanged for
    m/n (Carlson's relation between RJ at p and at q with
    (p - 1)(q - 1) = (x - 1)(y - 1)): a sum of positive terms, a second
    evaluation free of the cancellation.  Y = 1 - m x^2, given."""
    X = (1 - x) * (1 + x)
    P, Q = 1 - n * x * x, 1 - m / n * x * x
    return x * mpmath.elliprc(X * Y, P * Q) - m * x ** 3 / (3 * n) * mpmath.elliprj(X, Y, 1, Q)


def legendre_P(x, n, k):
    x, n, k = M(x), M(n), M(k)
    with mpmath.workdps(mp.dps + cancellation_digits(n)):
        X, Y = (1 - x) * (1 + x), 1 - k * k * x * x
        v = x * mpmath.elliprf(X, Y, 1) + n * x ** 3 / 3 * mpmath.elliprj(X, Y, 1, 1 - n * x * x)
        if n < -1 and x != 0:
            agree(v, exchanged_P(x, n, k * k, Y), "P'(%s, %s, %s)" % (x, n, k))
        elif x != 0 and abs(x) != 1:
            agree(v, mpmath.ellippi(n, mpmath.asin(x), k * k), "P(%s, %s, %s)" % (x, n, k))
    return +v


def complete_K(y):
    """K(m) given the complementary parameter y = 1 - m."""
    return mpmath.elliprf(0, y, 1)


def complete_E(y):
    if y == 0:
        return mpf(1)  # E(1) = 1; RF and RD are both infinite there
    return mpmath.elliprf(0, y, 1) - (1 - y) / 3 * mpmath.elliprd(0, y, 1)


def complete_Pi(n, y):
    """Pi(n | m) given the complementary parameter y = 1 - m."""
    n = M(n)
    if n < -1:
        with mpmath.workdps(mp.dps + cancellation_digits(n)):
            v = mpmath.elliprf(0, y, 1) + n / 3 * mpmath.elliprj(0, y, 1, 1 - n)
            agree(v, exchanged_P(1, n, 1 - y, y), "Pi'(%s|%s)" % (n, 1 - y))
        return +v
    v = mpmath.elliprf(0, y, 1) + n / 3 * mpmath.elliprj(0, y, 1, 1 - n)
    if y > 0:
        # mpmath's Legendre form needs the digits of 1 - y in full.
        with mpmath.workdps(max(3 * mp.dps, int(-mpmath.log10(y)) + 2 * mp.dps)):
            w = mpmath.ellippi(n, 1 - y)
        agree(v, w, "Pi(%s|%s)" % (n, 1 - y))
    return v


def amplitude(u, m):
    """am(u | m): atan2(sn, cn) on the branch nearest to pi u / (2K), from
    which it differs by less than pi/2."""
    u, m = M(u), mpf(m)
    if m == 1:
        return mpmath.asin(mpmath.tanh(u))
    s, c = mpmath.ellipfun("sn", u, m=m), mpmath.ellipfun("cn", u, m=m)
    base = mpmath.atan2(s, c)
    v = mpmath.pi * u / (2 * mpmath.ellipk(m))
    return base + 2 * mpmath.pi * mpmath.nint((v - base) / (2 * mpmath.pi))


def jacobi_m(kind, u, m):
    if kind == "phi":
        return amplitude(u, m)
    return mpmath.ellipfun(kind, M(u), m=mpf(m))


def checked_jacobi_m(kind, u, m):
    """A Jacobian value, recomputed with twice the working precision."""
    v = jacobi_m(kind, u, m)
    with mpmath.workdps(2 * mp.dps):
        w = jacobi_m(kind, u, m)
    if abs(w - v) > mpf(10) ** -32 * max(abs(w), mpf(10) ** -20):
        raise AssertionError("%s(%r | %r): %s vs %s" % (kind, u, m, v, w))
    return w


def checked_jacobi(kind, u, k):
    return checked_jacobi_m(kind, u, M(k) ** 2)


def reduced_integral(kind, phi, m):
    """F(phi | m) or E(phi | m) for any real phi and m <= 1 (and for m > 1
    with sqrt(m) |sin phi| <= 1, |phi| <= pi/2): reduce phi by multiples of
    pi, each adding 2 K(m) or 2 E(m)."""
    # Enough digits to split off the multiples of pi of a huge amplitude.
    with mpmath.workdps(mp.dps + max(0, int(math.log10(abs(phi) + 1)))):
        phi, m = M(phi), mpf(m)
        j = mpmath.nint(phi / mpmath.pi)
        r = phi - j * mpmath.pi
        s, c = mpmath.sin(r), mpmath.cos(r)
    if kind == "F":
        v = carlson_F(s, c * c, m)
        full = complete_K(1 - m) if j else 0
    else:
        v = carlson_E(s, c * c, m)
        full = complete_E(1 - m) if j else 0
    return v + 2 * j * full


# -- tables of the user functions -----------------------------------------

def complete_rows():
    rows = []
    # Complementary parameter (1-k)(1+k) for Kc and Ec; k*k for Kc1 and Ec1.
    fs = (("LegendreKc", lambda k: complete_K(1 - M(k) ** 2)),
          ("LegendreEc", lambda k: complete_E(1 - M(k) ** 2)),
          ("LegendreKc1", lambda k: complete_K(M(k) ** 2)),
          ("LegendreEc1", lambda k: complete_E(M(k) ** 2)))
    regions = [
        ("k_small", lambda: signed(loguniform(1e-300, 1e-4))),
        ("k_mid", lambda: signed(uniform(0.05, 0.95))),
        # The logarithmic end of Kc and Ec: (1-k)(1+k) down to 2^-52.
        ("k_near1", lambda: signed(near_one(1e-16, 1e-3))),
    ]
    for name, f in fs:
        for region, draw in regions:
            for _ in range(40):
                k = draw()
                if name.endswith("1") and region == "k_small":
                    # Both sides of k^2 = 2^-53, where ellpk changes its formula,
                    # down to k^2 near the bottom of the normal range.
                    k = signed(loguniform(1e-150, 1e-4))
                rows.append(refgen.row(name, region, [k], f(k)))
        for k in (0.0, 0.5, -0.75, 1.0 - 2.0 ** -53, 2.0 ** -30, 1.0, -1.0):
            if (name == "LegendreKc1" and k == 0.0) or (name == "LegendreKc" and abs(k) == 1.0):
                continue  # singular
            rows.append(refgen.row(name, "exact_points", [k], f(k)))
    return rows


X_REGIONS = [
    ("x_small", lambda: signed(loguniform(1e-300, 0.5))),
    ("x_mid", lambda: signed(uniform(0.5, 0.995))),
    # tan(asin x) > 10 from x = 0.99504 on: the complementary-amplitude
    # branch, and the Landen loop again where 1/(k' tan) >= 10.
    ("x_near1", lambda: signed(1.0 - loguniform(1e-16, 4e-3))),
]

K_REGIONS = [
    ("k_small", lambda: signed(short(loguniform(1e-150, 0.1)))),
    ("k_mid", lambda: signed(short(uniform(0.1, 0.95)))),
    # 26-bit moduli reach 1 - k >= 2^-26.
    ("k_near1", lambda: signed(short(near_one(2.0 ** -24, 1e-3)))),
    ("k53_near1", lambda: signed(near_one(1e-16, 1e-3))),
]


def legendre2_rows():
    rows = []
    for name, f in (("LegendreF", legendre_F), ("LegendreE", legendre_E)):
        for xr, dx in X_REGIONS:
            for kr, dk in K_REGIONS:
                for _ in range(25):
                    x, k = dx(), dk()
                    rows.append(refgen.row(name, xr + "_" + kr, [x, k], f(x, k)))
        for x in (0.0, 1.0, -1.0, 0.5, 1.0 - 2.0 ** -53):
            for k in (0.0, 0.5, -0.8, 1.0 - 2.0 ** -26):
                if x == 0.0 and name == "LegendreE":
                    continue
                rows.append(refgen.row(name, "exact_points", [x, k], f(x, k)))
    # LegendreF at |k| = 1 (closed form) and beyond 1 where |k x| <= 1
    # (reciprocal modulus).
    for _ in range(40):
        x = signed(loguniform(1e-300, 1.0 - 1e-16))
        rows.append(refgen.row("LegendreF", "k_one", [x, signed(1.0)], legendre_F(x, 1.0)))
    for _ in range(60):
        k = signed(short(loguniform(1.0 + 1e-7, 1e6)))
        x = signed(uniform(0.0, 1.0) / abs(k))
        rows.append(refgen.row("LegendreF", "k_above1", [x, k], legendre_F(x, k)))
    for k in (2.0, -4.0):
        rows.append(refgen.row("LegendreF", "k_above1", [1.0 / k, k], legendre_F(1.0 / k, k)))

    # Where the amplitude asin(x) is within a few units of pi/2 and
    # 1 - k^2 x^2 is tiny: x and k both full-precision doubles close to 1,
    # |k| = 1, and |k| > 1 with |k x| just below 1.
    with own_stream("legendre_x_k_near1"):
        for name, f in (("LegendreF", legendre_F), ("LegendreE", legendre_E)):
            for _ in range(40):
                x, k = signed(near_one(1e-16, 1e-7)), signed(near_one(1e-16, 1e-7))
                rows.append(refgen.row(name, "x_k_near1_tight", [x, k], f(x, k)))
            for x in (1.0 - 2.0 ** -53, 1.0 - 2.0 ** -52, 1.0 - 3 * 2.0 ** -53):
                for k in (1.0 - 2.0 ** -53, -(1.0 - 2.0 ** -50), 1.0 - 2.0 ** -40):
                    rows.append(refgen.row(name, "x_k_near1_tight", [x, k], f(x, k)))
        for _ in range(30):
            x = signed(near_one(1e-16, 1e-3))
            rows.append(refgen.row("LegendreF", "k_one_x_near1", [x, signed(1.0)], legendre_F(x, 1.0)))
        for _ in range(40):
            k = signed(1.0 + loguniform(1e-15, 1e3))
            x = signed((1.0 - loguniform(1e-16, 1e-3)) / abs(k))
            while abs(M(k) * M(x)) > 1:
                x = math.nextafter(x, 0.0)
            rows.append(refgen.row("LegendreF", "k_above1_kx_near1", [x, k], legendre_F(x, k)))

    # Complete third kind: n on both sides of 0 and close to 1.
    n_regions = [
        ("n_neg", lambda: -loguniform(1e-6, 1.0)),
        # Pi -> 0 like n^(-1/2): RF and (n/3) RJ cancel.
        ("n_very_neg", lambda: -loguniform(1.0, 1e6)),
        ("n_pos", lambda: uniform(0.0, 0.9)),
        ("n_near1", lambda: near_one(1e-12, 1e-1)),
    ]
    k_pc = [
        # RJ refuses a pair sum below 4.81e-103: LegendrePc1 needs k^2 above.
        ("k_small", lambda: signed(loguniform(1e-50, 0.1))),
        ("k_mid", lambda: signed(uniform(0.1, 0.95))),
        ("k_near1", lambda: signed(near_one(1e-16, 1e-3))),
    ]
    for name in ("LegendrePc", "LegendrePc1"):
        for nr, dn in n_regions:
            for kr, dk in k_pc:
                for _ in range(20):
                    n, k = dn(), dk()
                    y = 1 - M(k) ** 2 if name == "LegendrePc" else M(k) ** 2
                    rows.append(refgen.row(name, nr + "_" + kr, [n, k], complete_Pi(n, y)))
        rows.append(refgen.row(name, "exact_points", [0.0, 0.5],
                               complete_Pi(0.0, mpf(0.75) if name == "LegendrePc" else mpf(0.25))))
    # n far below 0, down to where (1 - n)(1 - m/n) nears the top of RC's
    # range, and both sides of n = -0.1, where the wrappers exchange the
    # characteristic.
    with own_stream("complete_pi_far_neg"):
        for name in ("LegendrePc", "LegendrePc1"):
            for nr, dn in (("n_far_neg", lambda: -loguniform(1e6, 1e300)),
                           ("n_switch", lambda: -uniform(0.05, 0.2))):
                for kr, dk in k_pc:
                    for _ in range(15):
                        n, k = dn(), dk()
                        y = 1 - M(k) ** 2 if name == "LegendrePc" else M(k) ** 2
                        rows.append(refgen.row(name, nr + "_" + kr, [n, k], complete_Pi(n, y)))
    return rows


def third_rows():
    rows = []
    for xr, dx in X_REGIONS:
        for kr, dk in K_REGIONS[:3]:
            # n: in [-1, 0), below -1, positive with n x^2 < 1.
            for nr in ("n_neg", "n_very_neg", "n_pos"):
                for _ in range(12):
                    x, k = dx(), dk()
                    if nr == "n_neg":
                        n = -loguniform(1e-6, 1.0)
                    elif nr == "n_very_neg":
                        n = -loguniform(1.0, 1e6)
                    else:
                        n = min(uniform(0.0, 0.9) / max(x * x, 1e-300), 1e100)
                        if not (n * x * x < 1.0):
                            continue
                    rows.append(refgen.row("LegendreP", xr + "_" + kr + "_" + nr, [x, n, k],
                                           legendre_P(x, n, k)))
    # n x^2 close to 1, with x of few bits and n of 40, so that 1 - n x^2 is
    # exact in double and the table measures RJ near its pole rather than
    # the cancellation in forming 1 - n x^2.
    for kr, dk in K_REGIONS[:3]:
        for _ in range(30):
            x = signed(rng.choice([0.5, 0.75, 0.875, 0.9375, 0.96875, 0.25, 0.125]) * 2.0 ** -rng.choice([0, 0, 0, 3, 20]))
            n = short(near_one(1e-12, 1e-2) / (x * x), 40)
            if not (n * x * x < 1.0):
                continue
            k = dk()
            rows.append(refgen.row("LegendreP", "n_nearpole_" + kr, [x, n, k], legendre_P(x, n, k)))
    for x, n, k in ((0.0, 0.5, 0.5), (0.5, 0.0, 0.5), (1.0, -2.0, 0.5), (-1.0, 0.5, 0.25)):
        rows.append(refgen.row("LegendreP", "exact_points", [x, n, k], legendre_P(x, n, k)))
    with own_stream("legendre_p_far_neg"):
        # n x^2 far below 0, and on both sides of n x^2 = -0.1, where the
        # wrapper exchanges the characteristic.
        for xr, dx in X_REGIONS:
            for kr, dk in K_REGIONS:
                for _ in range(8):
                    x, k = dx(), dk()
                    n = -loguniform(1e6, 1e300)
                    rows.append(refgen.row("LegendreP", xr + "_" + kr + "_n_far_neg", [x, n, k],
                                           legendre_P(x, n, k)))
        for kr, dk in K_REGIONS:
            for _ in range(20):
                x, k = signed(uniform(0.3, 1.0)), dk()
                n = -uniform(0.05, 0.2) / (x * x)
                rows.append(refgen.row("LegendreP", "n_switch_" + kr, [x, n, k], legendre_P(x, n, k)))
        # Full-precision x and n with n x^2 close to 1: 1 - n x^2 is formed
        # with the roundings of x^2 and n x^2 carried.
        for kr, dk in K_REGIONS[:3]:
            for _ in range(20):
                x = signed(uniform(0.1, 1.0))
                n = near_one(1e-12, 1e-2) / (x * x)
                while not (M(n) * M(x) ** 2 < 1):
                    n = math.nextafter(n, 0.0)
                k = dk()
                rows.append(refgen.row("LegendreP", "n_nearpole53_" + kr, [x, n, k], legendre_P(x, n, k)))
    return rows


def jacobi_rows():
    rows = []
    k_regions = [
        # m = k^2 < 1e-9: expansion about m = 0.
        ("m_tiny", lambda: signed(short(loguniform(1e-150, 3e-5)))),
        # Both sides of m = 1e-9.
        ("m_switch0", lambda: signed(short(loguniform(2e-5, 5e-5)))),
        ("m_mid", lambda: signed(short(uniform(0.05, 0.95)))),
        # Close to m = 1, 1 - m from 1.2e-7 up (26-bit moduli).
        ("m_below1", lambda: signed(short(near_one(2.0 ** -23, 1e-3)))),
        # 1 - k from 6e-11 to 6e-8 in full precision.
        ("k53_below1", lambda: signed(near_one(6e-11, 6e-8))),
        # 1 - k below 4.9e-11 (m >= 0.9999999999).
        ("k53_near1", lambda: signed(near_one(1e-16, 4.9e-11))),
        ("m_one", lambda: signed(1.0)),
    ]
    u_regions = [
        ("u_small", lambda: signed(loguniform(1e-300, 1.0))),
        ("u_mid", lambda: signed(uniform(1.0, 40.0))),
        ("u_large", lambda: signed(loguniform(40.0, 1e4))),
    ]
    for kind in ("sn", "cn", "dn", "phi"):
        for kr, dk in k_regions:
            for ur, du in u_regions:
                for _ in range(20):
                    u, k = du(), dk()
                    if kr == "m_one" and ur == "u_large":
                        u = signed(uniform(40.0, 700.0))  # sech u underflows beyond
                    v = checked_jacobi(kind, u, k)
                    if in_range(v):
                        rows.append(refgen.row(kind, kr + "_" + ur, [u, k], v))
        # Full-precision moduli within 1e-8 of 1, down to the last double
        # below 1, where the rounding of k*k loses most digits of 1 - k^2.
        with own_stream("jacobi_k53_edge_" + kind):
            for _ in range(20):
                u, k = signed(loguniform(1.0, 100.0)), signed(near_one(1e-16, 1e-8))
                rows.append(refgen.row(kind, "k53_edge_u_mid", [u, k], checked_jacobi(kind, u, k)))
            for k in (1.0 - 2.0 ** -53, -(1.0 - 2.0 ** -52), 1.0 - 2.0 ** -40):
                for u in (3.0, -17.5):
                    rows.append(refgen.row(kind, "k53_edge_u_mid", [u, k], checked_jacobi(kind, u, k)))
        # Very large u where m is small enough for the expansion about 0.
        for _ in range(20):
            u, k = signed(loguniform(1e4, 1e12)), signed(short(loguniform(1e-150, 3e-5)))
            rows.append(refgen.row(kind, "m_tiny_u_huge", [u, k], checked_jacobi(kind, u, k)))
        for u in (0.5, -2.0, 10.0):
            for k in (0.0, 0.7, 2.0 ** -15, 1.0 - 2.0 ** -26):
                rows.append(refgen.row(kind, "exact_points", [u, k], checked_jacobi(kind, u, k)))
        # u up to 1e15, where every digit of the period counts, and u within
        # 1e-9 to 1e-3 of a zero of sn (at even multiples of K) or of cn (odd
        # ones), up to 4000 quarter periods out.
        with own_stream("jacobi_far_" + kind):
            for kr, dk in (k_regions[2], k_regions[3], k_regions[5]):
                for _ in range(15):
                    u, k = signed(loguniform(1e4, 1e15)), dk()
                    rows.append(refgen.row(kind, kr + "_u_huge", [u, k], checked_jacobi(kind, u, k)))
                for _ in range(15):
                    k = dk()
                    quarter = mpmath.ellipk(M(k) ** 2)
                    u = float(rng.randint(1, 4000) * quarter + signed(loguniform(1e-9, 1e-3)))
                    v = checked_jacobi(kind, u, k)
                    if in_range(v):
                        rows.append(refgen.row(kind, kr + "_u_nearzero", [u, k], v))
    return rows


def carlson3_rows():
    rows = []

    def rf(x, y, z):
        return mpmath.elliprf(M(x), M(y), M(z))

    def rd(x, y, z):
        return mpmath.elliprd(M(x), M(y), M(z))

    for name, f, lo, hi in (("Rf", rf, 1.2e-307, 3.5e307), ("Rd", rd, 7e-206, 2.7e202)):
        for _ in range(40):
            a = [loguniform(0.1, 10.0) for _ in range(3)]
            rows.append(refgen.row(name, "moderate", a, f(*a)))
        for _ in range(40):
            a = [loguniform(1e-30, 1e30) for _ in range(3)]
            rows.append(refgen.row(name, "wide", a, f(*a)))
        for _ in range(40):
            a = [0.0, loguniform(1e-10, 1e10), loguniform(1e-10, 1e10)]
            if name == "Rf":
                rng.shuffle(a)
            rows.append(refgen.row(name, "one_zero", a, f(*a)))
        for _ in range(40):
            v, w = loguniform(1e-10, 1e10), loguniform(1e-10, 1e10)
            a = [v, w, w] if rng.random() < 0.5 else [w, w, v]
            rows.append(refgen.row(name, "two_equal", a, f(*a)))
        for _ in range(30):
            a = [loguniform(lo, lo * 1e3) for _ in range(3)]
            v = f(*a)
            if in_range(v):
                rows.append(refgen.row(name, "near_lolim", a, v))
        for _ in range(30):
            a = [loguniform(hi * 1e-3, hi) for _ in range(3)]
            rows.append(refgen.row(name, "near_uplim", a, f(*a)))
        for _ in range(20):
            a = [loguniform(lo, lo * 10), loguniform(hi / 10, hi), loguniform(hi / 10, hi)]
            rng.shuffle(a)
            if name == "Rd" and a[2] < 1:
                a[2], a[0] = a[0], a[2]
            rows.append(refgen.row(name, "extreme_spread", a, f(*a)))
    for x in (1.0, 4.0, 1e-100):
        rows.append(refgen.row("Rf", "exact_points", [x, x, x], rf(x, x, x)))
        rows.append(refgen.row("Rd", "exact_points", [x, x, x], rd(x, x, x)))
    rows.append(refgen.row("Rf", "exact_points", [0.0, 1.0, 1.0], rf(0, 1, 1)))
    rows.append(refgen.row("Rd", "exact_points", [0.0, 1.0, 1.0], rd(0, 1, 1)))
    return rows


def carlson4_rows():
    rows = []

    def rj(x, y, z, p):
        return mpmath.elliprj(M(x), M(y), M(z), M(p))

    lo, hi = 5e-103, 9.8e101
    for _ in range(40):
        a = [loguniform(0.1, 10.0) for _ in range(4)]
        rows.append(refgen.row("Rj", "moderate", a, rj(*a)))
    for _ in range(40):
        a = [loguniform(1e-30, 1e30) for _ in range(4)]
        rows.append(refgen.row("Rj", "wide", a, rj(*a)))
    for _ in range(30):
        a = [0.0, loguniform(1e-10, 1e10), loguniform(1e-10, 1e10)]
        rng.shuffle(a)
        a.append(loguniform(1e-10, 1e10))
        rows.append(refgen.row("Rj", "one_zero", a, rj(*a)))
    for _ in range(30):
        a = [loguniform(0.1, 10.0) for _ in range(3)] + [loguniform(1e-20, 1e-3)]
        rows.append(refgen.row("Rj", "p_small", a, rj(*a)))
    for _ in range(30):
        a = [loguniform(0.1, 10.0) for _ in range(3)] + [loguniform(1e3, 1e50)]
        rows.append(refgen.row("Rj", "p_large", a, rj(*a)))
    for _ in range(30):
        v, w = loguniform(1e-10, 1e10), loguniform(1e-10, 1e10)
        a = [v, w, w, w] if rng.random() < 0.5 else [v, v, w, w]
        rows.append(refgen.row("Rj", "equal_args", a, rj(*a)))
    for _ in range(30):
        a = [loguniform(lo, lo * 1e3) for _ in range(4)]
        rows.append(refgen.row("Rj", "near_lolim", a, rj(*a)))
    for _ in range(30):
        a = [loguniform(hi * 1e-3, hi) for _ in range(4)]
        rows.append(refgen.row("Rj", "near_uplim", a, rj(*a)))
    for x in (1.0, 9.0):
        rows.append(refgen.row("Rj", "exact_points", [x, x, x, x], rj(x, x, x, x)))
    return rows


# -- the kernels at their own arguments ------------------------------------

def kernel_rows():
    """(kernel, region, a, b, value) with a, b exact doubles."""
    out = []

    def add(kernel, region, a, b, v):
        if in_range(v):
            out.append((kernel, region, a, b, v))

    m_regions = [
        ("m_mid", lambda: uniform(0.01, 0.99)),
        ("m_near1", lambda: 1.0 - loguniform(1e-16, 1e-3)),
        ("m_neg", lambda: -loguniform(1e-6, 1e6)),
    ]
    phi_regions = [
        ("phi_past_pio2", lambda: signed(uniform(math.pi / 2, 10.0))),
        ("phi_large", lambda: signed(loguniform(10.0, 1e6))),
        ("phi_huge", lambda: signed(loguniform(1e15, 1e300))),
    ]
    for kernel, kind in (("ellik", "F"), ("ellie", "E")):
        for mr, dm in m_regions:
            for pr, dp in phi_regions:
                for _ in range(15):
                    phi, m = dp(), dm()
                    add(kernel, pr + "_" + mr, phi, m, reduced_integral(kind, phi, m))
            for _ in range(15):
                phi, m = signed(uniform(0.0, math.pi / 2)), dm()
                add(kernel, "phi_within_" + mr, phi, m, reduced_integral(kind, phi, m))
            # Both sides of the short series of ellie for small amplitudes.
            for _ in range(15):
                phi, m = signed(loguniform(1e-300, 1e-2)), dm()
                add(kernel, "phi_small_" + mr, phi, m, reduced_integral(kind, phi, m))
    # ellik above m = 1, where sqrt(m) |sin phi| <= 1.
    for _ in range(30):
        m = loguniform(1.0 + 1e-12, 1e6)
        phi = signed(math.asin(uniform(0.0, 1.0) / math.sqrt(m)))
        add("ellik", "m_above1", phi, m, reduced_integral("F", phi, m))

    # ellpj at exact parameters close to 1, on both sides of 0.9999999999,
    # and u past the quarter and half periods.
    u_regions = [
        ("u_mid", lambda: signed(uniform(0.0, 40.0))),
        ("u_large", lambda: signed(loguniform(40.0, 1e4))),
    ]
    m_regions = (("m_agm_near1", lambda: 1.0 - loguniform(1.01e-10, 1e-6)),
                 ("m_near1", lambda: 1.0 - loguniform(1e-16, 0.99e-10)),
                 ("m_mid", lambda: uniform(0.05, 0.95)))
    for mr, dm in m_regions:
        for ur, du in u_regions:
            for _ in range(30):
                u, m = du(), dm()
                for kind, tag in (("sn", "sn"), ("cn", "cn"), ("dn", "dn"), ("phi", "ph")):
                    add("ellpj." + tag, mr + "_" + ur, u, m, checked_jacobi_m(kind, u, m))
    # u up to 1e15, and m = 1 - m1 for m1 below 0.5, where 1 - m is exact.
    with own_stream("ellpj_far"):
        for mr, dm in m_regions + (("m_upper", lambda: uniform(0.5, 1.0)),):
            for _ in range(20):
                u, m = signed(loguniform(1e4, 1e15)), dm()
                for kind, tag in (("sn", "sn"), ("cn", "cn"), ("dn", "dn"), ("phi", "ph")):
                    add("ellpj." + tag, mr + "_u_huge", u, m, checked_jacobi_m(kind, u, m))
    return out


def write_kernels(rows):
    path = os.path.join(refgen.DATA, "elliptic_kernels.csv")
    with open(path, "w") as f:
        f.write("# The elliptic kernels at their own arguments (amplitude or u, parameter m);\n")
        f.write("# tools/gen_elliptic.py\n")
        f.write("kernel,region,a,b,value\n")
        for kernel, region, a, b, v in rows:
            f.write("%s,%s,%s,%s,%s\n" % (kernel, region, refgen.fmt_in(a), refgen.fmt_in(b), refgen.fmt_out(v)))
    print("wrote %s (%d rows)" % (os.path.relpath(path), len(rows)))


def main():
    refgen.write("elliptic_complete", 1, complete_rows(),
                 "Complete elliptic integrals of the first and second kind, of the\n"
                 "modulus k and of the complementary modulus; tools/gen_elliptic.py")
    refgen.write("elliptic_legendre", 2, legendre2_rows(),
                 "Legendre's incomplete integrals of the first and second kind in x = sin(amplitude)\n"
                 "and the modulus k; complete integrals of the third kind; tools/gen_elliptic.py")
    refgen.write("elliptic_third", 3, third_rows(),
                 "Legendre's incomplete integral of the third kind, LegendreP(x, n, k);\n"
                 "tools/gen_elliptic.py")
    refgen.write("elliptic_jacobi", 2, jacobi_rows(),
                 "Jacobian elliptic functions sn, cn, dn and the amplitude of (u, modulus k);\n"
                 "tools/gen_elliptic.py")
    refgen.write("elliptic_carlson", 3, carlson3_rows(),
                 "Carlson's RF and RD; tools/gen_elliptic.py")
    refgen.write("elliptic_carlson_rj", 4, carlson4_rows(),
                 "Carlson's RJ; tools/gen_elliptic.py")
    write_kernels(kernel_rows())


if __name__ == "__main__":
    main()
