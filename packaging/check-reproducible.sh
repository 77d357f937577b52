#!/usr/bin/env bash
# Builds the release of the last commit twice, with packaging/release, and
# checks that the two give the same bytes: two clones in different folders,
# built one after the other (at different times), with a different umask,
# locale and time zone. Every file of dist/ is compared; for each that
# differs diffoscope prints where, and the check fails.
#
# check-reproducible.sh [WORK]    WORK keeps both builds (a scratch folder if none)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
root=$(dirname "$here")
commit=$(git -C "$root" rev-parse HEAD)
work=${1:-}
if [ -z "$work" ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/tavola-reproducible.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
rm -rf "$work/first" "$work/second"

# build FOLDER UMASK LOCALE TZ: a clone of the commit in FOLDER, released.
build() {
    local folder=$1
    git clone --quiet --no-hardlinks "$root" "$folder"
    git -C "$folder" checkout --quiet --detach "$commit"
    if ! (umask "$2" && LC_ALL=$3 LANG=$3 TZ=$4 "$folder/packaging/release" "$folder/dist") \
        >"$folder.log" 2>&1; then
        tail -n 60 "$folder.log"
        fail "packaging/release in $folder"
        finish_checks reproducible
    fi
    pass "released $commit in $folder (umask $2, LC_ALL=$3, TZ=$4)"
}

build "$work/first" 022 C.UTF-8 UTC
build "$work/second/in/a/deeper/folder" 077 C Asia/Tokyo

first=$work/first/dist second=$work/second/in/a/deeper/folder/dist
for file in "$first"/*; do
    name=$(basename "$file")
    if cmp -s "$file" "$second/$name"; then
        pass "$name is the same in both builds: $(stat -c %s "$file") bytes, sha256 $(sha256sum "$file" | cut -d' ' -f1)"
    else
        fail "$name differs between the two builds"
        diffoscope --text - "$file" "$second/$name" || true
    fi
done
[ "$(ls "$first")" = "$(ls "$second")" ] && pass "both builds left the same files: $(ls "$first" | tr '\n' ' ')" ||
    fail "the builds left different files: $(ls "$first" | tr '\n' ' ') / $(ls "$second" | tr '\n' ' ')"
finish_checks reproducible
