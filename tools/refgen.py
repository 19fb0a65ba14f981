"""Shared writer for the reference tables under tests/data.

Every generator (tools/gen_*.py) is run with /usr/bin/python3, which has
mpmath (Debian's python3-mpmath).  It builds rows with row(), then calls
write().  A table file is

    # comment lines
    function,region,a_re,a_im[,b_re,b_im...],re,im
    lgam,positive,0.5,0,0.5723649429247000870717136756765293558,0

Inputs are exact doubles in round-trip text (repr); expected values carry
30 significant digits, computed with mpmath at 60 digits unless a
generator asks for more.  Generators are deterministic: they draw points
from random.Random(seed) with a fixed seed, so a rerun rewrites the same
files.
"""
import math
import os
import mpmath

mpmath.mp.dps = 60
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data")


def below(x):
    """The double next below x."""
    return math.nextafter(x, -math.inf)


def above(x):
    """The double next above x."""
    return math.nextafter(x, math.inf)


def around(x, k=2):
    """x and its k neighbouring doubles on each side: x, then the pairs
    below and above, nearest first."""
    out = [x]
    lo = hi = x
    for _ in range(k):
        lo = math.nextafter(lo, -math.inf)
        hi = math.nextafter(hi, math.inf)
        out += [lo, hi]
    return out


def nonint(rng, lo, hi):
    """Uniform in [lo, hi] from rng, neither an integer nor a half-integer."""
    while True:
        v = rng.uniform(lo, hi)
        if v != math.floor(v) and v - math.floor(v) != 0.5:
            return v


def fmt_in(x):
    """An input as exact round-trip text of a double."""
    x = float(x)
    if x == int(x) and abs(x) < 1e16:
        return repr(x).replace(".0", "") if repr(x).endswith(".0") else repr(x)
    return repr(x)


def fmt_out(v, digits=30):
    """An expected value to `digits` significant digits."""
    return mpmath.nstr(mpmath.mpf(v), digits, strip_zeros=False)


def row(function, region, args, value):
    """One table row.  args: numbers (float or complex), value: an mpmath
    number (real or complex)."""
    fields = [function, region]
    for a in args:
        c = complex(a)
        fields += [fmt_in(c.real), fmt_in(c.imag)]
    v = mpmath.mpc(value)
    fields += [fmt_out(v.real), fmt_out(v.imag) if v.imag != 0 else "0"]
    return ",".join(fields)


def polar(r, t):
    """A double complex point of modulus about r and angle t (radians)."""
    z = complex(mpmath.mpc(mpmath.rect(r, t)))
    return complex(float(z.real), float(z.imag))


def checked(value, *args):
    """value(*args) at 80 digits, or None when it is 0 or when the value at
    40 digits differs from it by more than 1e-25 relatively."""
    with mpmath.workdps(40):
        lo = value(*args)
    with mpmath.workdps(80):
        hi = value(*args)
    if hi == 0 or abs(lo - hi) > abs(hi) * mpmath.mpf(10) ** -25:
        return None
    return hi


def write(name, nargs, rows, comment, suffix=".ref.csv"):
    """Write tests/data/<name><suffix> (.ref.csv unless a generator asks
    otherwise)."""
    path = os.path.join(DATA, name + suffix)
    header = ["function", "region"]
    for i in range(nargs):
        header += ["a%d_re" % (i + 1), "a%d_im" % (i + 1)]
    header += ["re", "im"]
    with open(path, "w") as f:
        for line in comment.strip().splitlines():
            f.write("# " + line + "\n")
        f.write(",".join(header) + "\n")
        for r in rows:
            f.write(r + "\n")
    print("wrote %s (%d rows)" % (os.path.relpath(path), len(rows)))


def cpp_table(name, vals, comment):
    """A C++ table `static const double name[n]` of round-trip doubles
    (repr), four to a line, under a comment line."""
    lines = ["// " + comment, "static const double %s[%d] = {" % (name, len(vals))]
    for i in range(0, len(vals), 4):
        lines.append("    " + ", ".join(repr(float(v)) for v in vals[i:i + 4]) + ",")
    lines.append("};")
    return "\n".join(lines)


def write_dd_table(path, comment, name, rows):
    """A header of one table `static const double NAME[NAME_COUNT][2k]`,
    each row's values as hi + lo pairs (the double nearest v and the double
    nearest the rest), under the comment lines given (with their // and
    line ends)."""
    with open(path, "w") as out:
        out.write(comment)
        out.write("#pragma once\n\nnamespace kestrum::kernels {\n\n")
        out.write("inline constexpr int %s_COUNT = %d;\n\n" % (name, len(rows)))
        out.write("static const double %s[%s_COUNT][%d] = {\n" % (name, name, 2 * len(rows[0])))
        for row in rows:
            pairs = []
            for v in row:
                hi = float(v)
                pairs += [hi, float(v - mpmath.mpf(hi))]
            out.write("    {" + ", ".join(repr(v) for v in pairs) + "},\n")
        out.write("};\n\n} // namespace kestrum::kernels\n")


def write_kernel_rows(name, rows, comment):
    """Write tests/data/<name>.csv of rows (kernel, region, a, b, value,
    cond): a kernel at its own arguments a and b, with cond the condition
    number of the value for rounding of the inputs (6 digits)."""
    path = os.path.join(DATA, name + ".csv")
    with open(path, "w") as f:
        for line in comment.strip().splitlines():
            f.write("# " + line + "\n")
        f.write("kernel,region,a,b,value,cond\n")
        for kernel, region, a, b, v, cond in rows:
            f.write("%s,%s,%s,%s,%s,%s\n" % (kernel, region, fmt_in(a), fmt_in(b), fmt_out(v), mpmath.nstr(cond, 6)))
    print("wrote %s (%d rows)" % (os.path.relpath(path), len(rows)))
