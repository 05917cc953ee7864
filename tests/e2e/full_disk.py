#!/usr/bin/env python3
"""A disk that fills while tarvolin-host writes an existing output.

  full_disk.py --source DIR --build DIR --work DIR

The output lies on a small tmpfs that holds the old text but not the new
one, once as a file with a second hard link and once through a symbolic
link. The run must fail with "the disk is full" (exit 2), every name must
still hold the old text whole, and no temporary file may be left on the
disk. Skipped (exit 77) where this process may not mount a tmpfs.
"""
import argparse
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import progress_watch  # noqa: E402

SKIPPED = 77
DISK_BYTES = 1 << 20
OLD_TEXT = b"# the old text\n" + b"v 1 2 3\n" * 20000
# About 2 MB of new text: more than the disk has room for beside the old.
VERTICES = 60000


def run_host(source, build, work, output):
    command = [os.path.join(source, "tools", "tarvolin-host"), os.path.join(work, "mesh.obj"), "-o", output,
               "--select", "all", "--target", "1,2,3"]
    host = progress_watch.start(command, cwd=work, env=dict(os.environ, TARVOLIN_BUILD_DIR=build))
    try:
        stdout, stderr = progress_watch.wait_watched(host, "the host")
    finally:
        progress_watch.kill_session(host)
    return host.returncode, stderr.decode("utf-8")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    options = ap.parse_args()
    source, build, work = (os.path.abspath(p) for p in (options.source, options.build, options.work))
    disk = os.path.join(work, "disk")
    if os.path.ismount(disk):
        subprocess.run(["umount", disk], check=False)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(disk)
    with open(os.path.join(work, "mesh.obj"), "wb") as f:
        for i in range(VERTICES):
            f.write(b"v %d.123456 -%d.654321 0.5\n" % (i, i))
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_BYTES}", "tmpfs", disk],
                             stderr=subprocess.PIPE)
    if mounted.returncode != 0:
        print(f"skipped: cannot mount a tmpfs here ({mounted.stderr.decode().strip()})")
        return SKIPPED
    failures = []
    try:
        for shape in ("hard", "symbolic"):
            for name in os.listdir(disk):
                os.unlink(os.path.join(disk, name))
            target = os.path.join(disk, "target.obj")
            with open(target, "wb") as f:
                f.write(OLD_TEXT)
            os.chmod(target, 0o640)
            names = ["target.obj"]
            if shape == "hard":
                os.link(target, os.path.join(disk, "twin.obj"))
                names.append("twin.obj")
                output = target
            else:
                os.symlink("target.obj", os.path.join(disk, "link.obj"))
                names.append("link.obj")
                output = os.path.join(disk, "link.obj")
            code, stderr = run_host(source, build, work, output)
            sys.stdout.write(f"{shape}: exit {code}\n{stderr}")
            if code != 2 or "the disk is full" not in stderr:
                failures.append(f"{shape}: exit {code}, expected 2 with \"the disk is full\"")
            for name in names:
                with open(os.path.join(disk, name), "rb") as f:
                    if f.read() != OLD_TEXT:
                        failures.append(f"{shape}: {name} does not hold the old text whole")
            if os.stat(target).st_mode & 0o7777 != 0o640 or os.stat(target).st_nlink != len(names) - (shape != "hard"):
                failures.append(f"{shape}: target.obj lost its mode or its links")
            left = sorted(os.listdir(disk))
            if left != sorted(names):
                failures.append(f"{shape}: the disk holds {left}, expected {sorted(names)}")
    finally:
        subprocess.run(["umount", disk], check=False)
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
