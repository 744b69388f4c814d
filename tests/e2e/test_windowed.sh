#!/usr/bin/env bash
# With full screen off, on a 1280x1024 display under a window manager, the screen is a window
# like any other program's: framed and titled by the desktop, 800x600 inside, centred; a click
# lands where the child sees it, and the frame's close button asks to quit as Alt+F4 does.
. "$(dirname "$0")/lib.sh"

start_display 1280 1024 wm
seed_data
start_program --fullscreen=off

# The client window's place on the display: "X Y WIDTH HEIGHT".
client_geometry() {
  xwininfo -id "$app" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
    /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}'
}
# at X Y: where the screen's point (X, Y) is on the display.
at() { echo $((cx + $1)) $((cy + $2)); }

for i in $(seq 1 200); do
  app=$(xdotool search --name "Tintwell 4" 2>/dev/null | head -1) && [ -n "$app" ] && break
  [ -s "$E2E_WORK/exit" ] && fail "the program ended"
  sleep 0.05
done
[ -n "$app" ] || fail "no window"
shown() { xwininfo -id "$app" | grep -q IsViewable && read -r cx cy cw ch < <(client_geometry) &&
  [ "$(pixel "$(shot first)" $(at 3 3))" != "0 0 0" ]; }
eventually shown || fail "the window did not show its first screen"
sleep 0.3
read -r cx cy cw ch < <(client_geometry)
[ "$cw x $ch" = "800 x 600" ] || fail "the window is ${cw}x$ch inside, not 800x600"
# The window manager's frame: left, right, top (the title bar), bottom.
read -r left right top bottom < <(xprop -id "$app" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
[ "${top:-0}" -ge 10 ] || fail "the window has no title bar (frame: $left $right $top $bottom)"
xprop -id "$app" WM_NAME | grep -q '"Tintwell 4"' || fail "the title is $(xprop -id "$app" WM_NAME)"
# Centred: the window with its frame, within the frame's own size.
fx=$((cx - left)) fy=$((cy - top))
fw=$((800 + left + right)) fh=$((600 + top + bottom))
dx=$((fx - (1280 - fw) / 2)) dy=$((fy - (1024 - fh) / 2))
[ ${dx#-} -le "$((left + right + 2))" ] && [ ${dy#-} -le "$((top + bottom + 2))" ] ||
  fail "the window is not centred: its frame at $fx,$fy (${fw}x$fh)"

# One to one, the intro's woven tile shows at the window's own corner, and OK takes the click.
s=$(shot intro)
[ "$(pixel "$s" $(at 3 3))" != "0 0 0" ] || fail "the intro is not in the window"
xdotool mousemove $(at 392 443)
sleep 0.1
screen_after xdotool click 1
paper=$(pixel "$(shot page)" $(at 400 300))
near "$paper" "239 239 239" 2 || near "$paper" "0 0 0" 2 || fail "OK did not lead to the page: $paper"

# The frame's close button, at the right of its title bar, brings the ending screen as Alt+F4
# does; its Quit ends the program.
xdotool mousemove $((cx + 800 + right - 10)) $((cy - top / 2))
sleep 0.1
screen_after xdotool click 1
ending=$(/usr/bin/convert "$E2E_REPO/resources/bitmaps/EndingScrn.bmp" -format "%[fx:int(255*p{400,300}.r)] %[fx:int(255*p{400,300}.g)] %[fx:int(255*p{400,300}.b)]" info:)
near "$(pixel "$(shot ending)" $(at 400 300))" "$ending" 8 || fail "the close button did not bring the ending screen"
xdotool key Return
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the program did not end through its shut-down (exit: $rc)"
echo "e2e windowed: ok"
