#!/usr/bin/env bash
# Shows otk_ipx_discover's windows on $DISPLAY with an agent given on its
# command line: adds the agent, starts a discovery from the main window,
# waits until the console pane shows its end, and screenshots both windows.
#
#   main_window.sh BUILD_DIR OUT_DIR [NAME ADDRESS PASSWORD]
#
# The agent (by default the demo's SAMPLE on 127.0.0.30, password secret)
# must be listening; OTK_DATABASE_DIR and OTK_HOSTS_FILE are the caller's.
set -euo pipefail
build=${1:?build directory}
out=${2:?output directory}
name=${3:-SAMPLE}
address=${4:-127.0.0.30}
password=${5:-secret}
program="$build/tools/otk_ipx_discover/otk_ipx_discover"
mkdir -p "$out"

"$program" -n "$name" -i "$address" -p "$password" >"$out/otk_ipx_discover.log" 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
# A window that does not come up within 30 seconds ends the run.
main=$(timeout 30 xdotool search --sync --onlyvisible --name '^IPX Discover Tool$' | head -n 1)
configuration=$(timeout 30 xdotool search --sync --onlyvisible --name '^IPX Discover Tool Configuration$' | head -n 1)
if [ -z "$main" ] || [ -z "$configuration" ]; then
  cat "$out/otk_ipx_discover.log" >&2
  echo "main_window.sh: the windows did not come up; see $out/otk_ipx_discover.log" >&2
  exit 1
fi
# Without a window manager both windows open at the top left corner.
xdotool windowmove --sync "$main" 430 0
# "  Add " of the configuration window, then "Start Discover" of the main window.
xdotool mousemove --sync --window "$configuration" 360 85 click 1
sleep 0.5
xdotool mousemove --sync --window "$main" 45 360 click 1
log="/tmp/Discover$pid.log"
for _ in $(seq 300); do
  grep -q 'IPX Discovery Done' "$log" 2>/dev/null && break
  sleep 0.1
done
sleep 0.5
import -window "$main" "$out/main-window.png"
import -window "$configuration" "$out/configuration-window.png"
echo "main window: $out/main-window.png"
echo "configuration window: $out/configuration-window.png"
grep -q 'IPX Discovery Done' "$log" || { echo "main_window.sh: the discovery did not end; see $out" >&2; exit 1; }
