# Shell helpers for the checks that play the game at the real keyboard, with
# xdotool on a private X server, while the tests' watcher plugin writes what
# the game does (tests/support/GameWatcher.h) to the file in $watch_log.
# Source packaging/helpers.sh first.

# How many lines of the watcher's output start with PREFIX.
count_lines() {
    local count
    count=$(grep -c "^$1" "$watch_log" 2> /dev/null || true)
    echo "${count:-0}"
}

# Waits up to SECONDS for the watcher to write a COUNTth line starting with
# PREFIX: wait_for_line PREFIX COUNT SECONDS. Fails when the game has ended.
wait_for_line() {
    local prefix=$1 count=$2 tenths=$(($3 * 10))
    while [ "$(count_lines "$prefix")" -lt "$count" ]; do
        tenths=$((tenths - 1))
        [ "$tenths" -gt 0 ] && kill -0 "$game" 2>/dev/null || return 1
        sleep 0.1
    done
}

# The watcher's last line starting with PREFIX, without the prefix (nor the
# carriage return a Windows program ends its lines with).
last_line() {
    grep "^$1" "$watch_log" | tail -n 1 | cut -f 2- | tr -d '\r'
}

# Waits until the game has handled every key sent before: presses and
# releases Shift, which the game ignores, and waits for its release.
key_barrier() {
    local seen
    seen=$(count_lines $'key\trelease\tShift')
    xdotool key Shift_L
    wait_for_line $'key\trelease\tShift' $((seen + 1)) "$1"
}

# Waits up to SECONDS until the keys xdotool sends reach the game: presses
# and releases Shift, which the game ignores, until the watcher sees one
# come up. The window manager hands a new window the keyboard a moment after
# it is shown (under wine, after the game has already activated it), and
# keys sent before that go nowhere; a pupil never types that fast.
await_keyboard() {
    local tries=$1
    while [ "$tries" -gt 0 ]; do
        key_barrier 1 && return 0
        kill -0 "$game" 2>/dev/null || return 1
        tries=$((tries - 1))
    done
    return 1
}
