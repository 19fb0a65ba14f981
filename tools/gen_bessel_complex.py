"""Reference tables of the Bessel, Hankel and Airy functions of complex
argument, for the accuracy test of the complex drivers.

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_bessel_complex.py

It writes, each with a condition-number companion (.cond.csv, same rows in
the same order: function, region, cond_z, cond_v):

    tests/data/bessel_complex_ij.ref.csv    Jv, Je, Iv, Ie
    tests/data/bessel_complex_kh.ref.csv    Kv, Ke, H1v, H1e, H2v, H2e
    tests/data/bessel_complex_y.ref.csv     Yv, Ye
    tests/data/bessel_complex_airy.ref.csv  Ai, Ae, Aip, Aep, Bi, Be, Bip, Bep

The two-argument functions take the order v >= 0 (real) and complex z, the
Airy functions complex z.  The "e" variants carry the drivers' scalings:
H1e = e^(-iz) H1, H2e = e^(iz) H2, Je = e^(-|Im z|) J, Ye = e^(-|Im z|) Y,
Ie = e^(-|Re z|) I, Ke = e^z K; Ae = e^zeta Ai, Aep = e^zeta Ai',
Be = e^(-|Re zeta|) Bi, Bep = e^(-|Re zeta|) Bi', zeta = (2/3) z^(3/2) with
the principal root.  On the negative real axis a zero imaginary part of
either sign gives the value on the upper side of the cut (-pi < arg z <= pi).

Each family draws its points from its own stream, random.Random(SEED + k),
so a rerun rewrites the same files.  A point is named by the method the
drivers take there:

- I and J (J is I of -iz or iz; I in the left half plane is I of -z):
  series (|z| <= 2 or |z|^2/4 <= v + 1), miller (|z| < rl = 21.78, v <= 1,
  or v up to the uniform switch), asymptotic (|z| >= rl and v <= 1 or
  2|z| >= v^2), wronskian (|z| >= rl, v <= fnul = 85.92, |z| <= fnul),
  uniform_debye and uniform_airy (v > fnul, by the sector of the rotated
  argument: Airy form when |Im| > 1.7321 |Re|), uniform_raised (v <= fnul but
  |z| > fnul: the expansion at a raised order, then down by recurrence);
- K and H (H1 is K of -iz, H2 of iz, up to a phase): series (|w| <= 2),
  miller (2 < |w| < 28.67), miller_far (|w| >= 28.67: the other start-index
  estimate), half_integer (the closed form), continuation (Re w < 0, from I
  and K of -w), uniform_debye, uniform_airy and uniform_cont (v > fnul);
- Y (from both Hankel functions): series, miller, miller_far, half_integer,
  uniform_debye, uniform_airy;
- Airy: series (|z| <= 1), then by the half plane of zeta and by |zeta|:
  right_near / left_near (|zeta| <= 2), right_mid / left_mid (up to rl),
  right_far / left_far (beyond rl);

and, across all functions: tiny (|z| < 1e-10, down to 1e-300), huge
(|z| > 32768, or 1024 for the Airy functions, where the drivers report a
loss of significance and still compute), neg_real (z = -x +- 0i),
neg_real_tiny (z = -x +- i y with 0 < y <= 1e-10 x), imag_axis (Re z = +-0),
range_edge (an unscaled value beyond 1e280 or below 1e-280, where the
drivers' overflow and underflow scaling works) and near_zeros (a condition
number |z f'/f| above 20 (2 + |z| + v): cancellation next to a zero, inherent
in any method).  Orders are random reals, integers and half-integers, from 0
to 600, on both sides of fnul; further points sit on both sides of |z| = 2
and rl (I, J), |w| = 2 and 28.67 (K, H, Y) and |z| = 1, |zeta| = 2 (Airy).

Every value is computed at 40 and at 80 digits and kept only where both agree
to 25 digits (mpmath's besselk at large order and its Hankel functions in
some half planes are wrong at low precision); where they disagree, at 80 and
160 digits, kept where those agree.  A value is kept where it lies between
1e-300 and 1e300 (unscaled and scaled values are kept or dropped on their
own).  Expected values have 30 digits from the 80-digit evaluation.

The companion files hold the condition numbers of each point:
cond_z = |z| (|f'/f + a| + |b|) for the relative perturbation of z, where the
scale factor e^E has dE = a dz + b conj(dz) (a = b = 0 unscaled), and
cond_v = |v (df/dv)/f| (central difference at 60 digits).
"""
import cmath
import math
import os
import random
import sys

import mpmath
from mpmath import mpc, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402

SEED = 20261225
RL = 21.784271729432426
FNUL = 85.921358647162123
T2 = 28.66666665740641
BIG = 32768.0
AIRY_BIG = 1023.9999999999995
LO, HI = mpf("1e-300"), mpf("1e300")
EDGE_LO, EDGE_HI = mpf("1e-280"), mpf("1e280")

# ---------------------------------------------------------------------------
# The functions and their scalings at the current working precision.

BASE = {
    "J": mpmath.besselj,
    "Y": mpmath.bessely,
    "I": mpmath.besseli,
    "K": mpmath.besselk,
    "H1": mpmath.hankel1,
    "H2": mpmath.hankel2,
}
PLAIN = {"J": "Jv", "Y": "Yv", "I": "Iv", "K": "Kv", "H1": "H1v", "H2": "H2v"}
SCALED = {"J": "Je", "Y": "Ye", "I": "Ie", "K": "Ke", "H1": "H1e", "H2": "H2e"}


def sgn(x):
    return -1 if x < 0 else 1


def bessel_scale(fam, z):
    """(factor, a, b): the scale factor and the derivative of its exponent."""
    z = mpc(z)
    if fam == "H1":
        return mpmath.exp(-1j * z), mpc(0, -1), 0
    if fam == "H2":
        return mpmath.exp(1j * z), mpc(0, 1), 0
    if fam == "K":
        return mpmath.exp(z), mpc(1), 0
    if fam in ("J", "Y"):
        s = sgn(z.imag)
        return mpmath.exp(-abs(z.imag)), mpc(0, s) / 2, mpf(1) / 2
    s = sgn(z.real)  # I
    return mpmath.exp(-abs(z.real)), mpc(-s) / 2, mpf(1) / 2


def zeta_of(z):
    z = mpc(z)
    return mpf(2) / 3 * z * mpmath.sqrt(z)


def airy_value(base, z):
    d = 1 if base.endswith("p") else 0
    return mpmath.airyai(z, derivative=d) if base[0] == "A" else mpmath.airybi(z, derivative=d)


# ---------------------------------------------------------------------------
# Sampling helpers.


def logu(rng, a, b):
    return math.exp(rng.uniform(math.log(a), math.log(b)))


def order(rng, lo, hi):
    """An order in [lo, hi]: a random real, or an integer or half-integer."""
    r = rng.random()
    lo = max(lo, 0.0)
    if hi < lo:
        hi = lo
    if r < 0.2 and math.floor(hi) >= math.ceil(lo):
        return float(rng.randint(int(math.ceil(lo)), int(math.floor(hi))))
    if r < 0.35 and math.floor(hi - 0.5) >= math.ceil(lo - 0.5):
        return rng.randint(int(math.ceil(lo - 0.5)), int(math.floor(hi - 0.5))) + 0.5
    return rng.uniform(lo, hi)


def polar(rng, r, arg=None):
    """z = r e^(i arg) with a uniform angle in (-pi, pi] by default; one point
    in five on the positive real axis."""
    if arg is None:
        if rng.random() < 0.2:
            return complex(r, 0.0)
        arg = rng.uniform(-math.pi, math.pi)
    return complex(r * math.cos(arg), r * math.sin(arg))


# ---------------------------------------------------------------------------
# Region names from the drivers' choice of method.


def rot(fam, z):
    """The argument the K-type computation runs at: z for K, -iz for H1,
    iz for H2."""
    if fam == "H1":
        return complex(z.imag, -z.real)
    if fam == "H2":
        return complex(-z.imag, z.real)
    return z


def method_ij(fam, v, z):
    az = abs(z)
    if fam == "J":
        w = complex(z.imag, -z.real) if z.imag >= 0 else complex(-z.imag, z.real)
    else:
        w = z if z.real >= 0 else -z
    if az <= 2 or az * az / 4 <= v + 1:
        return "series"
    if az >= RL and (v <= 1 or 2 * az >= v * v):
        return "asymptotic"
    if az < RL and v <= 1:
        return "miller"
    if v > FNUL or az > FNUL:
        if v <= FNUL:
            return "uniform_raised"
        return "uniform_airy" if abs(w.imag) > 1.7321 * abs(w.real) else "uniform_debye"
    return "wronskian" if az > RL else "miller"


def method_kh(fam, v, z):
    w = rot(fam, z)
    cont = w.real < 0 or (fam == "H2" and w.real == 0 and w.imag < 0)
    if v > FNUL:
        if cont:
            return "uniform_cont"
        return "uniform_airy" if abs(w.imag) > 1.7321 * abs(w.real) else "uniform_debye"
    if cont:
        return "continuation"
    dnu = v - math.floor(v + 0.5)
    if abs(dnu) == 0.5:
        return "half_integer"
    aw = abs(w)
    if aw <= 2:
        return "series"
    return "miller" if aw < T2 else "miller_far"


def method_y(v, z):
    if v > FNUL:
        w = complex(z.imag, -z.real)
        return "uniform_airy" if abs(w.imag) > 1.7321 * abs(w.real) else "uniform_debye"
    dnu = v - math.floor(v + 0.5)
    if abs(dnu) == 0.5:
        return "half_integer"
    az = abs(z)
    if az <= 2:
        return "series"
    return "miller" if az < T2 else "miller_far"


def method_airy(z):
    az = abs(z)
    if az <= 1:
        return "series"
    zeta = complex(zeta_of(z))
    right = zeta.real >= 0 and z.real > 0
    side = "right" if right else "left"
    a = abs(zeta)
    return side + ("_near" if a <= 2 else "_mid" if a < RL else "_far")


def geometry(z, big):
    """The regions of special arguments, or None."""
    if abs(z) > big:
        return "huge"
    if abs(z) < 1e-10:
        return "tiny"
    if z.real < 0 and z.imag == 0:
        return "neg_real"
    if z.real < 0 and abs(z.imag) <= 1e-10 * abs(z.real):
        return "neg_real_tiny"
    if z.real == 0:
        return "imag_axis"
    return None


def region_name(method, z, v, cond_z, plain_mag, big, natural):
    """natural: the size of the condition number away from zeros, |z| + v
    for the Bessel functions, |z|^(3/2) for the Airy functions."""
    if plain_mag is not None and (plain_mag > EDGE_HI or plain_mag < EDGE_LO):
        return "range_edge"
    if cond_z > 20 * (2 + natural):
        return "near_zeros"
    return geometry(z, big) or method


# ---------------------------------------------------------------------------
# Evaluation at two precisions.


def agree(a, b):
    return abs(a - b) <= mpf("1e-25") * abs(b)


def representable(x):
    return LO < abs(x) < HI


def two_precisions(f):
    """f() at 40 and 80 digits; where they disagree (cancellation that
    mpmath does not see at the lower precision, as in its Hankel functions
    on their decaying side), at 80 and 160.  The higher value of the first
    pair that agrees to 25 digits and that precision, or (None, 0)."""
    for lo, hi in ((40, 80), (80, 160)):
        with mpmath.workdps(lo):
            a = f()
        with mpmath.workdps(hi):
            b = f()
        with mpmath.workdps(80):
            if b != 0 and agree(a, b):
                return b, hi
    return None, 0


def by_series(fam, v, z):
    """f from the convergent power series of J or I alone (mpmath's
    force_series): Y, K and the Hankel functions through J_(-v) and I_(-v).
    An integer order is moved by 1e-40 (every term at the moved order, so
    that the value moves by 1e-40 of its own derivative in the order) and
    the division by sin(pi v) gets 60 more digits."""
    v = mpf(v)
    z = mpc(z)
    if fam in ("I", "J"):
        f = mpmath.besseli if fam == "I" else mpmath.besselj
        return +f(v, z, force_series=True)
    extra, h = (200, mpf(10) ** -40) if mpmath.isint(v) else (0, 0)
    with mpmath.extraprec(extra):
        w = v + h
        if fam == "K":
            return mpmath.pi / (2 * mpmath.sinpi(w)) * (mpmath.besseli(-w, z, force_series=True) -
                                                      mpmath.besseli(w, z, force_series=True))
        j = mpmath.besselj(w, z, force_series=True)
        y = (j * mpmath.cospi(w) - mpmath.besselj(-w, z, force_series=True)) / mpmath.sinpi(w)
        return {"Y": y, "H1": j + 1j * y, "H2": j - 1j * y}[fam]


def suspect(fam, v, z):
    """Where mpmath's default route takes the asymptotic 2F0 series in 1/z
    (K for |z| > 1, the others for |z| > 22) at an order for which that
    series is no good (v^2 > |z|/2): there it can return a wrong value that
    agrees with itself at every precision up to some hundred digits."""
    az = abs(z)
    return v * v > az / 2 and az > (0.9 if fam == "K" else 20)


def series_precisions(fam, v, z):
    """by_series at p and p + 60 digits, p from 80 plus the digits that the
    combinations of J_(-v) or I_(-v) may cancel; doubled up to twice until
    they agree to 25 digits.  (value, p) or (None, 0)."""
    p = 80 + int(0.87 * abs(z)) * (fam != "I" and fam != "J")
    for _ in range(3):
        with mpmath.workdps(p):
            a = by_series(fam, v, z)
        with mpmath.workdps(p + 60):
            b = by_series(fam, v, z)
        with mpmath.workdps(80):
            if b != 0 and agree(a, b):
                return b, p + 60
        p *= 2
    return None, 0


def bessel_point(fam, v, z):
    """The modulus of the plain value and {name: (value, cond_z, cond_v)}
    for the plain and scaled function of family fam at (v, z)."""
    zc = mpc(z.real, z.imag)
    if suspect(fam, v, z):
        f80, dps = series_precisions(fam, v, z)
        value = lambda vv, zz: by_series(fam, vv, zz)  # noqa: E731
    else:
        f80, dps = two_precisions(lambda: BASE[fam](mpf(v), mpc(z.real, z.imag)))
        value = lambda vv, zz: BASE[fam](vv, zz)  # noqa: E731
    if f80 is None:
        return None, {}
    out = {}
    with mpmath.workdps(80):
        s80, _, _ = bessel_scale(fam, zc)
        s80 = f80 * s80
        # The condition numbers need a few digits, at the precision that
        # gave the value its 25.
        with mpmath.workdps(dps):
            g = value(mpf(v) + 1, zc)
            fd = g + v / zc * f80 if fam == "I" else v / zc * f80 - g
            r = fd / f80
            _, a, b = bessel_scale(fam, zc)
            cz_plain = float(abs(zc) * abs(r))
            cz_scaled = float(abs(zc) * (abs(r + a) + abs(b)))
        cv = 0.0
        if v > 0:
            with mpmath.workdps(dps + 30):
                h = mpf(10) ** -20 * max(1, v)
                fa = value(mpf(v) + h, zc)
                fb = value(mpf(v) - h, zc) if v > h else f80
                dv = (fa - fb) / (2 * h if v > h else h)
                cv = float(abs(v * dv / f80))
        if representable(f80):
            out[PLAIN[fam]] = (f80, cz_plain, cv)
        if representable(s80):
            out[SCALED[fam]] = (s80, cz_scaled, cv)
    return abs(f80), out


def airy_point(base, z):
    """Rows {name: (value, cond_z, 0)} of the plain and scaled Airy function
    base (Ai, Aip, Bi, Bip) at z, and the modulus of the plain value."""
    zc = mpc(z.real, z.imag)
    deriv = base.endswith("p")
    scaled = SCALED_AIRY[base]
    f80, dps = two_precisions(lambda: airy_value(base, zc))
    if f80 is None:
        return None, {}
    out = {}
    with mpmath.workdps(80):
        zeta = zeta_of(zc)
        with mpmath.workdps(dps):
            if deriv:  # f = Ai' or Bi': f' = z Ai or z Bi
                g = mpmath.airyai(zc) if base[0] == "A" else mpmath.airybi(zc)
                r = zc * g / f80
            else:
                g = mpmath.airyai(zc, derivative=1) if base[0] == "A" else mpmath.airybi(zc, derivative=1)
                r = g / f80
            rz = mpmath.sqrt(zc)  # d zeta / dz
            cz = float(abs(zc) * abs(r))
            if base[0] == "A":
                scale = mpmath.exp(zeta)
                cs = float(abs(zc) * abs(r + rz))
            else:
                s = sgn(zeta.real)
                scale = mpmath.exp(-abs(zeta.real))
                cs = float(abs(zc) * (abs(r - s * rz / 2) + abs(rz) / 2))
        with mpmath.workdps(80):
            if base[0] == "A":
                scale = mpmath.exp(zeta)
            else:
                scale = mpmath.exp(-abs(zeta.real))
        if representable(f80):
            out[base] = (f80, cz, 0.0)
        if representable(f80 * scale):
            out[scaled] = (f80 * scale, cs, 0.0)
    return abs(f80), out


SCALED_AIRY = {"Ai": "Ae", "Aip": "Aep", "Bi": "Be", "Bip": "Bep"}


# ---------------------------------------------------------------------------
# Samplers: each returns one (v, z) point; the region follows from the
# point.  Shapes of the I and J samplers in |z| and v.


def s_tiny(rng):
    r = logu(rng, 1e-300, 1e-10)
    return order(rng, 0, 3), polar(rng, r)


def s_series(rng):
    return order(rng, 0, 40), polar(rng, logu(rng, 1e-8, 2))


def s_series_order(rng):
    v = order(rng, 2, 300)
    r = rng.uniform(2, 2 * math.sqrt(v + 1))
    return v, polar(rng, r)


def s_miller(rng):
    r = rng.uniform(2.05, RL - 0.05)
    if rng.random() < 0.5:
        return order(rng, 0, 1), polar(rng, r)
    return order(rng, 1, min(r * r / 4 - 1.5, 60)), polar(rng, r)


def s_asymptotic(rng):
    r = logu(rng, RL + 0.01, 30000)
    return order(rng, 0, min(math.sqrt(2 * r) - 0.01, 85)), polar(rng, r)


def s_wronskian(rng):
    r = rng.uniform(RL + 0.01, FNUL - 0.01)
    return order(rng, math.sqrt(2 * r) + 0.01, min(r * r / 4 - 2, FNUL - 0.01)), polar(rng, r)


def s_fnul(rng):
    """Orders on both sides of fnul."""
    v = order(rng, 70, 100)
    return v, polar(rng, rng.uniform(20, 200))


def s_raised(rng):
    r = logu(rng, FNUL + 0.1, 3600)
    return order(rng, math.sqrt(2 * r) + 0.01, FNUL - 0.01), polar(rng, r)


def s_large_order(rng):
    v = order(rng, 100, 600)
    return v, polar(rng, v * rng.uniform(0.3, 2.0))


def s_huge(rng):
    r = logu(rng, BIG * 1.0001, 1e6)
    if rng.random() < 0.5:
        # Near the real axis, where unscaled values stay in range.
        y = rng.uniform(-300, 300)
        x = math.sqrt(r * r - y * y) * (1 if rng.random() < 0.7 else -1)
        return order(rng, 0, 50), complex(x, y)
    return order(rng, 0, 50), polar(rng, r)


def s_neg_real(rng):
    x = logu(rng, 1e-3, 500)
    v = order(rng, 0, 100)
    k = rng.random()
    if k < 0.5:
        return v, complex(-x, 0.0 if k < 0.25 else -0.0)
    y = x * logu(rng, 1e-300, 1e-10)
    return v, complex(-x, y if k < 0.75 else -y)


def s_imag(rng):
    y = logu(rng, 1e-3, 500)
    return order(rng, 0, 100), complex(0.0 if rng.random() < 0.7 else -0.0, y if rng.random() < 0.5 else -y)


def s_edge_i(rng):
    x = rng.uniform(640, 700) * (1 if rng.random() < 0.5 else -1)
    return order(rng, 0, 30), complex(x, rng.uniform(-60, 60))


def s_edge_j(rng):
    y = rng.uniform(640, 700) * (1 if rng.random() < 0.5 else -1)
    return order(rng, 0, 30), complex(rng.uniform(-60, 60), y)


def near(rng, z0):
    """A point next to z0 at a relative distance from 1e-12 to 1e-2, on the
    real axis or off it."""
    d = logu(rng, 1e-12, 1e-2) * abs(z0)
    if rng.random() < 0.5:
        return complex(z0.real + (d if rng.random() < 0.5 else -d), 0.0)
    return z0 + cmath.rect(d, rng.uniform(-math.pi, math.pi))


def zero_sampler(kind):
    """Points next to the real zeros of J (kind "J") or Y ("Y"), of orders
    up to 50, the first to the 30th zero; z or -z."""
    def s(rng):
        v = order(rng, 0, 50)
        m = rng.randint(1, 30)
        with mpmath.workdps(30):
            z0 = float(mpmath.besseljzero(v, m) if kind == "J" else mpmath.besselyzero(v, m))
        z = near(rng, complex(z0, 0.0))
        return v, (-z if kind == "J" and rng.random() < 0.25 else z)
    return s


def airy_zero_sampler(base):
    """Points next to the zeros of Ai, Ai', Bi or Bi' on the negative real axis
    (the first to the 40th)."""
    def s(rng):
        m = rng.randint(1, 40)
        d = 1 if base.endswith("p") else 0
        with mpmath.workdps(30):
            z0 = float(mpmath.airyaizero(m, derivative=d) if base[0] == "A" else mpmath.airybizero(m, derivative=d))
        return near(rng, complex(z0, 0.0))
    return s


def in_w(fam, sampler):
    """A K/H sampler drawn in terms of w, the argument of the K-type
    computation, mapped back to z."""
    def s(rng):
        v, w = sampler(rng)
        if fam == "H1":  # w = -iz, z = iw
            return v, complex(-w.imag, w.real)
        if fam == "H2":  # w = iz, z = -iw
            return v, complex(w.imag, -w.real)
        return v, w
    return s


def right(arg_lo=-math.pi / 2, arg_hi=math.pi / 2):
    def p(rng, r):
        if rng.random() < 0.2:
            return complex(r, 0.0)
        return polar(rng, r, rng.uniform(arg_lo, arg_hi))
    return p


RIGHT = right()
LEFT = lambda rng, r: polar(rng, r, rng.uniform(math.pi / 2, 1.5 * math.pi))  # noqa: E731


def k_series(rng):
    return order(rng, 0, 40), RIGHT(rng, logu(rng, 1e-8, 2))


def k_miller(rng):
    return order(rng, 0, 60), RIGHT(rng, rng.uniform(2.01, T2 - 0.01))


def k_miller_far(rng):
    return order(rng, 0, 80), RIGHT(rng, logu(rng, T2 + 0.01, 690))


def k_half(rng):
    return rng.randint(0, 60) + 0.5, polar(rng, logu(rng, 1e-3, 600))


def k_cont(rng):
    return order(rng, 0, 80), LEFT(rng, logu(rng, 1e-3, 600))


def k_fnul(rng):
    return order(rng, 70, 100), polar(rng, rng.uniform(5, 200))


def k_large_order(rng):
    v = order(rng, 100, 600)
    return v, polar(rng, v * rng.uniform(0.2, 2.0))


def k_huge(rng):
    r = logu(rng, BIG * 1.0001, 1e6)
    if rng.random() < 0.5:
        # Near the imaginary axis of w, where the unscaled values stay in range.
        x = rng.uniform(-300, 300)
        return order(rng, 0, 50), complex(x, math.sqrt(r * r - x * x) * (1 if rng.random() < 0.5 else -1))
    return order(rng, 0, 50), RIGHT(rng, r) if rng.random() < 0.7 else polar(rng, r)


def k_edge(rng):
    # K near underflow: Re w from 640 to 700 (the unscaled value about e^-Re w).
    return order(rng, 0, 30), complex(rng.uniform(640, 700), rng.uniform(-60, 60))


def y_edge(rng):
    y = rng.uniform(640, 700) * (1 if rng.random() < 0.5 else -1)
    return order(rng, 0, 30), complex(rng.uniform(-60, 60), y)


def y_miller(rng):
    return order(rng, 0, 60), polar(rng, rng.uniform(2.01, T2 - 0.01))


def y_miller_far(rng):
    r = logu(rng, T2 + 0.01, 30000)
    if rng.random() < 0.5:
        y = rng.uniform(-min(r, 600), min(r, 600))
        return order(rng, 0, 80), complex(math.sqrt(r * r - y * y) * (1 if rng.random() < 0.6 else -1), y)
    return order(rng, 0, 80), polar(rng, min(r, 650))


def s_switch(rng):
    """Both sides of |z| = 2 (series / Miller) and of |z| = rl (Miller or
    Wronskian / asymptotic expansion) at small orders."""
    if rng.random() < 0.5:
        return order(rng, 0, 1.5), polar(rng, rng.uniform(1.8, 2.2))
    return order(rng, 0, 4), polar(rng, rng.uniform(RL - 1, RL + 1))


def k_switch(rng):
    """Both sides of |w| = 2 (series / Miller) at orders whose fractional
    part is far from 0, and of |w| = 28.67 (the two start-index estimates)."""
    v = rng.randint(0, 3) + rng.uniform(0.1, 0.9)
    if rng.random() < 0.6:
        return v, RIGHT(rng, rng.uniform(1.8, 2.2))
    return v, RIGHT(rng, rng.uniform(T2 - 1, T2 + 1))


def a_switch(rng):
    """Both sides of |z| = 1 (series / Bessel functions) and of |zeta| = 2."""
    if rng.random() < 0.5:
        return polar(rng, rng.uniform(0.9, 1.1))
    return polar(rng, (1.5 * rng.uniform(1.8, 2.2)) ** (2.0 / 3.0))


N = int(os.environ.get("BESSEL_DRAWS", "18"))  # draws per sampler and family

IJ_SAMPLERS = [s_tiny, s_series, s_series_order, s_miller, s_asymptotic, s_wronskian, s_fnul, s_raised,
               s_large_order, s_huge, s_neg_real, s_imag]
J_ZEROS = zero_sampler("J")
# Drawn in w (the argument of the K-type computation), then in z.
KH_W_SAMPLERS = [k_series, k_miller, k_miller_far, k_half, k_cont, k_fnul, k_large_order, k_huge, k_edge]
KH_Z_SAMPLERS = [s_tiny, s_neg_real, s_imag]
Y_SAMPLERS = [s_tiny, s_series, y_miller, y_miller_far, k_half, k_fnul, s_large_order, s_huge, s_neg_real,
              s_imag, y_edge, zero_sampler("Y"), k_switch]


def bessel_rows(families, samplers_of, seed):
    rows, conds = [], []
    for k, fam in enumerate(families):
        rng = random.Random(seed + k)
        for sampler in samplers_of(fam):
            for _ in range(N):
                v, z = sampler(rng)
                mag, out = bessel_point(fam, v, z)
                if not out:
                    continue
                for name in (PLAIN[fam], SCALED[fam]):
                    if name not in out:
                        continue
                    value, cz, cv = out[name]
                    if fam in ("I", "J"):
                        method = method_ij(fam, v, z)
                    elif fam == "Y":
                        method = method_y(v, z)
                    else:
                        method = method_kh(fam, v, z)
                    plain = mag if name == PLAIN[fam] else None
                    region = region_name(method, z, v, cz, plain, BIG, abs(z) + v)
                    rows.append(refgen.row(name, region, [v, z], value))
                    conds.append((name, region, cz, cv))
    return rows, conds


# ---------------------------------------------------------------------------
# Airy samplers.


def a_series(rng):
    return polar(rng, rng.uniform(0, 1) ** 0.5)


def a_tiny(rng):
    return polar(rng, logu(rng, 1e-300, 1e-10))


def a_sector(lo, hi, rlo, rhi):
    def s(rng):
        r = logu(rng, rlo, rhi)
        a = rng.uniform(lo, hi) * (1 if rng.random() < 0.5 else -1)
        return complex(r * math.cos(a), r * math.sin(a))
    return s


def a_zeta_ring(zlo, zhi):
    """|zeta| in [zlo, zhi], any angle."""
    def s(rng):
        zeta = rng.uniform(zlo, zhi)
        r = (1.5 * zeta) ** (2.0 / 3.0)
        return polar(rng, max(r, 1.0000001))
    return s


def a_neg_real(rng):
    x = logu(rng, 1e-3, 1000)
    k = rng.random()
    if k < 0.5:
        return complex(-x, 0.0 if k < 0.25 else -0.0)
    y = x * logu(rng, 1e-300, 1e-10)
    return complex(-x, y if k < 0.75 else -y)


def a_imag(rng):
    y = logu(rng, 1e-3, 1000)
    return complex(0.0 if rng.random() < 0.7 else -0.0, y if rng.random() < 0.5 else -y)


def a_huge(rng):
    r = logu(rng, AIRY_BIG * 1.0001, 1e6)
    if rng.random() < 0.5:
        # Next to the negative real axis, where Ai and Bi oscillate.
        a = math.pi - logu(rng, 1e-12, 1e-3) * 1.0
        return polar(rng, r, a if rng.random() < 0.5 else -a)
    return polar(rng, r)


def a_edge(rng):
    # |zeta| from 640 to 700 on the right: Ai near underflow, Bi near overflow.
    zeta = rng.uniform(640, 700)
    r = (1.5 * zeta) ** (2.0 / 3.0)
    return polar(rng, r, rng.uniform(-0.3, 0.3))


AIRY_SAMPLERS = [a_tiny, a_series, a_zeta_ring(0.67, 2.0), a_zeta_ring(2.0, RL), a_zeta_ring(RL, 600),
                 a_sector(0, math.pi / 3, 1.0001, 100), a_sector(math.pi / 3, 2 * math.pi / 3, 1.0001, 100),
                 a_sector(2 * math.pi / 3, math.pi, 1.0001, 1000), a_neg_real, a_imag, a_huge, a_edge]
AIRY = ["Ai", "Ae", "Aip", "Aep", "Bi", "Be", "Bip", "Bep"]


def airy_rows(seed):
    rows, conds = [], []
    for k, base in enumerate(["Ai", "Aip", "Bi", "Bip"]):
        rng = random.Random(seed + k)
        for sampler in AIRY_SAMPLERS + [airy_zero_sampler(base), a_switch]:
            for _ in range(N):
                z = sampler(rng)
                mag, out = airy_point(base, z)
                for name in (base, SCALED_AIRY[base]):
                    if name not in out:
                        continue
                    value, cz, _ = out[name]
                    region = region_name(method_airy(z), z, 0.0, cz, mag if name == base else None, AIRY_BIG,
                                         abs(z) ** 1.5)
                    rows.append(refgen.row(name, region, [z], value))
                    conds.append((name, region, cz, 0.0))
    return rows, conds


# ---------------------------------------------------------------------------


def write_cond(name, conds, table=None):
    path = os.path.join(refgen.DATA, name + ".cond.csv")
    with open(path, "w") as f:
        f.write("# Condition numbers of the rows of %s, in the same order:\n" % (table or name + ".ref.csv"))
        f.write("# cond_z = |z| (|f'/f + a| + |b|) (a, b from the scale factor), cond_v = |v (df/dv)/f|.\n")
        f.write("# Generated by tools/gen_bessel_complex.py; do not edit.\n")
        f.write("function,region,cond_z,cond_v\n")
        for fn, region, cz, cv in conds:
            f.write("%s,%s,%.3g,%.3g\n" % (fn, region, cz, cv))


COMMENT = """%s
Generated by tools/gen_bessel_complex.py (seed %d); do not edit.
Values at 80 digits, kept where 40 digits agree to 25 (else 160 digits, checked at 80);
v = order, z = argument.  Condition numbers of the rows: %s.cond.csv."""


def write_tables(name, nargs, rows, conds, comment):
    """Three tables per family.  The rows beyond the drivers' size limit
    (region huge) come back with ierr 3, which the user functions report as a
    partial loss, and the rows of real argument are routed by the user
    functions to the real kernels wherever those apply: both go to tables of
    their own (.drv.csv) that only the driver test reads.  The rows of complex
    argument (.ref.csv) are evaluated by the driver test and through the
    bridge alike."""
    def part(i):
        fields = rows[i].split(",")
        if fields[1] == "huge":
            return "_huge"
        imag = fields[2 + 2 * nargs - 1]  # imaginary part of the last argument
        return "_real" if float(imag) == 0.0 else ""
    parts = [part(i) for i in range(len(rows))]
    for suffix in ("", "_huge", "_real"):
        keep = [i for i in range(len(rows)) if parts[i] == suffix]
        table = name + suffix + (".ref.csv" if suffix == "" else ".drv.csv")
        refgen.write(name + suffix, nargs, [rows[i] for i in keep], comment % (name + suffix),
                     suffix=table[len(name + suffix):])
        write_cond(name + suffix, [conds[i] for i in keep], table)


def main():
    which = sys.argv[1:] or ["ij", "kh", "y", "airy"]
    if "ij" in which:
        rows, conds = bessel_rows(["J", "I"],
                                  lambda fam: IJ_SAMPLERS + ([s_edge_j, J_ZEROS] if fam == "J" else [s_edge_i]) +
                                  [s_switch], SEED)
        write_tables("bessel_complex_ij", 2, rows, conds,
                     COMMENT % ("Bessel J and modified Bessel I of complex argument.", SEED, "%s"))
    if "kh" in which:
        rows, conds = bessel_rows(["K", "H1", "H2"],
                                  lambda fam: [in_w(fam, s) for s in KH_W_SAMPLERS] + KH_Z_SAMPLERS +
                                  [in_w(fam, k_switch)], SEED + 10)
        write_tables("bessel_complex_kh", 2, rows, conds,
                     COMMENT % ("Modified Bessel K and Hankel H1, H2 of complex argument.", SEED + 10, "%s"))
    if "y" in which:
        rows, conds = bessel_rows(["Y"], lambda fam: Y_SAMPLERS, SEED + 20)
        write_tables("bessel_complex_y", 2, rows, conds,
                     COMMENT % ("Neumann Y of complex argument.", SEED + 20, "%s"))
    if "airy" in which:
        rows, conds = airy_rows(SEED + 30)
        write_tables("bessel_complex_airy", 1, rows, conds,
                     COMMENT % ("Airy functions of complex argument.", SEED + 30, "%s"))


if __name__ == "__main__":
    main()
