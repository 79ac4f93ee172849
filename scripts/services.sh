# Sourced by scripts/test and scripts/demo: starts Xvfb and rpcbind when they
# are not running, and stops again only what it started.
otk_started_pids=()

otk_start_services() {
  if command -v Xvfb >/dev/null 2>&1 && [ -z "${DISPLAY:-}" ]; then
    local n=77
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    otk_started_pids+=($!)
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  fi
  if command -v rpcbind >/dev/null 2>&1 && ! pgrep -x rpcbind >/dev/null; then
    rpcbind -w
    otk_started_rpcbind=1
  fi
}

otk_stop_services() {
  local pid
  for pid in "${otk_started_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  if [ -n "${otk_started_rpcbind:-}" ]; then pkill -x rpcbind 2>/dev/null || true; fi
}
