"""Reference values at the switch points of the faster paths of the
incomplete gamma and beta integrals and their inverses.

Run with /usr/bin/python3 from any directory:

    /usr/bin/python3 tools/gen_incomplete_edges.py

It writes tests/data/incomplete_edges_gamma.ref.csv (igam, igamc, igami)
and tests/data/incomplete_edges_beta.ref.csv (ibeta, ibetai).  Regions:

    log-switch    mu = x/a - 1 on both sides of +-1/32, where mu - ln(1 + mu)
                  changes from its series in t = mu/(2 + mu) to the table
                  of ln(1 + j/256); at the middle between two table points;
                  and x/a on both sides of 1/2, sqrt(1/2), sqrt(2) and
                  2 sqrt(2), where the reduction by powers of 2 changes
    uniform-bins  a on both sides of 40, 100, 300, 1000, 1e4 and 1e5 and
                  |eta| on both sides of 1/16, 1/8 and 1/4, where the
                  degrees of the coefficient polynomials of the uniform
                  expansion change
    uniform-pieces eta on both sides of the other ends k/16 of the
                  intervals of the coefficient polynomials (down to
                  eta(x = a/2), up to eta(x = 1.4 a)); x on both sides of
                  a/2, below which P leaves the uniform expansion for the
                  series, and of 0.7 a, below which Q does
    tail-is-one   the large tail for a >= 20 around a phi = 45, where it is
                  taken as 1 without the expansion
    series-blocks the power series for a from 20 to 1000 at x = a/2, and
                  for a < 20 near x = a, where it sums many terms four per
                  division
    inverse-large the inverses for large parameters, which take Halley
                  steps (for ibetai a short one is the last), and igami
                  around the ends of its first guess from the uniform
                  expansion (a = 20, |eta0| = 1/2)
    small-share   a >= 20 with |x/a - 1| > 0.4 around a phi = 10, above
                  which the small tail's prefactor is taken in doubles and
                  the series summed only as far as the large tail needs;
                  and a < 20 around x^a e^-x / Gamma(a) = 1e-300, below
                  which the prefactor is formed through its logarithm
    beta-log      ibeta for large a, b with x (a + b)/a - 1 on both sides of
                  +-1/32 and at the middle between two table points

Values are computed at 60 and 90 digits and kept where both agree to 1e-30
(stable() of tools/gen_incomplete.py); the inverses are solved by
bracketing to 50 digits.  There is no random draw: the points are fixed.
"""
import math
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_incomplete as gi  # noqa: E402
import refgen  # noqa: E402

mpf = mp.mpf


def nudge(x, k):
    """x moved by k units in the last place."""
    for _ in range(abs(k)):
        x = math.nextafter(x, math.inf if k > 0 else -math.inf)
    return x


def mu_for_eta(eta):
    """mu with mu - ln(1 + mu) = eta^2/2, of the sign of eta."""
    with mp.workdps(40):
        e = mpf(eta)
        f = lambda m: m - mp.log1p(m) - e * e / 2
        bracket = (mpf("1e-30"), 10 + 2 * e * e) if e > 0 else (mpf(-1) + mpf("1e-30"), mpf("-1e-30"))
        return float(mp.findroot(f, bracket, solver="anderson"))


def gen_gamma():
    rows = []
    # The switch of mu - ln(1 + mu) at |mu| = 1/32, and the table cells.
    for a in [50.0, 3000.0, 200000.0]:
        for m in [1 / 32, -1 / 32]:
            for k in [-2, -1, 0, 1, 2]:
                mu = nudge(m, k)
                gi.gamma_rows(rows, "log-switch", a, a * (1 + mu))
        for j in [-60, -9, 3, 40, 101]:
            gi.gamma_rows(rows, "log-switch", a, a * (1 + (j + 0.5) / 256))
    for a in [25.0, 400.0]:
        for r in [0.5, math.sqrt(0.5), math.sqrt(2), 2 * math.sqrt(2)]:
            for k in [-1, 0, 1]:
                gi.gamma_rows(rows, "log-switch", a, a * nudge(r, k))
    # The degree bins of the uniform expansion.
    for abin in [40.0, 100.0, 300.0, 1000.0, 1e4, 1e5]:
        for a in [nudge(abin, -1), abin]:
            for eb in [1 / 16, 1 / 8, 1 / 4]:
                for e in [eb * (1 - 1e-9), eb * (1 + 1e-9)]:
                    for s in [1, -1]:
                        gi.gamma_rows(rows, "uniform-bins", a, a * (1 + mu_for_eta(s * e)))
    # The other ends of the intervals of the coefficient polynomials, and
    # the lower ends of the uniform expansion for P (x = a/2) and Q (0.7 a).
    for a in [20.5, 45.0, 700.0, 30000.0]:
        for e in [-9 / 16, -8 / 16, -7 / 16, -6 / 16, -5 / 16, -3 / 16, 3 / 16, 5 / 16]:
            for f in [1 - 1e-9, 1 + 1e-9]:
                gi.gamma_rows(rows, "uniform-pieces", a, a * (1 + mu_for_eta(e * f)))
        for r in [0.5, 0.7]:
            for k in [-1, 0, 1]:
                gi.gamma_rows(rows, "uniform-pieces", a, nudge(r * a, k))
    # The large tail taken as 1: the small one around e^-45.
    for a in [60.0, 500.0, 5000.0]:
        for aphi in [40.0, 44.0, 46.0, 50.0]:
            for s in [1, -1]:
                mu = mu_for_eta(s * math.sqrt(2 * aphi / a))
                x = a * (1 + mu)
                # Only the large tail: P above a, Q below.
                upper = x < a
                v = gi.stable(lambda aa, xx, up=upper: gi.gamma_pq(aa, xx)[1 if up else 0], a, x)
                if v is not None:
                    rows.append(refgen.row("igamc" if upper else "igam", "tail-is-one", [a, x], v))
    # The power series with many terms.
    for a in [20.5, 60.0, 250.0, 999.0]:
        gi.gamma_rows(rows, "series-blocks", a, 0.5 * a)
        gi.gamma_rows(rows, "series-blocks", a, 0.59 * a)
    for a in [3.5, 11.0, 19.5]:
        for f in [0.8, 0.95, 0.999]:
            gi.gamma_rows(rows, "series-blocks", a, f * a)
    # The small tail in doubles: a phi on both sides of 10 (and further
    # in), beyond the reach of the uniform expansion.
    for a in [20.5, 40.0, 89.0, 150.0]:
        for aphi in [9.5, 10.5, 20.0, 44.0]:
            for s in [1, -1]:
                mu = mu_for_eta(s * math.sqrt(2 * aphi / a))
                if abs(mu) > 0.4:
                    gi.gamma_rows(rows, "small-share", a, a * (1 + mu))
    # The prefactor from its factors down to 1e-300.
    for a in [0.5, 2.0, 7.5]:
        with mp.workdps(40):
            lim = mp.log(mpf(10) ** -300)
            f = lambda t: a * mp.log(t) - t - mp.loggamma(a) - lim
            x0 = float(mp.findroot(f, 690.0))
        for x in [nudge(x0, -2), nudge(x0, 2), x0 - 0.5, x0 + 0.5]:
            if x < 709.78:
                gi.gamma_rows(rows, "small-share", a, x)
    # The inverse for large a, on both sides of a = 20 (where its first
    # guess from the uniform expansion starts) and of |eta0| = 1/2 (where
    # it ends).
    for a in [25.0, 300.0, 5000.0]:
        for y in [1e-6, 0.01, 0.5, 0.99, 0.999999]:
            rows.append(refgen.row("igami", "inverse-large", [a, y], gi.igami_ref(a, y)))
    for a in [nudge(20.0, -1), 20.0]:
        for y in [0.01, 0.5, 0.99]:
            rows.append(refgen.row("igami", "inverse-large", [a, y], gi.igami_ref(a, y)))
    for s in [1, -1]:
        for f in [1 - 1e-3, 1 + 1e-3]:
            y = float(mp.ncdf(-s * math.sqrt(50.0) * 0.5 * f))
            rows.append(refgen.row("igami", "inverse-large", [50.0, y], gi.igami_ref(50.0, y)))
    refgen.write("incomplete_edges_gamma", 2, rows, __doc__.split("\n")[0] + "\nGenerated by tools/gen_incomplete_edges.py.")


def gen_beta():
    rows = []
    for a, b in [(300.0, 700.0), (5000.0, 2000.0), (150.0, 9000.0)]:
        s = a + b
        for m in [1 / 32, -1 / 32]:
            for k in [-1, 0, 1]:
                x = a * (1 + nudge(m, k)) / s
                gi.ibeta_row(rows, "beta-log", a, b, x)
        for j in [-20, 5]:
            gi.ibeta_row(rows, "beta-log", a, b, a * (1 + (j + 0.5) / 256) / s)
    for a, b in [(150.0, 2000.0), (2000.0, 150.0), (900.0, 1100.0), (9000.0, 300.0)]:
        for y in [0.01, 0.5, 0.97]:
            rows.append(refgen.row("ibetai", "inverse-large", [a, b, y], gi.incbi_ref(a, b, y)))
    refgen.write("incomplete_edges_beta", 3, rows, __doc__.split("\n")[0] + "\nGenerated by tools/gen_incomplete_edges.py.")


if __name__ == "__main__":
    gen_gamma()
    gen_beta()
