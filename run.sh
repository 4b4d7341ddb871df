#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor (./run.sh helpview: the help viewer).
# It builds in the repository but starts the program in the folder it was called from, where
# the editor's exports land.
set -euo pipefail
here=$PWD
cd "$(dirname "$0")"
repo=$PWD
program=Quelvara
case "${1:-}" in
  "") ;;
  helpview) program=helpview ;;
  *) echo "Uso: ./run.sh [helpview]" >&2; exit 2 ;;
esac

# Without a display there is nothing to start: say so before installing or building anything.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$program necesita una sesión gráfica y no hay ninguna pantalla (sin ella: xvfb-run ./run.sh)." >&2
  exit 1
fi

source scripts/ensure-packages.sh
ensure_run_packages

configure_preset default
cmake --build --preset default --target "$program"
cd "$here"
exec "$repo/build/default/bin/$program"
