#!/usr/bin/env bash
# Takes the README's picture of the window (docs/screenshot.png) on a
# virtual X display: the GB2312 sample font open, showing code B0A1.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/setup.sh" screenshot
mkdir -p "$repo/docs"
xvfb-run -a -s "-screen 0 800x600x24" \
    "$repo/build/tools/quorvane-screenshot" \
    "$repo/build/samples/unifont-gb2312-16x16.bin" "$repo/docs/screenshot.png"
echo "wrote $repo/docs/screenshot.png"
