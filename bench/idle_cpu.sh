#!/usr/bin/env bash
# What the real program costs while the child looks and listens: per-thread CPU over SECONDS
# (default 20) in four states, each measured ROUNDS times (default 3) on a fresh program, the
# states alternating; prints the medians, and the resident memory (VmRSS, and PSS from
# smaps_rollup) with music playing.
#   intro        the intro screen, music playing
#   page+music   the page screen after Enter, music playing
#   page         the page screen with no music (a music file that does not load)
#   background   the page screen while another window has the focus (music stopped)
# Runs under its own Xvfb with openbox, as a desktop would. SDL_AUDIODRIVER defaults to dummy
# (no sound card here); the dummy device pulls the mix at the real pace.
# usage: bench/idle_cpu.sh build/tintwell [seconds] [rounds]
set -euo pipefail
exe=$(readlink -f "$1")
secs=${2:-20}
rounds=${3:-3}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
DISPLAY_WORK=$work
. "$top/tests/e2e/display.sh"
trap 'stop_display; rm -rf "$work"' EXIT

start_display 800 600 wm
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} HOME="$work/home" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# sample PID SECONDS: "thread-name percent" per thread over the interval, then "TOTAL percent":
# the time on a CPU that the scheduler counted for each thread (schedstat, in nanoseconds),
# over the time that passed between the two readings.
sample() {
  python3 "$top/bench/cpu_sample.py" "$1" "$2"
}

memory() {
  local pid=$1
  local rss pss
  rss=$(awk '/^VmRSS/{print $2}' /proc/$pid/status)
  pss=$(awk '/^Pss:/{print $2}' /proc/$pid/smaps_rollup)
  echo "MEM	$rss	$pss"
}

run_state() {
  local state=$1 out=$2
  # A fresh data folder (the program's own under HOME); "no music" is a tune that does not load.
  local data="$HOME/.local/share/tintwell"
  rm -rf "$data" && mkdir -p "$data"
  find "$top"/data -maxdepth 1 -type f -exec cp {} "$data"/ \;
  [ "$state" = page ] && : >"$data/twell4.mid"
  (cd "$data" && exec "$exe") >/dev/null 2>&1 &
  local app=$!
  local i
  for i in $(seq 1 100); do xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 2
  if [ "$state" != intro ]; then
    xdotool key Return
    sleep 2
  fi
  local other=""
  if [ "$state" = background ]; then
    xmessage -geometry 200x100+10+10 "another program" >/dev/null 2>&1 &
    other=$!
    sleep 1
    xdotool search --name xmessage windowactivate >/dev/null 2>&1 || true
    sleep 4  # the music stops and the sound dies away
  fi
  sample "$app" "$secs" | sed "s/^/$state	/" >>"$out"
  [ "$state" = page+music ] && memory "$app" | sed "s/^/$state	/" >>"$out"
  [ -n "$other" ] && kill "$other" 2>/dev/null || true
  kill -KILL "$app" 2>/dev/null || true  # not measured: how it ends
  wait "$app" 2>/dev/null || true
}

out="$work/samples"
: >"$out"
for r in $(seq 1 "$rounds"); do
  for state in intro page+music page background; do run_state "$state" "$out"; done
done

python3 - "$out" "$secs" "$rounds" <<'PY'
import statistics, sys
rows = [line.rstrip('\n').split('\t') for line in open(sys.argv[1])]
print(f'CPU, % of one core over {sys.argv[2]} s, medians of {sys.argv[3]} rounds (per thread, then the whole process)')
for state in ['intro', 'page+music', 'page', 'background']:
    per = {}
    for r in rows:
        if r[0] == state and r[1] != 'MEM':
            per.setdefault(r[1], []).append(float(r[2]))
    total = statistics.median(per.pop('TOTAL', [0.0]))
    parts = ', '.join(f'{n} {statistics.median(v):.2f}' for n, v in sorted(per.items()) if statistics.median(v) >= 0.01)
    print(f'  {state:<11} {total:6.2f} %   ({parts})')
mem = [r for r in rows if r[1] == 'MEM']
if mem:
    rss = statistics.median(float(r[2]) for r in mem) / 1024
    pss = statistics.median(float(r[3]) for r in mem) / 1024
    print(f'memory with music playing: VmRSS {rss:.1f} MiB, PSS {pss:.1f} MiB (medians)')
PY
