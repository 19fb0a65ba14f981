"""Reference table for the switches and piece boundaries of K0, K1 (kn) and
of the power series of I (iv): tests/data/bessel_ik.csv.

Run with /usr/bin/python3 (needs mpmath); a rerun rewrites the same file.

Columns: kernel, region, a, b, value.  Regions:
  k01_edges   kn(a, b) at the switch x = 1 between the power series and
              the fitted pieces, at every boundary of the pieces (quarter
              octaves of [1, 64], and 64), each with its two neighbouring
              doubles, for orders 0, 1, 2, 9, 20;
  iv_series   iv(a, b) at the limit |x| = 30 of the power series and its
              neighbours, at orders whose v + 1 is rounded (15 < v < 16),
              next to the order limit 170, and where the factor
              (x/2)^v / Gamma(v + 1) leaves the range and Kummer's
              relation serves instead;
  iv_kummer   iv(a, b) just beyond those limits (orders of 170 and more,
              the factor below 1e-290), where Kummer's relation serves.
Every value is evaluated at 50 and at 80 digits, which must agree to 30.
"""
import math
import os

from mpmath import mp, mpf
import mpmath

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "bessel_ik.csv")


def value(kernel, a, b):
    def f():
        if kernel == "kn":
            return mpmath.besselk(int(a), mpf(b))
        return mpmath.besseli(mpf(a), mpf(b))
    mp.dps = 50
    lo = f()
    mp.dps = 80
    hi = f()
    mp.dps = 50
    if abs(lo - hi) > abs(hi) * mpf(10) ** -30:
        raise SystemExit("no agreement at %s(%r, %r)" % (kernel, a, b))
    return hi


def neighbours(x):
    return [math.nextafter(x, 0.0), x, math.nextafter(x, math.inf)]


def main():
    rows = []
    edges = [1.0]
    for e in range(6):
        for q in range(1, 5):
            edges.append(2.0 ** e * (1 + q / 4))
    for n in (0, 1, 2, 9, 20):
        for xb in edges:
            for x in neighbours(xb):
                rows.append(("kn", "k01_edges", float(n), x))
    for v in (0.0, 1.0, 2.5, 7.0, 15.5, 29.75):
        for x in neighbours(30.0):
            rows.append(("iv", "iv_series", v, x))
    for x in (-30.0, math.nextafter(-30.0, 0.0), -12.5):
        rows.append(("iv", "iv_series", 3.0, x))
    for v in (15.03125, 15.2782, 15.5, 15.707424161843575, 15.9999):
        for x in (0.3616, 3.13, 16.3, 27.5):
            rows.append(("iv", "iv_series", v, x))
    for v in (math.nextafter(170.0, 0.0), 169.5, 170.0, 170.25):
        for x in (20.0, 29.9):
            rows.append(("iv", "iv_series" if v < 170 else "iv_kummer", v, x))
    for v, x in ((0.5, 1e-290), (150.0, 30.0), (3.5, 1e-80), (0.0, 1e-300)):
        rows.append(("iv", "iv_series", v, x))
    for x in (2e-147, 3e-147):
        rows.append(("iv", "iv_kummer", 2.0, x))
    with open(OUT, "w") as out:
        out.write("# K0, K1 (kn) at the switch and piece boundaries, iv at the limits of its power series.\n")
        out.write("# tools/gen_bessel_ik.py\n")
        out.write("kernel,region,a,b,value\n")
        for kernel, region, a, b in rows:
            out.write("%s,%s,%s,%s,%s\n" % (kernel, region, repr(a), repr(b), mp.nstr(value(kernel, a, b), 30)))


if __name__ == "__main__":
    main()
