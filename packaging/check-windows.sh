#!/usr/bin/env bash
# Tries the Windows installer as a school's technician would, under wine in a
# fresh prefix: a silent install, the game started on a private X server
# showing its name box, a short game whose record lands in the user's
# AppData\Roaming\tavola, then a silent uninstall that leaves the record.
#
# check-windows.sh SETUP_EXE TEST_PLUGINS QT_BIN
# QT_BIN holds Qt's test library, which the player plugin needs and the
# installed game does not ship.
set -euo pipefail

setup=$1 plugins=$2 qt_bin=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tavola-windows.XXXXXX")
# The game shows on a real (virtual) screen, whatever platform the tests
# around this check were given.
unset QT_QPA_PLATFORM
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
windows_path() { local path=${1//\//\\}; echo "Z:$path"; }

wineboot --init
user_folder=$WINEPREFIX/drive_c/users/$(id -un)
records=$user_folder/AppData/Roaming/tavola

wine "$setup" /S
wineserver -w
program=
for folder in "$user_folder/AppData/Local/Programs/Tavola" "$WINEPREFIX/drive_c/Program Files/Tavola"; do
    [ -f "$folder/tavola.exe" ] && program=$folder/tavola.exe
done
if [ -z "$program" ]; then
    fail "the silent install left no tavola.exe"
    exit 1
fi
pass "installed at ${program#"$WINEPREFIX/"}"
folder=$(dirname "$program")
for file in suoni/Esatto.wav suoni/no.wav plugins/platforms/qwindows.dll translations/qtbase_it.qm disinstalla.exe; do
    [ -f "$folder/$file" ] || fail "no $file beside the program"
done
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tavola.lnk' | head -n 1)
[ -n "$shortcut" ] && pass "Start menu entry ${shortcut#"$WINEPREFIX/"}" || fail "no Start menu entry Tavola"

# The game on a real (virtual) screen: its first window is the name box.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
wine "$program" > "$work/first.log" 2>&1 &
game=$!
if timeout 120 xdotool search --sync --name '^Tavola$' > /dev/null; then
    pass "the game shows its name box, titled Tavola"
else
    fail "no window titled Tavola within 120 s"
fi
wineserver -k 2>/dev/null || true
wait "$game" || true

# A short game: the tests' player answers the boxes and one problem right.
# wine-run hands the game the Qt variables that load the player.
QT_PLUGIN_PATH=$(windows_path "$plugins") QT_QPA_GENERIC_PLUGINS=tavola-player:Marco \
    timeout 180 "$(dirname "$0")/wine-run" "$qt_bin" "$WINEPREFIX" "" "$program" > "$work/game.log" 2>&1 || true
wineserver -w
if [ "$(cat "$records/quarzel.txt" 2>/dev/null)" = $'1\r' ] &&
   [ "$(cat "$records/nquarzel.txt" 2>/dev/null)" = $'Marco\r' ]; then
    pass "the record of Marco, 1, is in AppData\\Roaming\\tavola"
else
    fail "no record of Marco in AppData\\Roaming\\tavola"
    tr -d '\r' < "$work/game.log"
fi

# The uninstaller copies itself away and runs from there: wait for all of wine.
wine "$folder/disinstalla.exe" /S
wineserver -w
[ ! -e "$program" ] && pass "the uninstaller removed the program" || fail "tavola.exe is still installed"
[ ! -e "$shortcut" ] && pass "the uninstaller removed the Start menu entry" || fail "the Start menu entry is still there"
[ -f "$records/quarzel.txt" ] && [ -f "$records/nquarzel.txt" ] &&
    pass "the records stayed" || fail "the uninstaller removed the records"

if [ "$failures" -ne 0 ]; then
    echo "windows check: $failures failed"
    exit 1
fi
echo "windows check: all passed"
