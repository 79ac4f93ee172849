#!/usr/bin/env bash
# Opens the overview window beside the stand-in console showing VIEW of the
# management database in OTK_DATABASE_DIR, takes a screenshot, adds an
# element to that view from another process and takes another once the
# overview has drawn it. For scripts/demo:
#   testing/vmr_demo/overview_shot.sh BUILD_DIR OUT_DIR [VIEW]
# Needs DISPLAY, OTK_DATABASE_DIR and rpcbind (scripts/services.sh starts them).
set -euo pipefail
build=$1
out=$2
view=${3:-Home}
. "$(dirname "$0")/console_beside.sh"

"$vmr" -overview 2>"$out/otk_vmr.log" &
pids+=($!)
# No window manager places it: it goes beside the console by hand.
overview=$(timeout 10 xdotool search --sync --name "^Vimmar.$OTK_NAME.: $view\$" | head -n 1)
xdotool windowmove "$overview" 640 0
sleep 1.5
import -window root "$out/overview-before.png"

cat >"$out/added.otk" <<FIXTURE
element Demo-Added-Server component.IPX_Server
  view $view 900 60 0
FIXTURE
"$tool" store "$out/added.otk" >"$out/added.log" 2>&1
sleep 1.5
import -window root "$out/overview-after.png"
echo "overview: the console and the overview window of view $view: $out/overview-before.png"
echo "overview: after another process added Demo-Added-Server at (900, 60): $out/overview-after.png"
