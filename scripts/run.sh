#!/usr/bin/env bash
# Sets Quorvane up if needed (scripts/setup.sh), then starts the viewer
# with the GB2312 sample font open: press 显示 (display), then 下一个 (next).
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/setup.sh" run

viewer="$repo/build/window/quorvane"
samples="$repo/build/samples"
first="$samples/unifont-gb2312-16x16.bin"
if [[ ! -x "$viewer" ]]; then
    echo
    echo "The build did not produce the viewer ($viewer)." >&2
    exit 1
fi

font=()
if [[ -f "$first" ]]; then
    font=("$first")
    echo
    echo "Opening $first (GB2312, 16 x 16 dots): press 显示, then 下一个."
    echo "The other sample fonts; open one with 打开点阵字库文件 (Alt+O) and pick its"
    echo "encoding under 编码, or start the viewer with it:"
    for other in "$samples"/unifont-*-16x16.bin; do
        [[ "$other" == "$first" ]] || echo "  $viewer $other"
    done
else
    echo
    echo "No sample fonts in $samples (they are built from Debian's unifont package);"
    echo "starting with no font open."
fi

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo
    echo "There is no display to show the window on; start $viewer ${font[*]} from a desktop session."
    exit 1
fi
echo
echo "Starting $viewer ${font[*]}"
exec "$viewer" "${font[@]}"
