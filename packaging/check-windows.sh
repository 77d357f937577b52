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

# The installed program: for the current user, or for every user when the
# installer ran as administrator; nothing when it is not installed.
installed_program() {
    local folder
    for folder in "$user_folder/AppData/Local/Programs/Tavola" "$WINEPREFIX/drive_c/Program Files/Tavola"; do
        [ -f "$folder/tavola.exe" ] && echo "$folder/tavola.exe"
    done
    return 0
}

wine "$setup" /S
wineserver -w
program=$(installed_program | tail -n 1)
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

# A lab's install: the technician's record folder, given to the installer,
# on a drive letter mapped to a folder of the lab's (R:), for every user;
# nothing then goes to the pupil's own folder.
lab=$work/aula
mkdir -p "$lab"
ln -s "$lab" "$WINEPREFIX/dosdevices/r:"
rm -f "$records/quarzel.txt" "$records/nquarzel.txt"
wine "$setup" /S '/RECORDFOLDER=R:\tavola'
wineserver -w
[ "$(record_folder_setting)" = 'R:\tavola' ] && pass "/RECORDFOLDER=R:\\tavola is written to HKLM\\SOFTWARE\\Tavola" ||
    fail "after /RECORDFOLDER= the registry holds RecordFolder '$(record_folder_setting)'"
program=$(installed_program | tail -n 1)
QT_PLUGIN_PATH=$(windows_path "$plugins") QT_QPA_GENERIC_PLUGINS=tavola-player:Marco \
    timeout 180 "$here/wine-run" "$qt_bin" "$WINEPREFIX" "" "$program" >"$work/lab-game.log" 2>&1 || true
wineserver -w
if has_record_of_marco "$lab/tavola"; then
    pass "the record of Marco is in the technician's folder R:\\tavola"
else
    fail "no record of Marco in R:\\tavola"
    tr -d '\r' <"$work/lab-game.log"
fi
[ ! -e "$records/quarzel.txt" ] && pass "nothing was written to the pupil's own folder" ||
    fail "the game wrote its record to the pupil's own folder"
wine "$(dirname "$program")/disinstalla.exe" /S
wineserver -w
[ -z "$(record_folder_setting)" ] && pass "the uninstaller removed the record folder setting" ||
    fail "after the removal the registry still holds RecordFolder '$(record_folder_setting)'"
[ -f "$lab/tavola/quarzel.txt" ] && pass "the lab's records stayed" || fail "the uninstaller removed the lab's records"

finish_checks windows
