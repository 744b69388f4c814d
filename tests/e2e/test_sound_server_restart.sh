#!/usr/bin/env bash
# The sound comes back by itself when the sound server restarts (a desktop's audio restarted, a
# speaker reconnected): the program plays through a private PulseAudio on a null sink, the
# server is killed, the program carries on quietly, a new server comes up on the same socket,
# and within 10 s both streams are back and the sink's monitor hears the music, then a fill's
# sound with the music switched off.
. "$(dirname "$0")/lib.sh"
. "$E2E_REPO/bench/servers.sh"
command -v pulseaudio >/dev/null && command -v parec >/dev/null || { echo "e2e sound server restart: skipped (no pulseaudio)"; exit 0; }
trap 'stop_servers; e2e_cleanup' EXIT

start_display 800 600
seed_data
start_pulseaudio "$E2E_WORK/srv" || fail "the private PulseAudio did not start"
export PULSE_SERVER=$PULSE_ADDRESS PULSE_COOKIE=$E2E_WORK/srv/pa/home/.config/pulse/cookie
unset SDL_AUDIODRIVER
sink=$(pactl list sinks short | awk 'NR == 1 {print $2}')

# streams: how many of the program's streams the server plays.
streams() { pactl list sink-inputs 2>/dev/null | grep -c 'application.name = "Tintwell 4"' || true; }
# loudness SECONDS: the RMS (0..1) of what the sink plays over that time.
loudness() {
  timeout "$1" parec -d "$sink.monitor" --raw --format=s16le --rate=44100 --channels=2 >"$E2E_WORK/heard.raw" 2>/dev/null || true
  python3 - "$E2E_WORK/heard.raw" <<'PY'
import math, struct, sys
d = open(sys.argv[1], 'rb').read()
n = len(d) // 2
s = struct.unpack('<%dh' % n, d[:n * 2]) if n else ()
print('%.5f' % (math.sqrt(sum(v * v for v in s) / n) / 32768.0 if n else 0.0))
PY
}

start_program
wait_for_window
eventually [ "$(streams)" -eq 2 ] || fail "the program's two streams are not on the server: $(pactl list sink-inputs short)"
before=$(loudness 2)
louder "$before" 0.002 || fail "no music through the server at the start (rms $before)"

kill -KILL "${SERVER_PIDS[@]}"
wait "${SERVER_PIDS[@]}" 2>/dev/null || true
SERVER_PIDS=()
sleep 3
[ -s "$E2E_WORK/exit" ] && fail "the program ended when the server went"
screen_after xdotool key Return  # the title screen is left as always, the server gone

start_pulseaudio "$E2E_WORK/srv" || fail "the private PulseAudio did not start again"
restarted=$(date +%s.%N)
for i in $(seq 1 100); do
  [ "$(streams)" -eq 2 ] && break
  sleep 0.1
done
[ "$(streams)" -eq 2 ] || fail "the program's streams are not back 10 s after the server: $(pactl list sink-inputs short)"
back=$(python3 -c "import time; print('%.1f' % (time.time() - $restarted))")
after=$(loudness 2)
louder "$after" 0.002 || fail "no music after the server came back (rms $after)"

# The effects too: the music off (M), a fill's sound alone.
xdotool key m
sleep 3
quiet=$(loudness 1)
louder 0.0005 "$quiet" || fail "the music did not stop with M (rms $quiet)"
(sleep 0.3; click_screen 700 120) &
clicker=$!
fill=$(loudness 1.5)
wait "$clicker"
louder "$fill" 0.002 || fail "no fill sound after the server came back (rms $fill)"
[ -s "$E2E_WORK/exit" ] && fail "the program ended"
said=$(grep -v '^tw-trace' "$E2E_WORK/app.log" || true)
[ -z "$said" ] || fail "the program was not quiet while the server was away: $said"
echo "e2e sound server restart: ok (streams back ${back} s after the server, music rms $before then $after, fill $fill)"
