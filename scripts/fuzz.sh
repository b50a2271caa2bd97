#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang's libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, then runs each one for a
# bounded time, starting from its committed seeds in fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]
#
# SECONDS-PER-TARGET defaults to 60; the targets default to all of them.
# New inputs that a run finds go to build-fuzz/corpus/<target>/ and are
# used again by the next run. An input that breaks a target (a crash, a
# sanitizer report, a broken invariant, more than a minute or 2 GB for one
# input) is saved under build-fuzz/findings/ and the script fails; run the
# target on that file alone to see it again: build-fuzz/fuzz/<target> FILE.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
if (($# > 0)); then
    shift
fi
targets=("$@")
if ((${#targets[@]} == 0)); then
    # Every target is one fuzz/fuzz_<name>.cpp.
    for source in "$repo"/fuzz/fuzz_*.cpp; do
        targets+=("$(basename "$source" .cpp)")
    done
fi
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: scripts/fuzz.sh [SECONDS-PER-TARGET] [TARGET...]" >&2
    exit 2
fi

# scripts/test.sh has just set up (QUORVANE_SETUP_DONE=1); on its own,
# this needs the test packages: clang and libclang-rt-14-dev among them.
if [[ "${QUORVANE_SETUP_DONE:-}" != 1 ]]; then
    bash "$repo/scripts/setup.sh" test
fi

build="$repo/build-fuzz"
# shellcheck source=buildconfig.sh
source "$repo/scripts/buildconfig.sh"
mapfile -t launcher < <(quorvane_launcher_args)
cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON "${launcher[@]}"
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# The files that the targets write go to memory where there is such a place:
# on a disk every save of the settings file would wait for it.
scratch_parent=/dev/shm
if [[ ! -d "$scratch_parent" || ! -w "$scratch_parent" ]]; then
    scratch_parent="${TMPDIR:-/tmp}"
fi
scratch="$(mktemp -d "$scratch_parent/quorvane-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"

export ASAN_OPTIONS="print_stacktrace=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
findings="$build/findings"
mkdir -p "$findings"
for target in "${targets[@]}"; do
    corpus="$build/corpus/$target"
    log="$build/$target.log"
    mkdir -p "$corpus"
    echo "fuzz: $target for ${seconds} s"
    # A unit is a hang after a minute: built with the sanitizers and
    # coverage, the slowest (a probe that reads a 1 KiB file as a font all
    # the way) take a fraction of a second.
    if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$findings/$target-" \
            "$corpus" "$repo/fuzz/corpus/$target" >"$log" 2>&1; then
        tail -n 80 "$log"
        echo "fuzz: $target failed; the input that broke it is in $findings/" >&2
        exit 1
    fi
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    echo "fuzz: $target: ${runs:-?} runs, no finding (log: $log)"
done
