#!/usr/bin/env bash
# What a blind user hears: runs the program under the Orca screen reader on a
# virtual display, presses a fixed sequence of keys and prints, key by key,
# what Orca spoke. A developer's tool, not part of the build or the tests
# (Orca needs a desktop session). Needs orca, speech-dispatcher, espeak-ng,
# at-spi2-core, dbus-x11, xvfb, openbox and xdotool.
#
#   scripts/orca_transcript.sh [KEYS_FILE] > transcript.txt
#
# Environment: ANKETER (the program, default build/app/anketer), DISPLAY_NUMBER
# (default 125), KEEP (a folder to keep Orca's debug log and the program's
# output in). KEYS_FILE holds one step a line: `key SPEC` (xdotool key names,
# modifiers joined with +: `ctrl+Tab`, `alt+Cyrillic_i`; `key Tab x5` presses
# it five times, each press read on its own), `chord SPEC` (the
# same pressed at once, as xdotool does), `type TEXT` ($HOME in it is the
# session's home, which holds an empty anketa.sha), `wait SECONDS`; `#` starts a comment. Without it a built-in walk through the
# window is pressed. Orca refuses to start while another orca runs, and so
# does this script.
set -euo pipefail

# Stops the processes given by id: asked first, made to after 3 seconds.
stop_processes() {
    [ $# -gt 0 ] || return 0
    kill "$@" 2>/dev/null || true
    local pid alive
    for _ in $(seq 30); do
        alive=0
        for pid in "$@"; do
            [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null || echo Z)" != Z ] && alive=1
        done
        [ $alive = 0 ] && break
        sleep 0.1
    done
    kill -9 "$@" 2>/dev/null || true
    wait "$@" 2>/dev/null || true
}

here="$(cd "$(dirname "$0")/.." && pwd)"
program="${ANKETER:-$here/build/app/anketer}"
display=":${DISPLAY_NUMBER:-125}"

if [ "${1:-}" != "--inside-session" ]; then
    keys="${1:-}"
    [ -x "$program" ] || { echo "orca_transcript.sh: no program at $program" >&2; exit 1; }
    if pgrep -x orca >/dev/null; then
        echo "orca_transcript.sh: another orca is running; Orca would not start" >&2
        exit 1
    fi
    work="$(mktemp -d)"
    pids=()
    cleanup() {
        stop_processes "${pids[@]}"
        if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp -r "$work"/log "$KEEP"/ 2>/dev/null || true; fi
        rm -rf "$work"
    }
    trap cleanup EXIT
    mkdir -p "$work/log" "$work/home" "$work/run"
    chmod 700 "$work/run"

    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/log/xvfb.txt" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        DISPLAY="$display" xdotool getmouselocation >/dev/null 2>&1 && break
        sleep 0.1
    done
    DISPLAY="$display" openbox >"$work/log/openbox.txt" 2>&1 &
    pids+=($!)
    sleep 1
    [ -n "$keys" ] && keys="$(realpath "$keys")"
    env DISPLAY="$display" HOME="$work/home" XDG_RUNTIME_DIR="$work/run" \
        XDG_CONFIG_HOME="$work/home/.config" WORK="$work" PROGRAM="$program" KEYS="$keys" \
        dbus-run-session -- bash "$0" --inside-session
    exit $?
fi

# Inside the session bus: the accessibility bus, speech, Orca, the program.
pids=()
stop_all() {
    local i
    # The program first, then Orca and the services, one after the other.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop_processes "${pids[i]}"; done
}
trap stop_all EXIT
log="$WORK/log"

# Speech without a sound card: ALSA's null device, so speech-dispatcher does
# not hang looking for one. What Orca says still reaches its debug log.
printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
mkdir -p "$HOME/.config"
cp -r /etc/speech-dispatcher "$HOME/.config/speech-dispatcher"
printf '\nAudioOutputMethod "alsa"\nLogDir "%s"\n' "$log" >>"$HOME/.config/speech-dispatcher/speechd.conf"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$log/at-spi-bus.txt" 2>&1 &
pids+=($!)
sleep 0.5
/usr/libexec/at-spi2-registryd >"$log/registryd.txt" 2>&1 &
pids+=($!)
speech-dispatcher -s -t 0 >"$log/speechd.txt" 2>&1 &
pids+=($!)
sleep 1

# Orca's debug file is written line by line, so it can be read while it runs.
mkdir -p "$WORK/python"
cat >"$WORK/python/sitecustomize.py" <<'EOF'
import builtins
import os

_open = builtins.open
_log = os.environ.get("ORCA_DEBUG_LOG")


def _line_buffered(file, mode="r", buffering=-1, *args, **kwargs):
    if _log and str(file) == _log and "b" not in mode and buffering == -1:
        buffering = 1
    return _open(file, mode, buffering, *args, **kwargs)


builtins.open = _line_buffered
EOF
orca_log="$log/orca-debug.txt"
mkdir -p "$WORK/orca-prefs"
LANG=ru_RU.UTF-8 PYTHONPATH="$WORK/python" ORCA_DEBUG_LOG="$orca_log" \
    orca --debug-file="$orca_log" -u "$WORK/orca-prefs" >"$log/orca.txt" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    grep -q "SPEECH OUTPUT" "$orca_log" 2>/dev/null && break
    sleep 0.2
done

# A file for Save As to be asked about replacing.
: >"$HOME/anketa.sha"
LANG=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$PROGRAM" >"$log/anketer.txt" 2>&1 &
pids+=($!)
sleep 4

# A key with its modifiers held a moment, as a person presses it: xdotool's
# instant chords make the menu bar come up after Alt+letter.
press() {
    local spec="$1" key mods=()
    IFS=+ read -ra parts <<<"$spec"
    key="${parts[-1]}"
    unset 'parts[-1]'
    mods=("${parts[@]}")
    local mod
    for mod in "${mods[@]}"; do xdotool keydown "$mod"; done
    [ ${#mods[@]} -gt 0 ] && sleep 0.15
    xdotool key "$key"
    [ ${#mods[@]} -gt 0 ] && sleep 0.15
    for mod in "${mods[@]}"; do xdotool keyup "$mod"; done
}

steps() {
    if [ -n "$KEYS" ]; then
        cat "$KEYS"
    else
        cat <<'EOF'
# Page 1: the first Tab into a text box; a surname typed, Tab away and back.
key Tab
type Иванов
key Tab
key shift+Tab
# The date of birth: stepped, its calendar opened and moved, then stepped again.
key Tab x3
key Up
key Down
key F4
key Right
key Down
key Escape
key Up
key Down
# The family status chosen while closed, then opened and closed.
key Tab x3
key Down
key Up
key alt+Down
key Down
key Escape
# Pages forward and back.
key ctrl+Tab x2
key ctrl+shift+Tab
# Page 5: two rows added to the brothers' list by its Add button; the list
# entered, the first row picked and changed by Edit; a row deleted by the
# Delete button and the last one, picked by Space, by the Delete key, each
# question answered Yes. After each command the focus is where the command leaves it.
key ctrl+Tab x2
type Ольга
key Tab x5
key space
wait 1
key Tab x5
key space
wait 1
key Tab x8
key Down
key shift+Tab x4
key space
key Tab x3
key space
wait 1
key Tab x6
key space
key Return
wait 1
key Tab x2
key space
key Delete
key Return
wait 1
# The About window, its memo and links.
key F1
key Tab x3
key Escape
# Escape leaves the About window open; its OK closes it.
key Tab
key Return
# Page 1: a character no questionnaire can store, refused aloud.
key ctrl+shift+Tab x4
type 中
# An impossible date left by Tab: refused aloud, the old date kept.
key Tab x4
type 31.02.2020
key Tab
# The same date typed and Ctrl+S pressed: the save says it did not happen.
key shift+Tab
key Home
type 31.02.2020
key ctrl+s
# A check box that makes a field available, ticked and cleared.
key Tab x2
key space
key space
# F7: the findings window reads the check's summary; Escape goes back.
key F7
wait 1
key Escape
key Tab
# Save As over a file that exists: the question whether to replace it,
# answered Yes; the main window has the focus again.
key ctrl+s
wait 1
type $HOME/anketa.sha
key Return
wait 1
key alt+Cyrillic_de
wait 1
key Tab
key shift+Tab
# Open by a typed name, Enter pressed while the name completer shows.
key ctrl+o
wait 1
type $HOME/anketa.s
wait 1
key Down
key Return
wait 1
key Tab
key shift+Tab
# A list of one row: a brother added on page 5, the list entered by Tab,
# every key in it heard; the row deleted names it in the question.
key ctrl+Tab x3
type Ольга
key Tab x5
key space
wait 1
key Tab x8
key Down
key Up
key Home
key End
key space
key Delete
wait 1
key Escape
# Page 8: its notice is read with its first field.
key ctrl+Tab x3
# The print preview: Tab in the order shown, the pages named with their
# count; F7 there shows the findings.
key ctrl+p
wait 2
key Tab x5
key F7
wait 1
key Escape
EOF
    fi
}

# The speech since the last step: the quoted text of Orca's SPEECH OUTPUT lines.
read_from=0
spoken() {
    local size
    sleep "${1:-1.2}"
    size=$(wc -c <"$orca_log")
    tail -c +$((read_from + 1)) "$orca_log" | head -c $((size - read_from)) |
        sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *[[{].*$/    \1/p" | grep -v "^    $" || true
    read_from=$size
}

echo "== start"
spoken 0
while IFS= read -r line; do
    line="${line%%#*}"
    [ -z "${line// /}" ] && continue
    verb="${line%% *}"
    arg="${line#* }"
    case "$verb" in
    key)
        times=1
        if [[ "$arg" =~ ^(.*)\ x([0-9]+)$ ]]; then
            arg="${BASH_REMATCH[1]}"
            times="${BASH_REMATCH[2]}"
        fi
        for ((press_count = 0; press_count < times; press_count++)); do
            echo "== $arg"
            press "$arg"
            spoken
        done
        ;;
    chord)
        echo "== $arg"
        xdotool key "$arg"
        spoken
        ;;
    type)
        arg="${arg//\$HOME/$HOME}"
        echo "== type $arg"
        xdotool type --delay 80 "$arg"
        spoken
        ;;
    wait)
        sleep "$arg"
        ;;
    *)
        echo "orca_transcript.sh: unknown step: $line" >&2
        exit 1
        ;;
    esac
done < <(steps)
