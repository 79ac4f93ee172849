# Sourced by scripts/test and scripts/demo: starts Xvfb and rpcbind when
# none serves here, and stops again only the processes it started, by PID.
otk_started_pids=()

# Whether an X server answers on $DISPLAY.
otk_display_answers() {
  [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

# Whether an rpcbind answers where the tests call it: whatever runs
# elsewhere (another namespace, another user's) does not count.
otk_rpcbind_answers() {
  rpcinfo -p 127.0.0.1 >/dev/null 2>&1
}

# Waits a while for `check` to succeed; says so on standard error when it
# does not.
otk_wait_until() {
  local check=$1 what=$2
  for _ in $(seq 100); do
    "$check" && return 0
    sleep 0.1
  done
  echo "services.sh: the $what started here does not answer" >&2
}

otk_start_xvfb() {
  command -v Xvfb >/dev/null 2>&1 || return 0
  otk_display_answers && return 0
  local n=77
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  otk_started_pids+=($!)
  export DISPLAY=":$n"
  otk_wait_until otk_display_answers Xvfb
}

otk_start_rpcbind() {
  command -v rpcbind >/dev/null 2>&1 || return 0
  otk_rpcbind_answers && return 0
  # In the foreground, so that $! is rpcbind itself and not a parent that
  # has already gone.
  rpcbind -f -w &
  otk_started_pids+=($!)
  otk_wait_until otk_rpcbind_answers rpcbind
}

otk_start_services() {
  otk_start_xvfb
  otk_start_rpcbind
}

otk_stop_services() {
  local pid
  for pid in "${otk_started_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  otk_started_pids=()
}
