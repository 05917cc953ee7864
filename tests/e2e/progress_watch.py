"""Waits for a program for as long as it shows signs of life.

A run is stuck, not slow, when the processes of its session have neither
used CPU time nor written a byte to their stdout or stderr for
QUIET_LIMIT_S: a busy machine makes a run take longer, never stop using the
processor altogether. So a run may take any time, and a hung one is still
ended, a minute after it stopped.
"""
import os
import selectors
import signal
import subprocess
import time

QUIET_LIMIT_S = 60
POLL_S = 0.2


class Stuck(Exception):
    pass


def start(command, **popen_args):
    """Starts `command` in a session of its own, stdout and stderr piped
    unless `popen_args` give them elsewhere."""
    streams = dict(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    streams.update(popen_args)
    return subprocess.Popen(command, start_new_session=True, **streams)


def process_stats():
    """(pid, command name, the fields after it) of every process, from
    /proc/PID/stat: state, ppid, pgrp, session, ..."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                stat = f.read()
        except OSError:
            continue
        yield int(entry), stat[stat.index("(") + 1:stat.rindex(")")], stat[stat.rindex(")") + 2:].split()


# The host's Windows program as /proc/PID/stat names it: Wine gives the
# process its program's name, cut to 15 bytes. Its command line is no
# guide: under an i386 emulator it starts with the emulator and Wine's
# loader.
WINDOWS_PROGRAM_NAME = "tarvolin-host.exe"[:15]


def windows_program_of(session):
    """The pid of the host's Windows program among the processes of
    `session`, or None."""
    for pid, name, fields in process_stats():
        if name == WINDOWS_PROGRAM_NAME and int(fields[3]) == session:
            return pid
    return None


def process_command_lines():
    """(pid, the words of its command line) of every process."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                yield int(entry), f.read().split(b"\0")
        except OSError:
            continue


def session_cpu_ticks(session):
    """The CPU time of every process in `session`, with its waited-for
    children's, in clock ticks."""
    total = 0
    for _, _, fields in process_stats():
        # utime is the 14th field of the line, and stime, cutime, cstime
        # follow it.
        if int(fields[3]) == session:
            total += sum(int(x) for x in fields[11:15])
    return total


def kill_session(process):
    if process.poll() is None:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


def wait_watched(process, what):
    """(stdout, stderr) as bytes once `process` has ended and both are read;
    its session is killed and Stuck raised when it shows no sign of life
    for QUIET_LIMIT_S."""
    # Standard output is not read when it went elsewhere.
    fds = [stream.fileno() if stream is not None else None for stream in (process.stdout, process.stderr)]
    try:
        read = read_watched(process, what, [fd for fd in fds if fd is not None])
    finally:
        for stream in (process.stdout, process.stderr):
            if stream is not None:
                stream.close()
    return tuple(read.get(fd, b"") for fd in fds)


def read_watched(process, what, fds):
    """{fd: bytes}: what each of `fds` (pipes, or a terminal's master side)
    gave until `process` ended, as wait_watched reads its pipes."""
    chunks = {fd: [] for fd in fds}
    selector = selectors.DefaultSelector()
    for fd in fds:
        selector.register(fd, selectors.EVENT_READ)
    ticks = session_cpu_ticks(process.pid)
    last_sign = time.monotonic()
    try:
        while selector.get_map() or process.poll() is None:
            # Once the program has ended, what it wrote is in the pipes; a
            # process it left behind (Wine's server or desktop, lingering
            # for the prefix's next program) may hold them open for longer,
            # and is not waited for.
            ended = process.poll() is not None
            if selector.get_map():
                ready = selector.select(0 if ended else POLL_S)
            else:
                ready = []
                time.sleep(POLL_S)
            if ended and not ready:
                break
            for key, _ in ready:
                try:
                    data = os.read(key.fd, 65536)
                except OSError:
                    # A terminal's master side once no process holds the
                    # other side.
                    data = b""
                if data:
                    chunks[key.fd].append(data)
                    last_sign = time.monotonic()
                else:
                    selector.unregister(key.fd)
            now_ticks = session_cpu_ticks(process.pid)
            if now_ticks != ticks:
                ticks = now_ticks
                last_sign = time.monotonic()
            if time.monotonic() - last_sign >= QUIET_LIMIT_S:
                kill_session(process)
                raise Stuck(f"{what} has shown no sign of life (no output, no CPU time) for {QUIET_LIMIT_S} s")
    finally:
        selector.close()
    return {fd: b"".join(data) for fd, data in chunks.items()}
