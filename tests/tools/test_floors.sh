#!/usr/bin/env bash
# The floors hold: no folder of src/ includes another round in a circle; each library's view
# of the headers refuses an include across the rules and allows the ones it stands on; and the
# shipped executable carries no test code and no test hook.
# Arguments: <c++ compiler> <build folder> <tintwell> <repo>.
set -euo pipefail
cxx=$1
floors=$(readlink -f "$2")/floors
exe=$(readlink -f "$3")
repo=$(readlink -f "$4")
fail() { echo "FAIL: $*" >&2; exit 1; }

/usr/bin/python3 "$repo/scripts/include_floors" || fail "folders of src/ include each other in a circle"

# floor, header, 1 when it may include it
while read -r floor header allowed; do
  if echo "#include \"$header\"" | "$cxx" -std=c++20 -fsyntax-only -x c++ -I "$floors/$floor" - 2>/dev/null; then
    [ "$allowed" = 1 ] || fail "the $floor floor may include $header"
  else
    [ "$allowed" = 0 ] || fail "the $floor floor cannot include $header"
  fi
done <<'CASES'
program platform/win32.h 1
program platform/kernel/files.h 0
program platform/backend/backend.h 0
program platform/testing/testing.h 0
platform platform/backend/backend.h 1
platform platform/mm/midi_driver.h 1
platform platform/testing/testing.h 0
platform platform/backend/headless/headless_backend.h 0
platform platform/backend/sdl/sdl_audio.h 0
backends platform/backend/sdl/sdl_audio.h 1
backends platform/testing/testing.h 0
backends platform/backend/headless/headless_backend.h 0
CASES

# No test code and no test hook in the shipped program: the hooks answer through the headless
# backend or live in the testing library.
symbols=$(nm -C --defined-only "$exe")
for hook in platform::testing HeadlessBackend makeHeadlessBackend files::failNextWrites memory::failNextAllocations \
            clock::useTestClock clock::advanceMicros TimerService::advance mmtimer::advance liveGdiObjects \
            liveDeviceContexts resetServices; do
  ! grep -q -- "$hook" <<<"$symbols" || fail "tintwell holds the test hook $hook: $(grep -m3 -- "$hook" <<<"$symbols")"
done
echo PASS
