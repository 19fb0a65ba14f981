"""Reference table of the complex Bessel helpers and uniform expansions:
tests/data/bessel_helpers.csv (the layout of the .ref.csv tables, but read
by tests/bessel_helpers_test.cpp alone: its rows are routines, not user
functions).

Run with /usr/bin/python3 (mpmath) from any directory:

    /usr/bin/python3 tools/gen_bessel_helpers.py

Rows (function, region, arguments, expected value):
- dgamln (x): ln gamma(x) on the table, the shifted and the plain Stirling
  series, and beyond 1/eps where the series is one term; region "zero":
  next to the zeros at 1 and 2.
- z1abs (u), zdiv (u, v), zlog (u), zsqrt (u): principal values; zlog of a
  negative real number takes the upper side of the cut (ln|x|, pi); region
  "subnormal": zsqrt of a value whose modulus is subnormal.
- zunik_I, zunik_K (nu, z): I and K in the Debye sector.
- zunhj_phi, zunhj_arg, zunhj_ai, zunhj_aip, zunhj_J (nu, z): for z/nu in
  the fourth quadrant, the exact amplitude (4 zeta / w^2)^(1/4) nu^(-1/3)
  and Airy argument nu^(2/3) zeta, Ai and Ai' at that exact argument, and
  J_nu(z) = phi (Ai asum + Ai' bsum).  zeta from
  zeta^(3/2) = (3/2)(ln((1 + w)/zb) - w), w = sqrt(1 - zb^2), with the
  angle of zeta^(3/2) taken in [0, 3pi/2].
- zuoik (fnu, z, n + i ikflg, kode): the expected count nuf, from the true
  magnitudes: -1 when the lowest order of I (or the tested order of K)
  exceeds exp(elim), n when it is below exp(-elim), else for I the number
  of top members below exp(-elim).  Every magnitude stays at least 2 away
  from +-elim in the logarithm, so the leading-term estimate the routine
  uses cannot cross.
- zkscl_in (nu, z): exp(z) K_nu(z), the scaled recurrence members handed in;
  zkscl_out (nu, z): K_nu(z) / tol, the survivors handed back;
  zkscl_nz (fnu, z, n): the number of leading members zeroed, those before
  the first two consecutive members that do not underflow (all of them,
  or all but a surviving last one, when there is no such pair).  A member
  underflows when ln|K| < -elim or the value K / tol fails the phase test
  (smaller part at most ascle while the larger is below smaller / tol).

Bessel values are computed at 40 and at 80 digits and kept only where the
two agree to 30 digits.
"""
import os
import sys

import mpmath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import refgen  # noqa: E402

ELIM = mpmath.mpf("700.92179369444591")
TOL = mpmath.mpf(2) ** -52
ASCLE = mpmath.mpf("2.2250738585072014e-305") / TOL


NARGS = 4


def row(function, region, args, value):
    """A table row, its arguments padded with zeros to NARGS."""
    return refgen.row(function, region, list(args) + [0] * (NARGS - len(args)), value)


def stable(f):
    """f() at 40 and 80 digits; the 80-digit value, checked."""
    with mpmath.workdps(40):
        a = f()
    with mpmath.workdps(80):
        b = f()
        assert abs(a - b) <= abs(b) * mpmath.mpf(10) ** -30, (a, b)
        return +b


def kfun(nu, z):
    """K_nu(z) for Re z > 0: sqrt(pi) (2z)^nu exp(-z) U(nu + 1/2, 2nu + 1, 2z),
    quicker than the direct evaluation at large orders and arguments."""
    nu = mpmath.mpf(nu)
    z = mpmath.mpc(z)
    return mpmath.sqrt(mpmath.pi) * (2 * z) ** nu * mpmath.exp(-z) * mpmath.hyperu(nu + 0.5, 2 * nu + 1, 2 * z)


def ksequence(fnu, z, n):
    """K_(fnu + i)(z), i = 0..n-1, by upward recurrence (stable for K) from
    the first two, at 40 and at 80 digits; the 80-digit values, checked."""
    def run():
        z1 = mpmath.mpc(z)
        ks = [kfun(fnu, z1), kfun(fnu + 1, z1)]
        while len(ks) < n:
            nu = fnu + len(ks) - 1
            ks.append(ks[-2] + 2 * nu / z1 * ks[-1])
        return ks[:n]
    with mpmath.workdps(40):
        a = run()
    with mpmath.workdps(80):
        b = run()
        for x, y in zip(a, b):
            assert abs(x - y) <= abs(y) * mpmath.mpf(10) ** -30, (x, y)
        return b


def lost(v, margin=0.05):
    """Whether a value counts as underflowed: ln|v| < -elim, or, on scale
    1/tol, its smaller part is at most ascle while the larger one is below
    smaller / tol (the phase would be lost).  Checks that the value is not
    within the margin (in the logarithm) of either boundary, where the
    routines' own estimate of it could fall on the other side."""
    lv = mpmath.log(abs(v))
    assert abs(lv + ELIM) > margin, lv
    if lv < -ELIM:
        return True
    c = mpmath.mpc(v) / TOL
    lo, hi = sorted([abs(c.real), abs(c.imag)])
    if lo == 0:
        return False
    assert abs(mpmath.log(lo / ASCLE)) > margin, (v, lo)
    return lo <= ASCLE and hi < lo / TOL


def zeta_exact(nu, z):
    """(phi, arg) of the turning-point expansion for J_nu(z)."""
    nu = mpmath.mpf(nu)
    zb = mpmath.mpc(z) / nu
    w2 = 1 - zb * zb
    if w2 == 0:
        return mpmath.cbrt(2 / nu), mpmath.mpc(0)
    w = mpmath.sqrt(w2)
    zth = 1.5 * (mpmath.log((1 + w) / zb) - w)
    ang = mpmath.arg(zth)
    if ang < 0:
        ang += 2 * mpmath.pi
    assert 0 <= ang <= 1.5 * mpmath.pi + mpmath.mpf(10) ** -30, (nu, z, ang)
    zeta = abs(zth) ** (mpmath.mpf(2) / 3) * mpmath.expj(2 * ang / 3)
    phi = mpmath.sqrt(2 * (zth / zeta) / w) / mpmath.cbrt(nu)
    return phi, zeta * mpmath.cbrt(nu) ** 2


def main():
    mpmath.mp.dps = 80
    rows = []

    for x in [1, 2, 3, 7, 100, 0.5, 2.5, 6.5, 7.5, 100.5, 101, 101.5, 1e-300, 1e-8, 33000.25, 1e10, 1e17, 1e300]:
        rows.append(row("dgamln", "", [x], mpmath.loggamma(mpmath.mpf(x))))
    # Next to the zero at 1: accurate in absolute terms only.
    for x in [0.9999999999999999, 1.0000000000000002, 2.0000000000000004]:
        rows.append(row("dgamln", "zero", [x], mpmath.loggamma(mpmath.mpf(x))))

    for u in [(3, 4), (-5, 12), (0, -7), (1e300, 1e300), (1e-310, 1e-310), (1e-300, -3e300)]:
        rows.append(row("z1abs", "", [complex(*u)], abs(mpmath.mpc(*u))))
    for u, v in [((1, 2), (3, -4)), ((1e300, 1e300), (1e300, -1e299)), ((-2, 0.5), (0, 1e-300)),
                 ((1e-300, 3e-300), (2e-300, -1e-300))]:
        rows.append(row("zdiv", "", [complex(*u), complex(*v)], mpmath.mpc(*u) / mpmath.mpc(*v)))
    for u in [(-1, 0), (-0.5, 0), (2, 0), (0, -2), (0, 3), (3, 4), (-3, 4), (-3, -4), (2, -1e-20), (-2, 1e-20),
              (-2, -1e-20), (1e-300, 1e-300), (1e300, -1e300), (-1e-310, 5e-311)]:
        rows.append(row("zlog", "", [complex(*u)], mpmath.log(mpmath.mpc(*u))))
    for u in [(-4, 0), (9, 0), (0, 2), (0, -2), (3, 4), (-3, 4), (-3, -4), (1e300, 1e300), (-1e-300, 1e-320)]:
        rows.append(row("zsqrt", "", [complex(*u)], mpmath.sqrt(mpmath.mpc(*u))))
    # The modulus is a subnormal intermediate: its relative spacing, halved.
    for u in [(1e-310, -1e-310), (-3e-312, 1e-311)]:
        rows.append(row("zsqrt", "subnormal", [complex(*u)], mpmath.sqrt(mpmath.mpc(*u))))

    for nu, z in [(50, 30 + 10j), (60, 10 + 5j), (100, 200 - 50j), (86, 1 + 0.5j), (200, 300 + 400j),
                  (120, 5 - 8j), (1000, 600 + 20j), (90, 0.5 + 0.5j)]:
        i = stable(lambda: mpmath.besseli(nu, mpmath.mpc(z)))
        k = stable(lambda: kfun(nu, z))
        for v in (i, k):
            assert mpmath.mpf(10) ** -300 < abs(v) < mpmath.mpf(10) ** 300
        rows.append(row("zunik_I", "", [nu, z], i))
        rows.append(row("zunik_K", "", [nu, z], k))

    for nu, z, region in [(50, 49 - 2j, "near"), (50, 50 + 0j, "turning point"), (40, 40.5 - 0.5j, "near"),
                          (300, 299 + 0j, "near"), (50, 45 - 5j, "near"), (50, 30 - 20j, "far"),
                          (50, 70 - 3j, "far"), (50, 5 - 60j, "far"), (200, 150 - 1j, "far"),
                          (90, 0.5 - 100j, "far"), (50, 52 - 1j, "near"), (60, 20 + 0j, "far"),
                          (60, 100 + 0j, "far")]:
        phi, arg = zeta_exact(nu, z)
        j = stable(lambda: mpmath.besselj(nu, mpmath.mpc(z)))
        rows.append(row("zunhj_phi", region, [nu, z], phi))
        rows.append(row("zunhj_arg", region, [nu, z], arg))
        rows.append(row("zunhj_ai", region, [nu, z], mpmath.airyai(arg)))
        rows.append(row("zunhj_aip", region, [nu, z], mpmath.airyai(arg, 1)))
        rows.append(row("zunhj_J", region, [nu, z], j))

    def value_i(nu, z, kode):
        v = stable(lambda: mpmath.besseli(nu, mpmath.mpc(z)))
        return v * mpmath.exp(-abs(mpmath.mpc(z).real)) if kode == 2 else v

    def value_k(nu, z, kode):
        v = ksequence(nu, z, 1)[0]
        return v * mpmath.exp(mpmath.mpc(z)) if kode == 2 else v

    def overflows(v):
        lv = mpmath.log(abs(v))
        assert abs(lv - ELIM) > 0.05, lv
        return lv > ELIM

    # (fnu, z, n, ikflg, kode, region)
    for fnu, z, n, ikflg, kode, region in [
            (300, 10 + 0j, 5, 1, 1, "I all underflow"),
            (150, 10 + 0j, 120, 1, 1, "I top underflow"),
            (150, 10 + 5j, 120, 1, 1, "I top underflow complex"),
            (1050, 750 + 0j, 60, 1, 2, "I scaled top underflow"),
            (1, 750 + 0j, 3, 1, 1, "I overflow"),
            (300, 2 + 300j, 700, 1, 1, "I Airy form top underflow"),
            (40, 0.5 - 30j, 4, 1, 1, "I Airy form on scale"),
            (200, 1 + 0j, 1, 2, 1, "K overflow"),
            (0, 800 + 10j, 3, 2, 1, "K underflow"),
            (0, 800 + 10j, 3, 2, 2, "K scaled on scale"),
            (10, 5 + 1j, 4, 2, 1, "K on scale"),
            (1000, -1 - 300j, 1, 2, 1, "K left half plane Airy form overflow"),
            (500, -1 - 300j, 1, 2, 1, "K left half plane Airy form on scale")]:
        if ikflg == 2:
            zr = -z if z.real < 0 else z
            v = value_k(max(fnu + n - 1, n), zr, kode)
            nuf = -1 if overflows(v) else (n if lost(v) else 0)
        else:
            v = value_i(max(fnu, 1), z, kode)
            if overflows(v):
                nuf = -1
            elif lost(v):
                nuf = n
            else:
                nuf = 0
                while nuf < n and lost(value_i(fnu + n - 1 - nuf, z, kode)):
                    nuf += 1
                assert 0 < nuf < n or region.endswith("on scale"), (region, nuf)
        rows.append(row("zuoik", region, [fnu, z, complex(n, ikflg), kode], nuf))

    # zkscl_: K on the scale exp(z), from the orders fnu and fnu + 1.
    for fnu, z, n, region in [(170, 720 + 0j, 20, "real"), (170, 720 + 3j, 40, "complex"),
                              (1000, 1500 + 0j, 650, "rescaled recurrence"), (179, 720 + 0j, 2, "pair")]:
        ks = ksequence(fnu, z, n)
        survives = [not lost(k, mpmath.mpf(10) ** -6) for k in ks]
        # Everything before the first two consecutive survivors is zeroed;
        # without such a pair all are, but a surviving last member.
        pairs = [i for i in range(1, n) if survives[i - 1] and survives[i]]
        nz = pairs[0] - 1 if pairs else (n - 1 if survives[-1] else n)
        for i in (0, 1):
            rows.append(row("zkscl_in", region, [fnu + i, z], mpmath.exp(mpmath.mpc(z)) * ks[i]))
        for i in (nz, nz + 1):
            if i < n:
                rows.append(row("zkscl_out", region, [fnu + i, z], ks[i] / TOL))
        rows.append(row("zkscl_nz", region, [fnu, z, n], nz))

    refgen.write("bessel_helpers", NARGS, rows,
                 "The complex Bessel helpers and uniform expansions against mpmath;\n"
                 "tools/gen_bessel_helpers.py", suffix=".csv")


if __name__ == "__main__":
    main()
