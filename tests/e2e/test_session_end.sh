#!/usr/bin/env bash
# The session ends under the child's colouring: SIGTERM, SIGINT, SIGHUP and pairs of them, on
# the page screen, over the Info dialog, a message box, the print dialog, during a fill and on
# the farewell screen. Each time the program is gone within a second or so with status 0 and
# the coloured page is on disk. The desktop's close shows the farewell screen (the page saved);
# a second close while it shows ends the program.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

# coloured_on_disk FILE X Y: the page file is in the coloured form and the screen point (X, Y)
# is painted in it (not paper).
coloured_on_disk() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
x, y = int(sys.argv[2]) - 70, int(sys.argv[3]) - 70
w = int.from_bytes(d[18:22], 'little'); h = int.from_bytes(d[22:26], 'little')
off = int.from_bytes(d[10:14], 'little')
sys.exit(0 if d[28] == 8 and d[off + (h - 1 - y) * w + x] not in (0, 225) else 1)
PY
}

# fresh_run: the delivered pages again, the program on its first page with the sky coloured.
fresh_run() {
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_program
  wait_for_window
  screen_after xdotool key Return
}

# ends_saved CASE SIGNALS...: sends the signals one straight after the other and checks the
# exit, its time and the page on disk.
ends_saved() {
  local case=$1 sig t0 code took
  shift
  t0=$(date +%s%N)
  for sig in "$@"; do kill -s "$sig" "$E2E_APP"; done
  code=$(wait_exit 3)
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$code" = 0 ] || fail "$case, $*: exit $code"
  [ "$took" -le 2000 ] || fail "$case, $*: the program took $took ms to end"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "$case, $*: the colouring is not on disk"
  echo "  $case, $*: exit 0 in $took ms, saved"
}

colour_sky() { screen_after xdotool mousemove 700 120 click 1; }

for sigs in TERM INT HUP "TERM HUP" "HUP TERM" "INT TERM"; do
  fresh_run
  colour_sky
  # shellcheck disable=SC2086
  ends_saved "page screen" $sigs
done

fresh_run
colour_sky
screen_after xdotool key i
ends_saved "Info dialog" TERM HUP

# A missing page's message box while turning: the page left is saved, and no file is made
# under the missing page's name.
fresh_run
rm -f "$E2E_DATA/holly.TW4"
colour_sky
screen_after xdotool key Down
ends_saved "message box" HUP
[ ! -e "$E2E_DATA/holly.TW4" ] || fail "a page was saved under the missing page's name"

fresh_run
colour_sky
screen_after xdotool key p
ends_saved "print dialog" INT

fresh_run
before=$(raw_shot before)
xdotool mousemove 700 120 click 1
wait_changed "$before"
ends_saved "during a fill" TERM

fresh_run
colour_sky
screen_after xdotool key q
ends_saved "farewell screen" TERM TERM

# The desktop's close: the farewell screen, the page saved; closed again, the program ends.
fresh_run
colour_sky
screen_after xdotool key alt+F4
s=$(shot farewell)
near "$(pixel "$s" 400 300)" "$(/usr/bin/convert "$E2E_REPO/resources/bitmaps/EndingScrn.bmp" -format "%[fx:int(255*p{400,300}.r)] %[fx:int(255*p{400,300}.g)] %[fx:int(255*p{400,300}.b)]" info:)" 8 ||
  fail "the desktop's close did not show the farewell screen"
coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "the desktop's close did not save the page"
[ -z "$(cat "$E2E_WORK/exit" 2>/dev/null)" ] || fail "the program ended at the first close"
xdotool key alt+F4
[ "$(wait_exit 3)" = 0 ] || fail "a second close on the farewell screen did not end the program"
echo "e2e session end: ok"
