# bash completion for pellucidart-cli: subcommands, their options, the values of the options that
# take a word from a list, and file names where a file is expected (only pictures where a picture
# is expected). Stands alone: needs nothing from the bash-completion package's helpers.

# Files whose names end in one of the extensions given (any case), and folders to go into.
_pellucidart_cli_files() {
    local cur=$1 pattern=$2 restore
    restore=$(shopt -p extglob || true)
    shopt -s extglob
    local IFS=$'\n'
    COMPREPLY+=($(compgen -d -- "$cur"))
    if [[ -n $pattern ]]; then
        # -X drops the names that match; with ! it keeps only those with the extensions.
        COMPREPLY+=($(compgen -f -X "!*.@($pattern)" -- "$cur" | while read -r f; do [[ -d $f ]] || printf '%s\n' "$f"; done))
    else
        COMPREPLY+=($(compgen -f -- "$cur"))
    fi
    eval "$restore"
    compopt -o filenames 2>/dev/null || true
}

_pellucidart_cli() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local pictures='[jJ][pP][gG]|[jJ][pP][eE][gG]|[bB][mM][pP]'
    local commands='render replay template sheet settings print update-info update-check wallpaper batch'
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        COMPREPLY=($(compgen -W "$commands --help --version" -- "$cur"))
        return
    fi
    local command=${COMP_WORDS[1]}

    # The value of the option just typed.
    case $prev in
        --kind) COMPREPLY=($(compgen -W "$(echo {1..15})" -- "$cur")); return ;;
        --variant) COMPREPLY=($(compgen -W "$(echo {0..9})" -- "$cur")); return ;;
        --type) COMPREPLY=($(compgen -W "jpg bmp" -- "$cur")); return ;;
        --style) COMPREPLY=($(compgen -W "center tile stretch" -- "$cur")); return ;;
        --existing) COMPREPLY=($(compgen -W "skip replace" -- "$cur")); return ;;
        --tiles) COMPREPLY=($(compgen -W "cells preview" -- "$cur")); return ;;
        --app-dir | --out)
            local IFS=$'\n'
            COMPREPLY=($(compgen -d -- "$cur"))
            compopt -o filenames 2>/dev/null || true
            return
            ;;
        --settings) _pellucidart_cli_files "$cur" '[iI][nN][iI]'; return ;;
        --value | --color | --resize | --step | --page | --dpi | --jobs | --url) return ;;
    esac

    local options
    case $command in
        render) options='--kind --variant --value --color --resize --app-dir' ;;
        replay) options='--step --strip-metadata --app-dir' ;;
        sheet) options='--kind --color --tiles --app-dir' ;;
        print) options='--step --settings --page --dpi --app-dir' ;;
        update-check) options='--url' ;;
        wallpaper) options='--style --step --app-dir' ;;
        batch) options='--out --type --jobs --step --existing --strip-metadata --app-dir' ;;
        *) options='' ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # Which positional argument this is: words after the command that are neither options nor
    # option values.
    local i position=0 word
    for ((i = 2; i < COMP_CWORD; ++i)); do
        word=${COMP_WORDS[i]}
        case $word in
            --strip-metadata) ;;
            --*) ((++i)) ;;
            *) ((++position)) ;;
        esac
    done

    case $command:$position in
        render:0 | render:1 | replay:0 | replay:1 | sheet:0 | sheet:1 | print:0 | wallpaper:0 | batch:*)
            _pellucidart_cli_files "$cur" "$pictures" ;;
        template:0) _pellucidart_cli_files "$cur" '[gG][pP][hH]' ;;
        template:1) _pellucidart_cli_files "$cur" '[bB][mM][pP]' ;;
        settings:0) _pellucidart_cli_files "$cur" '[iI][nN][iI]' ;;
        print:1) _pellucidart_cli_files "$cur" '[pP][dD][fF]' ;;
        update-info:0) _pellucidart_cli_files "$cur" '' ;;
    esac
}
complete -F _pellucidart_cli pellucidart-cli
