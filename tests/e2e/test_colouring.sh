#!/usr/bin/env bash
# A child colours: a click inside an area of a real page fills it with the chosen colour and a
# sound is heard; the area's neighbours keep their paper; C clears the page again.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
: >"$E2E_DATA/twell4.mid"  # no song (an empty file is kept, not filled in): only the effects are heard
use_disk_audio
start_program
wait_for_window
screen_after xdotool key Return

s=$(shot before)
sky=$(pixel "$s" 700 120)
cloud=$(pixel "$s" 265 118)
[ "$sky" = "239 239 239" ] || fail "expected paper in the sky, got $sky"

# The strong blue of the second family, slot 4, then a click in the sky.
xdotool mousemove 20 310 click 1
sleep 0.5
quiet=$(audio_mark)
sleep 0.6
quiet_end=$(audio_mark)
before=$(raw_shot before)
xdotool mousemove 700 120 click 1
sleep 0.1
start=$(audio_mark)
wait_settled "$before"
end=$(audio_mark)
s=$(shot filled)
filled=$(pixel "$s" 700 120)
near "$filled" "1 72 179" 2 || fail "the sky was not filled with the blue swatch: $filled"
[ "$(pixel "$s" 265 118)" = "$cloud" ] || fail "the fill leaked into the cloud"
rms_quiet=$(audio_rms "$quiet" "$quiet_end")
rms_fill=$(audio_rms "$start" "$end")
louder "$rms_fill" 0.005 || fail "no fill sound was heard (rms $rms_fill)"
louder "$rms_fill" "$(python3 -c "print(4 * $rms_quiet)")" || fail "the fill is no louder than silence ($rms_fill vs $rms_quiet)"

screen_after xdotool key c
s=$(shot cleared)
[ "$(pixel "$s" 700 120)" = "239 239 239" ] || fail "C did not clear the page: $(pixel "$s" 700 120)"
[ "$(pixel "$s" 35 300)" != "239 239 239" ] || fail "the border went with the page"
echo "e2e colouring: ok (fill rms $rms_fill, quiet $rms_quiet)"
