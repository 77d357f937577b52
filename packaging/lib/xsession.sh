# A private desktop session for programs driven from outside: an X server
# with no screen (Xvfb) and a window manager, a session bus with the
# accessibility bus, and a sound server whose only sink is a null sink, all
# on private names under one folder. Source this file, then:
#   xsession_start FOLDER SINK   starts them all and exports DISPLAY,
#                                QT_QPA_PLATFORM=xcb,
#                                DBUS_SESSION_BUS_ADDRESS, PULSE_SERVER,
#                                XDG_RUNTIME_DIR and HOME
#   xsession_track PID           stops PID with the rest
#   xsession_stop                stops everything, last started first, and
#                                removes FOLDER (set it as the EXIT trap)
# Needs the packages xvfb, openbox, dbus-daemon, at-spi2-core, pulseaudio.

. "$(dirname "${BASH_SOURCE[0]}")/../helpers.sh"

xsession_folder=
xsession_started=()

xsession_track() {
    xsession_started+=("$1")
}

# Stops one process: asked first, killed when it has not ended within five seconds.
xsession_end() {
    local _
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do
        case $(ps -o stat= -p "$1" 2>/dev/null) in '' | Z*) break ;; esac
        sleep 0.1
    done
    kill -KILL "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

xsession_stop() {
    local i
    for ((i = ${#xsession_started[@]} - 1; i >= 0; i--)); do
        xsession_end "${xsession_started[i]}"
    done
    xsession_started=()
    [ -n "$xsession_folder" ] && rm -rf "$xsession_folder"
    xsession_folder=
}

# Waits up to five seconds for the path to appear, or fails naming what did not start.
xsession_await() {
    local _
    for _ in $(seq 50); do [ -s "$1" ] || [ -S "$1" ] && return 0; sleep 0.1; done
    echo "$2 did not start (logs in $xsession_folder)" >&2
    return 1
}

xsession_start() {
    local folder=$1 sink=$2
    xsession_folder=$folder
    export XDG_RUNTIME_DIR=$folder HOME=$folder

    start_xvfb "$folder" || return 1
    # Qt programs show on this X server, whatever platform the tests around
    # were given.
    export QT_QPA_PLATFORM=xcb
    xsession_track "$xvfb_pid"
    start_openbox "$folder" || return 1
    xsession_track "$openbox_pid"

    dbus-daemon --session --nofork --address="unix:path=$folder/bus" >"$folder/dbus.log" 2>&1 &
    xsession_track $!
    xsession_await "$folder/bus" "the session bus" || return 1
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$folder/bus
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$folder/atspi.log" 2>&1 &
    xsession_track $!

    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
        -L "module-native-protocol-unix socket=$folder/sound auth-anonymous=1" \
        -L "module-null-sink sink_name=$sink" >"$folder/pulse.log" 2>&1 &
    xsession_track $!
    xsession_await "$folder/sound" "the sound server" || return 1
    export PULSE_SERVER=unix:$folder/sound
}
