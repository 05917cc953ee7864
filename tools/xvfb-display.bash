# Sourced by tools/wine-run and tools/with-display: starts an Xvfb on a free
# display and exports DISPLAY for it; xvfb_pid names the server. When
# xvfb_watch_fd is set, "xvfb PID" is written to it as soon as the server
# has started (for tools/wine-run-watch).
#
# Xvfb writes its display number once it listens. It is waited for as long
# as it lives, however busy the machine is; a server that dies without
# giving one, or that is still silent after xvfb_quiet_limit_s seconds (it
# does nothing else meanwhile: it is stuck), is an error.
xvfb_quiet_limit_s=60

start_xvfb() {
  local who=$1 fdfile display="" waited=0
  fdfile=$(mktemp)
  Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp >"$fdfile" 2>/dev/null </dev/null &
  xvfb_pid=$!
  if [ -n "${xvfb_watch_fd:-}" ]; then echo "xvfb $xvfb_pid" >&"$xvfb_watch_fd"; fi
  while [ ! -s "$fdfile" ] && kill -0 "$xvfb_pid" 2>/dev/null && [ "$waited" -lt $((xvfb_quiet_limit_s * 20)) ]; do
    sleep 0.05
    waited=$((waited + 1))
  done
  display=$(head -n 1 "$fdfile")
  rm -f "$fdfile"
  if [ -z "$display" ]; then
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "$who: Xvfb gave no display within ${xvfb_quiet_limit_s} s" >&2
      kill "$xvfb_pid" 2>/dev/null || true
    else
      echo "$who: Xvfb did not start" >&2
    fi
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
    return 1
  fi
  export DISPLAY=":$display"
}
