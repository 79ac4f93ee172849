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
vmr="$build/tools/otk_vmr/source/otk_vmr"
console="$build/testing/console_window/console_window"
: "${OTK_DATABASE_DIR:?OTK_DATABASE_DIR names the database whose view the console shows}"
: "${DISPLAY:?DISPLAY names the X display the console runs on}"
mkdir -p "$out"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

# The first window whose title matches, once it is there (at most 20 seconds).
window_titled() {
  local found=
  for _ in $(seq 100); do
    found=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.2
  done
  echo "$found"
}

export OTK_NAME=${OTK_NAME:-demo}
export HOME="$out/home"
mkdir -p "$HOME"
top=$(cd "$(dirname "$0")/../.." && pwd)
echo "otk.console.iconpath_2.x: $top/share/icons" >"$HOME/.OTKdefaults"
# The console stays up while its input is open: the pipe from a sleeping writer.
exec 3< <(exec sleep 3600)
pids+=($!)
"$console" -title "Ostrak Manager ($OTK_NAME): $view" <&3 >/dev/null 2>&1 &
pids+=($!)
if [ -z "$(window_titled "^Ostrak Manager .$OTK_NAME.: ")" ]; then
  echo "layout window: the stand-in console did not come up" >&2
  exit 1
fi

# Without a window manager the frame goes where its resource puts it: right of the console.
"$vmr" -layout -xrm 'frame.geometry: +630+0' 2>"$out/otk_vmr.log" &
pids+=($!)
window=$(window_titled "^Vimmar.$OTK_NAME.\$")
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
