#!/usr/bin/env python3
"""Independent reference for moves that would leave the float range.

A move goes ahead only when no coordinate that is finite before it would be
infinite or NaN after it. This evaluates every case of the move core test's
table coordinate by coordinate, in exact rational arithmetic where the
values are finite (tests/tools/expected_move.py's rounding, here with
overflow to an infinity), and prints the outcome: refused, or the moved
points as C++ hexadecimal float literals.
"""
import math
from fractions import Fraction

from expected_move import hexf

F = float.fromhex("0x1.fffffep127")  # the largest float
INF = math.inf
# Values at or beyond this round to an infinity: halfway between the largest
# float and 2^128, which the tie sends to the even 2^128.
OVERFLOW = Fraction(2) ** 128 - Fraction(2) ** 103


def f32(value):
    """Nearest binary32 to a finite rational, an infinity past the range."""
    v = Fraction(value)
    if abs(v) >= OVERFLOW:
        return math.copysign(INF, v)
    if v == 0:
        return 0.0
    sign = -1 if v < 0 else 1
    v = abs(v)
    e = max(math.floor(math.log2(v)), -126)
    while Fraction(2) ** e > v and e > -126:
        e -= 1
    while Fraction(2) ** (e + 1) <= v:
        e += 1
    scale = Fraction(2) ** (e - 23)
    q, r = divmod(v / scale, 1)
    q = int(q)
    if r > Fraction(1, 2) or (r == Fraction(1, 2) and q % 2 == 1):
        q += 1
    return sign * float(q * scale)


def f64(value):
    return float(Fraction(value))


def op(a, b, exact, inexact):
    """a op b: exact and rounded by the caller when both are finite, else as
    IEEE arithmetic does with infinities and NaNs (exact in Python floats)."""
    if math.isfinite(a) and math.isfinite(b):
        return exact(Fraction(a), Fraction(b))
    return inexact(a, b)


def move(points, selected, target, axes):
    """None when refused, else the moved points."""
    n = len(selected)
    w = f32(Fraction(1, n))
    c = [0.0, 0.0, 0.0]
    for i in selected:
        for a in range(3):
            product = op(w, points[i][a], lambda x, y: f32(x * y), lambda x, y: x * y)
            c[a] = op(c[a], product, lambda x, y: f32(x + y), lambda x, y: x + y)
    out = []
    for p in points:
        q = []
        for a in range(3):
            if not axes[a]:
                q.append(p[a])
                continue
            s = op(p[a], target[a], lambda x, y: f64(x + y), lambda x, y: x + y)
            r = op(s, c[a], lambda x, y: f32(x - y), lambda x, y: x - y)
            if math.isfinite(p[a]) and not math.isfinite(r):
                return None
            q.append(r)
        out.append(q)
    return out


ON = (1, 1, 1)
X_OFF = (0, 1, 1)
CASES = [
    ("a finite target passes the float range at one vertex",
     [(0, 0, 0), (3e38, 1, 2)], [0], (1e38, 0, 0), ON),
    ("the same below the range, on y",
     [(0, 0, 0), (1, -3e38, 2)], [0], (0, -1e38, 0), ON),
    ("that sum on an axis that stays",
     [(0, 0, 0), (3e38, 1, 2)], [0], (1e38, 5, -6), X_OFF),
    ("the largest sum that still rounds to a float",
     [(0, 0, 0), (F, 1, 2)], [0], (float.fromhex("0x1.fffffep102"), 0, 0), ON),
    ("the smallest sum that rounds past it",
     [(0, 0, 0), (F, 1, 2)], [0], (float.fromhex("0x1p103"), 0, 0), ON),
    ("three selected at the largest float: the centroid stays finite",
     [(F, 1, 2)] * 3 + [(0, 0, 0)], [0, 1, 2], (0, 0, 0), ON),
    ("ten selected at the largest float: the centroid's sum passes the range",
     [(F, 1, 2)] * 10 + [(0, 0, 0)], list(range(10)), (0, 0, 0), ON),
    ("an unselected vertex at infinity",
     [(1, 2, 3), (INF, -INF, 4), (5, 6, 7)], [0], (0, 0, 0), ON),
    ("a selected vertex at infinity",
     [(1, 2, 3), (INF, 5, 6), (7, 8, 9)], [0, 1], (0, 0, 0), ON),
    ("a selected infinity on an axis that stays",
     [(1, 2, 3), (INF, 5, 6), (7, 8, 9)], [0, 1], (0, 0, 0), X_OFF),
    ("an axis without a finite coordinate",
     [(INF, 1, 2), (-INF, 3, 4)], [0, 1], (0, 10, 20), ON),
    ("an infinite target",
     [(1, 2, 3), (4, 5, 6)], [0], (INF, 0, 0), ON),
    ("an infinite target below, on z",
     [(1, 2, 3), (4, 5, 6)], [0], (0, 0, -INF), ON),
]


def literal(x):
    if math.isnan(x):
        return "NAN"
    if math.isinf(x):
        return "-INFINITY" if x < 0 else "INFINITY"
    return hexf(x)


def main():
    for what, points, selected, target, axes in CASES:
        points = [[f32(Fraction(v)) if math.isfinite(v) else v for v in p] for p in points]
        target = [f32(Fraction(v)) if math.isfinite(v) else v for v in target]
        print("// %s" % what)
        print("//   points %s" % ", ".join("{%s}" % ", ".join(literal(v) for v in p) for p in points))
        print("//   target {%s}" % ", ".join(literal(v) for v in target))
        out = move(points, selected, target, axes)
        if out is None:
            print("//   refused")
        else:
            print("//   moved  %s" % ", ".join("{%s}" % ", ".join(literal(v) for v in q) for q in out))


if __name__ == "__main__":
    main()
