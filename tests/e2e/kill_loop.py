#!/usr/bin/env python3
"""Kills tarvolin-host at spread moments while it replaces an existing output.

  kill_loop.py --source DIR --build DIR --work DIR [--delays N]

The output is a symbolic link to a file that has a second hard link; the
mesh has 10^6 vertices. Each run gets SIGKILL or SIGTERM, sent to the
wrapper or to its Windows program, after a delay spread over the time an
uninterrupted run takes, and, every other run, over the part of it in
which the new text is being written. After each run (and after its program, should it
outlive the wrapper, has ended too): every name holds the old text or the
new one, whole; the hard link's other name keeps the old text; a run that
exits 0 has written the new text; and within a few seconds no file but
these is left in the folder. It prints how many runs and names it checked.
"""
import argparse
import os
import signal
import shutil
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import progress_watch  # noqa: E402

VERTICES = 10 ** 6
# How long the temporary file may outlive a killed wrapper, and a killed
# wrapper's program may go on before it is gone for good.
SETTLE_S = 5
PROGRAM_GONE_S = 120
VICTIMS = [("wrapper", signal.SIGKILL), ("wrapper", signal.SIGTERM),
           ("program", signal.SIGKILL), ("program", signal.SIGTERM)]


def host_command(source, work):
    return [os.path.join(source, "tools", "tarvolin-host"), os.path.join(work, "mesh.obj"), "-o",
            os.path.join(work, "link.obj"), "--select", "all", "--target", "1,2,3"]


def programs_named(work):
    """Pids of Windows programs run on this case's mesh, whichever session."""
    found = []
    mesh = os.path.join(work, "mesh.obj").replace("/", "\\").encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                words = f.read().split(b"\0")
        except OSError:
            continue
        if words and words[0].endswith(b"tarvolin-host.exe") and any(w.endswith(mesh) for w in words):
            found.append(int(entry))
    return found


def reset(work, old):
    for name in os.listdir(work):
        if name != "mesh.obj":
            os.unlink(os.path.join(work, name))
    with open(os.path.join(work, "target.obj"), "wb") as f:
        f.write(old)
    os.chmod(os.path.join(work, "target.obj"), 0o600)
    os.link(os.path.join(work, "target.obj"), os.path.join(work, "twin.obj"))
    os.symlink("target.obj", os.path.join(work, "link.obj"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--delays", type=int, default=9, help="delays per victim and signal")
    options = ap.parse_args()
    source, build, work = (os.path.abspath(p) for p in (options.source, options.build, options.work))
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    with open(os.path.join(work, "mesh.obj"), "wb") as f:
        f.write(b"".join(b"v %d.25 -%d.5 %d.125\n" % (i, i, i % 977) for i in range(VERTICES)))
        f.write(b"f 1 2 3\n" * (VERTICES // 3))
    old = b"# the old text, shorter\n" + b"v 0 0 0\n" * 1000
    env = dict(os.environ, TARVOLIN_BUILD_DIR=build)

    # The new text, the time it takes and when its writing starts, from a
    # run left alone.
    reset(work, old)
    writing_seen = []

    def watch_writing(stop):
        while not stop.is_set() and not writing_seen:
            for name in os.listdir(work):
                try:
                    if name.startswith(".tarvolin-host-") and os.path.getsize(os.path.join(work, name)) > 0:
                        writing_seen.append(time.monotonic())
                except OSError:
                    pass
            time.sleep(0.005)

    stop = threading.Event()
    watcher = threading.Thread(target=watch_writing, args=(stop,))
    started = time.monotonic()
    host = progress_watch.start(host_command(source, work), cwd=work, env=env)
    watcher.start()
    try:
        progress_watch.wait_watched(host, "the host")
    finally:
        progress_watch.kill_session(host)
        stop.set()
        watcher.join()
    whole_run_s = time.monotonic() - started
    writing_s = writing_seen[0] - started if writing_seen else 0.0
    if host.returncode != 0:
        print(f"FAILED: the run left alone exits {host.returncode}", file=sys.stderr)
        return 1
    with open(os.path.join(work, "target.obj"), "rb") as f:
        new = f.read()
    print(f"a whole run takes {whole_run_s:.1f} s and writes {len(new)} bytes, from {writing_s:.2f} s on")

    names = ["link.obj", "target.obj", "twin.obj"]
    expected_left = sorted(["mesh.obj"] + names)
    failures = []
    runs = names_checked = ended_new = 0
    for index in range(options.delays):
        for victim, sig in VICTIMS:
            if index % 2 == 0:
                delay = whole_run_s * 1.1 * (index + 0.5) / options.delays
            else:
                delay = writing_s + (whole_run_s - writing_s) * (index + 0.5) / options.delays
            reset(work, old)
            host = progress_watch.start(host_command(source, work), cwd=work, env=env)
            try:
                time.sleep(delay)
                pid = host.pid if victim == "wrapper" else None
                # Wine names the program's process only once it has started.
                while pid is None and host.poll() is None:
                    pid = progress_watch.windows_program_of(host.pid)
                    if pid is None:
                        time.sleep(0.02)
                if pid is not None and host.poll() is None:
                    os.kill(pid, sig)
                stdout, stderr = progress_watch.wait_watched(host, "the host")
            finally:
                progress_watch.kill_session(host)
            deadline = time.monotonic() + PROGRAM_GONE_S
            while programs_named(work) and time.monotonic() < deadline:
                time.sleep(0.1)
            deadline = time.monotonic() + SETTLE_S
            while sorted(os.listdir(work)) != expected_left and time.monotonic() < deadline:
                time.sleep(0.1)
            runs += 1
            what = f"run {runs} ({sig.name} to the {victim} after {delay:.2f} s, exit {host.returncode})"
            texts = {}
            for name in names:
                with open(os.path.join(work, name), "rb") as f:
                    texts[name] = f.read()
                names_checked += 1
                if texts[name] not in (old, new):
                    failures.append(f"{what}: {name} holds neither the old text nor the new one "
                                    f"({len(texts[name])} bytes)")
            if texts["twin.obj"] != old:
                failures.append(f"{what}: the other hard link lost the old text")
            if host.returncode == 0 and texts["target.obj"] != new:
                failures.append(f"{what}: exit 0 but the new text was not written")
            if texts["target.obj"] == new:
                ended_new += 1
                if os.stat(os.path.join(work, "target.obj")).st_mode & 0o7777 != 0o600:
                    failures.append(f"{what}: the new text lost the old file's mode")
            left = sorted(os.listdir(work))
            if left != expected_left:
                failures.append(f"{what}: the folder holds {left}")
            print(f"{what}: {'new' if texts['target.obj'] == new else 'old'} text")
    print(f"{runs} runs, {names_checked} names checked: {ended_new} with the new text, "
          f"{runs - ended_new} with the old one")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
