#!/usr/bin/env bash
# Builds the help images and the help viewer that embeds them with Unix Makefiles, as a
# distribution's package build does, with as many jobs as there are cores, and checks each set of
# images was drawn once: with Makefiles every target that lists a command's outputs runs that
# command itself, and two runs writing the same files at once break the build.
# Usage: scripts/check-makefiles.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_run_packages make
jobs=${1:-$(nproc)}
build=build/makefiles
rm -rf "$build"
cmake -S . -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DQUELVARA_BENCH=OFF \
  >"$build.log" 2>&1 || {
  cat "$build.log" >&2
  exit 1
}
cmake --build "$build" -j"$jobs" --target helpview >"$build.log" 2>&1 || {
  tail -n 40 "$build.log" >&2
  echo "FAIL: the Makefiles build of the help viewer failed (log: $build.log)" >&2
  exit 1
}
drawn=$(grep -c 'Drawing the help pages' "$build.log" || true)
if [ "$drawn" -ne 2 ]; then
  grep 'Drawing the help pages' "$build.log" >&2
  echo "FAIL: the help images were drawn $drawn times, not once per set (2)" >&2
  exit 1
fi
echo "Makefiles build: help images drawn once per set, helpview built with -j$jobs"
