"""Hankel's asymptotic expansion of J0, J1, Y0, Y1 for x >= 32, for
kernels/bessel_j01_hankel.h.

Run with /usr/bin/python3 (needs mpmath); it rewrites the header and the
report tools/gen_bessel_j01_hankel.fit.txt identically on every run.

    J(nu, x) = sqrt(2/(pi x)) (P cos w - Q sin w),
    Y(nu, x) = sqrt(2/(pi x)) (P sin w + Q cos w),  w = x - (nu/2 + 1/4) pi,
    P = sum_k (-1)^k a(2k) / x^(2k),  Q = sum_k (-1)^k a(2k+1) / x^(2k+1),
    a(k) = prod_{j=1..k} (4 nu^2 - (2j - 1)^2) / (k! 8^k),

cut after TERMS terms each: at x = 32 the first term left out is below
2^-60 of P, that is of the amplitude (the report gives the relative error
of the cut sums against P and Q formed from mpmath's J and Y; Q, about
1/(8x), carries its error in the amplitude's units times 8x).
"""
import os
import sys

from mpmath import mp, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import piecefit  # noqa: E402

mp.dps = 50
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "kernels", "bessel_j01_hankel.h")
FIT = os.path.join(HERE, "gen_bessel_j01_hankel.fit.txt")
TERMS = 9
XMIN = 32


def a(nu, k):
    m = 4 * nu * nu
    p = mpf(1)
    for j in range(1, k + 1):
        p *= m - (2 * j - 1) ** 2
    return p / (mp.factorial(k) * mpf(8) ** k)


def coeffs(nu):
    p = [(-1) ** k * a(nu, 2 * k) for k in range(TERMS)]
    q = [(-1) ** k * a(nu, 2 * k + 1) for k in range(TERMS)]
    return p, q


def exact_pq(nu, x):
    w = x - (mpf(nu) / 2 + mpf(1) / 4) * mp.pi
    r = mp.sqrt(mp.pi * x / 2)
    j, y = mp.besselj(nu, x), mp.bessely(nu, x)
    return r * (j * mp.cos(w) + y * mp.sin(w)), r * (y * mp.cos(w) - j * mp.sin(w))


def main():
    report = []
    out = {}
    for nu in (0, 1):
        p, q = coeffs(nu)
        pd = [float(v) for v in p]
        qd = [float(v) for v in q]
        out[nu] = (pd, qd)
        worst_p = worst_q = mpf(0)
        for i in range(41):
            x = XMIN * mpf(2) ** (mpf(i) / 4)
            P, Q = exact_pq(nu, x)
            w = 1 / x ** 2
            sp = sum(mpf(c) * w ** k for k, c in enumerate(pd))
            sq = sum(mpf(c) * w ** k for k, c in enumerate(qd)) / x
            worst_p = max(worst_p, abs(sp - P) / abs(P))
            worst_q = max(worst_q, abs(sq - Q) / abs(Q))
        report.append("nu = %d, x from 32 to 32 * 2^10: P relative error 2^%.1f, Q relative error 2^%.1f"
                      % (nu, mp.log(worst_p, 2), mp.log(worst_q, 2)))
    body = [
        "inline constexpr int J01_HANKEL_TERMS = %d;" % TERMS,
        "inline constexpr double J01_HANKEL_XMIN = %d.0;" % XMIN,
        "",
    ]
    for nu in (0, 1):
        pd, qd = out[nu]
        body.append("static const double J01_HANKEL_P%d[J01_HANKEL_TERMS] = {%s};" % (nu, ", ".join(repr(v) for v in pd)))
        body.append("static const double J01_HANKEL_Q%d[J01_HANKEL_TERMS] = {%s};" % (nu, ", ".join(repr(v) for v in qd)))
    piecefit.write_header(OUT, [
        "Hankel's asymptotic expansion of J0, J1, Y0, Y1 for x >= 32: P and x Q as",
        "polynomials in 1/x^2, coefficients from the constant term up.  Written by",
        "tools/gen_bessel_j01_hankel.py (mpmath); do not edit.  Errors:",
        "tools/gen_bessel_j01_hankel.fit.txt.",
    ], body)
    piecefit.write_report(FIT,
                          "Cut Hankel sums of tools/gen_bessel_j01_hankel.py (%d terms each, double\n"
                          "coefficients, exact arithmetic) against P and Q from mpmath's J and Y at\n"
                          "50 digits, on 41 points x = 32 * 2^(i/4):\n\n" % TERMS,
                          report)

if __name__ == "__main__":
    main()
