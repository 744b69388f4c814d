#!/usr/bin/env bash
# A converter that never finishes (a stand-in beside a copy of the program that sleeps) never
# holds the program: the page screen says a page is being made, a page turn is answered, the
# session's end is served at once and takes the converter with it; after its patience (about
# 20 s) the converter is ended and a box says the picture took too long. And 30 pictures that
# make no page are answered with one box, not 30, once the intro is left.
. "$(dirname "$0")/lib.sh"

REAL_TOOL="$(dirname "$E2E_EXE")/tools/page/tintwell-page"
[ -x "$REAL_TOOL" ] || fail "tintwell-page was not built beside the program"
# The program finds its converter beside itself.
bin="$E2E_WORK/bin"
mkdir -p "$bin"
cp "$E2E_EXE" "$bin/tintwell"
ln -s "$E2E_REPO/data" "$bin/data"
cat >"$bin/tintwell-page" <<FIXTURE
#!/bin/sh
echo \$\$ >"$E2E_WORK/converter.pid"
case "\$4" in
*slow*) exec sleep 600 ;;
*broken*) exit 3 ;;
esac
exec "$REAL_TOOL" "\$@"
FIXTURE
chmod +x "$bin/tintwell-page"
E2E_EXE="$bin/tintwell"

start_display 800 600
seed_data
/usr/bin/convert -size 300x240 xc:white -stroke black -strokewidth 4 -fill none \
  -draw "rectangle 40,40 260,200" "$E2E_WORK/slow.png"

converter_runs() { [ -s "$E2E_WORK/converter.pid" ] && kill -0 "$(cat "$E2E_WORK/converter.pid")" 2>/dev/null; }
# The notice's paper on the page's lower left corner.
notice_shown() { near "$(pixel "$(shot notice)" 80 502)" "255 250 225" 4; }
title() { /usr/bin/convert "$(shot title)" -crop 140x10+330+561 +repage -depth 8 rgb:- | md5sum; }

start_program "$E2E_WORK/slow.png"
wait_for_window
intro=$(raw_shot intro)
screen_after xdotool key Return
eventually converter_runs || fail "the converter did not start"
eventually notice_shown || fail "the page screen does not say a page is being made"
before=$(title)
screen_after xdotool key Page_Down
[ "$(title)" != "$before" ] || fail "Page Down is not answered while the converter works"
t0=$(date +%s%N)
kill -TERM "$E2E_APP"
code=$(wait_exit 6)
took=$((($(date +%s%N) - t0) / 1000000))
[ "$code" = 0 ] || fail "the program did not end on TERM while the converter worked: $code"
# A bound that tells an end from a hang on a loaded machine.
[ "$took" -le 5000 ] || fail "the program took $took ms to end"
! converter_runs || fail "the converter outlived the program"

# Past its patience the converter is ended, and a box says why.
rm -f "$E2E_WORK/converter.pid"
start_program "$E2E_WORK/slow.png"
wait_for_window
screen_after xdotool key Return
eventually converter_runs || fail "the converter did not start again"
page=$(raw_shot page)
for i in $(seq 1 15); do sleep 1; converter_runs || fail "the converter was ended after $i s: $(cat "$E2E_WORK/app.log"); $(kill -0 "$E2E_APP" 2>&1)"; done

for i in $(seq 1 60); do converter_runs || break; sleep 0.25; done
! converter_runs || fail "the converter still runs after its patience"
wait_settled
cmp -s "$page" "$(raw_shot box)" && fail "no box after the converter was ended"
screen_after xdotool key Return
notice_shown && fail "the notice stays after the converter was ended"
kill -TERM "$E2E_APP"
wait_exit 6 >/dev/null

# Thirty pictures that make no page: one box.
args=()
for i in $(seq 1 30); do
  echo "not a picture" >"$E2E_WORK/broken$i.png"
  args+=("$E2E_WORK/broken$i.png")
done
start_program "${args[@]}"
wait_for_window
for i in $(seq 1 100); do [ "$(grep -c . "$E2E_WORK/converter.pid" 2>/dev/null)" = 1 ] && ! converter_runs && break; sleep 0.1; done
sleep 1
wait_settled
cmp -s "$intro" "$(raw_shot at-intro)" || fail "a box stood over the intro"
# The box waits for the page screen.
screen_after xdotool key Return
with_box=$(raw_shot with-box)
screen_after xdotool key Return
after_box=$(raw_shot after-box)
cmp -s "$with_box" "$after_box" && fail "no box for thirty pictures that make no page"
xdotool key Return
sleep 1
wait_settled
cmp -s "$after_box" "$(raw_shot later)" || fail "another box followed the first"
kill -TERM "$E2E_APP"
wait_exit 6 >/dev/null

# Five hundred pictures handed over at once: the copy that runs takes them and goes on
# answering; a later copy's picture is taken too, and the session's end is served at once.
start_program
wait_for_window
many=()
for i in $(seq 1 500); do many+=("$E2E_WORK/slow$i.png"); done
(cd / && "$E2E_EXE" "${many[@]}") >"$E2E_WORK/many.log" 2>&1 || fail "the copy with 500 pictures failed"
[ -s "$E2E_WORK/many.log" ] && fail "the copy with 500 pictures said: $(cat "$E2E_WORK/many.log")"
(cd / && "$E2E_EXE" "$E2E_WORK/slow.png") >"$E2E_WORK/one-more.log" 2>&1 || fail "the next copy failed"
[ -s "$E2E_WORK/one-more.log" ] && fail "the next copy said: $(cat "$E2E_WORK/one-more.log")"
t0=$(date +%s%N)
kill -TERM "$E2E_APP"
[ "$(wait_exit 6)" = 0 ] || fail "the program did not end on TERM with 500 pictures waiting"
took=$((($(date +%s%N) - t0) / 1000000))
[ "$took" -le 5000 ] || fail "the program took $took ms to end with 500 pictures waiting"
! converter_runs || fail "the converter outlived the program"
echo "  the converter never held the program; ended after its patience with a box; one box for thirty refusals;"
echo "  500 pictures handed over and the next copy's taken"
