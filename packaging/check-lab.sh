#!/bin/bash
# A school lab on one machine: a Samba server on the loopback address shares
# one record folder, and two "computers" reach it, each through its own FUSE
# client (smbnetfs) and each playing the real game in a UTS and PID namespace
# of its own, with one host name, as computers cloned from one image. The
# technician's setting points both games at the share.
#
# Usage: check-lab.sh GAME PLUGINS
#   GAME     the game built here (build/app/tavola)
#   PLUGINS  the folder above generic/ that holds the dialog answerer
# Needs root (smbd, FUSE mounts, namespaces) and packaging/lab-packages.txt.
# LAB_ROUNDS sets how many times both computers end at once (10); LAB_KEEP
# keeps the check's folder, with every game's output, for a person to read.
set -u

here=$(cd "$(dirname "$0")" && pwd)
. "$here/helpers.sh"

game=$(realpath "$1")
plugins=$(realpath "$2")
host_name=aula-pc
recordMade="Ok! Ho registrato il tuo record, C A M P I O N E"

if [ "$(id -u)" -ne 0 ]; then
    echo "the lab check runs as root: it starts smbd, mounts FUSE file systems and makes namespaces" >&2
    exit 1
fi
for tool in smbd smbnetfs strace unshare fusermount; do
    command -v "$tool" >/dev/null || { echo "missing $tool: install packaging/lab-packages.txt" >&2; exit 1; }
done
if ss -Hltn 'sport = :445' | grep -q .; then
    echo "port 445 is taken on this machine; the lab check needs it on 127.0.0.1" >&2
    exit 1
fi

work=$(mktemp -d /tmp/tavola-lab.XXXXXX)
# The server's guest user reaches the share through it.
chmod 755 "$work"
share=$work/share
smbd_pid=
declare -A client_pid

cleanup() {
    [ -n "$smbd_pid" ] && thaw_server
    for pc in a b; do
        mountpoint -q "$work/pc-$pc/mnt" && fusermount -u -z "$work/pc-$pc/mnt"
        [ -n "${client_pid[$pc]:-}" ] && kill "${client_pid[$pc]}" 2>/dev/null
    done
    [ -n "$smbd_pid" ] && kill "$smbd_pid" 2>/dev/null && wait "$smbd_pid" 2>/dev/null
    [ -n "${LAB_KEEP:-}" ] && echo "kept: $work" || rm -rf "$work"
}
trap cleanup EXIT

# The file server: a guest share on 127.0.0.1 only, with every folder of its
# own under the check's folder.
start_server() {
    mkdir -p "$work/samba"/{lock,state,cache,pid,private,ncalrpc} "$share"
    chown nobody:nogroup "$share"
    cat > "$work/samba/smb.conf" <<EOF
[global]
    netbios name = LABSERVER
    workgroup = AULA
    server role = standalone server
    interfaces = 127.0.0.1
    bind interfaces only = yes
    smb ports = 445
    disable netbios = yes
    map to guest = Bad User
    guest account = nobody
    lock directory = $work/samba/lock
    state directory = $work/samba/state
    cache directory = $work/samba/cache
    pid directory = $work/samba/pid
    private dir = $work/samba/private
    ncalrpc dir = $work/samba/ncalrpc
    log file = $work/samba/log.%m
    load printers = no
    printcap name = /dev/null
    disable spoolss = yes
[tavola]
    path = $share
    read only = no
    guest ok = yes
    guest only = yes
EOF
    # In a session of its own: smbd ends by signalling its whole process
    # group, which would otherwise end this check with it.
    setsid smbd -s "$work/samba/smb.conf" --foreground --no-process-group --debug-stdout > "$work/samba/smbd.log" 2>&1 &
    smbd_pid=$!
    for _ in $(seq 100); do ss -Hltn 'sport = :445' | grep -q 127.0.0.1 && return 0; sleep 0.1; done
    echo "smbd did not start: $(tail -5 "$work/samba/smbd.log")" >&2
    return 1
}

# The file server stops answering, as a server that hangs, and answers again:
# smbd and its connections, all in the session it leads, are stopped.
freeze_server() { pkill -STOP -s "$smbd_pid"; }
thaw_server() { pkill -CONT -s "$smbd_pid"; }

# One computer of the lab: its own home with the FUSE client's settings, the
# share mounted through its own client, the technician's setting naming the
# share, and a pupil's own data folder that must stay empty.
start_computer() {
    local pc=$1 root=$work/pc-$1
    mkdir -p "$root/home/.smb" "$root/mnt" "$root/xdg/tavola" "$root/data" "$root/out" "$root/runtime"
    chmod 700 "$root/runtime"
    printf 'auth "guest" ""\n' > "$root/home/.smb/smbnetfs.conf"
    chmod 600 "$root/home/.smb/smbnetfs.conf"
    # No kernel cache of sizes, names or pages: what another computer has just
    # written is what this one reads, as with a CIFS mount's cache=none. With
    # the cache, a game reads a score file at the size it had a second ago.
    HOME=$root/home smbnetfs "$root/mnt" -f -o attr_timeout=0,entry_timeout=0,negative_timeout=0,direct_io \
        > "$root/smbnetfs.log" 2>&1 &
    client_pid[$pc]=$!
    for _ in $(seq 100); do
        [ -d "$root/mnt/127.0.0.1/tavola" ] && break
        sleep 0.1
    done
    if [ ! -d "$root/mnt/127.0.0.1/tavola" ]; then
        echo "computer $pc cannot reach the share: $(tail -5 "$root/smbnetfs.log")" >&2
        return 1
    fi
    printf '# Written by the lab check.\n[General]\nRecordFolder=%s\n' "$root/mnt/127.0.0.1/tavola" \
        > "$root/xdg/tavola/tavola.conf"
}

# Starts a game on computer PC, played by NAME with RIGHT right answers; it
# ends once the file $work/go exists. Its output goes to pc-PC/out/TAG.log;
# game_pid is the namespace's first process. More arguments go before the
# game, inside the namespace (strace).
play() {
    local pc=$1 name=$2 right=$3 tag=$4 root=$work/pc-$1
    shift 4
    env -i PATH="$PATH" HOME="$root/home" LANG=C.UTF-8 \
        XDG_CONFIG_DIRS="$root/xdg" XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime" \
        QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS="tavola-player:$name" \
        TAVOLA_RIGHT_ANSWERS="$right" TAVOLA_END_WHEN="$work/go" \
        unshare -u -p -f --kill-child --mount-proc \
        sh -c 'hostname "$0" && exec "$@"' "$host_name" "$@" "$game" > "$root/out/$tag.log" 2>"$root/out/$tag.err" &
    game_pid=$!
}

# Waits until the game of pc-PC/out/TAG.log has made its answers.
wait_answers() {
    local log=$work/pc-$1/out/$2.log right=$3
    for _ in $(seq 600); do
        [ "$(grep -c '^answer' "$log" 2>/dev/null)" -ge "$right" ] && return 0
        sleep 0.1
    done
    echo "the game $1/$2 did not answer: $(cat "$log" "$work/pc-$1/out/$2.err")" >&2
    return 1
}

# Waits at most SECONDS for a game's namespace to end.
wait_game() {
    local pid=$1 seconds=$2
    for _ in $(seq $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null; return 0; }
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 1
}

told() { grep -qF "$recordMade" "$work/pc-$1/out/$2.log"; }
report() { grep -F 'Si è verificato un errore' "$work/pc-$1/out/$2.log" | head -1; }
pair() { printf '%s|%s' "$(cat "$share/quarzel.txt" 2>/dev/null | tr -d '\r')" "$(cat "$share/nquarzel.txt" 2>/dev/null | tr -d '\r')"; }
# Milliseconds since the epoch.
now_ms() { date +%s%3N; }
# Waits at most 20 s for a line of pc-PC/out/TAG.log that holds TEXT.
wait_line() {
    for _ in $(seq 200); do
        grep -qF "$3" "$work/pc-$1/out/$2.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
# Puts the pair SCORE and NAME on the share, as a game would have left it.
put_pair() {
    clear_share
    printf '%s\r\n' "$1" > "$share/quarzel.txt"
    printf '%s\r\n' "$2" > "$share/nquarzel.txt"
}
leftovers() { (cd "$share" && ls -A | grep -vx -e quarzel.txt -e nquarzel.txt); }
# Empties the share down to an empty pair, as the first game leaves it (two
# games that both find no pair at all may be told, by smbnetfs's negative
# cache, that a file just made by the other is not there).
clear_share() {
    rm -f "$share"/* "$share"/.[!.]* "$work/go" 2>/dev/null
    : > "$share/quarzel.txt"
    : > "$share/nquarzel.txt"
    chown nobody:nogroup "$share/quarzel.txt" "$share/nquarzel.txt"
}

start_server || exit 1
start_computer a || exit 1
start_computer b || exit 1

# The setting honoured: the pair lies on the share, the pupil's own folder
# stays empty.
touch "$work/go"
play a Anna 2 setting
wait_game "$game_pid" 60
if [ "$(pair)" = "2|Anna" ] && told a setting && [ -z "$(ls -A "$work/pc-a/data")" ]; then
    pass "the technician's folder holds the record, and nothing is written to the pupil's own folder"
else
    fail "setting: pair $(pair), pupil's folder: $(ls -A "$work/pc-a/data"); $(cat "$work/pc-a/out/setting.log")"
fi

# A record stored from one computer is shown at the other.
play b Bruno 1 shown
wait_game "$game_pid" 60
if grep -qxF "record	2\r\n	Anna\r\n" "$work/pc-b/out/shown.log"; then
    pass "the record stored from one computer is shown at the other"
else
    fail "the other computer shows: $(grep '^record' "$work/pc-b/out/shown.log")"
fi

# Both computers end at the same moment, many times: the better pair, whole,
# and nothing left over; its pupil is told, no pupil gets a report.
rounds=${LAB_ROUNDS:-10} fair=0 lowerTold=0
for round in $(seq $rounds); do
    clear_share
    if [ $((round % 2)) -eq 0 ]; then better=a; lower=b; else better=b; lower=a; fi
    play "$better" Meglio 3 "round$round"; better_pid=$game_pid
    play "$lower" Peggio 2 "round$round"; lower_pid=$game_pid
    wait_answers "$better" "round$round" 3 && wait_answers "$lower" "round$round" 2
    touch "$work/go"
    wait_game "$better_pid" 60; wait_game "$lower_pid" 60
    if [ "$(pair)" = "3|Meglio" ] && told "$better" "round$round" && [ -z "$(leftovers)" ] \
        && [ -z "$(report "$better" "round$round")$(report "$lower" "round$round")" ]; then
        fair=$((fair + 1))
    else
        echo "round $round: pair $(pair), left over: $(leftovers | tr '\n' ' ')," \
            "better told: $(told "$better" "round$round" && echo yes || echo no)," \
            "reports: $(report "$better" "round$round") $(report "$lower" "round$round")"
    fi
    told "$lower" "round$round" && lowerTold=$((lowerTold + 1))
done
if [ "$fair" -eq "$rounds" ]; then
    pass "both computers ending at once, $rounds times: the better pair, whole, nothing left over" \
        "(the lesser score saved first and was told so in $lowerTold rounds)"
else
    fail "both computers ending at once: $fair of $rounds rounds fair"
fi

# A save stalled 25 s inside its commit: the game stops waiting for it within
# the bound and tells its pupil that the record was not stored; its lock is
# not taken from it, so the other computer, ending meanwhile with a better
# score, waits and reports; the pair stays whole.
clear_share
play a Lenta 2 stalled strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:delay_enter=25s:when=1
stalled_pid=$game_pid
wait_answers a stalled 2
stalled_at=$(now_ms)
touch "$work/go"
for _ in $(seq 100); do [ -e "$share/quarzel.txt.lock" ] && break; sleep 0.1; done
wait_line a stalled "Il tuo punteggio non è stato registrato"
stalled_told=$(($(now_ms) - stalled_at))
rm -f "$work/go"
play b Veloce 3 meanwhile
wait_answers b meanwhile 3
started=$(date +%s)
touch "$work/go"
wait_game "$game_pid" 60
waited=$(($(date +%s) - started))
wait_game "$stalled_pid" 60
if [ "$(pair)" = "|" ] && ! told a stalled && [ "$stalled_told" -le 15000 ] && ! told b meanwhile \
    && report b meanwhile | grep -qF "sul computer $host_name, sta salvando il record"; then
    pass "a save stalled inside its commit: its pupil told after ${stalled_told} ms that it was not stored;" \
        "its lock kept, the other computer waited ${waited} s and reported"
else
    fail "stalled save: pair $(pair), told after ${stalled_told} ms: $(report a stalled); other: $(report b meanwhile)"
fi

# A computer switched off inside its save, its journal committed: before the
# bound the other computer is told that a game on aula-pc is saving; after
# it, the other computer finishes the dead save and stores its own record.
clear_share
play a Spenta 3 killed strace -f -qq -o /dev/null -e trace=rename,renameat,renameat2 \
    -e inject=rename,renameat,renameat2:signal=KILL:when=2
killed_pid=$game_pid
wait_answers a killed 3
touch "$work/go"
wait_game "$killed_pid" 60
killed_at=$(date +%s)
rm -f "$work/go"
play b Presto 4 early
wait_answers b early 4
touch "$work/go"
wait_game "$game_pid" 60
early_report=$(report b early)
rm -f "$work/go"
play b Dopo 5 later
wait_answers b later 5
sleep $((killed_at + 32 - $(date +%s)))
started=$(date +%s)
touch "$work/go"
wait_game "$game_pid" 60
waited=$(($(date +%s) - started))
if echo "$early_report" | grep -qF "sul computer $host_name, sta salvando il record" && told b later \
    && [ "$(pair)" = "5|Dopo" ] && [ -z "$(leftovers)" ] && [ "$waited" -le 15 ]; then
    pass "a computer switched off inside its save: its lock is taken over after the bound, within ${waited} s"
else
    fail "switched-off computer: early: $early_report; later: pair $(pair), waited $waited s," \
        "left over: $(leftovers | tr '\n' ' '), $(report b later)"
fi

# The server stops answering before a game starts: the name box comes at
# once, the record line says the record could not be read, the pupil plays;
# once the server answers again, the end stores the record as usual.
put_pair 1 Zeta
freeze_server
started=$(now_ms)
play a Anna 2 frozenstart
wait_line a frozenstart "Come ti chiami?"
namebox=$(($(now_ms) - started))
wait_answers a frozenstart 2
shown=$(grep '^record' "$work/pc-a/out/frozenstart.log")
thaw_server
sleep 1
touch "$work/go"
wait_game "$game_pid" 60
if [ "$namebox" -le 5000 ] && [ "$shown" = "record	?	? (la cartella del record non risponde)" ] \
    && told a frozenstart && [ "$(pair)" = "2|Anna" ] && [ -z "$(leftovers)" ]; then
    pass "a server that does not answer at the start: the name box after ${namebox} ms, the game played, the record stored once it answered"
else
    fail "server silent at the start: name box after ${namebox} ms, shown: $shown, pair $(pair)," \
        "left over: $(leftovers | tr '\n' ' '), $(report a frozenstart)"
fi

# The server stops answering as a game ends: the end is bounded and says the
# score was not stored; once it answers again, the next game shows a whole
# pair and leaves nothing over.
put_pair 1 Zeta
rm -f "$work/go"
play b Bruno 3 frozenend
wait_answers b frozenend 3
freeze_server
started=$(now_ms)
touch "$work/go"
wait_line b frozenend "Si è verificato un errore"
ended=$(($(now_ms) - started))
wait_game "$game_pid" 60
thaw_server
# The FUSE client gives up its timed-out connection and makes a new one.
for _ in $(seq 120); do
    cat "$work/pc-b/mnt/127.0.0.1/tavola/quarzel.txt" >/dev/null 2>&1 && break
    sleep 0.5
done
sleep 2
play b Carla 0 afterthaw
wait_game "$game_pid" 60
shown=$(grep '^record' "$work/pc-b/out/afterthaw.log")
if [ "$ended" -le 15000 ] && ! told b frozenend \
    && report b frozenend | grep -qF "Il tuo punteggio non è stato registrato: la cartella del record" \
    && { [ "$shown" = 'record	1\r\n	Zeta\r\n' ] || [ "$shown" = 'record	3\r\n	Bruno\r\n' ]; } \
    && [ -z "$(leftovers)" ]; then
    pass "a server that stops answering at the end: the end took ${ended} ms and said so; the next game shows a whole pair"
else
    fail "server silent at the end: ended after ${ended} ms, report: $(report b frozenend);" \
        "next game shows: $shown, left over: $(leftovers | tr '\n' ' ')"
fi

finish_checks lab
