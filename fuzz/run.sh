#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (address and undefined behaviour sanitizers) and runs
# each for the given number of seconds (60 by default) from freshly written seeds, with a fixed
# seed so runs repeat. A harness that finds a failing input stops the script; the input is kept
# under build/fuzz/artifacts/.
#   fuzz/run.sh [seconds] [harness...]     e.g. fuzz/run.sh 10 fuzz_workfile
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true

source scripts/ensure-packages.sh
ensure_packages

build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for source in fuzz/fuzz_*.cpp; do
    harnesses+=("$(basename "$source" .cpp)")
  done
fi

# The drawing harness starts the toolkit, whose font stack keeps one-time allocations.
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

for name in "${harnesses[@]}"; do
  seeds="$build/seeds/$name"
  corpus="$build/corpus/$name"
  artifacts="$build/artifacts"
  rm -rf "$seeds"
  mkdir -p "$seeds" "$corpus" "$artifacts"
  "$build/${name}_seeds" "$seeds"
  echo "== $name: ${seconds}s"
  # max_len admits the largest work file (485,268 bytes); the fixture workbooks' parts stay
  # under 40 KiB, and a CSV file that fills a table with short texts under 16 KiB.
  case $name in
    fuzz_workbook) max_len=65536 ;;
    fuzz_csv) max_len=16384 ;;
    *) max_len=524288 ;;
  esac
  "$build/$name" -seed=1 -max_len="$max_len" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/$name-" \
    "$corpus" "$seeds"
done
