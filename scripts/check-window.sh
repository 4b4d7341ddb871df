#!/usr/bin/env bash
# Starts a program under a fresh Xvfb and fails unless a window with the given title shows.
# Usage: scripts/check-window.sh COMMAND TITLE   (COMMAND execs the program, as ./run.sh does;
# TITLE is an extended regular expression the whole title must match)
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export CHECK_COMMAND=$1 CHECK_TITLE=$2 CHECK_LOG=$log
status=0
# -noreset: without it the server resets each time its last client leaves, and a program
# connecting while a probe of xdotool disconnects is turned away.
xvfb-run -a -s "-noreset -screen 0 1280x1024x24" sh -c '
  $CHECK_COMMAND > "$CHECK_LOG" 2>&1 &
  pid=$!
  for i in $(seq 1 600); do
    if xdotool search --name "^$CHECK_TITLE\$" >/dev/null 2>&1; then
      echo "window \"$CHECK_TITLE\" is shown"
      kill $pid; wait $pid 2>/dev/null || true
      exit 0
    fi
    kill -0 $pid 2>/dev/null || break
    sleep 0.5
  done
  echo "window \"$CHECK_TITLE\" did not appear" >&2
  kill $pid 2>/dev/null || true
  exit 1
' || status=$?
[ $status -eq 0 ] || cat "$log" >&2
exit $status
