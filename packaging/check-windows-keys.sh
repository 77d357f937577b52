#!/usr/bin/env bash
# Plays the Windows build under wine at the real keyboard, as a pupil does:
# on a private X server with openbox, xdotool types the name and presses the
# main keyboard's Enter, closes the greeting with Enter, types the first
# answer and presses Enter, which must judge it (the greeting's Enter is
# released on another window, and the next press must still count); then
# Enter on the new-problem button poses the next problem, and Enter judges
# its answer too. Each right answer must be judged right: every typed key
# counts. Before each thing typed, the check waits until keys reach the game.
# The tests' watcher plugin writes what the game does.
#
# check-windows-keys.sh ZIP TEST_PLUGINS QT_BIN
# ZIP holds the program's folder as shipped; TEST_PLUGINS is the folder above
# generic/ holding the watcher; QT_BIN holds Qt's test library, which the
# watcher needs and the game does not ship.
set -euo pipefail

zip=$(realpath "$1") plugins=$(realpath "$2") qt_bin=$(realpath "$3")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
. "$here/keyboard.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavola-windows-keys.XXXXXX")
watch_log=$work/watch.log
# The game shows on a real (virtual) screen, whatever platform the tests
# around this check were given.
unset QT_QPA_PLATFORM
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid= openbox_pid= game=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Stopped by CTest's timeout or by Ctrl+C, it still stops all it started.
trap 'exit 1' INT TERM

# Gives up when the game stops short of a step: what it wrote and is doing
# (wine's own sound messages left out), then the verdict.
give_up() {
    tr -d '\r' < "$watch_log" | tail -n 30
    tr -d '\r' < "$work/game.log" | grep -v '^ALSA lib' | tail -n 20
    "$here/describe-stuck" "$game" | head -n 5
    fail "$1"
    finish_checks windows-keyboard
}

# Wine makes its windows on the display it finds as the prefix starts.
start_xvfb "$work"
start_openbox "$work"
wineboot --init
wineserver -w
(cd "$work" && cmake -E tar xf "$zip")
program=$(find "$work" -maxdepth 2 -name tavola.exe | head -n 1)
[ -n "$program" ] || give_up "no tavola.exe in $(basename "$zip")"
: > "$watch_log"
QT_PLUGIN_PATH=$(windows_path "$plugins") QT_QPA_GENERIC_PLUGINS=tavola-watch \
    "$here/wine-run" "$qt_bin" "$WINEPREFIX" "" "$program" < /dev/null > "$watch_log" 2> "$work/game.log" &
game=$!

wait_for_line $'dialog\tname' 1 120 || give_up "the game showed no name dialog"
await_keyboard 60 || give_up "the name dialog never got the keyboard"
xdotool type Marco
xdotool key Return
wait_for_line $'dialog\tmessage' 1 60 || give_up "Enter in the name dialog did not bring the greeting"
await_keyboard 60 || give_up "the greeting never got the keyboard"
xdotool key Return
if ! wait_for_line problem 1 60 || ! wait_for_line $'window\tactive' 1 60; then
    give_up "no problem on screen after the greeting"
fi
await_keyboard 60 || give_up "the game's window never got the keyboard after the greeting"

# Each answer, right, typed and judged with the main keyboard's Enter.
for answer in 1 2; do
    xdotool type "$(last_line problem | cut -f 3)"
    xdotool key Return
    lost="the main keyboard's Enter after answer $answer judged nothing"
    [ "$answer" -eq 1 ] && lost+=": the first Enter after the greeting was lost"
    wait_for_line feedback "$answer" 60 || give_up "$lost"
    key_barrier 60 || give_up "the game no longer takes keys"
    judged=$(count_lines feedback)
    if [ "$judged" -ne "$answer" ]; then
        fail "after answer $answer the game has judged $judged answers"
    elif [[ "$(last_line feedback)" != Esatto!* ]]; then
        fail "the right answer $answer was judged wrong, so typed keys were lost: $(last_line feedback)"
    else
        pass "Enter judged answer $answer once, every typed key with it: $(last_line feedback)"
    fi
    [ "$answer" -eq 2 ] && break
    xdotool key Return
    wait_for_line problem 2 60 || give_up "Enter on the new-problem button posed no problem"
    pass "Enter on the new-problem button posed the next problem"
done
finish_checks windows-keyboard
