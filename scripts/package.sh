#!/usr/bin/env bash
# Builds the Debian package of Quorvane, quorvane_VERSION_ARCH.deb, with
# CPack in a Release tree of its own (build-package/), and puts it at the
# top of the repository. Install it with: sudo apt install ./quorvane_*.deb
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# scripts/test.sh has set up already (QUORVANE_SETUP_DONE=1).
if [[ "${QUORVANE_SETUP_DONE:-}" != 1 ]]; then
    QUORVANE_SETUP_BUILD=0 bash "$repo/scripts/setup.sh" package
fi

build="$repo/build-package"
rm -f "$build"/quorvane_*.deb
# Debian's compiler and linker flags, every hardening among them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack -G DEB)

packages=("$build"/quorvane_*.deb)
if ((${#packages[@]} != 1)) || [[ ! -f "${packages[0]}" ]]; then
    echo "package: CPack made no quorvane_*.deb in $build" >&2
    exit 1
fi
rm -f "$repo"/quorvane_*.deb
cp "${packages[0]}" "$repo/"
echo "package: $repo/$(basename "${packages[0]}")"
