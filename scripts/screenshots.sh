#!/usr/bin/env bash
# Remakes the README's screenshots (docs/screenshots/) from the real programs under Xvfb: the
# editor with a sample week read through "Leer", its cell editor, and the help viewer.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages imagemagick

configure_preset default
targets=(Quelvara quelvara-sample)
[ -f helpview/CMakeLists.txt ] && targets+=(helpview)
cmake --build --preset default --target "${targets[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data/Quelvara" docs/screenshots
build/default/bin/quelvara-sample "$work/data/Quelvara/semana.log"
export SHOTS_WORK=$work SHOTS_OUT=$PWD/docs/screenshots SHOTS_BIN=$PWD/build/default/bin

# -noreset keeps xdotool's short visits from resetting the server under a starting program.
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" bash -euo pipefail -c '
  window() { # waits for a window whose title matches and prints its id
    for _ in $(seq 1 100); do
      id=$(xdotool search --name "$1" 2>/dev/null | head -n 1) && [ -n "$id" ] && { echo "$id"; return; }
      sleep 0.2
    done
    echo "no window \"$1\"" >&2; return 1
  }
  cd "$SHOTS_WORK"
  XDG_DATA_HOME=$SHOTS_WORK/data "$SHOTS_BIN/Quelvara" &
  editor=$!
  main=$(window "^Horario$")
  xdotool windowmove "$main" 0 0; sleep 0.5
  # Operaciones > Leer, the name, then Tab to "Aceptar" and press it.
  xdotool mousemove 30 10 click 1; sleep 0.5
  xdotool key Down Down Return; sleep 0.5
  window "^Nombre del fichero$" >/dev/null
  xdotool type semana; xdotool key Tab space; sleep 1
  window "^Ancho : " >/dev/null
  import -window "$main" "$SHOTS_OUT/editor.png"
  # A click on a lesson opens the cell editor.
  xdotool mousemove 420 190 click 1
  cells=$(window "^Propiedades Texto$"); sleep 1
  import -window "$cells" "$SHOTS_OUT/celleditor.png"
  kill $editor
  if [ -x "$SHOTS_BIN/helpview" ]; then
    "$SHOTS_BIN/helpview" &
    help=$!
    page=$(window "^AYUDA"); sleep 1
    import -window "$page" "$SHOTS_OUT/helpview.png"
    kill $help
  fi
'
ls -l docs/screenshots
