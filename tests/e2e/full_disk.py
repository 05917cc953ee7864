#!/usr/bin/env python3
"""A disk that fills while tarvolin-host writes an existing output.

  full_disk.py --source DIR --build DIR --work DIR

The output lies on a small tmpfs, once as a file with a second hard link
and once through a symbolic link. The new text either fits on the disk
beside the old one but not twice (so that overwriting the old file in
place from a copy runs out of room half-way), or does not fit at all.
Every name must hold the old text or the new one whole, the hard link's
other name the old one; the run exits 0 with the new text or 2 with "the
disk is full" and the old one; and no temporary file may be left on the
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
OLD_TEXT = b"# the old text\n" + b"v 1 2 3\n" * 12000
# About 0.7 MB of new text, which fits beside the old text once, and about
# 2 MB, which does not fit.
MESHES = {"fits once": 20000, "too large": 60000}


def run_host(source, build, work, mesh, output):
    command = [os.path.join(source, "tools", "tarvolin-host"), mesh, "-o", output,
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
    for size, vertices in MESHES.items():
        with open(os.path.join(work, size.replace(" ", "-") + ".obj"), "wb") as f:
            for i in range(vertices):
                f.write(b"v %d.123456 -%d.654321 0.5\n" % (i, i))
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_BYTES}", "tmpfs", disk],
                             stderr=subprocess.PIPE)
    if mounted.returncode != 0:
        print(f"skipped: cannot mount a tmpfs here ({mounted.stderr.decode().strip()})")
        return SKIPPED
    failures = []
    try:
        for size, shape in [(size, shape) for size in MESHES for shape in ("hard", "symbolic")]:
            mesh = os.path.join(work, size.replace(" ", "-") + ".obj")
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
            code, stderr = run_host(source, build, work, mesh, output)
            what = f"{size}, {shape} link"
            sys.stdout.write(f"{what}: exit {code}\n{stderr}")
            # The new text, from a run on a disk with room.
            reference = os.path.join(work, "reference-" + os.path.basename(mesh))
            if not os.path.exists(reference):
                reference_code, _ = run_host(source, build, work, mesh, reference)
                if reference_code != 0:
                    failures.append(f"{what}: the run with room exits {reference_code}")
                    continue
            with open(reference, "rb") as f:
                new = f.read()
            texts = {}
            for name in names:
                with open(os.path.join(disk, name), "rb") as f:
                    texts[name] = f.read()
            if code == 0 and texts["target.obj"] != new:
                failures.append(f"{what}: exit 0, but target.obj does not hold the new text")
            if code != 0 and (code != 2 or "the disk is full" not in stderr):
                failures.append(f"{what}: exit {code}, expected 0, or 2 with \"the disk is full\"")
            for name, text in texts.items():
                if text not in (OLD_TEXT, new):
                    failures.append(f"{what}: {name} holds neither the old text nor the new one whole "
                                    f"({len(text)} bytes)")
                elif code != 0 and text != OLD_TEXT:
                    failures.append(f"{what}: exit {code}, but {name} lost the old text")
            if shape == "hard" and texts["twin.obj"] != OLD_TEXT:
                failures.append(f"{what}: the other hard link lost the old text")
            if os.stat(target).st_mode & 0o7777 != 0o640:
                failures.append(f"{what}: target.obj lost its mode")
            left = sorted(os.listdir(disk))
            if left != sorted(names):
                failures.append(f"{what}: the disk holds {left}, expected {sorted(names)}")
    finally:
        subprocess.run(["umount", disk], check=False)
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
