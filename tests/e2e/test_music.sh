#!/usr/bin/env bash
# The music follows the program: it plays while the program has the focus, stops when another
# window takes it, and plays again (from its beginning) when the program gets it back.
. "$(dirname "$0")/lib.sh"

start_display 1024 768 wm
seed_data
use_disk_audio
start_program
wait_for_window
sleep 2
a=$(audio_mark)
sleep 2
b=$(audio_mark)
playing=$(audio_rms "$a" "$b")
louder "$playing" 0.002 || fail "no music while the program has the focus (rms $playing)"

xmessage -geometry 300x100+10+10 "another program" &
E2E_PIDS+=($!)
eventually xdotool search --name xmessage >/dev/null || true
other=$(xdotool search --name xmessage | head -1)
[ -n "$other" ] || fail "no other window to switch to"
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
sleep 1.5
c=$(audio_mark)
sleep 2
d=$(audio_mark)
away=$(audio_rms "$c" "$d")
louder 0.0005 "$away" || fail "the music goes on while another window has the focus (rms $away)"

app=$(xdotool search --name "Tintwell 4" | head -1)
xdotool windowactivate --sync "$app" 2>/dev/null || xdotool windowfocus --sync "$app"
sleep 2
e=$(audio_mark)
sleep 2
f=$(audio_mark)
back=$(audio_rms "$e" "$f")
louder "$back" 0.002 || fail "the music did not come back with the focus (rms $back)"
echo "e2e music: ok (playing $playing, away $away, back $back)"
