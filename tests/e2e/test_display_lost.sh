#!/usr/bin/env bash
# The display goes away under a coloured page: the X server ends (also in the middle of a
# fill), another client kills our connection, or destroys our window. Each time the page is
# saved, the program says why in one line and is gone within two seconds with status 1,
# leaving nothing behind that spins.
. "$(dirname "$0")/lib.sh"

seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

coloured_on_disk() {
  python3 - "$E2E_DATA/dogwood.TW4" 700 120 <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
x, y = int(sys.argv[2]) - 70, int(sys.argv[3]) - 70
w = int.from_bytes(d[18:22], 'little'); h = int.from_bytes(d[22:26], 'little')
off = int.from_bytes(d[10:14], 'little')
sys.exit(0 if d[28] == 8 and d[off + (h - 1 - y) * w + x] not in (0, 225) else 1)
PY
}

sky_is() { [ "$(pixel "$(shot sky)" 700 120)" = "$1" ]; }
sky_is_not() { ! sky_is "$1"; }

# lost CASE WHEN HOW WHY: colours the sky (and waits for the fill to end unless WHEN is
# "mid-fill"), takes the display away with HOW, and checks what is left.
lost() {
  local case=$1 when=$2 how=$3 why=$4 t0 code took server
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_display 800 600
  server=$DISPLAY_SERVER
  start_program
  wait_for_window
  xdotool key Return
  # What is seen decides, not a fixed wait: a loaded machine may take a while to show it.
  eventually sky_is "239 239 239" || fail "$case: the page screen did not come"
  xdotool mousemove 700 120 click 1
  eventually sky_is_not "239 239 239" || fail "$case: the fill did not start"
  [ "$when" = mid-fill ] || wait_settled
  t0=$(date +%s%N)
  case $how in
  server) kill "$server" ;;
  windowkill) xdotool search --name "Tintwell 4" windowkill 2>/dev/null || true ;;
  windowclose) xdotool search --name "Tintwell 4" windowclose 2>/dev/null || true ;;
  esac
  code=$(wait_exit 4)
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$code" = 1 ] || fail "$case: exit $code"
  [ "$took" -le 2000 ] || fail "$case: the program took $took ms to end"
  ! kill -0 "$E2E_APP" 2>/dev/null || fail "$case: the program is still there"
  [ "$(cat "$E2E_WORK/app.log")" = "tintwell: $why" ] || fail "$case: it said: $(cat "$E2E_WORK/app.log")"
  coloured_on_disk || fail "$case: the colouring is not on disk"
  echo "  $case: exit 1 in $took ms, saved"
  kill "$server" 2>/dev/null || true
}

lost "X server ends" done server "the display connection was lost"
lost "X server ends during a fill" mid-fill server "the display connection was lost"
lost "connection killed" done windowkill "the display connection was lost"
lost "window destroyed" done windowclose "the window was closed by another program"
echo "e2e display lost: ok"
