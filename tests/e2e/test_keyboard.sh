#!/usr/bin/env bash
# A child colours without a mouse: Tab, Tab, Enter fills an area; Right, Tab, Space fills another
# with the next colour; the stripes that show the area never reach the saved page. Then with one
# switch: --scan=0.5 and three presses of Space colour an area, and the choice is kept.
. "$(dirname "$0")/lib.sh"

TOOL="$(dirname "$E2E_EXE")/tools/page/tintwell-page"
[ -x "$TOOL" ] || fail "tintwell-page was not built beside the program"

# count FILE "R,G,B": pixels of that colour on the page (not the frame).
count() {
  /usr/bin/convert "$1" -crop 660x460+70+70 +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
    -format "%[fx:int(mean*w*h+0.5)]" info:
}
# changed A B: pixels of the page that differ between two screenshots.
changed() {
  /usr/bin/convert "$1" -crop 660x460+70+70 +repage "$E2E_WORK/a.png"
  /usr/bin/convert "$2" -crop 660x460+70+70 +repage "$E2E_WORK/b.png"
  /usr/bin/compare -metric AE "$E2E_WORK/a.png" "$E2E_WORK/b.png" null: 2>&1 || true
}
# page_raw NAME: the page's part of the display as raw RGB bytes (not the frame, whose swatches
# the scanning loop steps through while the page stands still); prints its path.
page_raw() {
  local f="$E2E_WORK/$1.rgb"
  /usr/bin/import -window root -crop 660x460+70+70 -depth 8 "rgb:$f"
  echo "$f"
}
# page_changed CMD...: runs CMD (a key) and waits until the page differs from before it (10 s).
page_changed() {
  local before i
  before=$(page_raw page-before)
  "$@"
  for i in $(seq 1 200); do
    cmp -s "$before" "$(page_raw page-now)" || return 0
    sleep 0.05
  done
  fail "the page did not change after: $*"
}
# page_after CMD...: page_changed, then until the page has stopped moving: the same three times
# 0.15 s apart (a fill, a wipe or a highlight is done).
page_after() {
  page_changed "$@"
  wait_still page_raw || fail "the page did not settle after: $*"
}
STRIPE="255,220,0"
FIRST="32,32,34"   # the first colour of the second family, chosen at start
SECOND="1,53,131"  # the next one

start_display 800 600
seed_data
: >"$E2E_DATA/twell4.mid"
start_program
wait_for_window
page_after xdotool key Return
s=$(shot start)
[ "$(count "$s" "$STRIPE")" -eq 0 ] || fail "stripes before any Tab"

page_after xdotool key Tab
page_after xdotool key Tab
s=$(shot tab2)
striped=$(count "$s" "$STRIPE")
[ "$striped" -gt 50 ] || fail "Tab shows no area ($striped striped pixels)"
first_before=$(count "$s" "$FIRST")

page_after xdotool key Return
s=$(shot enter)
first_after=$(count "$s" "$FIRST")
# The stripes thin to the area's edge: the child sees the colour, and where the keys are.
[ "$first_after" -gt $((first_before + 30)) ] || fail "Enter did not fill the area shown ($first_before -> $first_after)"
thin=$(count "$s" "$STRIPE")
[ "$thin" -gt 0 ] && [ $((thin * 3)) -lt "$striped" ] || fail "the stripes did not thin after the fill ($striped -> $thin)"

screen_after xdotool key Right
page_after xdotool key Tab
page_after xdotool key space
s=$(shot space)
second=$(count "$s" "$SECOND")
[ "$second" -gt 30 ] || fail "Right, Tab, Space did not fill with the next colour ($second)"
[ "$(count "$s" "$FIRST")" -ge $((first_after - 50)) ] || fail "the second fill took the first area's colour"

# The page as saved: both colours, no stripe.
quit_program() {
  page_after xdotool key q
  xdotool key Return  # the ending screen's Quit
  local rc
  rc=$(wait_exit 10)
  [ "$rc" = 0 ] || fail "the program did not end cleanly (exit: $rc)"
}
quit_program
"$TOOL" export "$E2E_DATA/dogwood.TW4" "$E2E_WORK/saved.png" >/dev/null || fail "the saved page cannot be read"
saved_stripes=$(/usr/bin/convert "$E2E_WORK/saved.png" -fill black +opaque "rgb($STRIPE)" -fill white -opaque "rgb($STRIPE)" -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$saved_stripes" -eq 0 ] || fail "the stripes were saved with the page ($saved_stripes)"
whole() { /usr/bin/convert "$E2E_WORK/saved.png" -fill black +opaque "rgb($1)" -fill white -opaque "rgb($1)" -format "%[fx:int(mean*w*h+0.5)]" info:; }
saved_first=$(whole "$FIRST")
saved_second=$(whole "$SECOND")
[ "$saved_first" -gt $((first_after - first_before)) ] && [ "$saved_second" -gt "$second" ] ||
  fail "the saved page lacks the two areas whole ($saved_first, $saved_second)"

# One switch, on a family page of sixteen boxes and the paper round them: more than twelve
# areas, so the switch first takes a half of them.
args=()
for r in 0 1 2 3; do
  for c in 0 1 2 3; do args+=(-draw "rectangle $((20 + c * 95)),$((20 + r * 70)) $((95 + c * 95)),$((70 + r * 70))"); done
done
/usr/bin/convert -size 400x300 xc:white -stroke black -strokewidth 3 -fill none "${args[@]}" "$E2E_WORK/Boxes.png"
"$TOOL" import "$E2E_WORK/Boxes.png" >"$E2E_WORK/import.log" || fail "the import failed: $(cat "$E2E_WORK/import.log")"
grep -q "^17 areas to colour" "$E2E_WORK/import.log" || fail "the boxes should make 17 areas: $(cat "$E2E_WORK/import.log")"
start_program --scan=0.5
wait_for_window
grep -qx "scan=0.5" "$E2E_DATA/settings.txt" || fail "the step time was not kept: $(cat "$E2E_DATA/settings.txt")"
page_after xdotool key space    # the title screen's OK, as a switch presses it
page_after xdotool key Page_Up  # a grown-up turns to the family's page, last in the ring
# The colour loop steps along the swatches round the frame; the page stands still meanwhile.
# Each loop below starts at its first item when shown and steps on after 0.5 s: a press follows
# as soon as the page shows it, as a quick switch user's would.
before=$(shot scan-before)
# The swatch shown has a band of the page's stripes round it, as plain as the page's.
band=$(/usr/bin/convert "$before" -fill black -draw "rectangle 70,70 729,529" -fill black +opaque "rgb($STRIPE)" \
  -fill white -opaque "rgb($STRIPE)" -format "%[fx:int(mean*w*h+0.5)]" info:)
[ "$band" -ge 450 ] || fail "the scanned swatch's band is thin ($band yellow pixels)"
page_changed xdotool key space  # a colour: the top half of the areas is shown
page_changed xdotool key space  # the top half (the paper and the first two rows): its first area is shown
page_after xdotool key space    # its first area, filled
after=$(shot scan-after)
n=$(changed "$before" "$after")
[ "$n" -gt 200 ] || fail "three presses of the switch coloured no area ($n pixels changed)"
quit_program

start_program --scan=off
wait_for_window
grep -qx "scan=off" "$E2E_DATA/settings.txt" || fail "--scan=off was not kept: $(cat "$E2E_DATA/settings.txt")"
echo "e2e keyboard: ok (striped $striped, $thin after the fill, filled $((first_after - first_before)) then $second, band $band, scan changed $n)"
