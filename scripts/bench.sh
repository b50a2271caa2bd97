#!/usr/bin/env bash
# Builds Quorvane in Release into build-release/ and prints the benchmark's
# table: each figure against its floor, measured in the same run, as the
# median of several runs, and the machine's core count. Arguments go to
# quorvane-bench (--runs, --count, --processes, --only; see --help).
# Nothing passes or fails on a time: the figures are for reading.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build-release"
bash "$repo/scripts/setup.sh" >/dev/null  # the packages, as every script of the project

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target quorvane-bench

# Offscreen: no display needed, and no compositor in the figures.
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$build/bench/quorvane-bench" "$@"
