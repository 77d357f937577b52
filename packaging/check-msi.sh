#!/usr/bin/env bash
# Tries the Windows Installer package as a lab's technician would, under wine
# in a fresh prefix: a silent per-machine install into Program Files\Tavola,
# the Start menu shortcut starting the game, a short game whose record lands
# in the user's AppData\Roaming\tavola, a newer version installed over it
# (one product listed, not two), then a silent removal that takes away every
# installed file and leaves the record.
#
# check-msi.sh MSI ZIP TEST_PLUGINS QT_BIN
# ZIP holds the same program's folder; the newer version is built from it by
# packaging/msi. QT_BIN holds Qt's test library, which the player plugin
# needs and the installed game does not ship.
set -euo pipefail

msi=$(realpath "$1") zip=$(realpath "$2") plugins=$3 qt_bin=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
start_wine_prefix tavola-msi-check
folder="$WINEPREFIX/drive_c/Program Files/Tavola"
program=$folder/tavola.exe
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
cmake -E tar tf "$zip" | grep -v '/$' | sed 's|^Tavola/||' >"$work/files"

# The installed programs' entries named Tavola, as "version publisher
# language" lines.
listed() {
    wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
        /^HKEY/ { if (name == "Tavola") print version, publisher, language; name = version = publisher = language = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { publisher = $3 }
        $1 == "Language" { language = $3 }
        END { if (name == "Tavola") print version, publisher, language }'
}

# Installs or removes silently; $1 is /i or /x.
msiexec() {
    wine msiexec "$1" "$(windows_path "$2")" /qn "${@:3}"
    wineserver -w
}

# A folder on a drive letter, as a lab's mapped drive: the game below keeps
# its records there, and they stay after the removal.
lab_folder='C:\aula\tavola'

if msiinfo export "$msi" Property | tr -d '\r' |
    awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }' | tr ';' '\n' | grep -qx RECORDFOLDER; then
    pass "RECORDFOLDER is among the MSI's SecureCustomProperties"
else
    fail "RECORDFOLDER is not a secure property of the MSI"
fi

# How many files of the program's folder are missing from the install.
installed_files() {
    local file missing=0
    while read -r file; do
        [ -f "$folder/$file" ] || missing=$((missing + 1))
    done <"$work/files"
    echo "$missing"
}

version=$(basename "$msi" .msi)
version=${version#Tavola-}
msiexec /i "$msi" "RECORDFOLDER=$lab_folder"
records=$WINEPREFIX/drive_c/aula/tavola
[ "$(record_folder_setting)" = "$lab_folder" ] && pass "RECORDFOLDER=$lab_folder is written to HKLM\\SOFTWARE\\Tavola" ||
    fail "the registry holds RecordFolder '$(record_folder_setting)'"
if [ "$(installed_files)" -eq 0 ]; then
    pass "msiexec /i /qn installed every file of $(basename "$zip") in Program Files\\Tavola"
else
    fail "$(installed_files) files of $(basename "$zip") are missing from Program Files\\Tavola"
fi
if [ "$(listed)" = "$version Tavola 0x410" ]; then
    pass "one entry among the installed programs: Tavola $version, publisher Tavola, in Italian"
else
    fail "the installed programs list Tavola as '$(listed)'"
fi
# Windows shows the icon that Windows Installer keeps in its own folder for
# the product (wine lists no DisplayIcon, but keeps the file).
if [ "$(msiinfo export "$msi" Property | tr -d '\r' | awk '$1 == "ARPPRODUCTICON" { print $2 }')" = tavola.ico ] &&
   [ -n "$(find "$WINEPREFIX/drive_c/windows/Installer" -path '*/{*}/tavola.ico')" ]; then
    pass "the entry's icon tavola.ico is kept in C:\\windows\\Installer"
else
    fail "no icon for the installed programs' entry"
fi
shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Tavola.lnk' | head -n 1)
# The shortcut's target, as the Windows path it holds. Windows puts the
# shortcut among all users' programs; wine among the installing user's.
target=$( [ -n "$shortcut" ] && strings -a "$shortcut" | grep -i -m 1 '^[A-Z]:\\.*\\tavola\.exe$' || true)
if [ "$target" = 'C:\Program Files\Tavola\tavola.exe' ]; then
    pass "Start menu entry ${shortcut#"$WINEPREFIX/"} points to $target"
else
    fail "no Start menu entry Tavola pointing to C:\Program Files\Tavola\tavola.exe (found '$target')"
fi

# The shortcut's target on a real (virtual) screen: the game's first window
# is the name box. A wine started with no screen must have ended first.
wineserver -w
start_xvfb "$work"
[ -n "$target" ] && check_name_box "$target" "$work" "the shortcut's target starts the game"

# A short game: the tests' player answers the boxes and one problem right.
check_scripted_game "$program" "$work" "$plugins" "$qt_bin" "$records"

# A newer version of the same folder replaces the installed one in place.
newer_version=$(echo "$version" | awk -F. -v OFS=. '{ $NF = $NF + 1; print }')
newer=$work/Tavola-$newer_version.msi
cmake -E make_directory "$work/newer"
(cd "$work/newer" && cmake -E tar xf "$zip")
"$here/msi" "$work/newer/Tavola" "$newer_version" "$here/../assets/pictures/tavola.ico" "$newer" 2>/dev/null
msiexec /i "$newer"
if [ "$(listed)" = "$newer_version Tavola 0x410" ]; then
    pass "after installing $newer_version, one entry among the installed programs: Tavola $newer_version"
else
    fail "after installing $newer_version the installed programs list Tavola as '$(listed | tr '\n' ';')'"
fi
[ "$(installed_files)" -eq 0 ] && pass "every file is still installed after the upgrade" ||
    fail "$(installed_files) files are missing after the upgrade"
[ "$(record_folder_setting)" = "$lab_folder" ] && pass "the upgrade without RECORDFOLDER kept the record folder" ||
    fail "after the upgrade the registry holds RecordFolder '$(record_folder_setting)'"

msiexec /x "$newer"
left=$(find "$folder" 2>/dev/null || true)
[ -z "$left" ] && pass "msiexec /x /qn removed Program Files\\Tavola and every file in it" ||
    fail "msiexec /x /qn left: $left"
[ -z "$shortcut" ] || [ ! -e "$shortcut" ] && pass "the Start menu entry is gone" ||
    fail "the Start menu entry is still there"
[ -z "$(listed)" ] && pass "Tavola is no longer among the installed programs" ||
    fail "Tavola is still listed: $(listed)"
has_record_of_marco "$records" && pass "the records stayed" || fail "the removal touched the records"
[ -z "$(record_folder_setting)" ] && pass "the removal took the record folder setting away" ||
    fail "after the removal the registry still holds RecordFolder '$(record_folder_setting)'"

finish_checks msi
