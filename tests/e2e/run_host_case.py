#!/usr/bin/env python3
"""Runs one end-to-end case of tarvolin-host (tests/e2e/host_cases.py).

  run_host_case.py NAME --source DIR --build DIR --work DIR
                   --refused-host EXE --presser EXE --host-bits 32|64

The host runs for real under Wine, in the build's own prefix, on a case
folder that starts empty. Afterwards: the exit code; stderr is empty (but
for the case's note), or one line for a failure; the output file is right
(the independent checker, and every byte of a v line outside its three
coordinates kept), with the old file's mode or the umask's, or, for a
failure, absent or as it was, under each of its names; and nothing else (no
temporary file) is left in the folder.
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from expected_coordinate_text import reference_write  # noqa: E402
from host_cases import case_named  # noqa: E402
import progress_watch  # noqa: E402

MODELS = "/usr/share/assimp/models/OBJ"
OUTPUT_NAME = "out.obj"
# The file that a linked output names.
LINK_TARGET = "target.obj"
# What every run that loads the plug-in prints: its texts from code page 932.
PLUGIN_LINES = ["name       選択点を基準にオブジェクトを移動   ",
                "command 0  選択点を基準に移動\n"]


class CaseFailure(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CaseFailure(message)


def coordinate_skeleton(line):
    """A v line with its three coordinate texts cut out, else None."""
    tokens = list(re.finditer(rb"[^ \t\v\f\r\n]+", line))
    if not tokens or tokens[0].group() != b"v" or len(tokens) < 4:
        return None
    parts, last = [], 0
    for t in tokens[1:4]:
        parts.append(line[last:t.start()])
        last = t.end()
    parts.append(line[last:])
    return parts


def check_vertex_lines_kept(before, after):
    lines_before = before.splitlines(keepends=True)
    lines_after = after.splitlines(keepends=True)
    expect(len(lines_before) == len(lines_after), "the output has another number of lines")
    for number, (old, new) in enumerate(zip(lines_before, lines_after), 1):
        skeleton = coordinate_skeleton(old)
        if skeleton is not None:
            expect(coordinate_skeleton(new) == skeleton,
                   f"line {number}: more than the coordinates changed: {old!r} -> {new!r}")


def option_value(args, name):
    for option, value in zip(args, args[1:]):
        if option == name:
            return value
    return None


def asked_move(args, cwd):
    """(select, target, axes) for the checker, from the run's own arguments:
    the --select list (a @FILE's items, which blanks, commas or line ends
    separate), the --target texts as typed, the --axes letters. Without
    --target the dialog is answered as it opens: every edit holding 0 as the
    dialog writes it, every axis on."""
    select = option_value(args, "--select")
    if select.startswith("@"):
        with open(os.path.join(cwd, select[1:]), "rb") as f:
            listed = f.read().decode("utf-8-sig")
        select = ",".join(item for item in re.split(r"[\s,]+", listed) if item)
    target = option_value(args, "--target")
    if target is None:
        target = ",".join([reference_write(0.0)] * 3)
    axes = option_value(args, "--axes")
    return select, target, "xyz" if axes is None else axes


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("name")
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--refused-host", required=True)
    ap.add_argument("--presser", required=True)
    # The build's kind, which <host-bits> in a case's stderr stands for
    # (and <work> for the case's folder).
    ap.add_argument("--host-bits", required=True, choices=["32", "64"])
    options = ap.parse_args()
    case = case_named(options.name)
    if "press" in case and not os.environ.get("DISPLAY"):
        # The host and the presser must share one display; without DISPLAY
        # each run of tools/wine-run would start an Xvfb of its own.
        with_display = os.path.join(os.path.abspath(options.source), "tools", "with-display")
        os.execv(with_display, [with_display, sys.executable] + sys.argv)

    work = os.path.abspath(options.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    output_name = case.get("output", OUTPUT_NAME)
    out = os.path.join(work, output_name)
    places = {"source": os.path.abspath(options.source), "build": os.path.abspath(options.build),
              "models": MODELS, "work": work, "out": out, "bits": options.host_bits}

    def fill(text):
        return text.format(**places)

    to_stdout = output_name == "-"
    # A run that only prints (its help, its version) writes no output.
    writes = case["exit"] == 0 and not case.get("plain")
    expected_left = {output_name} if writes and not to_stdout else set()
    for name, data in case.get("files", {}).items():
        with open(os.path.join(work, name), "wb") as f:
            f.write(data)
        expected_left.add(name)
    for name, source in case.get("copies", {}).items():
        shutil.copyfile(fill(source), os.path.join(work, name))
        expected_left.add(name)
    for name, size in case.get("sparse", {}).items():
        with open(os.path.join(work, name), "wb") as f:
            f.truncate(size)
        expected_left.add(name)
    for name, source in case.get("fifo", {}).items():
        os.mkfifo(os.path.join(work, name))
        expected_left.add(name)
    link = case.get("link")
    # The file that gets the bytes: a symbolic link's target.
    written = os.path.join(work, LINK_TARGET) if link in ("symbolic", "dangling") else out
    # The other name of a hard-linked output, which keeps the old bytes.
    other_name = os.path.join(work, LINK_TARGET) if link == "hard" else None
    if link == "dangling":
        os.symlink(LINK_TARGET, out)
        expected_left.add(output_name)
        if case["exit"] == 0:
            expected_left.add(LINK_TARGET)
    if case.get("existing") is not None:
        expected_left.add(output_name)
        first = os.path.join(work, LINK_TARGET) if link is not None else out
        if link is not None:
            expected_left.add(LINK_TARGET)
        with open(first, "wb") as f:
            f.write(case["existing"])
        if link == "symbolic":
            os.symlink(LINK_TARGET, out)
        elif link == "hard":
            os.link(first, out)
        if "mode" in case:
            os.chmod(first, case["mode"])
        existing_mode = os.stat(first).st_mode & 0o7777
    cwd = fill(case.get("cwd", "{work}"))
    input_arg = fill(case["input"]) if case["input"] is not None else None
    host_args = ([input_arg] if input_arg is not None else []) + [fill(a) for a in case["args"]]

    wine_run = os.path.join(places["source"], "tools", "wine-run")
    prefix = os.path.join(places["build"], "wineprefix")
    env = dict(os.environ, TARVOLIN_BUILD_DIR=places["build"])
    if case.get("no_display"):
        env.pop("DISPLAY", None)
    if case.get("program", "wrapper") == "wrapper":
        command = [os.path.join(places["source"], "tools", "tarvolin-host")] + host_args
    else:
        # Straight through the emulator, the words as they are.
        command = [wine_run, "--prefix", prefix, options.refused_host] + host_args

    # The input as it was, for the checks: the output may be the input itself.
    input_path = fill(case["stdin"]) if "stdin" in case else \
        fill(next(iter(case["fifo"].values()))) if "fifo" in case else \
        os.path.join(cwd, input_arg if input_arg is not None else case.get("reads", ""))
    input_copy = work + ".input"
    if input_path is not None and os.path.isfile(input_path):
        shutil.copyfile(input_path, input_copy)

    if case.get("hold_server"):
        # Another run's server, started under another umask, holds the
        # prefix; the files it creates would take that umask.
        old_umask = os.umask(0)
        try:
            subprocess.run(["wineserver", "-p10"], env=dict(env, WINEPREFIX=prefix), check=False)
        finally:
            os.umask(old_umask)
    umask = case.get("umask")
    old_umask = os.umask(umask) if umask is not None else None
    try:
        stdin = open(fill(case["stdin"]), "rb") if "stdin" in case else subprocess.DEVNULL
        streams = {}
        if case.get("stdout_closed"):
            # A pipe whose reader has gone before the first byte.
            reader, writer = os.pipe()
            os.close(reader)
            streams["stdout"] = writer
        host = progress_watch.start(command, cwd=cwd, env=env, stdin=stdin, **streams)
        if "stdout" in streams:
            os.close(streams["stdout"])
    finally:
        if old_umask is not None:
            os.umask(old_umask)
    run_umask = os.umask(0)
    os.umask(run_umask)
    if umask is not None:
        run_umask = umask
    writers = []
    for name, source in case.get("fifo", {}).items():
        def write_fifo(fifo=os.path.join(work, name), source=fill(source)):
            # A writer that comes late: the run must wait for it, as cat does.
            time.sleep(case.get("fifo_writer_late_s", 0))
            with open(fifo, "wb") as f, open(source, "rb") as g:
                shutil.copyfileobj(g, f)
        writers.append(threading.Thread(target=write_fifo, daemon=True))
        writers[-1].start()
    try:
        if "press" in case:
            presser = progress_watch.start([wine_run, "--prefix", prefix, options.presser, str(case["press"])],
                                           env=env)
            try:
                said = progress_watch.wait_watched(presser, "the presser")
            finally:
                progress_watch.kill_session(presser)
            sys.stdout.write(b"".join(said).decode("utf-8", "replace"))
            expect(presser.returncode == 0, "the dialog was not there to be answered")
            if case.get("interrupt"):
                # Ctrl-C reaches a Windows program under Wine as SIGINT to
                # its own process.
                program = progress_watch.windows_program_of(host.pid)
                expect(program is not None, "no Windows program of the run to interrupt")
                os.kill(program, signal.SIGINT)
        stdout, stderr = progress_watch.wait_watched(host, "the host")
    except progress_watch.Stuck as stuck:
        raise CaseFailure(str(stuck))
    finally:
        progress_watch.kill_session(host)
    if "stdin" in case:
        stdin.close()
    for writer in writers:
        writer.join(5)
        expect(not writer.is_alive(), "the FIFO's writer was not read to its end")
    output_bytes = stdout if to_stdout else None
    stdout, stderr = ("" if to_stdout else stdout.decode("utf-8")), stderr.decode("utf-8")
    sys.stdout.write(stdout)
    sys.stdout.write(stderr)
    if "note" in case:
        note, _, stderr = stderr.partition("\n")
        expect(re.fullmatch(case["note"], note) is not None, f"the first line on stderr is not the note: {note!r}")

    expect(host.returncode == case["exit"], f"exit code {host.returncode}, expected {case['exit']}")
    if case["exit"] in (0, 1) and not case.get("interrupt"):
        # With the mesh on stdout, the report is on stderr.
        report = stderr if to_stdout else stdout
        expect(to_stdout or stderr == "", "stderr is not empty")
        for text in ([] if case.get("plain") else PLUGIN_LINES) + case.get("stdout", []):
            expect(text in report, f"the report lacks {text!r}")
    else:
        if to_stdout:
            # The report went to stderr before the failure's line.
            stderr = stderr[stderr.rstrip("\n").rfind("\n") + 1:]
        expect(stderr.endswith("\n") and stderr.count("\n") == 1, "stderr is not exactly one line")
        pattern = case["stderr"].replace("<host-bits>", options.host_bits + "-bit").replace("<work>", re.escape(work))
        expect(re.fullmatch(pattern, stderr[:-1]) is not None, f"stderr does not match {pattern!r}")

    left = sorted(os.listdir(work))
    expect(left == sorted(expected_left), f"the case folder holds {left}, expected {sorted(expected_left)}")
    for name, data in case.get("files", {}).items():
        if name != output_name:
            with open(os.path.join(work, name), "rb") as f:
                expect(f.read() == data, f"{name} was changed")
    if link in ("symbolic", "dangling"):
        expect(os.path.islink(out) and os.readlink(out) == LINK_TARGET, "the output is no longer the link")
    if other_name is not None:
        with open(other_name, "rb") as f:
            expect(f.read() == case["existing"], "the output's other hard link lost its old text")
    if writes and not to_stdout:
        # The old file's mode, or for a new file the umask's, whatever the
        # umask of the prefix's server.
        expected_mode = existing_mode if case.get("existing") is not None else 0o666 & ~run_umask
        mode = os.stat(written).st_mode & 0o7777
        expect(mode == expected_mode, f"the output's mode is {mode:o}, expected {expected_mode:o}")
    if writes:
        with open(input_copy, "rb") as f:
            before = f.read()
        if to_stdout:
            after = output_bytes
        else:
            with open(written, "rb") as f:
                after = f.read()
        if case.get("same"):
            expect(after == before, "the output differs from the input")
        check_vertex_lines_kept(before, after)
        select, target, axes = asked_move(host_args[1:], cwd)
        checker = os.path.join(places["source"], "tests", "tools", "check_obj_move.py")
        # "--target=-1,..." so that a leading minus is not taken for an option.
        if to_stdout:
            written = work + ".stdout"
            with open(written, "wb") as f:
                f.write(after)
        checked = subprocess.run([sys.executable, checker, input_copy, written, f"--select={select}",
                                  f"--target={target}", f"--axes={axes}"])
        expect(checked.returncode == 0, "the checker rejects the output")
    elif case.get("existing") is not None:
        with open(written, "rb") as f:
            expect(f.read() == case["existing"], "the existing output was changed")
    print(f"case {case['name']}: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except CaseFailure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
