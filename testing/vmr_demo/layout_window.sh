#!/usr/bin/env bash
# Opens the Layout window of otk_vmr beside the stand-in console, the way the
# console's "Layout..." entry starts it, and takes a screenshot of the display
# and one of the window. For scripts/demo:
#   testing/vmr_demo/layout_window.sh BUILD_DIR OUT_DIR [VIEW]
# Needs DISPLAY (scripts/demo starts Xvfb) and OTK_DATABASE_DIR.
set -euo pipefail
build=$1
out=$2
view=${3:-Home}
. "$(dirname "$0")/console_beside.sh"

# Without a window manager the frame goes where its resource puts it: right of the console.
"$vmr" -layout -xrm 'frame.geometry: +630+0' 2>"$out/otk_vmr.log" &
pids+=($!)
window=$(timeout 20 xdotool search --sync --name "^Vimmar.$OTK_NAME.\$" | head -n 1 || true)
if [ -z "$window" ]; then
  cat "$out/otk_vmr.log" >&2
  echo "layout window: otk_vmr -layout showed no window; see $out/otk_vmr.log" >&2
  exit 1
fi
sleep 0.5
import -window root "$out/display.png"
import -window "$window" "$out/layout-window.png"
echo "layout window: the display with the console and the Layout window: $out/display.png"
echo "layout window: the Layout window alone: $out/layout-window.png"
