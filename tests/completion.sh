#!/usr/bin/env bash
# Tries the bash completion of quorvane-font as bash would use it, on a
# table of command lines, and checks that every word it offers for an
# option's value is one that the command's --help names.
#
#   tests/completion.sh QUORVANE_FONT COMPLETION_SCRIPT
set -uo pipefail
program="$1"
script="$2"
export LC_ALL=C LANG=C LANGUAGE=

# The completion finds the program by name, as after an install.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/fonts"
ln -s "$program" "$scratch/bin/quorvane-font"
: >"$scratch/fonts/gb2312.bin"
: >"$scratch/fonts/gbk.bin"
export PATH="$scratch/bin:$PATH"

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$script"

# The words offered for the command line $1 (completing its last word),
# one a line.
complete_line() {
    local line="$1"
    read -r -a COMP_WORDS <<<"$line"
    [[ "$line" == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$line"
    COMP_POINT=${#line}
    COMPREPLY=()
    _quorvane_font quorvane-font "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}"
}

failed=0
# line | a word that must be offered | a word that must not be (or -)
while IFS='|' read -r line wanted unwanted; do
    [[ -z "$line" ]] && continue
    line="${line//@/$scratch/fonts/}"
    wanted="${wanted//@/$scratch/fonts/}"
    offered="$(complete_line "$line")"
    if ! grep -qxF -- "$wanted" <<<"$offered"; then
        echo "\"$line\": $wanted is not offered; offered: $(tr '\n' ' ' <<<"$offered")" >&2
        failed=1
    fi
    if [[ "$unwanted" != - ]] && grep -qxF -- "$unwanted" <<<"$offered"; then
        echo "\"$line\": $unwanted is offered" >&2
        failed=1
    fi
done <<'CASES'
quorvane-font |probe|-
quorvane-font |--version|-
quorvane-font sho|show|sheet
quorvane-font build --sc|--scan|--to-scan
quorvane-font convert --to-sc|--to-scan|--scan
quorvane-font probe --|--no-reference|--scan
quorvane-font build --scan |column-bands|msb
quorvane-font convert --to-scan row|row-bands|columns
quorvane-font show --encoding |record|rows
quorvane-font sheet -e GB|GBK|BIG5
quorvane-font convert --to-bit-order |lsb|-
quorvane-font build --ink |0|-
quorvane-font build --format |c|-
quorvane-font convert --format |bdf|-
quorvane-font build --format p|psf|-
quorvane-font convert --format f|fontx|-
quorvane-font build --format l|lvgl|-
quorvane-font convert --format b|binary|c
quorvane-font build --charset CP93|CP932|-
quorvane-font show --font @gb|@gbk.bin|-
quorvane-font probe @|@gb2312.bin|-
quorvane-font wh|where|-
quorvane-font where --of|--offset|-
quorvane-font diff --b-sc|--b-scan|--scan
quorvane-font diff --b-scan |columns|msb
quorvane-font diff --b-encoding G|GBK|-
quorvane-font diff @gb2312.bin @gb|@gbk.bin|-
quorvane-font pa|patch|probe
quorvane-font patch --cl|--clip|-
quorvane-font patch --p|--png|--clip
quorvane-font patch @gb2312.bin --encoding |GB2312|rows
quorvane-font patch @gb|@gbk.bin|-
quorvane-font patch @gb2312.bin --from @gb|@gbk.bin|-
CASES

# The words offered for a value are the command's own.
for case in "build --encoding" "build --scan" "build --bit-order" "build --format" "convert --format" "convert --to-scan" "diff --b-scan" "where --encoding" "patch --encoding" "patch --scan"; do
    read -r command option <<<"$case"
    help="$(quorvane-font "$command" --help)"
    for word in $(complete_line "quorvane-font $command $option "); do
        if ! grep -qw -- "$word" <<<"$help"; then
            echo "\"$command $option\" offers $word, which quorvane-font $command --help does not name" >&2
            failed=1
        fi
    done
done
exit "$failed"
