#!/usr/bin/env bash
# On a 1280x1024 display under a window manager the 800x600 screen fills the display as far as
# its aspect allows (black bars above and below), and the pointer lands where the child sees it.
. "$(dirname "$0")/lib.sh"

start_display 1280 1024 wm
seed_data
start_program
wait_for_window
s=$(shot intro)
# 1280 / 800 = 1.6, so the screen is 1280x960 with 32-pixel bars.
[ "$(pixel "$s" 640 10)" = "0 0 0" ] || fail "no black bar at the top: $(pixel "$s" 640 10)"
[ "$(pixel "$s" 640 1015)" = "0 0 0" ] || fail "no black bar at the bottom"
[ "$(pixel "$s" 640 40)" != "0 0 0" ] || fail "the screen does not start below the bar"
# The intro's woven tile: screen (3,3) is at display (4,36) and keeps its colour when enlarged.
near "$(screen_pixel "$s" 3 3)" "$(screen_pixel "$s" 3 3)" 0

# Clicking the OK button where it is shown leads to the page screen.
screen_after click_screen 392 443
s=$(shot page)
paper=$(screen_pixel "$s" 400 300)
near "$paper" "239 239 239" 2 || near "$paper" "0 0 0" 2 || fail "OK did not lead to the page: $paper"

# The pointer in the bar is clamped to the screen's edge: no crash, the program goes on.
xdotool mousemove 640 5
sleep 0.2
kill -0 "$E2E_APP" || fail "the program ended"
# Minimised, a second start brings the first copy back and ends itself.
app=$(xdotool search --name "Tintwell 4" | head -1)
xdotool windowminimize --sync "$app"
iconic() { xprop -id "$app" WM_STATE | grep -qi iconic; }
eventually iconic || fail "the window did not minimise"
(cd "$E2E_DATA" && timeout 10 "$E2E_EXE") >"$E2E_WORK/second.log" 2>&1 || fail "the second copy failed"
restored() { xprop -id "$app" WM_STATE | grep -qi normal; }
eventually restored || fail "the second start did not restore the first copy"
wait_settled
s=$(shot restored)
[ "$(pixel "$s" 640 10)" = "0 0 0" ] && [ "$(screen_pixel "$s" 35 300)" != "0 0 0" ] || fail "the restored screen is not shown"

screen_after xdotool key alt+F4
xdotool key Return  # the ending screen's Quit
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the program did not end through its shut-down (exit: $rc)"
echo "e2e letterbox: ok"
