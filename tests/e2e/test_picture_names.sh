#!/usr/bin/env bash
# Pictures whose names have letters the family's code page lacks, or are not UTF-8 at all, make
# pages from every way in: the command line, a second copy's hand-over and a drop, under C.UTF-8
# and under an English locale (code page 1252, which has neither Greek, Chinese nor Polish
# letters). The name reaches the converter as the desktop gave its bytes, and its page is in
# the ring.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data

# A drawing under each name.
draw() {
  mkdir -p "$(dirname "$1")"
  /usr/bin/convert -size 300x240 xc:white -stroke black -strokewidth 4 -fill none \
    -draw "rectangle 40,40 260,200" -draw "circle 150,120 150,$2" "$1"
}
greek="$E2E_WORK/Ελένη.png"
chinese="$E2E_WORK/猫.png"
polish="$E2E_WORK/pics-Łeba/Łódź.png"
broken="$E2E_WORK/"$'bad-\xff\xfe-name.png'
dropped="$E2E_WORK/pics-Łeba/Żółw ψ.png"
draw "$greek" 60
draw "$chinese" 70
draw "$polish" 80
draw "$broken" 90
draw "$dropped" 100

pages() { ls "$E2E_DATA"/pages/*.tw4 2>/dev/null | wc -l; }
# made N: until the pages folder holds N pages.
made() {
  local i
  for i in $(seq 1 100); do
    [ "$(pages)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}

# Under C.UTF-8, named on the command line.
start_program "$greek" "$chinese"
wait_for_window
made 2 || fail "no pages of the Greek and Chinese names: $(pages); $(cat "$E2E_WORK/app.log")"
grep -q "cannot" "$E2E_WORK/app.log" && fail "the converter refused a name: $(cat "$E2E_WORK/app.log")"
kill -TERM "$E2E_APP"
[ "$(wait_exit 6)" = 0 ] || fail "the program did not end on TERM"

# Under an English locale: the command line, then a second copy, then a drop.
export LANG=en_GB.UTF-8
start_program "$polish"
wait_for_window
made 3 || fail "no page of a picture in pics-Łeba/ under an English locale: $(cat "$E2E_WORK/app.log")"
screen_after xdotool key Return
(cd / && "$E2E_EXE" "$broken") >"$E2E_WORK/second.log" 2>&1 || fail "the second copy failed"
[ -s "$E2E_WORK/second.log" ] && fail "the second copy said: $(cat "$E2E_WORK/second.log")"
made 4 || fail "no page of a name that is not UTF-8, handed over: $(cat "$E2E_WORK/app.log")"
window=$(xdotool search --name "Tintwell 4" | head -1)
/usr/bin/python3 "$E2E_REPO/tests/e2e/xdnd_drop.py" "$window" 400 300 "$dropped" >"$E2E_WORK/drop.log" 2>&1 ||
  fail "the window did not take the dropped file: $(cat "$E2E_WORK/drop.log")"
made 5 || fail "no page of a dropped Polish and Greek name: $(cat "$E2E_WORK/app.log")"
kill -0 "$E2E_APP" || fail "the program ended"

# Every one of the five is in the ring, though the code page spells none of their names: a
# full turn with Page Down comes back to the page it began on after the six and the five.
wait_settled
start=$(raw_shot ring-start)
turns=0
while [ "$turns" -lt 20 ]; do
  screen_after xdotool key Next
  turns=$((turns + 1))
  cmp -s "$start" "$(raw_shot ring-now)" && break
done
[ "$turns" = 11 ] || fail "a turn of the ring took $turns pages, not the six and the five"
echo "  Greek, Chinese, Polish and broken names made pages from the command line, a hand-over and a drop,"
echo "  and every one of them is in the ring"
