#!/usr/bin/env bash
# Plays a short game of the real program under the Orca screen reader, in
# Italian, on a private X server, session bus and sound server (speech goes
# to a null sink), and checks in Orca's debug log that it spoke the name
# prompt, each problem, the feedback with the counts and the time left
# (tests/orca/orca_game.py lists them). Exits non-zero when any is missing.
#   tests/orca/check-orca.sh [PROGRAM]
# PROGRAM defaults to build/app/tavola, built first when missing. Orca's log
# and the list of what it spoke stay in TAVOLA_ORCA_LOGS (default
# build/orca/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
[ -f "$root/packaging/orca-packages.txt" ] &&
    "$root/packaging/install-deps" debian-packages.txt orca-packages.txt
program=${1:-$root/build/app/tavola}
if [ ! -x "$program" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja >/dev/null
    nice cmake --build "$root/build" -j2 --target tavola
fi
logs=${TAVOLA_ORCA_LOGS:-$root/build/orca}
mkdir -p "$logs"
rm -f "$logs/orca-debug.log"

session=$(mktemp -d /tmp/tavola-orca.XXXXXX)
. "$root/packaging/lib/xsession.sh"
# The speech service Orca starts leaves its process id under the session's folder.
stop_session() {
    local speech
    speech=$(cat "$session"/speech-dispatcher/pid/*.pid 2>/dev/null || true)
    [ -n "$speech" ] && kill $speech 2>/dev/null || true
    xsession_stop
}
trap stop_session EXIT
trap 'exit 130' INT TERM
xsession_start "$session" speech

# Orca and the game in Italian, from a locale built for this run.
localedef -i it_IT -f UTF-8 "$session/it_IT.UTF-8"
export LOCPATH=$session LANG=it_IT.UTF-8 LANGUAGE=it LC_ALL=
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

orca --replace --user-prefs="$session/orca" --debug-file="$logs/orca-debug.log" >"$session/orca.log" 2>&1 &
xsession_track $!
# Orca is ready once it has said that it is.
for _ in $(seq 300); do
    grep -q "SPEECH OUTPUT" "$logs/orca-debug.log" 2>/dev/null && break
    sleep 0.1
done

status=0
/usr/bin/python3 "$root/tests/orca/orca_game.py" --program "$program" --log "$logs/orca-debug.log" || status=$?
grep -o "SPEECH OUTPUT: .*" "$logs/orca-debug.log" >"$logs/spoken.txt" || true
echo "Orca's log: $logs/orca-debug.log; what it spoke: $logs/spoken.txt"
exit $status
