#!/usr/bin/env python3
"""Checks a moved OBJ file against an independent computation of the move.

  check_obj_move.py IN.obj OUT.obj --select LIST --target X,Y,Z [--axes xyz]

The target texts are read as the dialog reads them (correctly rounded to
double, then narrowed to float); the centroid and the new coordinates follow
the move's single- and double-precision rules in exact rational arithmetic
(tests/tools/expected_move.py). Every line that is not a `v` line must be
unchanged byte for byte; every `v` line must hold the expected coordinates,
and a coordinate whose value did not change must keep its text.
Exits 0 when the file is right, 1 with the first difference otherwise.
"""
import argparse
import math
import os
import re
import struct
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from expected_move import f32  # noqa: E402


# Halfway between the largest float, (2 - 2**-23) * 2**127, and 2**128:
# from here on a value rounds to infinity.
FLOAT_OVERFLOW_TIE = Fraction(2**128 - 2**103)

# As the file's first bytes read in latin-1.
BYTE_ORDER_MARK = "\xef\xbb\xbf"


def bits(x):
    return struct.pack("<f", x)


def vertex_tokens(line):
    """(positions of x, y, z tokens) for a v line, else None."""
    body = line.rstrip("\r\n")
    tokens = [(m.start(), m.group()) for m in re.finditer(r"[^ \t\v\f]+", body)]
    if not tokens or tokens[0][1] != "v":
        return None
    return tokens[1:4]


def _f32_bits(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def _f32_from_bits(b):
    return struct.unpack("<f", struct.pack("<I", b))[0]


def nearest_f32(d, exact):
    """The binary32 nearest to a value whose correctly rounded double is d.

    Rounding d to float gives the same float as rounding the exact value,
    unless d is a tie between two floats: a tie is a double, so the exact
    value cannot lie beyond it and round elsewhere without d being that tie.
    Only then is the exact value (exact(), a Fraction) rounded itself. The
    halfway point past the largest float is such a tie too: a text just
    below it reads as that double, and as the largest float. Fast enough for
    files of millions of vertices.
    """
    if not math.isfinite(d):
        return f32_or_infinity(exact())
    f = to_f32(d)
    if f == d:
        return f
    if not math.isfinite(f):
        return f32_or_infinity(exact()) if abs(d) == FLOAT_OVERFLOW_TIE else f
    # The float on d's other side: d lies strictly between f and it.
    b = _f32_bits(f)
    g = _f32_from_bits(b + 1 if abs(d) > abs(f) else b - 1)
    if (f + g) / 2 == d:
        return f32_or_infinity(exact())
    return f


def f32_or_infinity(value):
    """An exact rational rounded to binary32 (ties to even), infinite when it
    rounds beyond the largest float."""
    if abs(value) >= FLOAT_OVERFLOW_TIE:
        # The largest float's last bit is odd: the tie goes to infinity.
        return math.copysign(math.inf, value)
    return f32(value)


def to_f32(d):
    """An exactly known double rounded to binary32 (ties to even); infinite
    beyond the largest float, where struct refuses to pack it."""
    try:
        return struct.unpack("<f", struct.pack("<f", d))[0]
    except OverflowError:
        return math.copysign(math.inf, d)


def read_float(text):
    return nearest_f32(float(text), lambda: Fraction(text))


def parse_selection(listed, count):
    if listed == "all":
        return list(range(count))
    chosen = set()
    for item in listed.split(","):
        a, _, b = item.partition("-")
        first, last = int(a), int(b or a)
        chosen.update(range(first - 1, last))
    return sorted(chosen)


def read_target(text):
    # The edit's text as strtod reads it (digits and an exponent; d or D as e).
    m = re.match(r"[ \t\n\v\f\r]*([+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?)", text)
    if not m:
        return 0.0
    number = re.sub(r"[dD]", "e", m.group(1))
    value = Fraction(number)
    try:
        as_double = float(value)
    except OverflowError:
        as_double = float("inf") if value > 0 else float("-inf")
    return f32_or_infinity(Fraction(as_double)) if math.isfinite(as_double) else as_double


def expected_positions(points, selected, target, axes):
    n = len(selected)
    w = f32(Fraction(1, n))
    c = [0.0, 0.0, 0.0]
    for i in sorted(set(selected)):
        for a in range(3):
            # A product of two floats is exact in double; the sum is rounded
            # to double first, which nearest_f32 allows for.
            term = to_f32(w * points[i][a])
            c[a] = nearest_f32(c[a] + term, lambda: Fraction(c[a]) + Fraction(term))
    out = []
    for p in points:
        q = list(p)
        for a in range(3):
            if axes[a]:
                # (q + target) in double, then - centroid in double, then to
                # float: Python's float operations round each exactly so.
                q[a] = to_f32((p[a] + target[a]) - c[a])
        out.append(q)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("input")
    ap.add_argument("output")
    ap.add_argument("--select", required=True)
    ap.add_argument("--target", required=True)
    ap.add_argument("--axes", default="xyz")
    args = ap.parse_args()

    with open(args.input, "rb") as f:
        before = f.read().decode("latin-1").splitlines(keepends=True)
    with open(args.output, "rb") as f:
        after = f.read().decode("latin-1").splitlines(keepends=True)
    if len(before) != len(after):
        print(f"line count changed: {len(before)} -> {len(after)}")
        return 1
    # A UTF-8 byte order mark before the first line must stay; the line
    # after it is read as any other.
    if before and before[0].startswith(BYTE_ORDER_MARK):
        if not after[0].startswith(BYTE_ORDER_MARK):
            print("the byte order mark is gone")
            return 1
        before[0] = before[0][len(BYTE_ORDER_MARK):]
        after[0] = after[0][len(BYTE_ORDER_MARK):]

    points, tokens_before = [], []
    for line in before:
        t = vertex_tokens(line)
        if t is not None:
            points.append([read_float(s) for _, s in t])
            tokens_before.append(t)
    selected = parse_selection(args.select, len(points))
    target = [read_target(s) for s in args.target.split(",")]
    axes = [a in args.axes for a in "xyz"]
    expected = expected_positions(points, selected, target, axes)

    k = 0
    for number, (old, new) in enumerate(zip(before, after), 1):
        t_old = vertex_tokens(old)
        if t_old is None:
            if old != new:
                print(f"line {number} changed: {old!r} -> {new!r}")
                return 1
            continue
        t_new = vertex_tokens(new)
        if t_new is None or len(t_new) != 3:
            print(f"line {number} is no longer a vertex line: {new!r}")
            return 1
        got = [read_float(s) for _, s in t_new]
        for a in range(3):
            if bits(got[a]) != bits(expected[k][a]):
                print(f"line {number} axis {'xyz'[a]}: got {got[a]!r}, expected {expected[k][a]!r}")
                return 1
            if bits(points[k][a]) == bits(expected[k][a]) and t_new[a][1] != t_old[a][1]:
                print(f"line {number} axis {'xyz'[a]}: unchanged value rewritten as {t_new[a][1]!r}")
                return 1
        k += 1
    print(f"ok: {len(points)} vertices, {len(selected)} selected, {number} lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
