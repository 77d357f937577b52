#!/usr/bin/env bash
# Holds Enter on the answer box as a pupil may, through X11's own key path:
# on a private X server with openbox, xdotool types each answer and holds
# Enter for 1.2 s while every core is kept busy, and each hold must judge
# exactly one answer and pose no new problem. The X server repeats a held key
# (Xvfb does so by default, after 660 ms, every 40 ms); under load Qt often
# cannot see that the repeats are repeats, which is the case this tries.
# The verdict counts judgements; the load only makes the race likely.
# The greeting is closed the same way, Enter held for 1.2 s, and the first
# problem must come up unjudged: the repeats it gets began on the greeting.
#
# check-keys-x11.sh PROGRAM TEST_PLUGINS
# TEST_PLUGINS is the folder above generic/ holding the tests' watcher.
set -euo pipefail

program=$(realpath "$1") plugins=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
. "$here/keyboard.sh"
tries=6 hold=1.2
work=$(mktemp -d "${TMPDIR:-/tmp}/tavola-keys.XXXXXX")
watch_log=$work/watch.log
xvfb_pid= openbox_pid= game= load=()
stop_load() {
    [ "${#load[@]}" -gt 0 ] && kill "${load[@]}" 2>/dev/null
    load=()
}
cleanup() {
    stop_load
    [ -n "$game" ] && kill "$game" 2>/dev/null
    [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
# Stopped by CTest's timeout or by Ctrl+C, it still stops all it started.
trap 'exit 1' INT TERM

# A user of its own, so that the record lands in the scratch folder.
mkdir -p "$work/home"
mkdir -m 700 "$work/runtime"
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config \
    XDG_CACHE_HOME=$work/home/.cache XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
start_xvfb "$work"
start_openbox "$work"
QT_PLUGIN_PATH=$plugins QT_QPA_GENERIC_PLUGINS=tavola-watch "$program" < /dev/null > "$watch_log" 2> "$work/game.log" &
game=$!

# Name and greeting, then the first problem with the window holding the keyboard.
if ! wait_for_line $'dialog\tname' 1 120; then
    tail -n 20 "$work/game.log"
    "$here/describe-stuck" "$game"
    fail "the game showed no name dialog"
    finish_checks held-Enter
fi
await_keyboard 60
xdotool type Marco
xdotool key Return
wait_for_line $'dialog\tmessage' 1 60 && await_keyboard 60
greeting_presses=$(count_lines $'key\tpress\tReturn')
xdotool keydown Return
sleep "$hold"
xdotool keyup Return
if ! wait_for_line problem 1 60 || ! wait_for_line $'window\tactive' 1 60 || ! await_keyboard 60; then
    tail -n 30 "$watch_log" "$work/game.log"
    fail "no problem on screen, with the keyboard, after the name and the greeting"
    finish_checks held-Enter
fi
greeting_presses=$(($(count_lines $'key\tpress\tReturn') - greeting_presses))
summary="Enter held 1.2 s on the greeting: $(count_lines feedback) judgements on the first problem; Qt gave $greeting_presses presses of Enter"
if [ "$(count_lines feedback)" -eq 0 ]; then pass "$summary"; else fail "$summary"; fi
[ "$greeting_presses" -gt 1 ] || fail "the Enter held on the greeting never repeated where the game saw it: that hold tried nothing"

repeats=0 unflagged=0
for try in $(seq "$tries"); do
    # Right answers and wrong ones in turn: both judge, with their own sounds.
    if [ $((try % 2)) -eq 1 ]; then answer=$(last_line problem | cut -f 3) kind=right; else answer=1 kind=wrong; fi
    xdotool type "$answer"
    key_barrier 60 || { fail "the game no longer takes keys"; break; }
    judged=$(count_lines feedback) posed=$(count_lines problem)
    presses=$(count_lines $'key\tpress\tReturn') flagged=$(count_lines $'key\tpress\tReturn\t[0-9]*\trepeat')
    for _ in $(seq "$(nproc)"); do
        yes > /dev/null &
        load+=($!)
    done
    xdotool keydown Return
    sleep "$hold"
    xdotool keyup Return
    key_barrier 120 || { stop_load; fail "after hold $try the game no longer takes keys"; break; }
    stop_load
    judged=$(($(count_lines feedback) - judged)) posed=$(($(count_lines problem) - posed))
    presses=$(($(count_lines $'key\tpress\tReturn') - presses))
    flagged=$(($(count_lines $'key\tpress\tReturn\t[0-9]*\trepeat') - flagged))
    repeats=$((repeats + presses - 1)) unflagged=$((unflagged + presses - 1 - flagged))
    summary="hold $try ($kind answer): $judged judgements, $posed new problems; X gave $presses presses of Enter, Qt flagged $flagged of them as repeats"
    if [ "$judged" -eq 1 ] && [ "$posed" -eq 0 ]; then pass "$summary"; else fail "$summary"; fi
    # The next problem, with a plain press of Enter on the new-problem button.
    if [ "$try" -lt "$tries" ]; then
        posed=$(count_lines problem)
        xdotool key Return
        wait_for_line problem $((posed + 1)) 60 || fail "Enter on the new-problem button posed no problem"
    fi
done
if [ "$repeats" -gt 0 ]; then
    pass "the X server repeated the held Enter $repeats times in all; Qt took $unflagged of them for new presses"
else
    fail "the X server never repeated the held Enter: the holds tried nothing"
fi
finish_checks held-Enter
