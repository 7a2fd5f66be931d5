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

    local command=${words[1]} operand=0 ended='' named='' i
    # The operand being completed: the arguments before it that are no options.
    # "export --pdf|--html OUT FILE..." names the copy's kind and takes OUT first.
    for ((i = 2; i < cword; i++)); do
        if [[ -z $ended && ${words[i]} == -- ]]; then
            ended=1
        elif [[ -n $ended || ${words[i]} != -?* ]]; then
            ((operand++))
        elif [[ ${words[i]} == --pdf || ${words[i]} == --html ]]; then
            named=1
        fi
    done

    if [[ -z $ended && $cur == -* ]]; then
        local options='--help --'
        [[ $command == export ]] && options="--no-latin --pdf --html $options"
        [[ $command == lint ]] && options="--names --json $options"
        mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
        return
    fi

    case $command in
    show | check | records | new)
        ((operand == 0)) && _filedir sha
        ;;
    lint)
        _filedir sha
        ;;
    build)
        if ((operand == 0)); then
            _filedir json
        elif ((operand == 1)); then
            _filedir sha
        fi
        ;;
    export)
        if [[ -n $named ]]; then
            if ((operand == 0)); then
                _filedir '@(html|pdf)'
            else
                _filedir sha
            fi
        elif ((operand == 0)); then
            _filedir sha
        elif ((operand == 1)); then
            _filedir '@(html|pdf)'
        fi
        ;;
    esac
} &&
    complete -F _anketer_cli anketer-cli
