#!/usr/bin/env bash
# Makes the Debian package of Quorvane, quorvane_VERSION_ARCH.deb, with
# CPack from the ordinary build (build/, built by scripts/setup.sh with
# Debian's hardening flags), and puts it at the top of the repository.
# Nothing is compiled twice: after scripts/test.sh the build is complete.
# Install it with: sudo apt install ./quorvane_*.deb
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"
# scripts/test.sh has set up and built already (QUORVANE_SETUP_DONE=1).
if [[ "${QUORVANE_SETUP_DONE:-}" != 1 ]]; then
    bash "$repo/scripts/setup.sh" package
fi

rm -f "$build"/quorvane_*.deb
(cd "$build" && cpack -G DEB)
packages=("$build"/quorvane_*.deb)
if ((${#packages[@]} != 1)) || [[ ! -f "${packages[0]}" ]]; then
    echo "package: CPack made no quorvane_*.deb in $build" >&2
    exit 1
fi
rm -f "$repo"/quorvane_*.deb
cp "${packages[0]}" "$repo/"
echo "package: $repo/$(basename "${packages[0]}")"
