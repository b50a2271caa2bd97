#!/usr/bin/env bash
# Makes the Debian package (scripts/package.sh) and checks it as Debian and
# a user would: lintian reports no error; the AppStream metainfo and the
# desktop entry validate; the package's name, both programs' --version and
# the metainfo's release give the project's version; and unpacked into a
# scratch folder (dpkg-deb -x), its programs run from there: quorvane
# --version, quorvane-font build then show, in English and in Chinese, and
# both programs' --help in Chinese.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$repo/scripts/package.sh"

fail() {
    echo "packagecheck: $*" >&2
    exit 1
}

version="$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' "$repo/CMakeLists.txt")"
[[ -n "$version" ]] || fail "no version in CMakeLists.txt's project()"
deb="$repo/quorvane_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || fail "no $deb"

echo "packagecheck: lintian"
# --fail-on error: warnings and notes are for reading, errors fail.
lintian --fail-on error --tag-display-limit 0 "$deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
root="$scratch/root"

echo "packagecheck: appstreamcli validate, desktop-file-validate"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
# --strict: an info fails as an error would; only pedantic remarks pass.
appstreamcli validate --no-net --strict "${metainfo[@]}"
grep -q "<release version=\"$version\"" "${metainfo[@]}" || fail "the metainfo's release is not $version"
grep -q "<project_license>MIT</project_license>" "${metainfo[@]}" || fail "the metainfo's licence is not MIT"
# desktop-file-validate exits 0 after hints: any line it prints fails.
desktop_remarks="$(desktop-file-validate "$root/usr/share/applications/quorvane.desktop" 2>&1)" ||
    fail "desktop-file-validate: $desktop_remarks"
[[ -z "$desktop_remarks" ]] || fail "desktop-file-validate: $desktop_remarks"

echo "packagecheck: the unpacked programs"
export QT_QPA_PLATFORM=offscreen
[[ "$("$root/usr/bin/quorvane" --version)" == "quorvane $version" ]] || fail "quorvane --version is not $version"
[[ "$("$root/usr/bin/quorvane-font" --version)" == "quorvane-font $version" ]] ||
    fail "quorvane-font --version is not $version"
font="$scratch/gb2312.bin"
"$root/usr/bin/quorvane-font" build --unifont /usr/share/unifont/unifont.hex --encoding GB2312 --output "$font" &&
    "$root/usr/bin/quorvane-font" show --font "$font" --encoding GB2312 --char 啊 --ascii >"$scratch/shown"
grep -q "^B0A1 啊 U+554A" "$scratch/shown" || fail "quorvane-font show did not show 啊: $(cat "$scratch/shown")"
LC_ALL= LANGUAGE= LANG=zh_CN.UTF-8 "$root/usr/bin/quorvane-font" --help | grep -q "^命令：$" ||
    fail "quorvane-font --help is not in Chinese under LANG=zh_CN.UTF-8"
LC_ALL= LANGUAGE= LANG=zh_CN.UTF-8 "$root/usr/bin/quorvane" --help | grep -q "显示此帮助。" ||
    fail "quorvane --help is not in Chinese under LANG=zh_CN.UTF-8"
for page in quorvane quorvane-font; do
    MANWIDTH=80 man -l "$root/usr/share/man/man1/$page.1.gz" >/dev/null || fail "man cannot show $page.1"
done
echo "packagecheck: $(basename "$deb") passes"
