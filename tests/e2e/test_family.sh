#!/usr/bin/env bash
# What a parent does on the first evening: turns a drawing into a page with one command, finds it
# in the ring, colours it, takes the fill back with Ctrl+Z and gives it again with Ctrl+Y, keeps a
# picture of it with Ctrl+S, and silences the music with M, which stays off at the next start.
. "$(dirname "$0")/lib.sh"

TOOL="$(dirname "$E2E_EXE")/tools/page/tintwell-page"
[ -x "$TOOL" ] || fail "tintwell-page was not built beside the program"

start_display 800 600
seed_data
use_disk_audio

# The drawing: a face 400 x 300, fitted into the page at 1.53 times, so the face is centred on the
# page at (330, 230) with a radius of about 168.
/usr/bin/convert -size 400x300 xc:white -stroke black -strokewidth 3 -fill none \
  -draw "circle 200,150 200,40" -draw "circle 160,120 160,105" -draw "circle 240,120 240,105" \
  -draw "line 150,200 250,200" "$E2E_WORK/Our Face.png"
"$TOOL" import "$E2E_WORK/Our Face.png" >"$E2E_WORK/import.log" ||
  fail "the import failed: $(cat "$E2E_WORK/import.log")"
[ -f "$E2E_DATA/pages/our_face.tw4" ] || fail "the page did not go into the data folder: $(cat "$E2E_WORK/import.log")"
grep -q "^4 areas to colour" "$E2E_WORK/import.log" || fail "the face should have 4 areas: $(cat "$E2E_WORK/import.log")"

start_program
wait_for_window
screen_after xdotool key Return
screen_after xdotool key Page_Up  # from the first page back to the last of the ring: the family's page
s=$(shot ours)
[ "$(pixel "$s" 400 220)" = "239 239 239" ] || fail "the face is not on screen: $(pixel "$s" 400 220)"
[ "$(pixel "$s" 400 61)" != "239 239 239" ] || [ "$(pixel "$s" 400 62)" != "239 239 239" ] ||
  fail "no line at the top of the face"
dark=$(/usr/bin/convert "$s" -crop 140x10+330+561 -threshold 50% -format "%[fx:int(w*h*(1-mean))]" info:)
[ "$dark" -gt 20 ] || fail "the title strip shows no name ($dark dark pixels)"

# M: the music off at once (and so the effects below are heard alone).
m0=$(audio_mark)
sleep 1.5
m1=$(audio_mark)
louder "$(audio_rms "$m0" "$m1")" 0.002 || fail "no music before M"
xdotool key m
sleep 0.5  # what the mixer had already written, and the notes' release, play out
m2=$(audio_mark)
sleep 1.5
m3=$(audio_mark)
louder 0.0005 "$(audio_rms "$m2" "$m3")" || fail "the music goes on after M ($(audio_rms "$m2" "$m3"))"
grep -qx "music=off" "$E2E_DATA/settings.txt" || fail "the choice was not kept: $(cat "$E2E_DATA/settings.txt" 2>&1)"

# Blue, then a click inside the face.
screen_after xdotool mousemove 20 310 click 1
screen_after xdotool mousemove 400 220 click 1
s=$(shot filled)
near "$(pixel "$s" 400 220)" "1 72 179" 2 || fail "the face was not filled: $(pixel "$s" 400 220)"
[ "$(pixel "$s" 670 110)" = "239 239 239" ] || fail "the fill leaked out of the face"

q0=$(audio_mark)
sleep 0.5
q1=$(audio_mark)
xdotool key ctrl+z
sleep 0.05
u0=$(audio_mark)
sleep 0.4
u1=$(audio_mark)
s=$(shot undone)
[ "$(pixel "$s" 400 220)" = "239 239 239" ] || fail "Ctrl+Z did not take the fill back: $(pixel "$s" 400 220)"
louder "$(audio_rms "$u0" "$u1")" "$(python3 -c "print(3 * $(audio_rms "$q0" "$q1") + 0.001)")" ||
  fail "Ctrl+Z made no sound ($(audio_rms "$u0" "$u1") against $(audio_rms "$q0" "$q1"))"
screen_after xdotool key ctrl+y
near "$(pixel "$(shot redone)" 400 220)" "1 72 179" 2 || fail "Ctrl+Y did not give the fill back"

# Ctrl+S: a picture of the page in the pictures folder.
xdotool key ctrl+s
eventually compgen -G "$HOME/Pictures/Tintwell/*.png" >/dev/null
pic=$(ls "$HOME/Pictures/Tintwell/"*.png 2>/dev/null | head -1)
[ -n "$pic" ] || fail "Ctrl+S saved no picture in ~/Pictures/Tintwell"
case "$(basename "$pic")" in "Our Face "*.png) ;; *) fail "the picture is not named by the page: $pic" ;; esac
near "$(pixel "$pic" 330 150)" "1 72 179" 2 || fail "the picture does not show the fill: $(pixel "$pic" 330 150)"
[ "$(/usr/bin/identify -format %wx%h "$pic")" = 660x460 ] || fail "the picture is not the page"

# The undone state is what the page file keeps.
screen_after xdotool key ctrl+z
screen_after xdotool key q
xdotool key Return  # the ending screen's Quit
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the program did not end cleanly (exit: $rc)"
"$TOOL" export "$E2E_DATA/pages/our_face.tw4" "$E2E_WORK/kept.png" || fail "the page could not be read back"
[ "$(pixel "$E2E_WORK/kept.png" 330 150)" = "239 239 239" ] || fail "the page file did not keep the undone state"

# The next start stays silent until M again.
start_program
wait_for_window
sleep 2
r0=$(audio_mark)
sleep 1.5
r1=$(audio_mark)
louder 0.0005 "$(audio_rms "$r0" "$r1")" || fail "the music came back at the next start"
xdotool key m
sleep 1.5
r2=$(audio_mark)
sleep 1.5
r3=$(audio_mark)
louder "$(audio_rms "$r2" "$r3")" 0.002 || fail "M did not bring the music back"
echo "e2e family: ok"
