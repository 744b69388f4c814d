#!/usr/bin/env bash
# tools/screenshot/page_screen.sh <tintwell> <repo>: the README's picture of the page screen,
# taken from the real program under Xvfb after a few fills, written to docs/page-screen.png.
set -- "$(readlink -f "$1")" "$(readlink -f "$2")"
. "$2/tests/e2e/lib.sh"

start_display 800 600
seed_data
: >"$E2E_DATA/twell4.mid"  # quiet
start_program
wait_for_window
xdotool key Return
sleep 1.5
# Colour swatch (screen point), then the area to fill with it: sky, sun, hills, meadow, crown,
# trunk, rabbit, a few flowers, a blossom.
fills=(${TW_FILLS:-770 410 700 120  715 565 120 125  85 565 600 420  665 565 420 505  35 210 590 290
  235 565 400 420  770 155 265 480  565 565 150 470  715 565 530 470  185 565 335 165  765 565 665 480})
for ((i = 0; i + 3 < ${#fills[@]}; i += 4)); do
  xdotool mousemove "${fills[i]}" "${fills[i + 1]}" click 1
  sleep 0.4
  xdotool mousemove "${fills[i + 2]}" "${fills[i + 3]}" click 1
  sleep 2.5
done
xdotool mousemove 799 599
sleep 0.5
cp "$(shot page)" "${TW_SCREENSHOT_OUT:-$E2E_REPO/docs/page-screen.png}"
xdotool key q
sleep 1
xdotool key Return
wait_exit 10 >/dev/null
