# Shell helpers that the checks and the benchmark share: source this file.

# A check's verdict on one line; failures counts the failed ones.
failures=0
pass() { echo "ok: $*"; }
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Prints the verdict of the checks named $1 and ends the script with it.
finish_checks() {
    if [ "$failures" -ne 0 ]; then
        echo "some $1 checks failed"
        exit 1
    fi
    echo "every $1 check passed"
    exit 0
}

# A Linux path as a Windows program under wine sees it: wine's drive Z: is
# the root of the Linux file system.
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

# Starts a private X server with no screen, its log in FOLDER/xvfb.log, and
# exports its DISPLAY; xvfb_pid is the server's process, for the caller to
# stop.
start_xvfb() {
    local folder=$1
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$folder/display" ] && break; sleep 0.1; done
    if [ ! -s "$folder/display" ]; then
        kill "$xvfb_pid" 2>/dev/null
        echo "Xvfb did not start: $(cat "$folder/xvfb.log")" >&2
        return 1
    fi
    DISPLAY=:$(cat "$folder/display")
    export DISPLAY
}

# Starts openbox on $DISPLAY, its log in FOLDER/openbox.log, and waits until
# it manages the screen, so that windows take the keyboard as on a desktop:
# a window mapped while openbox is still starting may never be shown.
# openbox_pid is its process, for the caller to stop.
start_openbox() {
    local ready=$1/openbox.ready
    openbox --sm-disable --startup "touch '$ready'" > "$1/openbox.log" 2>&1 &
    openbox_pid=$!
    for _ in $(seq 600); do [ -e "$ready" ] && return; sleep 0.1; done
    echo "openbox did not start: $(cat "$1/openbox.log")" >&2
    return 1
}

# Starts the Windows program PROGRAM (a Linux or Windows path) under wine on
# the X server of start_xvfb, and checks that its first window is the name
# box; its output goes to FOLDER/first.log. Ends wine.
check_name_box() {
    local program=$1 folder=$2 game
    wine "$program" >"$folder/first.log" 2>&1 &
    game=$!
    if timeout 120 xdotool search --sync --name '^Tavola$' >/dev/null; then
        pass "$3: its first window is the name box, titled Tavola"
    else
        tr -d '\r' <"$folder/first.log" | grep -v '^ALSA lib' | tail -n 20
        fail "no window titled Tavola within 120 s of starting $program"
    fi
    wineserver -k 2>/dev/null || true
    wait "$game" || true
}

# Plays a short game of the Windows program PROGRAM under wine, offscreen:
# the tests' player (in PLUGINS, with Qt's test library in QT_BIN) answers
# the boxes as Marco and one problem right. Checks that RECORDS, the user's
# AppData\Roaming\tavola, then holds the record of Marco, 1. wine-run hands
# the game the Qt variables that load the player.
check_scripted_game() {
    local program=$1 folder=$2 plugins=$3 qt_bin=$4 records=$5
    QT_PLUGIN_PATH=$(windows_path "$plugins") QT_QPA_GENERIC_PLUGINS=tavola-player:Marco \
        timeout 180 "$(dirname "${BASH_SOURCE[0]}")/wine-run" "$qt_bin" "$WINEPREFIX" "" "$program" \
        >"$folder/game.log" 2>&1 || true
    wineserver -w
    if has_record_of_marco "$records"; then
        pass "the record of Marco, 1, is in AppData\\Roaming\\tavola"
    else
        fail "no record of Marco in AppData\\Roaming\\tavola"
        tr -d '\r' <"$folder/game.log"
    fi
}

# The technician's record folder as the registry holds it, or nothing.
record_folder_setting() {
    wine reg query 'HKLM\SOFTWARE\Tavola' /v RecordFolder /reg:64 2>/dev/null | tr -d '\r' |
        awk '$1 == "RecordFolder" { sub(/^.*REG_SZ[ \t]+/, ""); print }'
}

# Whether the record files in the folder $1 hold the score 1 of Marco.
has_record_of_marco() {
    [ "$(cat "$1/quarzel.txt" 2>/dev/null)" = $'1\r' ] &&
        [ "$(cat "$1/nquarzel.txt" 2>/dev/null)" = $'Marco\r' ]
}

# Makes the scratch folder work and a fresh wine prefix in it, both removed
# with wine and the X server of start_xvfb when the script exits; records is
# the user's AppData\Roaming\tavola there. NAME names the scratch folder.
start_wine_prefix() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
    # The game shows on a real (virtual) screen, whatever platform the tests
    # around the check were given.
    unset QT_QPA_PLATFORM
    export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    xvfb_pid=
    trap stop_wine_prefix EXIT
    wineboot --init
    records=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/tavola
}

stop_wine_prefix() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
