#!/usr/bin/env bash
# Installs what is missing, builds and starts the editor (./run.sh helpview: the help viewer).
set -euo pipefail
cd "$(dirname "$0")"
program=Quelvara
case "${1:-}" in
  "") ;;
  helpview) program=helpview ;;
  *) echo "Uso: ./run.sh [helpview]" >&2; exit 2 ;;
esac

source scripts/ensure-packages.sh
ensure_packages

cmake --preset default >/dev/null
cmake --build --preset default --target "$program"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "$program needs a graphical session: no display was found (without one, try: xvfb-run ./run.sh)." >&2
  exit 1
fi
exec "build/default/bin/$program"
