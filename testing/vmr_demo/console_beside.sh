# Sourced by the demo helpers of the layout assistant, after BUILD_DIR,
# OUT_DIR and VIEW are in build, out and view: the programs' paths, a home
# folder whose resources point at the shipped icons, and the stand-in
# console showing VIEW until the helper exits.
tool="$build/testing/otkdb_tool/otkdb_tool"
vmr="$build/tools/otk_vmr/source/otk_vmr"
console="$build/testing/console_window/console_window"
: "${OTK_DATABASE_DIR:?OTK_DATABASE_DIR names the database}"
: "${DISPLAY:?DISPLAY names the X display the console runs on}"
mkdir -p "$out"

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/demo_user.sh"
demo_user_home "$out"
# The console stays up while its input is open: sleep holds the pipe.
exec 3< <(exec sleep 3600)
pids+=($!)
"$console" -title "Ostrak Manager ($OTK_NAME): $view" <&3 >/dev/null 2>&1 &
pids+=($!)
# The layout assistant looks for the console as it starts.
timeout 10 xdotool search --sync --name "^Ostrak Manager .$OTK_NAME.: $view\$" >/dev/null
