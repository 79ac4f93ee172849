# Sourced by the demo helpers: the demo's user with a home folder of its own
# under the output folder, whose resources point the icon search at the
# icons shipped in share/.
#   demo_user_home OUT_DIR
demo_user_home() {
  local top
  top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  export OTK_NAME=${OTK_NAME:-demo}
  export HOME="$1/home"
  mkdir -p "$HOME"
  echo "otk.console.iconpath_2.x: $top/share/icons" >"$HOME/.OTKdefaults"
}
