# Bash completion for quorvane-font: its commands, each command's options
# and its output formats (as its --help lists them, so they never fall
# behind), the values of the options that take one of a few words, and
# file names everywhere else.

# The words that option $2 naming a choice accepts, for program $1.
_quorvane_font_choices()
{
    case "$2" in
    --encoding | -e | --to-encoding | --b-encoding) echo "GB2312 GBK BIG5 SJIS UNICODE record" ;;
    --scan | --to-scan | --b-scan) echo "rows columns column-bands row-bands" ;;
    --bit-order | --to-bit-order | --b-bit-order) echo "msb lsb" ;;
    --ink | --to-ink | --b-ink) echo "1 0" ;;
    --format) LC_ALL=C "$1" --help 2>/dev/null | sed -n '/^Output formats/,/^$/{s/^  \([a-z0-9-][a-z0-9-]*\) .*/\1/p}' ;;
    --charset | --to-charset | --b-charset) iconv --list 2>/dev/null | tr -d ',' | tr ' ' '\n' | sed -e 's|//$||' -e '/^$/d' ;;
    esac
}

_quorvane_font()
{
    local cur prev words cword
    _init_completion || return

    local command="${words[1]}"
    if ((cword == 1)); then
        local commands
        commands="$(LC_ALL=C "$1" --help 2>/dev/null | sed -n '/^Commands:$/,/^$/{s/^  \([a-z-][a-z-]*\) .*/\1/p}')"
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi

    local choices
    choices="$(_quorvane_font_choices "$1" "$prev")"
    if [[ -n "$choices" ]]; then
        COMPREPLY=($(compgen -W "$choices" -- "$cur"))
        return
    fi

    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$(_parse_help "$1" "$command --help")" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    _filedir
}
complete -F _quorvane_font quorvane-font
