# The runner of Windows programs under Wine, sourced by tools/wine-run,
# tools/tarvolin-host, tools/wine-run-watch, tools/with-display and
# tools/bench-wine. Each rule of running a program is written here once:
# the PE machine type, how a program is stopped, the display, the prefix,
# the guard.
#
# A run (runner_start, then runner_run) is guarded by one process in a
# session of its own (tools/wine-run-watch), which ends the program should
# the run's script vanish without doing so, a SIGKILL included. SIGINT,
# SIGTERM or SIGHUP to the script, to the run's process group or to the
# program ends the run: the program gets Ctrl-C and, should it still be
# there after runner_grace_s seconds, SIGKILL; the script's exit code is
# 128 + the signal.
#
# The prefix's server is held (runner_keep_server) while a run on the
# prefix is in progress.
#
# A run without DISPLAY gets the prefix's own Xvfb: one per prefix, shared
# by every run on it, in a session of its own, started by the first and
# taken down once the prefix's server has gone. A display of each run's
# own, in the run's process group, went with a signal to the group before
# the program had ended ("cannot create the main window", "X connection
# broken" and exit 1 instead of "interrupted"), and the prefix's background
# processes, its desktop (explorer.exe) among them, stay bound to the
# display of the run that started the prefix's server, for as long as they
# linger, whichever run is on the prefix then.

runner_library="${BASH_SOURCE[0]}"
case "$runner_library" in /*) ;; *) runner_library=$PWD/$runner_library ;; esac
runner_grace_s=5
# Xvfb writes its display number once it listens. It is waited for as long
# as it lives, however busy the machine is; a server that dies without
# giving one, or that is still silent after xvfb_quiet_limit_s seconds (it
# does nothing else meanwhile: it is stuck), is an error.
xvfb_quiet_limit_s=60
# A program whose Ctrl-C comes before its own handler is there ends with
# Windows' STATUS_CONTROL_C_EXIT, 0xC000013A, of which Linux keeps the low
# byte.
control_c_exit=58

# The machine field of a PE file's header, in hex (8664: x86-64; 014c: i386).
pe_machine() {
  local offset
  offset=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
  [ -n "$offset" ] && od -An -tx2 -j$((offset + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# Closes every open file of this (sub)shell but its three streams: a lock
# or a pipe that a lingering process inherited would be held for as long as
# that process lives.
close_our_files() {
  local fd fds=(/proc/"$BASHPID"/fd/*)
  for fd in "${fds[@]##*/}"; do
    if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
  done
}

# Runs CMD with none of this shell's open files but its three streams.
only_streams() {
  close_our_files
  exec "$@"
}

# Whether the X server DISPLAY names listens here. A display of another
# machine is not looked at.
display_answers() {
  local number
  case "$1" in
    :[0-9]* | unix:[0-9]*) number=${1#*:}; number=${number%%.*} ;;
    *) return 0 ;;
  esac
  grep -qE " @?/tmp/\.X11-unix/X$number\$" /proc/net/unix
}

# Starts CMD in the background, in a session of its own, with none of this
# shell's files and OUT as its standard output (its input and errors go
# nowhere); its pid in detached_pid. A signal to the run's process group in
# the instant before CMD has its session ends it there, before it has
# started, and reaches this shell too, whose trap then ends the run: the
# traps stay as they are across the fork: ignoring the signals across it
# lost any signal of that instant.
detached() {
  local out=$1
  shift
  (only_streams setsid env --default-signal=HUP,INT,TERM "$@") </dev/null >"$out" 2>/dev/null &
  detached_pid=$!
}

# Whether the process PID is there and has not ended: one that has ended
# stays a zombie until its parent reaps it, and an orphan's new parent may
# do so late; kill -0 still finds a zombie.
process_alive() {
  local stat
  { read -r stat </proc/"$1"/stat; } 2>/dev/null || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# The pid of the prefix's Wine server (nothing when none runs): the process
# that holds the lock in the prefix's server folder, which Wine names by the
# prefix's device and inode (`wineserver -w` has it open too, waiting).
prefix_server() {
  local id pid link lock
  id=$(stat -L -c '%D %i' -- "$WINEPREFIX" 2>/dev/null) || return 0
  printf -v id 'server-%s-%x' "${id% *}" "${id#* }"
  for pid in $(pgrep '^wineserver'); do
    link=$(find "/proc/$pid/fd" -lname "*/$id/lock" -print -quit 2>/dev/null)
    [ -n "$link" ] || continue
    lock=$(stat -L -c %i -- "$link" 2>/dev/null) || continue
    if grep -qE "^[0-9]+: POSIX +ADVISORY +WRITE +$pid +[0-9a-f]+:[0-9a-f]+:$lock " /proc/locks; then
      echo "$pid"
      return 0
    fi
  done
}

# Stops the process PID: Ctrl-C first, then for good after the grace period.
stop_program() {
  local pid=$1 waited
  kill -INT "$pid" 2>/dev/null || return 0
  for ((waited = 0; waited < runner_grace_s * 10; waited++)); do
    process_alive "$pid" || return 0
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
}

# Starts an Xvfb on a free display, in a session of its own, and exports
# DISPLAY for it; xvfb_pid names the server. WHO names the caller in
# messages.
start_xvfb() {
  local who=$1 fdfile display="" waited=0
  runner_scratch=$(mktemp)
  fdfile=$runner_scratch
  detached "$fdfile" Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp
  xvfb_pid=$detached_pid
  while [ ! -s "$fdfile" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ "$waited" -lt $((xvfb_quiet_limit_s * 20)) ]; do
    sleep 0.05
    waited=$((waited + 1))
  done
  display=$(head -n 1 "$fdfile")
  rm -f "$fdfile"
  runner_scratch=""
  if [ -z "$display" ]; then
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "$who: Xvfb gave no display within ${xvfb_quiet_limit_s} s" >&2
      kill "$xvfb_pid" 2>/dev/null || true
    else
      echo "$who: Xvfb did not start" >&2
    fi
    xvfb_pid=""
    return 1
  fi
  export DISPLAY=":$display"
}

# Wine's settings for a run on PREFIX (made for ARCH, or, when ARCH is
# empty, for the kind it was made with or, new, PROGRAM's); `loader` is the
# loader of the prefix's kind. Returns 77 where the kernel cannot run it.
runner_environment() {
  local prefix=$1 arch=$2 program=${3:-}
  prefix=$(realpath -m -- "$prefix")
  if [ -z "$arch" ]; then
    if [ -f "$prefix/.tarvolin-ready" ]; then
      read -r arch <"$prefix/.tarvolin-ready" || true
      arch=${arch:-win32}
    elif [ -n "$program" ] && [ "$(pe_machine "$program")" = 8664 ]; then
      arch=win64
    else
      arch=win32
    fi
  fi
  export WINEPREFIX="$prefix"
  export WINEARCH="$arch"
  # The loader of the prefix's own kind, called directly: Debian's `wine`
  # launcher takes the 32-bit loader whenever it is installed, which then
  # starts a 64-bit program as a second process (whose end it does not
  # report faithfully), and which cannot start at all where the kernel runs
  # no 32-bit programs.
  case "$arch" in
    win64) loader=/usr/lib/wine/wine64 ;;
    *) loader=/usr/lib/wine/wine ;;
  esac
  [ -x "$loader" ] || loader=$(command -v wine)
  export WINELOADER="$loader"
  if [ "$arch" = win32 ] && ! "${runner_library%/*}/can-run-32bit"; then
    echo "$runner_name: this machine's kernel cannot run 32-bit programs, so the 32-bit Wine loader cannot start here" >&2
    return 77
  fi
  export WINEDEBUG="${WINEDEBUG:--all}"
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
}

# The Japanese locale is Wine's, not the caller's: the runner's own
# messages stay in the caller's language.
in_japanese=(env -u LANGUAGE LC_ALL=ja_JP.UTF-8)

# Sets the prefix up once, for the one architecture it is made for (the
# stamp names it).
runner_set_up_prefix() {
  local stamp="$WINEPREFIX/.tarvolin-ready" made_for log
  if [ -f "$stamp" ]; then
    read -r made_for <"$stamp" || true
    made_for=${made_for:-win32}
    if [ "$made_for" != "$WINEARCH" ]; then
      echo "$runner_name: $WINEPREFIX was set up for $made_for, not for $WINEARCH" >&2
      return 2
    fi
  else
    echo "$runner_name: setting up the Wine prefix $WINEPREFIX ($WINEARCH)" >&2
    rm -rf "$WINEPREFIX"
    log="$WINEPREFIX.setup.log"
    (
      close_our_files
      "${in_japanese[@]}" "$loader" wineboot -i &&
        # Without a window manager Wine waits after each dialog closes
        # unless its windows are unmanaged.
        "${in_japanese[@]}" "$loader" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f &&
        # An unhandled exception must end the process, not start a debugger
        # that waits forever.
        "${in_japanese[@]}" "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d false /f &&
        "${in_japanese[@]}" "$loader" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Auto /t REG_SZ /d 1 /f &&
        wineserver -w
    ) </dev/null >"$log" 2>&1 &
    if ! wait $!; then
      echo "$runner_name: setting up $WINEPREFIX failed; its output is in $log" >&2
      return 3
    fi
    rm -f "$log"
    echo "$WINEARCH" >"$stamp"
  fi
  # The caption buttons' glyphs are drawn with Wine's symbol font (Debian's
  # fonts-wine), which Wine does not find where Debian puts it: without it
  # the close button shows a stand-in letter. A prefix's own font folder is
  # always searched, so the font is put there (also into older prefixes).
  local symbol_font=/usr/share/wine/fonts/marlett.ttf fonts="$WINEPREFIX/drive_c/windows/Fonts"
  if [ -f "$symbol_font" ] && [ -d "$fonts" ] && [ ! -f "$fonts/marlett.ttf" ]; then
    cp "$symbol_font" "$fonts/marlett.ttf.partial"
    mv "$fonts/marlett.ttf.partial" "$fonts/marlett.ttf"
  fi
}

# DISPLAY for a run that has none: the prefix's own Xvfb (its pid and
# number in PREFIX.display), started here if there is none yet, with the
# keeper that takes it down.
runner_use_prefix_display() {
  local record="$WINEPREFIX.display" pid number
  local name=""
  if read -r pid number 2>/dev/null <"$record" && { read -r name <"/proc/$pid/comm"; } 2>/dev/null && [ "$name" = Xvfb ]; then
    export DISPLAY=":$number"
    return 0
  fi
  # Until its keeper is there, the Xvfb is this run's to take down.
  xvfb_pid=""
  runner_own_xvfb=pending
  start_xvfb "$runner_name" || return 3
  runner_own_xvfb=$xvfb_pid
  # The Xvfb becomes the prefix's only once its keeper has its session: a
  # keeper that a signal to the group ended before then would leave it for
  # good. Until the record is there no other run looks (the prefix's lock).
  local ready
  runner_scratch=$(mktemp)
  ready=$runner_scratch
  detached "$ready" "$BASH" -c '. "$1"; runner_keep_display "$2" "$3"' tarvolin-display-keeper \
    "$runner_library" "$xvfb_pid" "$record"
  while [ ! -s "$ready" ] && kill -0 "$detached_pid" 2>/dev/null; do sleep 0.05; done
  local keeper_started=""
  read -r keeper_started <"$ready" || true
  rm -f -- "$ready"
  runner_scratch=""
  if [ "$keeper_started" != ready ]; then
    echo "$runner_name: the keeper of the display did not start" >&2
    return 3
  fi
  echo "$xvfb_pid ${DISPLAY#:}" >"$record.partial"
  mv -f -- "$record.partial" "$record"
  runner_own_xvfb=""
}

# The keeper of the prefix's Xvfb: once the prefix's server has gone, and
# then no run holds PREFIX.users (each holds it shared, through its guard,
# from before it picks its display until its program has gone), it takes
# the Xvfb down, holding the lock so that no run picks it meanwhile. A run
# that started a server in between has it wait again.
runner_keep_display() {
  local xvfb=$1 record=$2
  exec {users}>>"$WINEPREFIX.users"
  echo ready
  exec >/dev/null
  while :; do
    wineserver -w
    flock -x "$users"
    if timeout 0.5 wineserver -w; then break; fi
    flock -u "$users"
  done
  rm -f -- "$record"
  kill "$xvfb" 2>/dev/null
}

# Sets up what a run on PREFIX needs (see runner_environment for ARCH and
# PROGRAM), its guard first: the prefix, the display, and, should this run
# be the one to start the prefix's server, the prefix's background
# processes, with none of the caller's streams (a caller reading them to
# their end would otherwise wait for those processes, which linger for
# seconds after the program). runner_name names the caller in messages.
runner_guard=""
runner_program=""
runner_start() {
  local rc=0 lock
  runner_trap_signals
  runner_environment "$@" || return
  if [ -n "${DISPLAY:-}" ] && ! display_answers "$DISPLAY"; then
    echo "$runner_name: DISPLAY is $DISPLAY, which names no X server running here: set DISPLAY" \
      "to the display you are looking at, or unset it" >&2
    return 3
  fi
  mkdir -p "${WINEPREFIX%/*}/"
  exec {lock}>>"$WINEPREFIX.users"
  runner_step flock -s "$lock"
  # Not this shell's child: a `wait` that a signal interrupted can leave
  # bash waiting for any child, and the guard lives as long as this shell.
  # A signal to the group that ends it before it has its session ends this
  # run too, before there is a program to guard.
  exec {runner_guard}> >(setsid env --default-signal=HUP,INT,TERM "${runner_library%/*}/wine-run-watch" $$ \
    <&0 >/dev/null 2>&1 &)
  exec {lock}>&-
  exec {lock}>>"$WINEPREFIX.lock"
  runner_step flock "$lock"
  if [ -z "${DISPLAY:-}" ]; then runner_use_prefix_display || rc=$?; fi
  if [ $rc -eq 0 ]; then runner_set_up_prefix || rc=$?; fi
  if [ $rc -eq 0 ]; then runner_hold_server; fi
  exec {lock}>&-
  if [ $rc -eq 0 ]; then runner_tell_guard "server $runner_server"; fi
  return $rc
}

# runner_hold_server, under the prefix's lock, for a run made again.
runner_hold_server_again() {
  local lock
  exec {lock}>>"$WINEPREFIX.lock"
  runner_step flock "$lock"
  runner_hold_server
  exec {lock}>&-
  runner_tell_guard "server $runner_server"
}

# The prefix's server gets its holder (see runner_keep_server) unless it has
# one, whoever started it (a server of the runner's own where none runs),
# and the run goes on once the holder is there; it goes on without one
# should the holder fail. Under the prefix's lock: one keeper at a time,
# its pid and its server's in PREFIX.keeper; a keeper whose server has gone
# (Wine's server can crash) holds nothing, and a new server gets a keeper
# of its own. The server's pid in runner_server.
runner_server=""
runner_hold_server() {
  local record="$WINEPREFIX.keeper" keeper server name=""
  # A server's pid, once it has gone, can soon be another process's.
  if read -r keeper server 2>/dev/null <"$record" && [ -n "$server" ] && process_alive "$server" &&
    { read -r name <"/proc/$server/comm"; } 2>/dev/null && [ "${name#wineserver}" != "$name" ] &&
    grep -qz '^tarvolin-server-keeper$' "/proc/$keeper/cmdline" 2>/dev/null; then
    runner_server=$server
    return 0
  fi
  runner_step setsid wineserver || true
  runner_scratch=$(mktemp)
  local said=$runner_scratch holder=""
  detached "$said" "$BASH" -c '. "$1"; runner_keep_server "$2" "$3"' tarvolin-server-keeper "$runner_library" \
    "$loader" "$record"
  while ! grep -q ready "$said" && kill -0 "$detached_pid" 2>/dev/null; do
    if [ -z "$holder" ]; then read -r _ holder <"$said" || holder=""; fi
    if [ -n "$holder" ] && ! process_alive "$holder"; then break; fi
    sleep 0.05
  done
  # Only now: the server found before the holder spoke could be one that
  # was ending (it still held its lock, and the holder and the run's
  # program connect to the next), or none at all in the instant between.
  runner_server=$(prefix_server)
  if grep -q ready "$said" && [ -n "$runner_server" ]; then
    echo "$detached_pid $runner_server" >"$record.partial"
    mv -f -- "$record.partial" "$record"
  fi
  rm -f -- "$said"
  runner_scratch=""
}

# Seconds that Wine's server takes at most to end once its last program
# has gone: it asks its background processes to leave, kills them two
# seconds later and ends four seconds after it asked.
server_end_s=6

# The holder of the prefix's server, in a session of its own: a Windows
# program of no run's (a command interpreter that waits on a pipe), there
# for as long as any run holds PREFIX.users, and, on a new server, its first
# program, so it starts the prefix's background processes, with none of a
# run's streams. Once no run holds the lock, it ends the holder, and holds
# the lock while the server ends, so that no run starts in that instant.
# Without it, the server shuts down whenever its last program ends, and a
# program that connects in that instant ends with 0, having done nothing.
# A server that something else keeps (a program not of a run) is left to
# it after server_end_s seconds. It says "holder PID", then the holder says
# "ready"; RECORD, its own record, goes with it.
runner_keep_server() {
  local loader=$1 record=$2 users holder
  exec {users}>>"$WINEPREFIX.users"
  exec {holder}> >(only_streams "${in_japanese[@]}" "$loader" 'C:\windows\system32\cmd.exe' /q /k echo ready 2>/dev/null)
  echo "holder $!"
  flock -x "$users"
  exec {holder}>&- >/dev/null
  timeout "$server_end_s" wineserver -w || true
  local keeper
  if read -r keeper _ 2>/dev/null <"$record" && [ "$keeper" = "$$" ]; then rm -f -- "$record"; fi
}

# Runs a step of the run's start as a child that is waited for, so that a
# signal's trap runs at once, not once the step has ended. A step that runs
# in a session of its own (setsid) gets none of the caller's streams and no
# signal to the run's process group, and is left to end by itself: a Wine
# process ended early in its start, by Ctrl-C or otherwise, can leave the
# wineboot it started hanging for good, and with it the prefix's server and
# every later run. Any other step goes with the trap.
runner_step_pid=""
runner_step() {
  local rc=0
  if [ "$1" = setsid ]; then
    shift
    detached /dev/null "$@"
    wait "$detached_pid" || rc=$?
  else
    "$@" &
    runner_step_pid=$!
    wait "$runner_step_pid" || rc=$?
    runner_step_pid=""
  fi
  return $rc
}

# Tells the guard LINE. A guard that a signal to the run's group ended
# before it had its session is no more, and this run is ending by that
# signal too: its trap, not a SIGPIPE, has the last word.
runner_tell_guard() {
  trap '' PIPE
  echo "$1" >&"$runner_guard" 2>/dev/null || true
  trap - PIPE
}

# Tells the guard a FILE to remove should the run vanish.
runner_remove_at_end() { runner_tell_guard "file $1"; }

# Runs PROGRAM ARGS... (after runner_start) with the caller's streams, its
# exit code in runner_rc. A signal to the run ends it as this file's head
# says; runner_interrupted_message, if set, is then said unless the program
# said so itself (it exits 130 on Ctrl-C after saying it).
#
# Wine's server can crash, and a program whose server has gone ends with 0
# having done nothing, or waits for good (its guard then ends it): the exit
# code is then server_lost_exit, with a message. Where TARVOLIN_RUN_AGAIN_LOG
# names a file (the tests set it, so that a crash of Wine's does not fail
# them), such a run is made again, once, on a new server, and logged there
# instead; only where it can be, with the program's standard input a
# terminal, /dev/null or closed (a pipe or a file would have been read
# already), and after the caller's runner_before_again, if it has one.
server_lost_exit=4
runner_run() {
  local runs=0
  while :; do
    runs=$((runs + 1))
    runner_run_once "$@"
    [ "$runner_server_lost" -eq 1 ] || return 0
    if [ $runs -eq 1 ] && runner_may_run_again; then
      echo "$(date '+%F %T') $runner_name: Wine's server for $WINEPREFIX ended under the program," \
        "which was run again: $*" >>"$TARVOLIN_RUN_AGAIN_LOG"
      runner_trap_signals
      if declare -F runner_before_again >/dev/null; then runner_before_again; fi
      runner_hold_server_again
      continue
    fi
    echo "$runner_name: Wine's server for $WINEPREFIX ended while the program ran (Wine crashed, or" \
      "something stopped its server), so what the program did is not known" >&2
    return 0
  done
}

runner_may_run_again() {
  [ -n "${TARVOLIN_RUN_AGAIN_LOG:-}" ] && [ "$runner_late_signal" -eq 0 ] &&
    { [ -c /dev/stdin ] || [ ! -e /dev/stdin ]; }
}

runner_server_lost=0
runner_run_once() {
  # It starts with Ctrl-C ignored, which Wine, once it has set itself up,
  # replaces with its own handler: a Ctrl-C before then would end the
  # program without a word (by the signal, or with exit 0 as if it had done
  # its work), and with Ctrl-C ignored the trap below stops it instead.
  # The program tells the guard itself who it is, before it starts: a run
  # killed outright in the instant after the fork leaves no program that the
  # guard does not know.
  (trap '' INT; runner_tell_guard "program $BASHPID"; only_streams "${in_japanese[@]}" "$loader" "$@") <&0 &
  runner_program=$!
  set +e
  # The exit code says how it ended: bash's notice of a program that a
  # signal ended (the guard's SIGKILL of one whose server has gone among
  # them) is not the run's to say.
  wait "$runner_program" 2>/dev/null
  runner_rc=$?
  set -e
  runner_program=""
  # From here a signal is only noted (runner_late_signal): the program has
  # ended, and its caller decides what its text becomes. A program that a
  # signal to the run's group ended can end with 0 before this shell has
  # taken its own share of the signal.
  runner_late_signal=0
  trap 'runner_late_signal=1' HUP
  trap 'runner_late_signal=2' INT
  trap 'runner_late_signal=15' TERM
  runner_server_lost=0
  case "$runner_rc" in
    $control_c_exit) runner_rc=130 ;& 
    129 | 143) runner_say_interrupted ;;
    130) runner_said_interrupted=1 ;;  # the program said so itself
    *)
      if [ -n "$runner_server" ] && ! process_alive "$runner_server"; then
        runner_server_lost=1
        runner_rc=$server_lost_exit
      fi
      ;;
  esac
}

# SIGHUP, SIGINT and SIGTERM end the run from here on (the caller's first
# step, so that they do at any moment).
runner_trap_signals() {
  trap 'runner_interrupted 1' HUP
  trap 'runner_interrupted 2' INT
  trap 'runner_interrupted 15' TERM
}

runner_said_interrupted=0
runner_say_interrupted() {
  [ "$runner_said_interrupted" -eq 0 ] || return 0
  runner_said_interrupted=1
  if [ -n "${runner_interrupted_message:-}" ]; then echo "$runner_interrupted_message" >&2; fi
}

runner_interrupted() {
  trap '' HUP INT TERM
  local said=0
  if [ -n "$runner_step_pid" ]; then kill "$runner_step_pid" 2>/dev/null || true; fi
  if [ -n "$runner_program" ]; then
    local rc=127
    if kill -0 "$runner_program" 2>/dev/null; then
      # Bash's own notice of a program that a signal ended is not the
      # run's to say.
      stop_program "$runner_program" 2>/dev/null
      wait "$runner_program" 2>/dev/null
      rc=$?
    fi
    # 127: gone before this trap ran, its status with the wait that the
    # signal interrupted (bash keeps it no more): the signal reached the
    # program as well, and a Ctrl-C, which it takes once it is set up, had
    # it say so itself. So did one that a signal of its own ended after a
    # Ctrl-C, bar this trap's SIGKILL: a second Ctrl-C (one to the group,
    # then this trap's) can crash a 32-bit Wine program as it ends itself.
    if [ $rc -eq 130 ] || { [ "$1" -eq 2 ] && [ $rc -ne 137 ] && [ $rc -ge 127 ]; }; then
      said=1
      runner_said_interrupted=1
    fi
    runner_program=""
  fi
  if [ $said -eq 0 ]; then runner_say_interrupted; fi
  exit $((128 + $1))
}

# For the caller's EXIT trap: the program goes, and the guard is told the
# run has ended it.
runner_own_xvfb=""
# A file of the run's start that is removed should the run end there.
runner_scratch=""
runner_clean_up() {
  if [ -n "$runner_scratch" ]; then rm -f -- "$runner_scratch"; fi
  if [ -n "$runner_own_xvfb" ]; then
    if [ "$runner_own_xvfb" = pending ]; then runner_own_xvfb=${xvfb_pid:-}; fi
    if [ -n "$runner_own_xvfb" ]; then kill "$runner_own_xvfb" 2>/dev/null || true; fi
  fi
  if [ -n "$runner_program" ]; then
    stop_program "$runner_program"
    wait "$runner_program" 2>/dev/null || true
  fi
  if [ -n "$runner_guard" ]; then runner_tell_guard done; fi
}
