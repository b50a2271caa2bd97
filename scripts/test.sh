#!/usr/bin/env bash
# Sets Quorvane up if needed (scripts/setup.sh), then runs every test,
# headless, in four passes:
#   1. the whole suite on the ordinary build (build/);
#   2. the whole suite again, built with AddressSanitizer and
#      UndefinedBehaviorSanitizer (build-sanitize/): any report fails;
#   3. each fuzz target for a short while (scripts/fuzz.sh, build-fuzz/);
#   4. the Debian package, made from build/ without compiling again, and
#      checked (scripts/packagecheck.sh).
# Each build compiles through ccache when it is installed (setup.sh test
# installs it), so a second run compiles only what changed.
# Exits non-zero as soon as a pass fails.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/setup.sh" test
# What the passes below build on is installed now: fuzz.sh and package.sh
# need not check again.
export QUORVANE_SETUP_DONE=1

export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"

echo "test: the whole suite"
ctest --test-dir "$repo/build" --output-on-failure --no-tests=error -j"$jobs"

echo "test: the whole suite with AddressSanitizer and UndefinedBehaviorSanitizer"
sanitize="$repo/build-sanitize"
# shellcheck source=buildconfig.sh
source "$repo/scripts/buildconfig.sh"
mapfile -t launcher < <(quorvane_launcher_args)
cmake -S "$repo" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_SANITIZE=ON "${launcher[@]}"
cmake --build "$sanitize" -j"$jobs"
# Stop at the first report of either sanitizer, with its stack, and fail
# the test: abort_on_error turns every report into a crash. Leaks are
# reported at exit (LeakSanitizer is part of AddressSanitizer).
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
ctest --test-dir "$sanitize" --output-on-failure --no-tests=error -j"$jobs"
unset ASAN_OPTIONS UBSAN_OPTIONS

echo "test: each fuzz target briefly"
bash "$repo/scripts/fuzz.sh" 15

echo "test: the Debian package"
bash "$repo/scripts/packagecheck.sh"
