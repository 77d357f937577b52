#!/usr/bin/env bash
# Tries the Windows installer as a school's technician would, under wine in a
# fresh prefix: a silent install, the game started on a private X server
# showing its name box, a short game whose record lands in the user's
# AppData\Roaming\tavola, then a silent uninstall that leaves the record.
#
# check-windows.sh SETUP_EXE ZIP TEST_PLUGINS QT_BIN
# The install must hold every file of ZIP, the same program's folder. QT_BIN
# holds Qt's test library, which the player plugin needs and the installed
# game does not ship.
set -euo pipefail

setup=$1 zip=$2 plugins=$3 qt_bin=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
start_wine_prefix tavola-windows
user_folder=$WINEPREFIX/drive_c/users/$(id -un)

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
missing=0
while read -r file; do
    [ -f "$folder/${file#Tavola/}" ] || { fail "no ${file#Tavola/} beside the program"; missing=$((missing + 1)); }
done < <(cmake -E tar tf "$zip" | grep -v '/$')
[ "$missing" -eq 0 ] && pass "every file of $(basename "$zip") is installed"
[ -f "$folder/disinstalla.exe" ] && pass "the uninstaller disinstalla.exe is installed" || fail "no disinstalla.exe"
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tavola.lnk' | head -n 1)
[ -n "$shortcut" ] && pass "Start menu entry ${shortcut#"$WINEPREFIX/"}" || fail "no Start menu entry Tavola"

# The game on a real (virtual) screen: its first window is the name box.
start_xvfb "$work"
check_name_box "$program" "$work" "the game starts"

# A short game: the tests' player answers the boxes and one problem right.
check_scripted_game "$program" "$work" "$plugins" "$qt_bin" "$records"

# The uninstaller copies itself away and runs from there: wait for all of wine.
wine "$folder/disinstalla.exe" /S
wineserver -w
[ ! -e "$program" ] && pass "the uninstaller removed the program" || fail "tavola.exe is still installed"
[ ! -e "$shortcut" ] && pass "the uninstaller removed the Start menu entry" || fail "the Start menu entry is still there"
[ -f "$records/quarzel.txt" ] && [ -f "$records/nquarzel.txt" ] &&
    pass "the records stayed" || fail "the uninstaller removed the records"

finish_checks windows
