#!/usr/bin/env bash
# Starts the editor and the help viewer on Wayland, under a headless weston, and fails unless
# each shows its toplevel ("Horario", "AYUDA"); then fails unless each refuses plainly where no
# platform can start: no compositor, a stale socket, a platform plugin that does not exist.
# Usage: scripts/check-wayland.sh [BIN_DIR]   (the built programs, by default build/default/bin)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/default/bin}
run=$(mktemp -d)
chmod 0700 "$run" # a Wayland run folder must be private to its user
weston_pid=
cleanup() {
  [ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null
  rm -rf "$run"
}
trap cleanup EXIT
socket=quelvara-check
mkdir -p "$run/home"
program_env=(env -u DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$run" HOME="$run/home"
  XDG_DATA_HOME="$run/home/data" XDG_CONFIG_HOME="$run/home/config")

XDG_RUNTIME_DIR=$run weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
  >"$run/weston.log" 2>&1 &
weston_pid=$!
for i in $(seq 1 100); do
  [ -S "$run/$socket" ] && break
  sleep 0.1
done
[ -S "$run/$socket" ] || { cat "$run/weston.log" >&2; echo "weston did not start" >&2; exit 1; }

# The client's protocol log names each toplevel as the program titles it.
shows_toplevel() {
  local program=$1 title=$2 log=$run/$1.log pid i
  "${program_env[@]}" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client \
    "$bin/$program" >/dev/null 2>"$log" &
  pid=$!
  for i in $(seq 1 300); do
    if grep -q "xdg_toplevel@[0-9]*\.set_title(\"$title\")" "$log"; then
      echo "$program shows \"$title\" on Wayland"
      kill $pid
      wait $pid 2>/dev/null || true
      return 0
    fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  kill $pid 2>/dev/null || true
  grep -v "^\[" "$log" >&2 || true
  echo "$program showed no toplevel \"$title\" on Wayland" >&2
  return 1
}

# refuses CASE PROGRAM EXPECTED VARIABLES...: the program must print EXPECTED alone and exit 1.
refuses() {
  local case=$1 program=$2 expected=$3 status=0 said
  shift 3
  said=$("${program_env[@]}" "$@" "$bin/$program" 2>&1 >/dev/null) || status=$?
  if [ $status -ne 1 ] || [ "$said" != "$expected" ]; then
    echo "$program, $case: exit $status, said: $said" >&2
    return 1
  fi
  echo "$program, $case: $said"
}

shows_toplevel Quelvara Horario
shows_toplevel helpview AYUDA

# Killed, weston leaves its socket behind with nobody listening.
kill -9 "$weston_pid"
wait "$weston_pid" 2>/dev/null || true
weston_pid=
[ -S "$run/$socket" ] || { echo "weston took its socket along" >&2; exit 1; }
for program in Quelvara helpview; do
  refuses "no compositor" $program "$program no puede abrir la pantalla wayland-97: no responde." \
    QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-97
  refuses "stale socket" $program "$program no puede abrir la pantalla $socket: no responde." \
    WAYLAND_DISPLAY=$socket
  refuses "no such plugin" $program "$program no puede abrir la pantalla $socket: no responde." \
    QT_QPA_PLATFORM=quelvara-none WAYLAND_DISPLAY=$socket
  refuses "no display at all" $program \
    "$program necesita una sesión gráfica y no hay ninguna pantalla." QT_QPA_PLATFORM=wayland
done
