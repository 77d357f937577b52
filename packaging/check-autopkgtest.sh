#!/usr/bin/env bash
# Builds the Debian package with packaging/deb into OUT and runs its own
# tests (debian/tests) with autopkgtest against it, on this machine (the
# null runner): the package and what its tests depend on are installed here,
# and the installed game is played on a private X server.
#
# check-autopkgtest.sh OUT
set -euo pipefail

out=$1
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/helpers.sh"
mkdir -p "$out"

if ! "$here/deb" "$out" >"$out/deb.log" 2>&1; then
    tail -n 80 "$out/deb.log"
    fail "packaging/deb"
    finish_checks autopkgtest
fi
version=$(dpkg-parsechangelog -l "$here/../debian/changelog" -S Version)
deb=$out/tavola_${version}_$(dpkg --print-architecture).deb

as_root=()
[ "$(id -u)" -ne 0 ] && as_root=(sudo)
# The tests need only debian/ of the source and the checks' shared helpers:
# a copy of them spares autopkgtest copying the build folders.
tree=$out/autopkgtest-source
rm -rf "$tree" "$out/autopkgtest"
mkdir -p "$tree/packaging"
cp -r "$here/../debian" "$tree/"
cp "$here/helpers.sh" "$here/describe-stuck" "$tree/packaging/"
if "${as_root[@]}" autopkgtest --output-dir "$out/autopkgtest" "$deb" "$tree" -- null; then
    pass "autopkgtest: the installed package passes debian/tests"
else
    fail "autopkgtest: debian/tests failed against $(basename "$deb")"
fi
finish_checks autopkgtest
