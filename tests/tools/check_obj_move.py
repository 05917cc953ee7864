#!/usr/bin/env python3
"""Checks a moved OBJ file against an independent computation of the move.

  check_obj_move.py IN.obj OUT.obj --select LIST --target X,Y,Z [--axes xyz]

The target is given as the three texts typed into the dialog, separated as
tarvolin-host takes them (by semicolons when one holds a comma), and read as
the dialog reads them; the move is the one model of it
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
from expected_coordinate_text import f32  # noqa: E402
from expected_move import move, read_typed  # noqa: E402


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
        return f32(exact())
    f = to_f32(d)
    if f == d:
        return f
    if not math.isfinite(f):
        return f32(exact()) if abs(d) == FLOAT_OVERFLOW_TIE else f
    # The float on d's other side: d lies strictly between f and it.
    b = _f32_bits(f)
    g = _f32_from_bits(b + 1 if abs(d) > abs(f) else b - 1)
    if (f + g) / 2 == d:
        return f32(exact())
    return f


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


def split_target(value):
    separator = ";" if ";" in value else ","
    return value.split(separator)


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
    texts = split_target(args.target)
    if len(texts) != 3:
        print(f"--target needs three texts, got {args.target!r}")
        return 2
    target = [read_typed(t) for t in texts]
    axes = [a in args.axes for a in "xyz"]
    expected = move(points, selected, target, axes)
    if expected is None:
        print("the move is refused: the output should not have been written")
        return 1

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
