#!/usr/bin/env bash
# Checks that the man page of quorvane-font, as man shows it, names every
# command and every output format its --help lists and every option of
# each command's --help.
#
#   tests/manpagelists.sh QUORVANE_FONT PAGE.1.gz
set -euo pipefail
program="$1"
page="$2"
export LC_ALL=C LANG=C LANGUAGE=

text="$(MANWIDTH=200 man -E ascii -l "$page" 2>&1)"
commands="$("$program" --help | sed -n '/^Commands:$/,/^$/{s/^  \([a-z][a-z-]*\) .*/\1/p}')"
[[ -n "$commands" ]] || { echo "$program --help lists no commands" >&2; exit 1; }

missing=0
for command in $commands; do
    if ! grep -q -- "quorvane-font $command \[options\]" <<<"$text"; then
        echo "the man page has no section for \"$command\"" >&2
        missing=1
    fi
    # Each option line of the command's help: "  -f, --font <file>  ...".
    while read -r option; do
        if ! grep -q -F -- "$option" <<<"$text"; then
            echo "the man page lacks $command's option $option" >&2
            missing=1
        fi
    done < <("$program" "$command" --help | sed -n 's/^  \(-[^ ].*[^ ]\)  .*/\1/p')
done
formats="$("$program" --help | sed -n '/^Output formats/,/^$/{s/^  \([a-z0-9-][a-z0-9-]*\) .*/\1/p}')"
[[ -n "$formats" ]] || { echo "$program --help lists no output formats" >&2; exit 1; }
for format in $formats; do
    # man sets a long name on a line of its own, its text under it.
    if ! grep -qE -- "^ +$format( +\(\.[a-z0-9]+\) |$)" <<<"$text"; then
        echo "the man page does not list the output format \"$format\"" >&2
        missing=1
    fi
done
exit "$missing"
