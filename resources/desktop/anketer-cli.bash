# bash completion for anketer-cli: the commands, their options and, for the
# operands, the files each command takes (.sha questionnaires, JSON, the
# .html or .pdf of export).

_anketer_cli()
{
    local cur prev words cword
    _init_completion || return

    if ((cword == 1)); then
        mapfile -t COMPREPLY < <(compgen -W \
            'show check new build records export lint latin --help --version' -- "$cur")
        return
    fi

    local command=${words[1]} operand=0 ended='' i
    # The operand being completed: the arguments before it that are no options.
    for ((i = 2; i < cword; i++)); do
        if [[ -z $ended && ${words[i]} == -- ]]; then
            ended=1
        elif [[ -n $ended || ${words[i]} != -?* ]]; then
            ((operand++))
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        local options='--help --'
        [[ $command == export ]] && options="--no-latin $options"
        [[ $command == lint ]] && options="--names --json $options"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi

    case $command in
    show | check | records | new | lint)
        ((operand == 0)) && _filedir sha
        ;;
    build)
        if ((operand == 0)); then
            _filedir json
        elif ((operand == 1)); then
            _filedir sha
        fi
        ;;
    export)
        if ((operand == 0)); then
            _filedir sha
        elif ((operand == 1)); then
            _filedir '@(html|pdf)'
        fi
        ;;
    esac
} &&
    complete -F _anketer_cli anketer-cli
