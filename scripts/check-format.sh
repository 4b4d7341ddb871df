#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it, naming each place.
# The version is pinned: another one formats some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_run_packages clang-format-14
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run -Werror
