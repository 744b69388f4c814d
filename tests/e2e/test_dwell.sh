#!/usr/bin/env bash
# A child who points by resting: with --dwell=0.8 a pointer left on the title screen's OK shows
# a filling yellow ring and then takes OK; left on a swatch and then on the sky it colours the
# sky once; left on Down it turns one page however long it stays; left on Quit and then on the
# farewell screen's button (a dialog's modal loop) it ends the program. The choice is kept.
. "$(dirname "$0")/lib.sh"

STRIPE="255,220,0"
# yellow SHOT X Y: the ring's yellow in the 48 x 48 pixels round (X, Y).
yellow() {
  /usr/bin/convert "$1" -crop 48x48+$(($2 - 24))+$(($3 - 24)) +repage -fill black +opaque "rgb($STRIPE)" \
    -fill white -opaque "rgb($STRIPE)" -format "%[fx:int(mean*w*h+0.5)]" info:
}
# rest X Y: the pointer moved there and left.
rest() { xdotool mousemove "$1" "$2"; }
shows() { [ "$(pixel "$(shot now)" "$1" "$2")" = "$3" ]; }

start_display 800 600
seed_data
: >"$E2E_DATA/twell4.mid"
start_program --dwell=0.8
wait_for_window
grep -qx "dwell=0.8" "$E2E_DATA/settings.txt" || fail "the rest time was not kept: $(cat "$E2E_DATA/settings.txt")"

# The title screen's OK (344, 420, 96 x 46).
rest 100 100
sleep 0.5
before=$(shot ok-before)
rest 392 443
sleep 0.45
s=$(shot ok-ring)
ring=$(yellow "$s" 392 443)
[ "$ring" -gt $(($(yellow "$before" 392 443) + 100)) ] || fail "no ring round the resting pointer ($ring yellow pixels)"
eventually shows 700 120 "239 239 239" || fail "resting on OK did not lead to the page"
[ "$(yellow "$(shot page)" 392 443)" -lt "$ring" ] || fail "the ring stayed after the click"

# The strong blue of the second family's slot 4, then the sky.
rest 34 310
sleep 1.4
rest 700 120
eventually shows 700 120 "1 72 179" || fail "resting on the swatch and then the sky did not colour it: $(pixel "$(shot sky)" 700 120)"

# Down (480, 543, 53 x 45): one page on, however long the pointer stays.
rest 506 565
sleep 1.6
first=$(raw_shot down-once)
sleep 2
cmp -s "$first" "$(raw_shot down-still)" || fail "a pointer left on Down turned more than one page"
s=$(shot down)
[ "$(pixel "$s" 700 120)" != "1 72 179" ] || fail "resting on Down did not turn the page"

# Quit, then the farewell screen's button (its modal loop): the program ends, the sky saved.
rest 60 34
sleep 1.6
rest 378 555
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "resting on the farewell's button did not end the program (exit: $rc)"
coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "the sky coloured by resting was not saved"

start_program --dwell=off
wait_for_window
grep -qx "dwell=off" "$E2E_DATA/settings.txt" || fail "--dwell=off was not kept: $(cat "$E2E_DATA/settings.txt")"
rest 392 443
sleep 2
shows 700 120 "239 239 239" && fail "the pointer clicked with dwelling off"
echo "e2e dwell: ok (ring $ring yellow pixels half-way)"
