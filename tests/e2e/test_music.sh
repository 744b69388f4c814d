#!/usr/bin/env bash
# The music follows the program: heard while it has the focus, silent once another window has
# it, heard again when it comes back. SDL's disk audio driver writes the mixed stream, in real
# time, to a file whose size tells when each moment was.
export SDL_AUDIODRIVER=disk
. "$(dirname "$0")/lib.sh"
export SDL_DISKAUDIOFILE="$E2E_WORK/audio.raw"

bytes_per_second=$((44100 * 4))
audio_at() { echo $(( $(stat -c %s "$SDL_DISKAUDIOFILE") )); }

# rms FROM_BYTES TO_BYTES: the RMS level (0 to 1) of that stretch of the captured stream.
rms() {
  local from to
  from=$(awk -v b="$1" -v r=$bytes_per_second 'BEGIN{printf "%.3f", b / r}')
  to=$(awk -v b="$2" -v r=$bytes_per_second 'BEGIN{printf "%.3f", b / r}')
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$SDL_DISKAUDIOFILE" -n trim "$from" "=$to" stat 2>&1 |
    awk '/RMS +amplitude/{print $3}'
}
louder() { awk -v a="$1" -v b="$2" 'BEGIN{exit !(a > b)}'; }

start_display 800 600 wm
seed_data
start_program
wait_for_window
sleep 3
focused_end=$(audio_at)
level=$(rms $((focused_end - 2 * bytes_per_second)) "$focused_end")
louder "$level" 0.005 || fail "no music while the program has the focus (RMS $level)"

xmessage -geometry 200x80+20+20 "another program" &
E2E_PIDS+=($!)
for i in $(seq 1 40); do
  other=$(xdotool search --name '^xmessage$' 2>/dev/null | head -1 || true)
  [ -n "$other" ] && break
  sleep 0.05
done
[ -n "$other" ] || fail "the other window did not appear"
xdotool windowactivate "$other" 2>/dev/null || true
sleep 0.3
away_start=$(audio_at)
sleep 2
away_end=$(audio_at)
level=$(rms "$away_start" "$away_end")
louder "$level" 0.0005 && fail "music goes on after the focus moved away (RMS $level)"

xdotool windowactivate "$(xdotool search --name 'Tintwell 4' | head -1)" 2>/dev/null || true
sleep 0.8
back_start=$(audio_at)
sleep 2
level=$(rms "$back_start" "$(audio_at)")
louder "$level" 0.005 || fail "no music after the program got the focus back (RMS $level)"

xdotool key alt+F4
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the program did not end cleanly (exit: $rc)"
echo "e2e music: ok"
