#!/usr/bin/env python3
"""How a run of tools/tarvolin-host ends, and what it leaves running.

  run_processes.py CASE --source DIR --build DIR --work DIR

CASE is one of:
  killed     SIGKILL, SIGTERM, SIGINT and SIGHUP, each to the wrapper and to
             its Windows program, while it works on a 10^6-vertex mesh
             without a display: the exit code is 128 + the signal (SIGKILL
             of the wrapper aside, which no process reports), the
             "interrupted" message comes with every signal but SIGKILL; the
             program and the run's guard are gone a few seconds after the
             wrapper; the existing output is as it was. SIGTERM to a
             wrapper whose guard has gone ends it in the same way.
  group      SIGINT (as Ctrl-C sends it) and SIGTERM (as timeout(1) or a
             service manager does) to the run's whole process group, at
             delays spread over a 10^6-vertex run, the first second among
             them: every run ends with 128 + the signal and "interrupted",
             none hangs, nothing of its session is left, the output is as it
             was, and the next run on the prefix works. It prints the counts
             of runs, hangs and exit codes.
  shared     two runs without a display on one prefix, the first of which
             starts the prefix's server: the first is interrupted while the
             second works, and the second and the runs that start after it
             still get their windows and exit 0. The server is held by one
             keeper while a run is in progress, which goes once none is.
  bad_display a DISPLAY that names no X server: the run says so, naming
             DISPLAY.
  captured   one run holds the prefix busy (its dialog waits for a person)
             while another one's output is read to its end through a pipe:
             the end comes once that run's program has ended, not the
             other's.
  cold       a run that starts the prefix's server, its stdout and stderr
             one pipe, as $(... 2>&1) makes them: once the wrapper has
             ended, no process holds the pipe (the prefix's background
             processes, which linger, were given none of the caller's
             streams), so the reader sees its end at once.
  no_display without DISPLAY and without --target the run is refused
             before any window opens, with a message that names both.
  server_lost Wine's server crashes (SIGSEGV) while a run's program works on
             a 10^6-vertex mesh: the run ends at once with exit 4 and says
             so, the output is as it was and no temporary file is left; with
             TARVOLIN_RUN_AGAIN_LOG set, the run is made again on a new
             server, writes the moved mesh, exits 0,
             says nothing of it and logs it there.
  progress   an input that takes seconds to arrive (a FIFO written in two
             halves): with stderr on a terminal (script(1)'s) the reading
             shows on one line that rewrites itself and is gone before the
             next line; with stderr on a file or a pipe nothing of it, also
             while stdout is a terminal; with stderr alone on a terminal
             and stdout on a file, the progress shows.
"""
import argparse
import collections
import os
import pty
import random
import re
import select
import shlex
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import progress_watch  # noqa: E402
from run_host_case import CaseFailure as Failure, expect  # noqa: E402

VERTICES = 10 ** 6
# Seconds in which nothing needs to happen for the run's processes to have
# gone: the guard looks five times a second and gives the program five
# seconds to end on Ctrl+C before it kills it.
GONE_WITHIN_S = 20
KEPT = b"the old text\n"


def session_processes(session):
    """{pid: (command name, state)} of the processes in `session`."""
    return {pid: (name, fields[0]) for pid, name, fields in progress_watch.process_stats()
            if int(fields[3]) == session}


def program_ended_within(run, seconds):
    """Watches the run's Windows program for `seconds`: whether it had
    started and ended by then."""
    seen = False
    deadline = time.monotonic() + seconds
    while True:
        there = progress_watch.windows_program_of(run.pid) is not None
        seen = seen or there
        if time.monotonic() >= deadline:
            return seen and not there
        time.sleep(min(0.02, max(0.0, deadline - time.monotonic())))


def guards_of(pid):
    """The pids of tools/wine-run-watch processes that watch `pid`."""
    return [guard for guard, words in progress_watch.process_command_lines()
            if any(w.endswith(b"wine-run-watch") for w in words[:2]) and str(pid).encode() in words]


def processes_on_prefix(options, wanted):
    """The pids of the processes on the prefix (by their WINEPREFIX) whose
    command line's words `wanted` takes."""
    prefix = ("WINEPREFIX=" + os.path.join(options.build, "wineprefix")).encode()
    found = []
    for pid, words in progress_watch.process_command_lines():
        if not wanted(words):
            continue
        try:
            with open(f"/proc/{pid}/environ", "rb") as f:
                if prefix in f.read().split(b"\0"):
                    found.append(pid)
        except OSError:
            continue
    return found


def server_keepers(options):
    """The pids of the keepers that hold the prefix's server."""
    return processes_on_prefix(options, lambda words: b"tarvolin-server-keeper" in words)


def alive(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def without_display():
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    return env


def make_mesh(path):
    rng = random.Random(17)
    with open(path, "w") as f:
        for _ in range(VERTICES):
            f.write("v %.6f %.6f %.6f\n" % (rng.uniform(-9, 9), rng.uniform(-9, 9), rng.uniform(-9, 9)))


def host_command(options, mesh, out):
    return [os.path.join(options.source, "tools", "tarvolin-host"), "--arch", options.bits, mesh, "-o", out,
            "--select", "all", "--target", "1,2,3"]


def program_of(run):
    """The pid of the run's Windows program, once it is there; None if the
    run ends first."""
    while run.poll() is None:
        pid = progress_watch.windows_program_of(run.pid)
        if pid is not None:
            return pid
        time.sleep(0.02)
    return None


def first_line(run):
    """Reads the run's stdout up to its first line's end (the program says
    it after its Ctrl-C handler is in place: a Ctrl-C that comes earlier,
    in Wine's own start, ends the program as if it had done nothing, exit
    0); b"" if the run ends first. What was read is kept in run.read."""
    data = b""
    while b"\n" not in data:
        ready, _, _ = select.select([run.stdout], [], [], 0.2)
        if ready:
            chunk = os.read(run.stdout.fileno(), 65536)
            if not chunk:
                break
            data += chunk
        elif run.poll() is not None:
            break
    run.read = data
    return data


def ended_early(run, what):
    """The failure of a run that ended before it could be signalled, with
    its reason."""
    _, stderr = progress_watch.wait_watched(run, "the run")
    return Failure(f"{what}: the run ended (exit {run.returncode}) before it could be signalled: "
                   f"{stderr.decode('utf-8', 'replace')!r}")


def wait_gone(pids, what):
    waited = 0.0
    while any(alive(pid) for pid in pids) and waited < GONE_WITHIN_S:
        time.sleep(0.1)
        waited += 0.1
    expect(not any(alive(pid) for pid in pids),
           f"{what}: still running {GONE_WITHIN_S} s after the wrapper: {[pid for pid in pids if alive(pid)]}")
    return waited


def killed(options):
    mesh = os.path.join(options.work, "mesh.obj")
    make_mesh(mesh)
    out = os.path.join(options.work, "out.obj")
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    tried = 0
    # The last: a wrapper whose guard a signal to the group ended before it
    # had its session of its own (here: SIGKILL to the guard) is still
    # ended by its own signal, not by the pipe to that guard.
    for victim, sig in [(victim, sig) for victim in ("wrapper", "program")
                        for sig in (signal.SIGKILL, signal.SIGTERM, signal.SIGINT, signal.SIGHUP)] + \
            [("wrapper without its guard", signal.SIGTERM)]:
        what = f"{signal.Signals(sig).name} to the {victim}"
        with open(out, "wb") as f:
            f.write(KEPT)
        run = progress_watch.start(host_command(options, mesh, out), env=env, cwd=options.work)
        # The moment: once the Windows program is there and has said
        # its first line.
        program = program_of(run)
        if program is None or not first_line(run):
            raise ended_early(run, what)
        guards = guards_of(run.pid)
        expect(guards, f"{what}: the run has no guard")
        if victim == "wrapper without its guard":
            for guard in guards:
                os.kill(guard, signal.SIGKILL)
            wait_gone(guards, "the guard")
        try:
            os.kill(program if victim == "program" else run.pid, sig)
        except ProcessLookupError:
            raise ended_early(run, what)
        try:
            _, stderr = progress_watch.wait_watched(run, "the run")
        except progress_watch.Stuck as stuck:
            raise Failure(f"{what}: {stuck}")
        stderr = stderr.decode("utf-8", "replace")
        if run.returncode == 0:
            raise Failure(f"{what}: the run had ended well before the signal came: {stderr!r}")
        # A SIGKILLed wrapper reports nothing: it is simply gone.
        expected = -sig if victim.startswith("wrapper") and sig == signal.SIGKILL else 128 + sig
        expect(run.returncode == expected, f"{what}: exit code {run.returncode}, expected {expected}: {stderr!r}")
        if sig != signal.SIGKILL:
            expect(stderr.count("tarvolin-host: interrupted\n") == 1,
                   f"{what}: not one \"interrupted\" on stderr: {stderr!r}")
        waited = wait_gone([program] + guards, what)
        with open(out, "rb") as f:
            expect(f.read() == KEPT, f"{what}: the output was written")
        print(f"{what}: exit {run.returncode}, program and guard gone after {waited:.1f} s")
        tried += 1
    print(f"{tried} runs killed")


def group(options):
    mesh = os.path.join(options.work, "mesh.obj")
    make_mesh(mesh)
    out = os.path.join(options.work, "out.obj")
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    command = host_command(options, mesh, out)
    # How long a run left alone takes, once the prefix's server is there
    # (as for the runs that follow).
    for _ in range(2):
        started = time.monotonic()
        run = progress_watch.start(command, env=env, cwd=options.work)
        _, stderr = progress_watch.wait_watched(run, "the run left alone")
        whole_s = time.monotonic() - started
        expect(run.returncode == 0, f"the run left alone exits {run.returncode}: {stderr!r}")
    print(f"a run left alone takes {whole_s:.1f} s")
    delays = [0.0, 0.05, 0.15, 0.3, 0.5, 0.7, 0.9] + [whole_s * k / 8 for k in range(1, 8)]
    codes = collections.Counter()
    runs = hangs = finished_first = before_start = 0
    failures = []
    for sig in (signal.SIGINT, signal.SIGTERM):
        for delay in delays:
            what = f"{signal.Signals(sig).name} to the group after {delay:.2f} s"
            with open(out, "wb") as f:
                f.write(KEPT)
            run = progress_watch.start(command, env=env, cwd=options.work)
            program_done = program_ended_within(run, delay)
            seen = set(session_processes(run.pid)) | set(guards_of(run.pid))
            ended_before = run.poll() is not None
            try:
                os.killpg(run.pid, sig)
            except ProcessLookupError:
                ended_before = True
            # A program still there once the signal has gone out had it
            # before its end; one gone by then may have ended in the instant
            # between the watch above and the signal.
            there_after = progress_watch.windows_program_of(run.pid) is not None
            runs += 1
            try:
                _, stderr = progress_watch.wait_watched(run, "the run")
            except progress_watch.Stuck as stuck:
                hangs += 1
                failures.append(f"{what}: {stuck}")
                continue
            stderr = stderr.decode("utf-8", "replace")
            codes[run.returncode] += 1
            if run.returncode == 0 and (ended_before or program_done or not there_after):
                # The program had done its work before the signal came; the
                # wrapper then puts the output in place whatever comes, so
                # that it is the new text whole.
                with open(out, "rb") as f:
                    if f.read() == KEPT:
                        failures.append(f"{what}: exit code 0, yet the output is as it was")
                finished_first += 1
                continue
            if run.returncode == -sig and seen <= {run.pid}:
                # The signal came while the shell was still starting, before
                # it had read a line of the wrapper, and ended it as it ends
                # any program: nothing of the run had started.
                before_start += 1
                continue
            if run.returncode != 128 + sig:
                failures.append(f"{what}: exit code {run.returncode}, expected {128 + sig}: {stderr!r}")
            elif stderr.count("tarvolin-host: interrupted\n") != 1:
                failures.append(f"{what}: not one \"interrupted\" on stderr: {stderr!r}")
            seen |= set(guards_of(run.pid))
            left = [pid for pid in seen | set(session_processes(run.pid)) if pid != run.pid]
            try:
                wait_gone(left, what)
            except Failure as failure:
                failures.append(str(failure))
            with open(out, "rb") as f:
                if f.read() != KEPT:
                    failures.append(f"{what}: the output was written")
    # The prefix is usable: a run left alone works.
    run = progress_watch.start(command, env=env, cwd=options.work)
    try:
        _, stderr = progress_watch.wait_watched(run, "the run after them")
        if run.returncode != 0:
            failures.append(f"the run after them exits {run.returncode}: {stderr!r}")
    except progress_watch.Stuck as stuck:
        hangs += 1
        failures.append(f"the run after them: {stuck}")
    print(f"{runs} runs signalled, {hangs} hangs, exit codes {dict(sorted(codes.items()))}, "
          f"{finished_first} whose program had finished before the signal, {before_start} ended by it before the wrapper's first line")
    for failure in failures:
        print(f"FAILED: {failure}", file=sys.stderr)
    expect(not failures, f"{len(failures)} of {runs} runs went wrong")


def wait_for_prefix_server(options):
    """Until the prefix's server, should one run, has ended."""
    subprocess.run(["wineserver", "-w"], env=dict(os.environ, WINEPREFIX=os.path.join(options.build, "wineprefix")),
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shared(options):
    mesh = os.path.join(options.work, "mesh.obj")
    make_mesh(mesh)
    house = os.path.join(options.source, "samples", "house.obj")
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    wait_for_prefix_server(options)
    first = progress_watch.start(host_command(options, mesh, "first.obj"), env=env, cwd=options.work)
    if program_of(first) is None:
        raise ended_early(first, "the first run")
    second = progress_watch.start(host_command(options, mesh, "second.obj"), env=env, cwd=options.work)
    try:
        if program_of(second) is None:
            raise ended_early(second, "the second run")
        # Runs that make their windows while the first one ends: Ctrl-C
        # to the first run only, just after they start.
        beside = [progress_watch.start(host_command(options, house, f"beside-{i}.obj"), env=env, cwd=options.work)
                  for i in range(4)]
        try:
            os.killpg(first.pid, signal.SIGINT)
        except ProcessLookupError:
            raise ended_early(first, "the first run")
        _, stderr = progress_watch.wait_watched(first, "the first run")
        expect(first.returncode == 130, f"the first run exits {first.returncode}: {stderr!r}")
        for i, run in enumerate(beside):
            _, stderr = progress_watch.wait_watched(run, "a run beside")
            expect(run.returncode == 0, f"the run started beside the interrupted one exits {run.returncode}: "
                                        f"{stderr!r}")
        # The server is held while a run is in progress, by one keeper.
        keepers = server_keepers(options)
        expect(second.poll() is not None or len(keepers) == 1,
               f"while a run is in progress the prefix's server has {len(keepers)} keepers, not one")
        # Runs that start while the second one works, and after it.
        later = 0
        while True:
            still = second.poll() is None
            run = progress_watch.start(host_command(options, house, "later.obj"), env=env, cwd=options.work)
            _, stderr = progress_watch.wait_watched(run, "a later run")
            later += 1
            expect(run.returncode == 0, f"later run {later} exits {run.returncode}: {stderr!r}")
            if not still and later >= 2:
                break
        _, stderr = progress_watch.wait_watched(second, "the second run")
        expect(second.returncode == 0, f"the second run exits {second.returncode}: {stderr!r}")
        # With no run in progress, the holder lets the server go.
        wait_gone(server_keepers(options), "the keeper of the prefix's server, once no run is in progress,")
        print(f"the first run interrupted; the second, {len(beside)} runs beside and {later} later runs "
              "on the prefix exit 0")
    finally:
        for run in [first, second] + locals().get("beside", []):
            progress_watch.kill_session(run)


def bad_display(options):
    house = os.path.join(options.source, "samples", "house.obj")
    # A display number no X server here listens on.
    taken = set()
    with open("/proc/net/unix") as f:
        for line in f:
            match = re.search(r"/tmp/\.X11-unix/X([0-9]+)$", line.strip())
            if match:
                taken.add(int(match.group(1)))
    number = next(n for n in range(977, 10 ** 6) if n not in taken)
    env = dict(os.environ, TARVOLIN_BUILD_DIR=options.build, DISPLAY=f":{number}")
    run = progress_watch.start(host_command(options, house, "out.obj"), env=env, cwd=options.work)
    _, stderr = progress_watch.wait_watched(run, "the run")
    stderr = stderr.decode("utf-8", "replace")
    expect(run.returncode == 4, f"exit code {run.returncode}, expected 4: {stderr!r}")
    expect(f"DISPLAY is :{number}, which names no X server" in stderr and stderr.count("\n") == 1,
           f"the message does not say that DISPLAY names no server: {stderr!r}")
    print(stderr, end="")


def captured(options):
    env = dict(os.environ, TARVOLIN_BUILD_DIR=options.build)
    house = os.path.join(options.source, "samples", "house.obj")
    host = os.path.join(options.source, "tools", "tarvolin-host")
    # The first run starts the prefix's background processes; the second
    # keeps them busy for as long as its dialog waits.
    first = subprocess.Popen([host, "--arch", options.bits, house, "-o", "first.obj", "--select", "all",
                              "--target", "1,2,3"], cwd=options.work, env=env, stdout=subprocess.PIPE,
                             start_new_session=True)
    time.sleep(0.3)
    busy = progress_watch.start([host, "--arch", options.bits, house, "-o", "busy.obj", "--select", "all"],
                                cwd=options.work, env=env)
    try:
        # What the program wrote is read to its end; once the wrapper has
        # ended, nothing more can come, and the end must be there.
        output = b""
        os.set_blocking(first.stdout.fileno(), False)
        ended_at = None
        while True:
            try:
                chunk = os.read(first.stdout.fileno(), 65536)
            except BlockingIOError:
                chunk = None
            if chunk == b"":
                break
            if chunk:
                output += chunk
            if first.poll() is not None and ended_at is None:
                ended_at = time.monotonic()
            expect(ended_at is None or time.monotonic() - ended_at < GONE_WITHIN_S,
                   f"the output has not ended {GONE_WITHIN_S} s after its run: another run's processes hold it")
            expect(busy.poll() is None, "the run that keeps the prefix busy has ended")
            time.sleep(0.05)
        expect(first.wait() == 0, f"the captured run exited {first.returncode}")
        expect(b"wrote      first.obj" in output, f"the captured output lacks its last line: {output!r}")
        print("the captured output ended with its run, while another run held the prefix")
    finally:
        progress_watch.kill_session(busy)
        if first.poll() is None:
            os.killpg(first.pid, signal.SIGKILL)
            first.wait()


def holders_of(pipe_inode):
    """Pids of the processes that hold the pipe `pipe_inode` open."""
    name = f"pipe:[{pipe_inode}]"
    found = set()
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            for fd in os.listdir(f"/proc/{entry}/fd"):
                if os.readlink(f"/proc/{entry}/fd/{fd}") == name:
                    found.add(int(entry))
        except OSError:
            continue
    return found


def cold(options):
    house = os.path.join(options.source, "samples", "house.obj")
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    wait_for_prefix_server(options)
    reading, writing = os.pipe()
    run = subprocess.Popen(host_command(options, house, "-"), stdin=subprocess.DEVNULL, stdout=writing,
                           stderr=writing, cwd=options.work, env=env, start_new_session=True)
    os.close(writing)
    output = b""
    try:
        while run.poll() is None:
            ready, _, _ = select.select([reading], [], [], 0.2)
            if ready:
                output += os.read(reading, 65536)
        held_by = holders_of(os.fstat(reading).st_ino)
        names = {pid: open(f"/proc/{pid}/comm").read().strip() for pid in held_by if os.path.exists(f"/proc/{pid}")}
        expect(run.returncode == 0, f"the run exits {run.returncode}: {output!r}")
        expect(not held_by, f"once the run has ended, its output pipe is still held by {names}")
        print("the run that started the prefix's server left its output pipe to no one")
    finally:
        os.close(reading)
        progress_watch.kill_session(run)


def no_display(options):
    if os.path.exists(os.path.join(options.work, "out.obj")):
        os.unlink(os.path.join(options.work, "out.obj"))
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    house = os.path.join(options.source, "samples", "house.obj")
    # Waiting on a dialog no one can see uses no processor: the quiet limit
    # ends such a run.
    run = progress_watch.start([os.path.join(options.source, "tools", "tarvolin-host"), "--arch", options.bits,
                                house, "-o", "out.obj", "--select", "all"], cwd=options.work, env=env)
    try:
        _, stderr = progress_watch.wait_watched(run, "the run without a display")
    finally:
        progress_watch.kill_session(run)
    stderr = stderr.decode()
    expect(run.returncode == 2, f"exit code {run.returncode}, expected 2")
    expect(stderr.count("\n") == 1 and "--target" in stderr and "DISPLAY" in stderr,
           f"the refusal does not name --target and DISPLAY: {stderr!r}")
    expect(not os.path.exists(os.path.join(options.work, "out.obj")), "an output was written")
    print(stderr, end="")


# The input's second half comes this long after its first: the reading
# lasts at least as long, beyond the second after which progress shows.
FEED_PAUSE_S = 3


def feed_slowly(fifo, data):
    def feed():
        try:
            with open(fifo, "wb") as f:
                f.write(data[:len(data) // 2])
                f.flush()
                time.sleep(FEED_PAUSE_S)
                f.write(data[len(data) // 2:])
        except BrokenPipeError:
            pass  # the run that should have read it has ended: its failure says so
    thread = threading.Thread(target=feed)
    thread.start()
    thread.fifo = fifo
    return thread


def stop_feeding(feeder):
    """Once the run has ended: a writer still waiting for a reader (the run
    never opened the FIFO) is let through, so that the run's failure is
    told rather than the test waiting for good."""
    if feeder.is_alive():
        reader = os.open(feeder.fifo, os.O_RDONLY | os.O_NONBLOCK)
        os.close(reader)
    feeder.join()


def rendered(text):
    """The rows a terminal shows for `text`: a carriage return goes back to
    the row's start, ESC [ K erases from there on, other controls show
    nothing."""
    rows, row, column = [], [], 0
    for match in re.finditer(r"\x1b\[([0-9;?]*)([A-Za-z])|(.)", text, re.S):
        if match.group(2) == "K":
            del row[column:]
        elif match.group(2) is not None:
            pass
        elif match.group(3) == "\r":
            column = 0
        elif match.group(3) == "\n":
            rows.append("".join(row).rstrip())
            row, column = [], 0
        else:
            row[column:column + 1] = [match.group(3)]
            column += 1
    rows.append("".join(row).rstrip())
    return [r for r in rows if r]


def prefix_server(options):
    """The pid of the prefix's Wine server, as the runner finds it; None
    when none runs."""
    found = subprocess.run(["bash", "-c", '. "$1"; prefix_server', "prefix_server",
                            os.path.join(options.source, "tools", "runner.bash")],
                           env=dict(os.environ, WINEPREFIX=os.path.join(options.build, "wineprefix")),
                           stdout=subprocess.PIPE, check=True)
    return int(found.stdout) if found.stdout.strip() else None


def windows_processes_of(options):
    """The pids of the Windows processes on the prefix, background ones
    included."""
    return processes_on_prefix(options, lambda words: words[0].lower().endswith(b".exe") or
                               words[0].startswith(b"C:\\"))


def server_lost(options):
    mesh = os.path.join(options.work, "mesh.obj")
    make_mesh(mesh)
    out = os.path.join(options.work, "out.obj")
    log = os.path.join(options.work, "run-again.log")
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    env.pop("TARVOLIN_RUN_AGAIN_LOG", None)
    checker = os.path.join(options.source, "tests", "tools", "check_obj_move.py")
    for again in (False, True):
        what = "the run made again" if again else "the run"
        if os.path.exists(log):
            os.remove(log)
        with open(out, "wb") as f:
            f.write(KEPT)
        run = progress_watch.start(host_command(options, mesh, out), cwd=options.work,
                                   env=dict(env, TARVOLIN_RUN_AGAIN_LOG=log) if again else env)
        program = program_of(run)
        if program is None or not first_line(run):
            raise ended_early(run, what)
        server = prefix_server(options)
        expect(server is not None, f"{what}: the prefix has no server while its program works")
        # As Wine's server crashes: its own handler takes the SIGSEGV and
        # aborts. Its background processes are left waiting for good on one
        # another's pipes; they are ended below, once the case is over.
        orphans = windows_processes_of(options)
        os.kill(server, signal.SIGSEGV)
        try:
            _, stderr = progress_watch.wait_watched(run, what)
        except progress_watch.Stuck as stuck:
            raise Failure(f"{what}: {stuck}")
        stderr = stderr.decode("utf-8", "replace")
        with open(out, "rb") as f:
            written = f.read()
        left = [name for name in os.listdir(options.work) if name.startswith(".tarvolin-host-")]
        expect(not left, f"{what}: the folder holds {left}")
        if again:
            expect(run.returncode == 0, f"{what}: exit code {run.returncode}, expected 0: {stderr!r}")
            expect(stderr == "", f"{what}: stderr is not empty: {stderr!r}")
            checked = subprocess.run([sys.executable, checker, mesh, out, "--select=all", "--target=1,2,3"])
            expect(checked.returncode == 0, f"{what}: the checker rejects the output")
            with open(log) as f:
                logged = f.read()
            expect(logged.count("\n") == 1 and "ended under the program, which was run again" in logged,
                   f"{what}: the log does not hold one line on it: {logged!r}")
        else:
            expect(run.returncode == 4, f"{what}: exit code {run.returncode}, expected 4: {stderr!r}")
            expect("tarvolin-host: Wine's server for " in stderr and "ended while the program ran" in stderr,
                   f"{what}: the message does not say that Wine's server ended: {stderr!r}")
            expect(written == KEPT, f"{what}: the output was written")
            expect(not os.path.exists(log), f"{what}: a log was written without TARVOLIN_RUN_AGAIN_LOG")
        wait_gone([program], what)
        for orphan in orphans:
            try:
                os.kill(orphan, signal.SIGKILL)
            except ProcessLookupError:
                pass
        wait_gone(orphans, f"{what}: the crashed server's processes")
        print(f"{what}: exit {run.returncode} after the server's crash")


def progress(options):
    with open(os.path.join(options.source, "samples", "house.obj"), "rb") as f:
        house = f.read()
    fifo = os.path.join(options.work, "slow.obj")
    if os.path.exists(fifo):
        os.unlink(fifo)
    os.mkfifo(fifo)
    env = dict(without_display(), TARVOLIN_BUILD_DIR=options.build)
    command = [os.path.join(options.source, "tools", "tarvolin-host"), "--arch", options.bits, fifo, "-o",
               "out.obj", "--select", "all", "--target", "1,2,3"]
    for terminal in (False, True):
        feeder = feed_slowly(fifo, house)
        if terminal:
            # script(1) gives the run a terminal and copies what it shows,
            # stdout and stderr as one, to its own stdout.
            run = progress_watch.start(["script", "-qec", shlex.join(command), "/dev/null"], cwd=options.work,
                                       env=env, stdin=subprocess.DEVNULL)
        else:
            run = progress_watch.start(command, cwd=options.work, env=env)
        try:
            stdout, stderr = progress_watch.wait_watched(run, "the run")
        except progress_watch.Stuck as stuck:
            raise Failure(str(stuck))
        finally:
            stop_feeding(feeder)
        expect(run.returncode == 0, f"exit code {run.returncode}: {stdout!r} {stderr!r}")
        shown = stdout.decode("utf-8", "replace")
        if terminal:
            # What the terminal got, its own controls aside.
            plain = re.sub(r"\x1b\[[0-9;?]*[A-Za-z]", "", shown)
            line = re.search(r"tarvolin-host: reading .*slow\.obj\u2026 [0-9]+ s\r", plain)
            expect(line is not None, f"no progress line that rewrites itself on the terminal: {plain!r}")
            # What a person sees once it is over: the report's lines, each
            # whole, and nothing left of the progress line.
            screen = rendered(shown)
            expect(not any("reading" in row or "\u2026 " in row for row in screen),
                   f"the progress line stayed: {screen!r}")
            expect(any(re.fullmatch(r"plug-in {4}\S+tarvolin\.dll", row) for row in screen),
                   f"the first line of the report is not whole: {screen!r}")
            print("on a terminal:", repr(plain[line.start():line.end()]), "then", screen[:1])
        else:
            expect(stderr == b"", f"stderr is a pipe, yet it got {stderr!r}")
            expect(b"\r" not in stdout and b"reading" not in stdout, f"progress on stdout: {stdout!r}")
            print("on a pipe: stderr empty")
    # A file, as `2>log` makes it.
    feeder = feed_slowly(fifo, house)
    log = os.path.join(options.work, "stderr.log")
    with open(log, "wb") as f:
        run = subprocess.Popen(command, cwd=options.work, env=env, stdout=subprocess.DEVNULL, stderr=f,
                               start_new_session=True)
        try:
            run.wait()
        finally:
            stop_feeding(feeder)
    expect(run.returncode == 0, f"exit code {run.returncode} with stderr on a file")
    expect(os.path.getsize(log) == 0, f"stderr is a file, yet it got {open(log, 'rb').read()!r}")
    print("on a file: stderr empty")
    # The streams split, either way: the progress follows stderr alone.
    progress_line = re.compile(rb"tarvolin-host: reading .*slow\.obj\xe2\x80\xa6 [0-9]+ s\r")
    for terminal_stream in ("stdout", "stderr"):
        feeder = feed_slowly(fifo, house)
        try:
            shown, filed, code = run_split(command, env, options.work, terminal_stream)
        finally:
            stop_feeding(feeder)
        expect(code == 0, f"exit code {code} with {terminal_stream} alone on a terminal")
        if terminal_stream == "stdout":
            expect(b"reading" not in filed and b"\r" not in filed,
                   f"stdout is a terminal and stderr a file, yet the file got the progress: {filed!r}")
            expect(b"reading" not in shown, f"the progress went to stdout: {shown!r}")
            print("stdout on a terminal, stderr on a file: no progress in either")
        else:
            expect(progress_line.search(re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", shown)) is not None,
                   f"stderr is a terminal and stdout a file, yet the terminal got no progress: {shown!r}")
            expect(b"reading" not in filed and b"plug-in" in filed,
                   f"stdout, on a file, lacks the report or got progress: {filed!r}")
            print("stderr on a terminal, stdout on a file: the progress on the terminal")


def run_split(command, env, cwd, terminal_stream):
    """Runs `command` with `terminal_stream` ("stdout" or "stderr") on a
    terminal of its own and the other stream on a file, as `>FILE` or
    `2>FILE` leave them: (what the terminal got, what the file got, the exit
    code)."""
    master, slave = pty.openpty()
    path = os.path.join(cwd, "split.log")
    try:
        with open(path, "wb") as file:
            streams = {"stdout": slave, "stderr": file} if terminal_stream == "stdout" else \
                {"stdout": file, "stderr": slave}
            run = subprocess.Popen(command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                   start_new_session=True, **streams)
        os.close(slave)
        slave = None
        try:
            shown = progress_watch.read_watched(run, "the run", [master])[master]
        except progress_watch.Stuck as stuck:
            raise Failure(str(stuck))
        finally:
            progress_watch.kill_session(run)
        with open(path, "rb") as file:
            return shown, file.read(), run.returncode
    finally:
        os.close(master)
        if slave is not None:
            os.close(slave)


CASES = {"killed": killed, "group": group, "shared": shared, "bad_display": bad_display, "captured": captured,
         "cold": cold, "no_display": no_display, "progress": progress, "server_lost": server_lost}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("case", choices=sorted(CASES))
    ap.add_argument("--source", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--bits", required=True, choices=["32", "64"])
    options = ap.parse_args()
    options.work, options.source, options.build = (os.path.abspath(p) for p in
                                                   (options.work, options.source, options.build))
    os.makedirs(options.work, exist_ok=True)
    if options.case == "captured" and not os.environ.get("DISPLAY"):
        with_display = os.path.join(options.source, "tools", "with-display")
        os.execv(with_display, [with_display, sys.executable] + sys.argv)
    CASES[options.case](options)
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
