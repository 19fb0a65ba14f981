#!/usr/bin/python3
"""Accuracy of kestrum's real Bessel and Airy kernels and of the benchmark
peers (Boost.Math, GSL) on the regions of the benchmark rows, against mpmath.

usage: bessel_peer_accuracy.py VALUES_PROGRAM

VALUES_PROGRAM is tools/bessel_peer_values.cpp built against the kernels
(see its header).  Prints, per region, the median and the maximum relative
error of each implementation in units of 2^-52.  Fixed seed, 200 points per
region.
"""
import random
import subprocess
import sys

import mpmath as mp

mp.mp.dps = 40
EPS = 2.0 ** -52


def off_integer(r, lo, hi):
    while True:
        v = r.uniform(lo, hi)
        if abs(v - round(v)) >= 1e-3:
            return v


def regions():
    r = random.Random(20261225)
    I = lambda lo, hi: float(r.randint(lo, hi))
    yield "Jn n = 0, 1, 0 < x < 30", "Jn", [(I(0, 1), r.uniform(0, 30)) for _ in range(200)]
    yield "Jn 2 <= n <= 20, 0 < x < 30", "Jn", [(I(2, 20), r.uniform(0, 30)) for _ in range(200)]
    pts = []
    for _ in range(200):
        n = I(21, 200)
        pts.append((n, r.uniform(0.5 * n, 2 * n)))
    yield "Jn 20 < n <= 200, n/2 < x < 2n", "Jn", pts
    pts = []
    for _ in range(200):
        v = off_integer(r, 20, 200)
        pts.append((v, r.uniform(0.5 * v, 2 * v)))
    yield "Jv 20 < v < 200, v/2 < x < 2v", "Jv", pts
    yield "Yn n = 0, 1, 0 < x < 30", "Yn", [(I(0, 1), r.uniform(0.01, 30)) for _ in range(200)]
    yield "Yn 2 <= n <= 20, 0.5 < x < 30", "Yn", [(I(2, 20), r.uniform(0.5, 30)) for _ in range(200)]
    yield "Yv (driver) 0 < v < 20, 0.5 < x < 30", "Yv", [(off_integer(r, 0, 20), r.uniform(0.5, 30)) for _ in range(200)]
    yield "Yv real kernel (not on the wrapper's path) 0 < v < 20, 0.5 < x < 30", "Yvreal", [(off_integer(r, 0, 20), r.uniform(0.5, 30)) for _ in range(200)]
    yield "In 0 <= n <= 20, 0 < x < 28", "In", [(I(0, 20), r.uniform(0, 28)) for _ in range(200)]
    yield "Iv 0 < v < 30, 0 < x < 28", "Iv", [(off_integer(r, 0, 30), r.uniform(0, 28)) for _ in range(200)]
    yield "Kn 0 <= n <= 20, 0.01 < x < 2", "Kn", [(I(0, 20), r.uniform(0.01, 2)) for _ in range(200)]
    yield "Kn 0 <= n <= 20, 2 < x < 100", "Kn", [(I(0, 20), r.uniform(2, 100)) for _ in range(200)]
    yield "Kv (driver) 0 < v < 20, 0.01 < x < 100", "Kv", [(off_integer(r, 0, 20), r.uniform(0.01, 100)) for _ in range(200)]
    yield "yl (driver) 0 <= l <= 20, 1 < x < 30", "yl", [(I(0, 20), r.uniform(1, 30)) for _ in range(200)]
    for f in ("Ai", "Aip", "Bi", "Bip"):
        yield f + " -2 < x < 2", f, [(0.0, r.uniform(-2, 2)) for _ in range(200)]


def exact(f, v, x):
    v, x = mp.mpf(v), mp.mpf(x)
    if f in ("Jn", "Jv"):
        return mp.besselj(v, x)
    if f in ("Yn", "Yv", "Yvreal"):
        return mp.bessely(v, x)
    if f in ("In", "Iv"):
        return mp.besseli(v, x)
    if f in ("Kn", "Kv"):
        return mp.besselk(v, x)
    if f == "yl":
        return mp.sqrt(mp.pi / (2 * x)) * mp.bessely(v + mp.mpf(1) / 2, x)
    if f == "Ai":
        return mp.airyai(x)
    if f == "Aip":
        return mp.airyai(x, derivative=1)
    if f == "Bi":
        return mp.airybi(x)
    return mp.airybi(x, derivative=1)


def units(got, ref):
    if ref == 0:
        return 0.0 if got == 0 else float("inf")
    if got != got:
        return float("inf")
    return float(abs((mp.mpf(got) - ref) / ref)) / EPS


def main():
    prog = sys.argv[1]
    print("| region | kestrum median / max | Boost median / max | GSL median / max |")
    print("|---|---|---|---|")
    for name, f, pts in regions():
        text = "".join("%s %.17g %.17g\n" % (f, v, x) for v, x in pts)
        out = subprocess.run([prog], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
        errs = [[], [], []]
        for (v, x), line in zip(pts, out):
            ref = exact(f, v, x)
            for i, s in enumerate(line.split()):
                errs[i].append(units(float(s), ref))
        cells = []
        for e in errs:
            e.sort()
            if e[0] == float("inf"):
                cells.append("—")
                continue
            cells.append("%.3g / %.3g" % (e[len(e) // 2], e[-1]))
        print("| %s | %s |" % (name, " | ".join(cells)))


main()
