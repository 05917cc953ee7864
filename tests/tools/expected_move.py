#!/usr/bin/env python3
"""The move, computed apart from the plug-in: the one model that every
reference script and the checker of moved files import.

For n selected vertices the weight is the float nearest 1/n, and the
centroid the sum of weight * point over the selected vertices in index
order, each product and each sum rounded to float. Each new coordinate on
an axis that is on is (q + target) - centroid: the target added in double,
then the centroid subtracted in double (two roundings to double), and that
rounded once to float. An axis that is off keeps its coordinates, bits and
all. A move that would make a finite coordinate infinite or NaN is refused
as a whole.

The target is what the dialog reads from the typed texts: the first 31
characters of each (expected_coordinate_text.reference_read), read as the
nearest double and narrowed to the nearest float.

Run as a script, it prints the mixed fixture of tests/unit/move_core_test.cpp
with its expected coordinates, and which coordinates a wrong evaluation
(double accumulation, float write formula, target minus centroid first, the
exact value rounded once) would change, so that the test's power is visible.
"""
import math
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expected_coordinate_text import f32, hex_float, reference_read  # noqa: E402


def to_float(x):
    """A double (a Python float) rounded to the nearest float, exactly;
    infinities, NaNs and signed zeros pass as they are."""
    if x == 0 or not math.isfinite(x):
        return x
    return f32(x)


def float_sum(a, b):
    """a + b for two floats, rounded once to float. Zeros and values that
    are not finite are added as IEEE arithmetic adds them, exactly."""
    if a == 0 or b == 0 or not (math.isfinite(a) and math.isfinite(b)):
        return to_float(a + b)
    s = a + b
    # The sum's error in double, exactly (Knuth's two-sum): none, and the
    # double is the exact sum, to be rounded once.
    b_part = s - a
    if math.isfinite(s) and (a - (s - b_part)) + (b - b_part) == 0:
        return to_float(s)
    return f32(Fraction(a) + Fraction(b))


def float_product(a, b):
    """a * b for two floats, rounded once to float: exact in double (24 + 24
    bits, and the exponents stay inside the double range), so the one
    rounding is the narrowing."""
    return to_float(a * b)


def weight(n):
    return f32(Fraction(1, n))


def centroid(points, selected):
    w = weight(len(set(selected)))
    c = [0.0, 0.0, 0.0]
    for i in sorted(set(selected)):
        for a in range(3):
            c[a] = float_sum(c[a], float_product(w, points[i][a]))
    return c


def moved_coordinate(q, target, c):
    # Python's float + and - are IEEE double arithmetic, each rounded to
    # nearest even: the two roundings to double of the definition, with
    # infinities and NaNs as the plug-in meets them.
    return to_float((q + target) - c)


def move(points, selected, target, axes=(1, 1, 1)):
    """The points after the move, or None when it is refused."""
    c = centroid(points, selected)
    out = []
    for p in points:
        q = list(p)
        for a in range(3):
            if axes[a]:
                q[a] = moved_coordinate(p[a], target[a], c[a])
                if math.isfinite(p[a]) and not math.isfinite(q[a]):
                    return None
        out.append(q)
    return out


def read_typed(text):
    """One edit's typed text as the dialog reads it, as a float."""
    return to_float(reference_read(text.encode("ascii") if isinstance(text, str) else text))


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

# Moves whose last rounding meets a tie between two floats: the value in
# double decides it. (what, points, selected, typed X Y Z, axes)
TIE_CASES = [
    # Vertex 1: 1 + 2^-24 in double, minus -2^-100, is still 1 + 2^-24 in
    # double, a tie in float that goes to the even 1.0. The exact value,
    # rounded once, lies above the tie: 1 + 2^-23.
    ("a tie in float that the subtraction in double keeps",
     [(1.0, 0.0, 0.0), (-2.0 ** -100, 0.0, 0.0)], [1], ("5.9604644775390625e-08", "0", "0"), (1, 0, 0)),
]


def rounded_once(points, selected, target, axes=(1, 1, 1)):
    """A wrong model: the exact (q + target) - centroid rounded once to float."""
    c = centroid(points, selected)
    return [[f32(Fraction(p[a]) + Fraction(target[a]) - Fraction(c[a])) if axes[a] else p[a] for a in range(3)]
            for p in points]


def main():
    points, selected, target = fixture()
    c = centroid(points, selected)
    out = move(points, selected, target)
    print("// input")
    for p in points:
        print("  {%s, %s, %s}," % tuple(hex_float(v) for v in p))
    print("// target {%s, %s, %s}" % tuple(hex_float(v) for v in target))
    print("// centroid {%s, %s, %s}" % tuple(hex_float(v) for v in c))
    print("// expected")
    for q in out:
        print("  {%s, %s, %s}," % tuple(hex_float(v) for v in q))

    # What a wrong evaluation would give instead.
    n = len(selected)
    cd = [sum(Fraction(points[i][a]) for i in selected) / n for a in range(3)]
    once = rounded_once(points, selected, target)
    diffs = {"centroid accumulated exactly": 0, "write in float": 0, "target minus centroid first": 0,
             "exact value rounded once": 0}
    for j, p in enumerate(points):
        for a in range(3):
            exact_c = f32(Fraction((p[a] + target[a])) - cd[a])
            in_float = f32(Fraction(to_float(p[a] + target[a])) - Fraction(c[a]))
            reassoc = f32(Fraction(p[a]) + Fraction(target[a] - c[a]))
            diffs["centroid accumulated exactly"] += exact_c != out[j][a]
            diffs["write in float"] += in_float != out[j][a]
            diffs["target minus centroid first"] += reassoc != out[j][a]
            diffs["exact value rounded once"] += once[j][a] != out[j][a]
    for k, v in diffs.items():
        print(f"// {k}: {v} of {3 * len(points)} coordinates differ")
    for what, tie_points, tie_selected, typed, axes in TIE_CASES:
        tie_target = [read_typed(t) for t in typed]
        right = move(tie_points, tie_selected, tie_target, axes)
        wrong = rounded_once(tie_points, tie_selected, tie_target, axes)
        print("// %s: vertex 1's x is %s; rounded once, %s" % (what, hex_float(right[0][0]), hex_float(wrong[0][0])))


if __name__ == "__main__":
    main()
