#!/usr/bin/env bash
# The session ends under the child's colouring: SIGTERM, SIGINT, SIGHUP and pairs of them, on
# the page screen, over the Info dialog, a message box, the print dialog, during a fill or the
# wipe (the whole operation is saved) and on the farewell screen. Each time the program is gone within a second or so with status 0 and
# the coloured page is on disk. The desktop's close shows the farewell screen (the page saved);
# a second close while it shows ends the program.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

# fresh_run: the delivered pages again, the program on its first page with the sky coloured.
fresh_run() {
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_program
  wait_for_window
  screen_after xdotool key Return
}

# ends_in_time CASE SIGNALS...: sends the signals one straight after the other and checks the
# exit and its time.
ends_in_time() {
  local case=$1 sig t0 code
  shift
  t0=$(date +%s%N)
  for sig in "$@"; do kill -s "$sig" "$E2E_APP"; done
  code=$(wait_exit 6)
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$code" = 0 ] || fail "$case, $*: exit $code"
  # A bound that tells an end from a hang on a loaded machine; how fast it ends is bench/'s to say.
  [ "$took" -le 5000 ] || fail "$case, $*: the program took $took ms to end"
}

# ends_saved CASE SIGNALS...: the same, and the colouring is on disk.
ends_saved() {
  ends_in_time "$@"
  local case=$1
  shift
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

# Ends in the middle of a fill or the wipe save the whole operation: the page on disk is the
# one a finished operation leaves.
sky_is_paper() { [ "$(pixel "$(shot sky)" 700 120)" = "239 239 239" ]; }
fresh_run
colour_sky
ends_saved "after a whole fill" TERM
whole_fill=$(page_sum)
fresh_run
colour_sky
screen_after xdotool key c
ends_in_time "after a whole wipe" TERM
whole_wipe=$(page_sum)
[ "$whole_wipe" != "$whole_fill" ] || fail "the wipe left the fill"
for sig in TERM HUP INT; do
  fresh_run
  xdotool mousemove 700 120 click 1
  eventually eval '! sky_is_paper' || fail "the fill did not start"
  ends_saved "during a fill" $sig
  [ "$(page_sum)" = "$whole_fill" ] || fail "during a fill, $sig: the page saved is not the whole fill"
  echo "    the whole fill"
done
for wait in 0.2 0.8; do
  fresh_run
  colour_sky
  xdotool key c
  sleep $wait
  ends_in_time "$wait s into the wipe" HUP
  [ "$(page_sum)" = "$whole_wipe" ] || fail "$wait s into the wipe: the page saved is not clear"
  echo "  $wait s into the wipe, HUP: exit 0 in $took ms, the page saved clear"
done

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
