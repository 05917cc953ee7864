#!/usr/bin/env python3
"""Moves that would leave the float range, and what the model of the move
(tests/tools/expected_move.py) makes of them.

A move goes ahead only when no coordinate that is finite before it would be
infinite or NaN after it. This evaluates every case of the move core test's
table and prints the outcome: refused, or the moved points as C++
hexadecimal float literals.
"""
import math
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expected_coordinate_text import f32, hex_float  # noqa: E402
from expected_move import move  # noqa: E402

F = float.fromhex("0x1.fffffep127")  # the largest float
INF = math.inf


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
    return hex_float(x)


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
