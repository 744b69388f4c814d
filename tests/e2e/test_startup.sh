#!/usr/bin/env bash
# The real program on an 800x600 display: the intro screen, OK, the page screen; a second
# start hands over to the first and exits 0; Alt+F4 ends the program through its shut-down.
# TW_TRACE tells the steps of the start in words, with their times.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
TW_TRACE=1 start_program
wait_for_window

s=$(shot intro)
# The OK button sits on the wooden panel in the middle of the green woven background.
corner=$(pixel "$s" 3 3)
ok=$(pixel "$s" 392 443)
[ "$corner" != "0 0 0" ] || fail "the intro screen is black at its corner"
[ "$corner" != "$ok" ] || fail "no OK button on the intro screen"

# A second copy finds the first and ends at once, without a window of its own.
(cd "$E2E_DATA" && timeout 10 "$E2E_EXE") >"$E2E_WORK/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the second copy exited with $rc: $(cat "$E2E_WORK/second.log")"
[ "$(xdotool search --name 'Tintwell 4' | wc -l)" -eq 1 ] || fail "the second copy made a window"
kill -0 "$E2E_APP" || fail "the first copy died"

screen_after xdotool key Return
s=$(shot page)
paper=$(pixel "$s" 400 300)
border=$(pixel "$s" 35 300)
near "$paper" "239 239 239" 1 || near "$paper" "0 0 0" 1 || fail "the page is not shown at (400,300): $paper"
near "$border" "239 239 239" 30 && fail "no border at (35,300): $border"
for step in "window shown" "music started" "first page loaded"; do
  grep -q "^tw-trace *[0-9.]* ms  $step\$" "$E2E_WORK/app.log" || fail "TW_TRACE did not tell \"$step\": $(cat "$E2E_WORK/app.log")"
done

screen_after xdotool key alt+F4
xdotool key Return  # the ending screen's Quit
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "Alt+F4 did not end the program cleanly (exit: $rc)"
echo "e2e startup: ok"
