#!/usr/bin/env python3
"""Independent reference for the move's arithmetic, in exact rational numbers.

Prints the expected coordinates of tests/unit/move_core_test.cpp's mixed
fixture as C++ hexadecimal float literals, and shows which coordinates a
wrong evaluation (double accumulation, float write formula, target minus
centroid first) would change, so that the test's power is visible.
"""
from fractions import Fraction
import math
import struct


def f32(value):
    """Nearest binary32 to an exact rational (ties to even), as a Python float."""
    v = Fraction(value)
    if v == 0:
        return 0.0
    sign = -1 if v < 0 else 1
    v = abs(v)
    e = math.floor(math.log2(v))
    while Fraction(2) ** e > v:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    e = max(e, -126)  # subnormals share the smallest exponent
    scale = Fraction(2) ** (e - 23)
    q, r = divmod(v / scale, 1)
    q = int(q)
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and q % 2 == 1):
        q += 1
    result = float(q * scale)
    assert abs(result) < 3.4028235677973366e38
    return sign * result


def f64(value):
    return float(Fraction(value))  # Python rounds a Fraction correctly


def single_ops(points, selected, target):
    n = len(selected)
    w = f32(Fraction(1, n))
    c = [0.0, 0.0, 0.0]
    for i in selected:
        for a in range(3):
            c[a] = f32(Fraction(c[a]) + Fraction(f32(Fraction(w) * Fraction(points[i][a]))))
    out = []
    for p in points:
        out.append([f32(Fraction(f64(Fraction(p[a]) + Fraction(target[a]))) - Fraction(c[a]))
                    for a in range(3)])
    return c, out


def hexf(x):
    if x == 0:
        return "-0x0p+0f" if math.copysign(1, x) < 0 else "0x0p+0f"
    return x.hex().replace("0x1.", "0x1.") + "f"


def fixture():
    to_f = lambda t: [f32(Fraction(str(v)) if isinstance(v, str) else Fraction(v)) for v in t]
    points = [to_f(p) for p in [
        ("1.0e7", "-3.25e-3", "0.1"),
        ("-2.5e-8", "4096.5", "-1.0e30"),
        ("333.333", "1.0e-20", "7.0"),
        (0.0, "5.0e5", "-123.456"),
        ("16777217", "-7.77e-5", "2.0e-38"),
        ("0.3", "-0.7", "1.5e4"),
    ]]
    points[3][0] = -0.0
    selected = [0, 2, 5]
    target = to_f(("12.375", "-0.1", "1e-3"))
    return points, selected, target


# n for the weight 1/n: small counts, powers of two, and counts past 2^24,
# where 1.0f / (float)n would round n first and miss.
RECIPROCAL_CASES = [1, 3, 7, 10, 16777216, 16777217, 16777219, 33554435, 1073741825, 1431655765, 2 ** 31 - 1]


def main():
    points, selected, target = fixture()
    c, out = single_ops(points, selected, target)
    print("// input")
    for p in points:
        print("  {%s, %s, %s}," % tuple(hexf(v) for v in p))
    print("// target {%s, %s, %s}" % tuple(hexf(v) for v in target))
    print("// centroid {%s, %s, %s}" % tuple(hexf(v) for v in c))
    print("// expected")
    for q in out:
        print("  {%s, %s, %s}," % tuple(hexf(v) for v in q))

    # What a wrong evaluation would give instead.
    n = len(selected)
    cd = [sum(Fraction(points[i][a]) for i in selected) / n for a in range(3)]
    diffs = {"centroid accumulated exactly": 0, "write in float": 0, "target minus centroid first": 0}
    for j, p in enumerate(points):
        for a in range(3):
            exact_c = f32(Fraction(f64(Fraction(p[a]) + Fraction(target[a]))) - cd[a])
            in_float = f32(Fraction(f32(Fraction(p[a]) + Fraction(target[a]))) - Fraction(c[a]))
            reassoc = f32(Fraction(p[a]) + Fraction(f64(Fraction(target[a]) - Fraction(c[a]))))
            diffs["centroid accumulated exactly"] += exact_c != out[j][a]
            diffs["write in float"] += in_float != out[j][a]
            diffs["target minus centroid first"] += reassoc != out[j][a]
    for k, v in diffs.items():
        print(f"// {k}: {v} of {3 * len(points)} coordinates differ")


if __name__ == "__main__":
    main()
