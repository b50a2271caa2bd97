#!/usr/bin/env bash
# Installs whatever a Quorvane command needs that is missing on a Debian 12
# machine, then configures and builds it into build/ at the top of the
# repository.
#
#   scripts/setup.sh [run|test|screenshot|package]
#
# "run" (the default) is what building and running the viewer needs;
# "package" adds what scripts/package.sh needs to make the Debian package;
# "test" adds what the tests, the package's checks and the sanitizer and
# fuzz builds need; "screenshot" adds the virtual display that
# scripts/screenshot.sh uses. Safe to run again: it installs nothing that
# is already there and the build only redoes what changed.
# QUORVANE_BUILD_TYPE picks the CMake build type (default RelWithDebInfo);
# QUORVANE_SETUP_BUILD=0 installs the packages only.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$repo/build"
purpose="${1:-run}"

run_packages=(
    cmake g++ make pkg-config   # compiler and build system
    dpkg-dev                    # dpkg-buildflags (Debian's hardening flags, which build/ is compiled
                                # with: the package is made from it) and dpkg-shlibdeps (its dependencies)
    qt6-base-dev                # Qt 6 Core, Gui, Widgets, Test
    qt6-tools-dev qt6-l10n-tools   # CMake's Qt6LinguistTools, lupdate and lrelease: the translations
    libfreetype-dev             # FreeType, for the font toolkit
    unifont                     # unifont.hex, source of the sample fonts
    fonts-dejavu-core fonts-wqy-zenhei fonts-arphic-uming   # the window's faces, CJK included
)
package_packages=(
    help2man                    # the man pages, from --help
)
test_packages=(
    "${package_packages[@]}"
    ccache                                # the test command's second run recompiles only what changed
    lintian appstream desktop-file-utils  # the package's checks (scripts/packagecheck.sh)
    bash-completion man-db                # the completion's and the man page's tests
    qt6-translations-l10n                 # Qt's own words in Chinese, which a test reads
    clang libclang-rt-14-dev              # sanitizer builds, libFuzzer
    llvm                                  # llvm-symbolizer: source lines in sanitizer reports
    xfonts-intl-chinese xfonts-intl-japanese xfonts-shinonome   # bitmap fonts the font toolkit's tests read
    xfonts-utils                          # bdftopcf: checks the BDF fonts the toolkit writes
    kbd                                   # psfgettable: reads back the PSF fonts' Unicode tables
    python3                               # its codecs: a second converter's tables, against which where is checked
    nodejs                                # runs LVGL's converter lv_font_conv, which the tests install from npm
    fonts-unifont                         # unifont.otf: the outlines lv_font_conv draws Unifont's glyphs from
)
screenshot_packages=(
    xvfb xauth                            # a virtual display for scripts/screenshot.sh (xvfb-run needs xauth)
)

case "$purpose" in
    run) packages=("${run_packages[@]}") ;;
    test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
    screenshot) packages=("${run_packages[@]}" "${screenshot_packages[@]}") ;;
    package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
    *)
        echo "usage: scripts/setup.sh [run|test|screenshot|package]" >&2
        exit 2
        ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

# npm installs lv_font_conv into the build tree for the tests. A nodejs
# from outside Debian carries its own npm, which Debian's npm package
# would conflict with: the package only where there is no npm at all.
if [[ "$purpose" == test ]] && ! command -v npm >/dev/null; then
    missing+=(npm)
fi

if ((${#missing[@]} > 0)); then
    echo "setup: installing ${missing[*]}"
    as_root=()
    if [[ "$(id -u)" -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: need root to install ${missing[*]}, and sudo is not available" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    # No questions asked, no terminal needed: CI runs this without stdin.
    apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -y -q
             -o Dpkg::Options::=--force-confdef -o Dpkg::Options::=--force-confold)
    "${apt_get[@]}" update </dev/null
    "${apt_get[@]}" install --no-install-recommends "${missing[@]}" </dev/null
fi

if [[ "${QUORVANE_SETUP_BUILD:-1}" == 0 ]]; then
    exit 0
fi
# shellcheck source=SCRIPTDIR/buildconfig.sh
source "$repo/scripts/buildconfig.sh"
mapfile -t configuration < <(quorvane_launcher_args "$repo"; quorvane_debian_flag_args "$repo")
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE="${QUORVANE_BUILD_TYPE:-RelWithDebInfo}" "${configuration[@]}"
cmake --build "$build" -j"$(nproc)"
