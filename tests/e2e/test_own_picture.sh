#!/usr/bin/env bash
# A parent's picture from the desktop: "tintwell PICTURE" shows the intro, then the new page
# first; "tintwell PICTURE" again while it runs hands the picture to the running copy, which shows
# that page at once; a file that is no picture is answered with a box, and the page stays; a
# picture dropped on the window (by the desktop's own protocol, XDND) is shown too.
. "$(dirname "$0")/lib.sh"

TOOL="$(dirname "$E2E_EXE")/tools/page/tintwell-page"
[ -x "$TOOL" ] || fail "tintwell-page was not built beside the program"

start_display 800 600
seed_data

# shows_page NAME PAGE: the page area on screen is the page file, as the converter draws it.
shows_page() {
  local s=$1 page=$2 diff
  "$TOOL" export "$page" "$E2E_WORK/expected.png" >/dev/null || fail "cannot draw $page"
  /usr/bin/convert "$s" -crop 660x460+70+70 +repage "$E2E_WORK/shown.png"
  diff=$(/usr/bin/compare -metric AE "$E2E_WORK/shown.png" "$E2E_WORK/expected.png" null: 2>&1 || true)
  [ "${diff%% *}" -lt 50 ] 2>/dev/null || return 1
}

# Two drawings: a face, and a house.
/usr/bin/convert -size 400x300 xc:white -stroke black -strokewidth 3 -fill none \
  -draw "circle 200,150 200,40" -draw "circle 160,120 160,105" -draw "circle 240,120 240,105" \
  -draw "line 150,200 250,200" "$E2E_WORK/Our Face.png"
/usr/bin/convert -size 400x300 xc:white -stroke black -strokewidth 4 -fill none \
  -draw "rectangle 100,120 300,280" -draw "polyline 80,130 200,30 320,130" \
  -draw "rectangle 180,200 220,280" "$E2E_WORK/House.png"
echo "not a picture" >"$E2E_WORK/notes.png"
/usr/bin/convert -size 300x300 xc:white -stroke black -strokewidth 4 -fill none \
  -draw "polygon 150,20 185,110 280,110 205,170 235,265 150,210 65,265 95,170 20,110 115,110" \
  "$E2E_WORK/Star.png"

start_program "$E2E_WORK/Our Face.png"
wait_for_window
page=
for i in $(seq 1 50); do
  page=$(ls "$E2E_DATA"/pages/*.tw4 2>/dev/null | head -1 || true)
  [ -n "$page" ] && break
  sleep 0.1
done
[ -n "$page" ] || fail "no page was made of the picture: $(cat "$E2E_WORK/app.log")"
sleep 0.3
s=$(shot intro)
shows_page "$s" "$page" && fail "the new page shows before the intro screen"
screen_after xdotool key Return
s=$(shot face)
shows_page "$s" "$page" || fail "the first page after the intro is not the picture's page"

# The face is coloured; then a second copy brings the house.
screen_after xdotool mousemove 20 310 click 1
screen_after xdotool mousemove 400 300 click 1
coloured=$(pixel "$(shot face-coloured)" 400 300)
[ "$coloured" != "239 239 239" ] || fail "the face was not coloured"
(cd / && "$E2E_EXE" "$E2E_WORK/House.png") >"$E2E_WORK/second.log" 2>&1 ||
  fail "the second copy failed: $(cat "$E2E_WORK/second.log")"
house=
for i in $(seq 1 50); do
  house=$(ls "$E2E_DATA"/pages/*.tw4 | grep -v "$(basename "$page")" | head -1 || true)
  [ -n "$house" ] && break
  sleep 0.1
done
[ -n "$house" ] || fail "the running copy made no page of the second picture"
house_shown() { shows_page "$(shot house)" "$house"; }
eventually house_shown || fail "the running copy does not show the handed-over picture's page"
kill -0 "$E2E_APP" || fail "the first copy ended"
"$TOOL" export "$page" "$E2E_WORK/face-saved.png" >/dev/null
[ "$(pixel "$E2E_WORK/face-saved.png" 330 230)" = "$coloured" ] ||
  fail "the face's colouring was not saved: $(pixel "$E2E_WORK/face-saved.png" 330 230)"

# A file that is no picture: a box over the page, and the page stays when it is answered.
(cd / && "$E2E_EXE" "$E2E_WORK/notes.png") >>"$E2E_WORK/second.log" 2>&1 || fail "the third copy failed"
box_shown() { ! shows_page "$(shot refused)" "$house"; }
eventually box_shown || fail "no message box for a file that is no picture"
wait_settled
screen_after xdotool key Return
shows_page "$(shot after-box)" "$house" || fail "the page is not back after the box"
[ "$(ls "$E2E_DATA"/pages/*.tw4 | wc -l)" = 2 ] || fail "a page was made of a file that is no picture"

# Dropped from a file manager.
window=$(xdotool search --name "Tintwell 4" | head -1)
/usr/bin/python3 "$E2E_REPO/tests/e2e/xdnd_drop.py" "$window" 400 300 "$E2E_WORK/Star.png" >"$E2E_WORK/drop.log" 2>&1 ||
  fail "the window did not take the dropped file: $(cat "$E2E_WORK/drop.log")"
star=
for i in $(seq 1 50); do
  star=$(ls "$E2E_DATA"/pages/star*.tw4 2>/dev/null | head -1 || true)
  [ -n "$star" ] && break
  sleep 0.1
done
[ -n "$star" ] || fail "no page was made of the dropped picture: $(cat "$E2E_WORK/app.log")"
star_shown() { shows_page "$(shot star)" "$star"; }
eventually star_shown || fail "the dropped picture's page is not shown"
echo "  the intro, then the picture's page; a second copy's picture shown; a refusal told; a drop shown"
