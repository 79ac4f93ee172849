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
. "$(dirname "$0")/console_beside.sh"

"$tool" dump >"$out/before.txt"
"$vmr" -hlayout '*' 2>"$out/otk_vmr.log"
"$tool" dump >"$out/after.txt"
grep -E '^element|^  view' "$out/after.txt" >"$out/positions.txt"
cat "$out/positions.txt"
echo "layout: positions of every element after otk_vmr -hlayout '*': $out/positions.txt"
echo "layout: the database before and after: $out/before.txt, $out/after.txt"
