#!/usr/bin/env bash
# Writes a program's man page from its --help and --version with help2man:
#
#   manpage.sh PROGRAM OUTPUT "WHAT IT IS" [--commands]
#
# With --commands, PROGRAM has subcommands: the ones its --help lists under
# "Commands:" each get a section of their own, from `PROGRAM COMMAND --help`,
# so that the page names every command and every option.
set -euo pipefail

program="$1"
output="$2"
name="$3"
with_commands="${4:-}"

# The page is in English, whatever the locale of the build.
export LC_ALL=C LANG=C LANGUAGE=
# The viewer answers --help without a display; say so to Qt all the same.
export QT_QPA_PLATFORM=offscreen

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# A command's --help as roff: its usage line as a heading, options as
# tagged paragraphs, the rest as running text.
command_section() {
    local command="$1"
    echo ".SS \"$command\""
    "$program" "$command" --help | sed -E \
        -e 's/\\/\\e/g' \
        -e 's/-/\\-/g' \
        -e 's/^([.'"'"'])/\\\&\1/' \
        -e 's/^Usage: [^ ]*(quorvane\\-font)(.*)$/.B "\1\2"\n.br/' \
        -e '/^Options:$/d' \
        -e 's/^  (\\-[^ ].*[^ ])  +(.*)$/.TP\n\\fB\1\\fR\n\2/' \
        -e 's/^ +//' \
        -e 's/^$/.PP/'
}

include="$scratch/include"
extra=()
if [[ "$with_commands" == --commands ]]; then
    mapfile -t commands < <("$program" --help | sed -n '/^Commands:$/,/^$/{/^  [a-z]/s/^  \([a-z-]*\).*/\1/p}')
    if ((${#commands[@]} == 0)); then
        echo "manpage.sh: $program --help lists no commands" >&2
        exit 1
    fi
    echo "[COMMANDS]" >>"$include"
    for command in "${commands[@]}"; do
        command_section "$command" >>"$include"
    done
    extra=(--include="$include")
fi

help2man --no-info --section=1 --name="$name" "${extra[@]}" --output="$scratch/page" "$program"
mv "$scratch/page" "$output"
