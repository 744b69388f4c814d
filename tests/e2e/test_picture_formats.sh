#!/usr/bin/env bash
# Pictures in the formats phones and the web give, opened with the program: a gzipped drawing
# (.svgz), WebP, HEIC and AVIF each become a page (where ImageMagick here can write the format
# at all), and a file in no format the computer reads is answered with one box naming what to save
# it in (PNG, JPEG and the others).
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data

printf '%s' "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300'><rect x='60' y='50' width='280'" \
  " height='200' fill='none' stroke='black' stroke-width='6'/><circle cx='200' cy='150' r='60' fill='none'" \
  " stroke='black' stroke-width='6'/></svg>" | gzip -9 >"$E2E_WORK/drawing.svgz"
pictures=("$E2E_WORK/drawing.svgz")
/usr/bin/convert -size 400x300 xc:white -stroke black -strokewidth 5 -fill none \
  -draw "rectangle 60,60 340,240" -draw "circle 200,150 200,100" "$E2E_WORK/house.png"
for format in webp heic avif; do
  if /usr/bin/convert "$E2E_WORK/house.png" "$E2E_WORK/house.$format" 2>/dev/null && [ -s "$E2E_WORK/house.$format" ]; then
    pictures+=("$E2E_WORK/house.$format")
  else
    echo "  (ImageMagick here cannot write $format: not tried)"
  fi
done

start_program "${pictures[@]}"
wait_for_window
for i in $(seq 1 100); do
  [ "$(ls "$E2E_DATA"/pages/*.tw4 2>/dev/null | wc -l)" -ge "${#pictures[@]}" ] && break
  sleep 0.1
done
made=$(ls "$E2E_DATA"/pages/*.tw4 2>/dev/null | wc -l)
[ "$made" -eq "${#pictures[@]}" ] || fail "$made pages of ${#pictures[@]} pictures: $(cat "$E2E_WORK/app.log")"
wait_settled
screen_after xdotool key Return
page=$(raw_shot page)

# No format at all: the box over the page screen, and it is the only one.
head -c 3000 /dev/urandom >"$E2E_WORK/mystery.png"
(cd / && "$E2E_EXE" "$E2E_WORK/mystery.png") >"$E2E_WORK/second.log" 2>&1 || fail "the second copy failed"
wait_changed "$page"
wait_settled
screen_after xdotool key Return
cmp -s "$page" "$(raw_shot after-box)" || fail "the box for a file of no format did not go, or another came"
echo "  ${#pictures[@]} formats made pages; a file of no format told"
