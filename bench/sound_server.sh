#!/usr/bin/env bash
# What the program costs with a real sound server, as a family's desktop has one, for this build
# and a previous one side by side in the same run (the builds alternating in every round):
#   music CPU    the page screen with the music playing, through a private PulseAudio on a null
#                sink, and through a private PipeWire with its pulse service (when pipewire,
#                pipewire-pulse, wireplumber and dbus are installed); whole process, schedstat
#   page         the page screen with no music (a music file that does not load), PulseAudio
#   inactive     the page screen while another window has the focus, PulseAudio
#   enter        Enter pressed the moment the intro's first frame shows, to the page screen
#                (bench/frame_watch.c watches the display), PulseAudio; Enter flashes the OK
#                button for 125 ms before it acts
#   click        the same with the OK button clicked (no flash)
#   music:dummy  the same with SDL's dummy driver, no server at all: what the synthesis alone costs
#   memory       the proportional set size with the music playing, per server
# Every program starts in a fresh home under its own Xvfb with openbox. The audio driver is
# SDL_AUDIODRIVER=pulseaudio for both builds, with PULSE_SERVER naming the private server.
# usage: bench/sound_server.sh NEW-tintwell PREVIOUS-tintwell [seconds] [rounds]   (20, 5)
set -euo pipefail
new=$(readlink -f "$1")
prev=$(readlink -f "$2")
secs=${3:-20}
rounds=${4:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
DISPLAY_WORK=$work
. "$top/tests/e2e/display.sh"
. "$top/bench/servers.sh"
trap 'stop_servers; stop_display; rm -rf "$work"' EXIT
start_servers "$work"
servers=$SERVERS
pulse=$PULSE_ADDRESS

start_display 800 600 wm -br
cc -O2 "$top/bench/frame_watch.c" -o "$work/watch" -lX11
export SDL_AUDIODRIVER=pulseaudio

sample() {  # PID SECONDS: the whole process's time on a CPU over the interval, in % of a core
  /usr/bin/python3 "$top/bench/cpu_sample.py" "$1" "$2" --total
}

fresh_home() {  # a fresh home with the program's data folder; "nomusic": a tune that does not load
  local h
  h=$(mktemp -d "$work/home-XXXXXX")
  mkdir -p "$h/run" "$h/.local/share/tintwell" && chmod 700 "$h/run"
  find "$top"/data -maxdepth 1 -type f -exec cp {} "$h/.local/share/tintwell/" \;
  [ "${1:-}" = nomusic ] && : >"$h/.local/share/tintwell/twell4.mid"
  echo "$h"
}

# measure BUILD-NAME EXE STATE SERVER-ADDRESS: one figure, appended to the samples.
measure() {
  local name=$1 exe=$2 state=$3 server=$4 h app other="" i
  h=$(fresh_home "$([ "$state" = page ] && echo nomusic)")
  local driver=pulseaudio
  [ "$state" = music:dummy ] && driver=dummy
  (cd "$h/.local/share/tintwell" && HOME="$h" XDG_RUNTIME_DIR="$h/run" PULSE_SERVER="$server" SDL_AUDIODRIVER=$driver \
    exec "$exe") >/dev/null 2>&1 &
  app=$!
  for i in $(seq 1 100); do xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 2
  xdotool key Return
  sleep 2
  if [ "$state" = inactive ]; then
    xmessage -geometry 200x100+10+10 "another program" >/dev/null 2>&1 &
    other=$!
    sleep 1
    xdotool search --name xmessage windowactivate >/dev/null 2>&1 || true
    sleep 4  # the music stops and its sound dies away
  fi
  echo "$name $state $(sample "$app" "$secs")" >>"$work/samples"
  case $state in music:*)  # what it holds while the music plays (proportional set, MiB)
    awk -v n="$name" -v s="${state#music:}" '/^Pss:/ {print n, "memory:" s, $2 / 1024}' "/proc/$app/smaps_rollup" >>"$work/samples" ;;
  esac
  [ -n "$other" ] && kill "$other" 2>/dev/null || true
  kill -KILL "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

press() {  # BUILD-NAME EXE enter|click: that press at the first frame, to the page screen
  local name=$1 exe=$2 how=$3 h out first page
  h=$(fresh_home)
  out=$(cd "$h/.local/share/tintwell" && HOME="$h" XDG_RUNTIME_DIR="$h/run" PULSE_SERVER="$pulse" "$work/watch" "--$how" -- "$exe")
  first=$(echo "$out" | awk '$1 == "first" {print $2}')
  page=$(echo "$out" | awk '$1 == "page" {print $2}')
  echo "$name first $first" >>"$work/samples"
  awk -v f="$first" -v p="$page" -v n="$name" -v h="$how" 'BEGIN { if (f >= 0 && p >= 0) print n, h, p - f }' >>"$work/samples"
}

: >"$work/samples"
for r in $(seq 1 "$rounds"); do
  for build in "previous=$prev" "new=$new"; do
    name=${build%%=*} exe=${build#*=}
    for s in $servers; do measure "$name" "$exe" "music:${s%%=*}" "${s#*=}"; done
    measure "$name" "$exe" music:dummy "$pulse"
    measure "$name" "$exe" page "$pulse"
    measure "$name" "$exe" inactive "$pulse"
    press "$name" "$exe" enter
    press "$name" "$exe" click
    sleep 0.3
  done
done

/usr/bin/python3 - "$work/samples" "$secs" "$rounds" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
states = []
for r in rows:
    if r[1] not in states: states.append(r[1])
units = {'first': 'ms from launch', 'enter': 'ms, Enter to the page screen', 'click': 'ms, OK clicked to the page screen'}
print(f'medians of {sys.argv[3]} rounds; CPU in % of one core over {sys.argv[2]} s (whole process)')
print(f'  {"":<22} {"previous":>10} {"new":>10}')
for s in states:
    def med(build):
        v = [float(r[2]) for r in rows if r[0] == build and r[1] == s]
        return statistics.median(v) if v else float('nan')
    label = s if s in units or s.startswith('memory:') else s + ' CPU %'
    unit = 'MiB (PSS) with the music playing' if s.startswith('memory:') else units.get(s, '')
    print(f'  {label:<22} {med("previous"):10.2f} {med("new"):10.2f}   {unit}')
PY
