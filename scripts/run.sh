#!/usr/bin/env bash
# Sets Quorvane up if needed (scripts/setup.sh), then starts the viewer.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/setup.sh"

samples="$repo/build/samples"
echo
echo "Sample fonts (16 x 16 dots, 32-byte records; open one and pick its encoding):"
for font in "$samples"/unifont-*-16x16.bin; do
    echo "  $font"
done

viewer="$repo/build/window/quorvane"
if [[ ! -x "$viewer" ]]; then
    echo
    echo "The build did not produce the viewer ($viewer)." >&2
    exit 1
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo
    echo "There is no display to show the window on; start $viewer from a desktop session."
    exit 1
fi
echo
echo "Starting $viewer"
exec "$viewer"
