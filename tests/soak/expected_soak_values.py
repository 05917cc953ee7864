#!/usr/bin/env python3
"""Writes the soak's schedule and what every command must leave, as a C++ header.

    python3 tests/soak/expected_soak_values.py OUTPUT.h

The soak runs WARM_UP_COMMANDS and then SOAK_COMMANDS commands in a row,
alternating as tests/soak/soak_schedule.h says: the warning on a document
without a selection, then the dialog on the moving document, answered with
the next entry of ANSWERS. Everything the test compares with is computed
here, apart from the plug-in, in exact rational arithmetic with every
rounding written out (tests/tools/expected_coordinate_text.py):

- what each edit holds after a spinner step: the typed text read as the
  nearest double, the spinner placed at the position of that coordinate,
  stepped within its range, and the step's coordinate written back with
  "%.3f" after taking 17 significant digits;
- the target: each edit's text read and narrowed to the nearest float;
- the move: the weight 1/n and the centroid in float, summed in vertex
  order; each new coordinate (q + target) - centroid, both steps rounded to
  double and the result once to float; an axis switched off keeps its value.

The moving object's points after every dialog are written out, so the test
checks each command bit for bit, the last one included.
"""
import os
import sys
from fractions import Fraction

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tools"))
sys.path.insert(0, os.path.join(here, "..", "command"))
from expected_coordinate_text import (  # noqa: E402
    f32, f64, hex_float, reference_coordinate, reference_position, reference_read,
    reference_write)
from expected_command_values import WARNING  # noqa: E402

# Long enough for the platform's caches of painting resources to settle,
# which under load takes a few dozen commands.
WARM_UP_COMMANDS = 100
SOAK_COMMANDS = 1000
SPINNER_MAX = 0x7FFFF0  # the spinner stops at the ends of its range

# The moving document's one object; the selected vertices set the reference.
POINTS = [
    ("3.7", "-12.5", "0.3"),
    ("1e3", "2.25", "-4.1"),
    ("-0.6", "7.1", "19.9"),
    ("2.2", "-0.35", "5e-3"),
    ("-8.8", "100.01", "-33.3"),
    ("0.125", "-64", "12.75"),
]
SELECTED = [1, 0, 1, 1, 0, 0]

# The document of the warnings: an object, current, with nothing selected.
UNSELECTED_POINTS = [("1", "2", "3"), ("-4", "5.5", "0.125")]

# (typed X, Y, Z), (step axis or -1, arrow presses), axes left on.
ANSWERS = [
    (("12.5", "-3.25", "7"), (-1, 0), (1, 1, 1)),
    (("-40.125", "0.5", "100.75"), (0, +1), (1, 1, 1)),
    (("3.3", "18", "-0.6"), (-1, 0), (1, 0, 1)),
    (("0", "-77.7", "2.05"), (2, -2), (1, 1, 1)),
    (("250", "1e1", "-12.34d0"), (-1, 0), (0, 1, 1)),
    (("-0.001", "66.6", "-5"), (1, +1), (1, 1, 1)),
    (("1,5", "  42", "-1.26"), (2, +1), (1, 1, 0)),
]


def shown_texts(typed, step_axis, steps):
    shown = list(typed)
    if step_axis >= 0:
        position = reference_position(reference_read(typed[step_axis].encode()))
        position = min(max(position + steps, 0), SPINNER_MAX)
        shown[step_axis] = reference_write(reference_coordinate(position))
    return shown


def move(points, selected, target, axes):
    chosen = [i for i, s in enumerate(selected) if s]
    weight = f32(Fraction(1, len(chosen)))
    centroid = [0.0, 0.0, 0.0]
    for i in chosen:
        for a in range(3):
            addend = f32(Fraction(weight) * Fraction(points[i][a]))
            centroid[a] = f32(Fraction(centroid[a]) + Fraction(addend))
    moved = []
    for p in points:
        q = list(p)
        for a in range(3):
            if axes[a]:
                widened = f64(Fraction(p[a]) + Fraction(target[a]))
                q[a] = f32(f64(Fraction(widened) - Fraction(centroid[a])))
        moved.append(q)
    return moved


def c_text(text):
    assert all(0x20 <= ord(c) < 0x7F and c not in '"\\' for c in text)
    return '"%s"' % text


def point_rows(points, indent):
    return "\n".join("%s{%s, %s, %s}," % ((indent,) + tuple(hex_float(v) for v in p)) for p in points)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: expected_soak_values.py OUTPUT.h")
    points = [[f32(Fraction(v)) for v in p] for p in POINTS]
    start = [list(p) for p in points]
    answers = []
    after_each = []
    commands = WARM_UP_COMMANDS + SOAK_COMMANDS
    for command in range(commands):
        if command % 2 == 0:
            continue  # the warning: nothing moves
        typed, (step_axis, steps), axes = ANSWERS[(command // 2) % len(ANSWERS)]
        shown = shown_texts(typed, step_axis, steps)
        target = [f32(Fraction(reference_read(t.encode()))) for t in shown]
        points = move(points, SELECTED, target, axes)
        after_each.append(points)
    for typed, (step_axis, steps), axes in ANSWERS:
        shown = shown_texts(typed, step_axis, steps)
        answers.append("    {{%s}, %d, %d, {%s}, {%s}}," % (
            ", ".join(c_text(t) for t in typed), step_axis, steps, ", ".join(c_text(t) for t in shown),
            ", ".join(str(a) for a in axes)))

    warning = WARNING.encode("cp932")
    out = [
        "// Generated by tests/soak/expected_soak_values.py; do not edit.",
        "#pragma once",
        "",
        '#include "tests/soak/soak_schedule.h"',
        "",
        "inline constexpr int kWarmUpCommands = %d;" % WARM_UP_COMMANDS,
        "inline constexpr int kSoakCommands = %d;" % SOAK_COMMANDS,
        "",
        "// The warning's text, %d bytes in code page 932, no NUL." % len(warning),
        "inline constexpr unsigned char kExpectedWarningText[] = {%s};" % ", ".join("0x%02X" % b for b in warning),
        "",
        "// The moving object: %s; selected %s." % (", ".join(str(p) for p in POINTS), SELECTED),
        "inline constexpr int kMovingPointCount = %d;" % len(POINTS),
        "inline constexpr float kMovingStartPoints[][3] = {",
        point_rows(start, "    "),
        "};",
        "inline constexpr unsigned char kMovingSelected[] = {%s};" % ", ".join(str(s) for s in SELECTED),
        "inline constexpr float kUnselectedPoints[][3] = {",
        point_rows([[f32(Fraction(v)) for v in p] for p in UNSELECTED_POINTS], "    "),
        "};",
        "",
        "inline constexpr DialogAnswer kDialogAnswers[] = {",
        "\n".join(answers),
        "};",
        "",
        "// The moving object's points after each dialog, in order.",
        "inline constexpr float kPointsAfterDialog[][%d][3] = {" % len(POINTS),
        "\n".join("  {\n%s\n  }," % point_rows(p, "    ") for p in after_each),
        "};",
        "",
    ]
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
