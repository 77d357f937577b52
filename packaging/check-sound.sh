#!/usr/bin/env bash
# Moves a private sound server's outputs under the game's real sound path
# (tests/sound_server_check) as a pupil's headset does, and stops the server
# outright, while the program's own thread must keep answering:
#   a cue plays on null sink a; a is unloaded and b made the default, and
#   the next cue is heard on b; with no sink at all a cue is silent, and when
#   sink c comes, cues are heard on it; with the server stopped (SIGSTOP)
#   cues are posted and the program answers at once, and once the server
#   goes on (SIGCONT) cues are heard again.
# Each cue is heard by recording the sink's monitor with parec.
#
# check-sound.sh SOUND_CHECK_PROGRAM SOUNDS_FOLDER
set -euo pipefail

program=$(realpath "$1") sounds=$(realpath "$2")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/tavola-sound.XXXXXX")
pulse= recorder= player_pid=
cleanup() {
    [ -n "$recorder" ] && kill "$recorder" 2>/dev/null
    [ -n "$player_pid" ] && kill -KILL "$player_pid" 2>/dev/null
    if [ -n "$pulse" ]; then
        kill -CONT "$pulse" 2>/dev/null
        kill "$pulse" 2>/dev/null
        wait "$pulse" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# A sound server of its own, on private paths, with no sink but those loaded here.
mkdir -m 700 "$work/runtime" "$work/pulse" "$work/home"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime PULSE_RUNTIME_PATH=$work/pulse
printf '%s\n' "load-module module-native-protocol-unix socket=$work/sound auth-anonymous=1" >"$work/server.pa"
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit -F "$work/server.pa" >"$work/pulse.log" 2>&1 &
pulse=$!
for _ in $(seq 100); do [ -S "$work/sound" ] && break; sleep 0.1; done
[ -S "$work/sound" ] || { cat "$work/pulse.log"; fail "the sound server did not start"; finish_checks sound; }
export PULSE_SERVER=unix:$work/sound

# Loads a null sink named $1 and makes it the default; prints its module.
add_sink() {
    local module
    module=$(pactl load-module module-null-sink sink_name="$1")
    pactl set-default-sink "$1"
    echo "$module"
}

# Records the monitor of sink $1 into $work/$1.raw, until stop_recording.
record() {
    parec -d "$1.monitor" --format=s16le --rate=44100 --channels=1 --raw >"$work/$1.raw" 2>"$work/parec.log" &
    recorder=$!
    # parec is connected once the server lists its stream.
    for _ in $(seq 50); do pactl list short source-outputs | grep -q . && break; sleep 0.1; done
    sleep 0.5
}
stop_recording() {
    kill "$recorder" 2>/dev/null
    wait "$recorder" 2>/dev/null || true
    recorder=
}

# How many samples of the recording of sink $1 are louder than near silence.
loud_samples() {
    od -An -v -td2 -w2 "$work/$1.raw" | awk '$1 > 1000 || $1 < -1000 { n++ } END { print n + 0 }'
}

a=$(add_sink a)
coproc PLAYER { QT_QPA_PLATFORM=offscreen exec "$program" "$sounds" 2>"$work/cues.log"; }
player_pid=$PLAYER_PID
exec {to_player}>&"${PLAYER[1]}" {from_player}<&"${PLAYER[0]}"

# Sends a line to the program and prints its answer; fails when none comes
# within three seconds, as a pupil would see a window that hangs.
ask() {
    local answer
    echo "$1" >&"$to_player"
    if ! IFS= read -r -t 3 -u "$from_player" answer; then
        echo "no answer"
        return 1
    fi
    echo "$answer"
}

# Waits up to $2 seconds for the cue log to hold $1 lines saying a cue ended.
await_ends() {
    for _ in $(seq $(($2 * 10))); do
        [ "$(grep -c '^ended ' "$work/cues.log" || true)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Plays cue $1 and judges the program's answers around it: the post returns
# at once and a ping is answered, with no long wait of the program's thread.
play_and_ping() {
    local posted pong
    posted=$(ask "play $1") || { fail "$2: play $1 got no answer within 3 s"; return 1; }
    pong=$(ask ping) || { fail "$2: no answer to a ping within 3 s of play $1"; return 1; }
    local took=${posted#posted } gap=${pong#pong }
    if [ "$took" -lt 100000 ] && [ "$gap" -lt 1000 ]; then
        pass "$2: play $1 returned in $took µs; the program's timer waited at most $gap ms"
    else
        fail "$2: play $1 returned in $took µs; the program's timer waited $gap ms"
    fi
}

# Plays cue $1 with sink $2 recorded and checks that it is heard there.
heard_on() {
    local ends
    ends=$(grep -c '^ended ' "$work/cues.log" || true)
    record "$2"
    play_and_ping "$1" "$3" || { stop_recording; return; }
    if ! await_ends $((ends + 1)) 10; then
        fail "$3: the cue never ended"
    fi
    sleep 0.3
    stop_recording
    local loud
    loud=$(loud_samples "$2")
    if [ "$loud" -gt 1000 ]; then pass "$3: heard on sink $2 ($loud loud samples)"; else fail "$3: silent on sink $2 ($loud loud samples)"; fi
}

IFS= read -r -t 30 -u "$from_player" ready || { cat "$work/cues.log"; fail "the program did not start"; finish_checks sound; }
heard_on right a "first cue on sink a"

# The headset goes: a is unloaded and b becomes the default.
b=$(add_sink b)
pactl set-default-sink a
pactl unload-module "$a"
pactl set-default-sink b
heard_on wrong b "after sink a was removed and b made the default"

# No output at all: silent, and the program answers.
pactl unload-module "$b"
ends=$(grep -c '^ended ' "$work/cues.log" || true)
play_and_ping right "with no sink at all"
await_ends $((ends + 1)) 10 && pass "with no sink at all: the cue ended in silence" || fail "with no sink at all: the cue never ended"

# An output comes back.
c=$(add_sink c)
heard_on wrong c "after sink c came"

# The server stops answering while cues are posted.
kill -STOP "$pulse"
play_and_ping right "with the sound server stopped"
play_and_ping wrong "with the sound server still stopped"
sleep 1
pong=$(ask ping) && pass "a second on, the program still answers ($pong)" || fail "the program stopped answering while the server was stopped"
kill -CONT "$pulse"
# Whatever the sound thread was held in ends: a cue plays again on c.
sleep 1
heard_on right c "after the sound server went on"

echo quit >&"$to_player"
wait "$player_pid" 2>/dev/null || true
player_pid=
finish_checks sound
