#!/usr/bin/env bash
# Whether two builds play the same music: each runs from launch in a fresh home under its own
# Xvfb, playing through a private PulseAudio on a null sink, and the sink's monitor is recorded.
# Each recording is cut to start at its first sound (the builds may start the tune a little
# apart), and the two are compared in loudness, whole and per octave band (sox stat), and
# written to the output folder with their spectrograms to look at and listen to.
# TUNE=FILE.mid plays that instead of the program's tune (a metronome shows the timing).
# usage: bench/music_capture.sh NEW-tintwell PREVIOUS-tintwell [seconds] [output-folder]   (20)
set -euo pipefail
new=$(readlink -f "$1")
prev=$(readlink -f "$2")
secs=${3:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
out=${4:-$work/out}
mkdir -p "$out"
DISPLAY_WORK=$work
. "$top/tests/e2e/display.sh"
. "$top/bench/servers.sh"
trap 'stop_servers; stop_display; rm -rf "$work/pa" "$work"/home-*' EXIT
start_pulseaudio "$work"
export PULSE_SERVER=$PULSE_ADDRESS
sink=$(pactl list sinks short | awk 'NR == 1 {print $2}')
[ -n "$sink" ] || { echo "PulseAudio did not start" >&2; exit 1; }
start_display 800 600

record() {  # NAME EXE: the music from launch, cut to its first sound
  local name=$1 exe=$2 h rec app
  h=$(mktemp -d "$work/home-XXXXXX")
  mkdir -p "$h/run" "$h/.local/share/tintwell" && chmod 700 "$h/run"
  find "$top"/data -maxdepth 1 -type f -exec cp {} "$h/.local/share/tintwell/" \;
  if [ -n "${TUNE:-}" ]; then cp "$TUNE" "$h/.local/share/tintwell/twell4.mid"; fi
  parecord -d "$sink.monitor" --rate=44100 --channels=2 --format=s16le --file-format=wav "$work/$name-raw.wav" &
  rec=$!
  sleep 0.5
  (cd "$h/.local/share/tintwell" && HOME="$h" XDG_RUNTIME_DIR="$h/run" SDL_AUDIODRIVER=pulseaudio exec "$exe") >/dev/null 2>&1 &
  app=$!
  sleep $((secs + 3))
  kill "$rec" && wait "$rec" 2>/dev/null || true
  kill -KILL "$app" 2>/dev/null && wait "$app" 2>/dev/null || true
  sox "$work/$name-raw.wav" "$out/$name.wav" silence 1 0.001 -50d trim 0 "$secs"
  sox "$out/$name.wav" -n spectrogram -o "$out/$name.png" -t "$name"
}
record previous "$prev"
record new "$new"

rms() { sox "$1" -n remix 1,2 ${2:+sinc $2} stat 2>&1 | awk '/RMS +amplitude/ {print $3}'; }
echo "the music, ${secs} s from its first sound: RMS in dB of full scale (recordings and spectrograms in $out)"
printf '  %-16s %10s %10s %8s\n' band previous new "new-prev"
for band in all 45-90 90-180 180-355 355-710 710-1400 1400-2800 2800-5600 5600-11200 11200-20000; do
  f=$band
  [ "$band" = all ] && f=
  a=$(rms "$out/previous.wav" "$f")
  b=$(rms "$out/new.wav" "$f")
  awk -v n="$band" -v a="$a" -v b="$b" 'BEGIN { printf "  %-16s %10.2f %10.2f %8.2f\n", (n == "all" ? "whole" : n " Hz"), 20*log(a)/log(10), 20*log(b)/log(10), 20*log(b/a)/log(10) }'
done
