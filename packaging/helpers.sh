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
