#!/usr/bin/env bash
# Without a display the program says so on one line and exits 1.
. "$(dirname "$0")/lib.sh"
seed_data
unset DISPLAY WAYLAND_DISPLAY
set +e
out=$(cd "$E2E_DATA" && timeout 20 "$E2E_EXE" 2>&1)
rc=$?
set -e
[ $rc -eq 1 ] || fail "exit code $rc, expected 1 ($out)"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "expected one line, got: $out"
echo "$out" | grep -q "display" || fail "the message does not name the display: $out"
echo "e2e no display: ok"
