#!/usr/bin/env bash
# Prints every view of the management database in OTK_DATABASE_DIR through
# the layout assistant's print window, as PostScript and as EPS, with the
# stand-in console showing each view in turn, and renders every file to PNG
# with Ghostscript. For scripts/demo:
#   testing/vmr_demo/print_views.sh BUILD_DIR OUT_DIR
# Needs DISPLAY (scripts/demo starts Xvfb) and OTK_DATABASE_DIR.
set -euo pipefail
build=$1
out=$2
tool="$build/testing/otkdb_tool/otkdb_tool"
print_view="$build/testing/vmr_print/vmr_print_view"
console="$build/testing/console_window/console_window"
: "${OTK_DATABASE_DIR:?OTK_DATABASE_DIR names the database to print}"
: "${DISPLAY:?DISPLAY names the X display the console runs on}"
mkdir -p "$out"
out=$(cd "$out" && pwd)

pids=()
work=$(mktemp -d)
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/demo_user.sh"
demo_user_home "$out"

# The console takes its commands from a pipe that stays open while it runs.
mkfifo "$work/console"
"$console" -title "Ostrak Manager ($OTK_NAME): Home" <"$work/console" >"$work/console.out" 2>&1 &
pids+=($!)
exec 3>"$work/console"
sleep 0.5

# Every view icon of the database names a view; strip charts and indicators do not.
"$tool" dump | awk '$1 == "element" && $3 ~ /^view\./ && $3 !~ /^view\._(graph|indicator)/ { print $2 }' |
  sort -u >"$work/views"
printed=0
while read -r view; do
  file=${view//\//_}
  echo "title Ostrak Manager ($OTK_NAME): $view" >&3
  sleep 0.3
  for format in PS EPS; do
    suffix=$(echo "$format" | tr 'A-Z' 'a-z')
    if ! "$print_view" "$format" "$out/$file.$suffix" 2>>"$out/otk_vmr.log"; then
      echo "print: $view could not be printed as $format (see $out/otk_vmr.log)"
      continue
    fi
    crop=()
    [ "$format" = EPS ] && crop=(-dEPSCrop)
    gs -q -dSAFER -dBATCH -dNOPAUSE "${crop[@]}" -sDEVICE=png16m -r72 \
      -sOutputFile="$out/$file.$suffix-%d.png" "$out/$file.$suffix"
    echo "print: view $view as $format: $out/$file.$suffix, rendered: $out/$file.$suffix-1.png"
    printed=$((printed + 1))
  done
done <"$work/views"
echo "print: $printed files printed from the views of the database"
[ "$printed" -gt 0 ]
