#!/usr/bin/env bash
# Lays out every view of the management database in OTK_DATABASE_DIR the way
# the console's Tools menu would, with the stand-in console showing the first
# view, and lists the new positions. For scripts/demo:
#   testing/vmr_demo/layout_views.sh BUILD_DIR OUT_DIR [VIEW]
# Needs DISPLAY (scripts/demo starts Xvfb) and OTK_DATABASE_DIR.
set -euo pipefail
build=$1
out=$2
view=${3:-Home}
tool="$build/testing/otkdb_tool/otkdb_tool"
vmr="$build/tools/otk_vmr/source/otk_vmr"
console="$build/testing/console_window/console_window"
: "${OTK_DATABASE_DIR:?OTK_DATABASE_DIR names the database to lay out}"
: "${DISPLAY:?DISPLAY names the X display the console runs on}"
mkdir -p "$out"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT


. "$(dirname "$0")/demo_user.sh"
demo_user_home "$out"
# The console stays up while its input is open.
exec 3< <(exec sleep 3600 >/dev/null 2>&1)
pids+=($!)
"$console" -title "Ostrak Manager ($OTK_NAME): $view" <&3 >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

"$tool" dump >"$out/before.txt"
"$vmr" -hlayout '*' 2>"$out/otk_vmr.log"
"$tool" dump >"$out/after.txt"
grep -E '^element|^  view' "$out/after.txt" >"$out/positions.txt"
cat "$out/positions.txt"
echo "layout: positions of every element after otk_vmr -hlayout '*': $out/positions.txt"
echo "layout: the database before and after: $out/before.txt, $out/after.txt"
