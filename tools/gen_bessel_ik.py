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
  zbesk_real  zbesk1 / zbesk2(a, b): the driver zbesk_ for one order on the
              real axis, plain and scaled by e^x, at the limits of its
              real-arithmetic path (x = 1e-3 and 600 with their neighbours,
              x = 2 between the series and the backward recurrence, the
              orders just below fnul, about 85.9, values next to the bounds 1e-280 and 1e280 that
              send the call to the complex path).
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
        if kernel == "zbesk1":
            return mpmath.besselk(mpf(a), mpf(b))
        if kernel == "zbesk2":
            return mpmath.besselk(mpf(a), mpf(b)) * mpmath.exp(mpf(b))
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
    for v in (0.3, 7.6, 19.5, 60.2, 85.5):
        for x in neighbours(1e-3) + neighbours(2.0) + neighbours(600.0):
            for kernel in ("zbesk1", "zbesk2"):
                if v > 61 and x < 0.01:
                    continue  # beyond the range
                rows.append((kernel, "zbesk_real", v, x))
    # |K| next to 1e-280 (x about 640) and K(v, 0.001) next to 1e280.
    for x in (640.0, 641.0, 643.0, 645.0):
        rows.append(("zbesk1", "zbesk_real", 2.5, x))
        rows.append(("zbesk2", "zbesk_real", 2.5, x))
    for v in (59.5, 60.2, 60.5, 61.0):
        rows.append(("zbesk1", "zbesk_real", v, 1e-3))
    with open(OUT, "w") as out:
        out.write("# K0, K1 (kn) at the switch and piece boundaries, iv at the limits of its power series,\n# zbesk_ at the limits of its real-axis path.\n")
        out.write("# tools/gen_bessel_ik.py\n")
        out.write("kernel,region,a,b,value\n")
        for kernel, region, a, b in rows:
            out.write("%s,%s,%s,%s,%s\n" % (kernel, region, repr(a), repr(b), mp.nstr(value(kernel, a, b), 30)))


if __name__ == "__main__":
    main()
