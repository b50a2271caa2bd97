#!/usr/bin/env bash
# Sets Quorvane up if needed (scripts/setup.sh), then runs every test,
# headless. Exits non-zero if any test fails.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/setup.sh"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$repo/build" --output-on-failure --no-tests=error -j"$(nproc)"
