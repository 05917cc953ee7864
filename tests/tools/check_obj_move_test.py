#!/usr/bin/env python3
"""The independent checker judges files whose numbers lie at the edge of the
float range: it accepts a right output and rejects wrong ones, and never
fails with an error of its own.

Each case is an input, an output, a move and the checker's expected verdict
(0 right, 1 wrong). The outputs are written by hand from the move's rules.
"""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_obj_move.py")

# Just below the halfway point past the largest float: it reads as the
# largest float, 3.4028235e+38, although its nearest double is the halfway
# point itself, which rounds to infinity.
BELOW_TIE = "340282356779733661637539395458142568447.9"
NEAR_EDGE = f"v {BELOW_TIE} 0 0\nv 0 0 0\nf 1 2 1\n"

CASES = [
    # Y of both vertices goes from 0 to 1; x keeps its long text.
    ("unchanged_largest_float_keeps_its_text", NEAR_EDGE,
     f"v {BELOW_TIE} 1 0\nv 0 1 0\nf 1 2 1\n", ("2", "0,1,0", "y"), 0),
    # Vertex 1 (x = the largest float) to x = 0: (0 + 0) - max for vertex 2.
    ("largest_float_moved_to_the_origin", NEAR_EDGE,
     "v 0 0 0\nv -3.4028235e+38 0 0\nf 1 2 1\n", ("1", "0,0,0", "x"), 0),
    ("wrong_coordinate_is_rejected", NEAR_EDGE,
     f"v {BELOW_TIE} 2 0\nv 0 2 0\nf 1 2 1\n", ("2", "0,1,0", "y"), 1),
    ("unchanged_value_rewritten_is_rejected", NEAR_EDGE,
     "v 3.4028235e+38 1 0\nv 0 1 0\nf 1 2 1\n", ("2", "0,1,0", "y"), 1),
    # Read as infinity: the move's result would be too, and so is not what
    # the file holds.
    ("largest_float_moved_past_the_edge_is_rejected", NEAR_EDGE,
     "v 3.4028235e+38 0 0\nv -3.4028235e+38 0 0\nf 1 2 1\n", ("1", "3.4028236e38,0,0", "x"), 1),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        for name, before, after, (select, target, axes), verdict in CASES:
            paths = [os.path.join(folder, f"{name}.{side}.obj") for side in ("in", "out")]
            for path, text in zip(paths, (before, after)):
                with open(path, "w") as f:
                    f.write(text)
            run = subprocess.run([sys.executable, CHECKER, *paths, f"--select={select}", f"--target={target}",
                                  f"--axes={axes}"], capture_output=True, text=True)
            # A traceback also exits 1: a verdict is a line on stdout alone.
            if run.returncode != verdict or run.stderr or not run.stdout:
                failures += 1
                print(f"{name}: exit {run.returncode}, expected {verdict}\n{run.stdout}{run.stderr}")
            else:
                print(f"{name}: ok ({run.stdout.strip()})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
