# End-to-end helpers: a private X display (display.sh: Xvfb, optionally with openbox), the real
# program started in a fresh data folder, xdotool for the child's hands, screenshots read at
# known pixels. Sourced by tests/e2e/test_*.sh, which get <tintwell> <repo> as arguments.
set -euo pipefail

E2E_EXE=$(readlink -f "$1")
E2E_REPO=$(readlink -f "$2")
E2E_WORK=$(mktemp -d /tmp/tintwell-e2e-XXXXXX)
E2E_PIDS=()
DISPLAY_WORK=$E2E_WORK
. "$(dirname "${BASH_SOURCE[0]}")/display.sh"
export HOME="$E2E_WORK/home"
# The program finds its data folder from these: the default under the fresh HOME.
unset XDG_DATA_HOME XDG_CONFIG_HOME
export XDG_RUNTIME_DIR="$E2E_WORK/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# The program speaks the locale's language: tests see English unless they choose another.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

e2e_cleanup() {
  local pid
  # The program is stopped outright: a test that ends early must not leave a copy behind.
  [ -n "${E2E_APP:-}" ] && kill -KILL "$E2E_APP" 2>/dev/null || true
  for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_display
  for pid in "${E2E_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  [ -s "$E2E_WORK/app.log" ] && { echo "--- the program said:" >&2; tail -20 "$E2E_WORK/app.log" >&2; }
  if [ -n "${E2E_SHOT:-}" ] && [ -f "$E2E_SHOT" ]; then
    mkdir -p "$E2E_REPO/build/e2e-failures"
    cp "$E2E_SHOT" "$E2E_REPO/build/e2e-failures/$(basename "$0" .sh)-$(date +%s).png" || true
  fi
  exit 1
}

# seed_data: the user's data folder as the program makes it the first time.
seed_data() {
  E2E_DATA="$HOME/.local/share/tintwell"
  mkdir -p "$E2E_DATA"
  # The files only: data/<language>/ holds the translated pages the program itself seeds from.
  find "$E2E_REPO"/data -maxdepth 1 -type f -exec cp {} "$E2E_DATA"/ \;
}

# await_app_pid: E2E_APP is the pid the starting subshell wrote to app.pid, once it is there.
await_app_pid() {
  local i
  for i in $(seq 1 100); do
    [ -s "$E2E_WORK/app.pid" ] && break
    sleep 0.02
  done
  E2E_APP=$(cat "$E2E_WORK/app.pid")
}

# start_program [ARG...]: runs the program in the data folder with those arguments; E2E_APP is its pid.
start_program() {
  rm -f "$E2E_WORK/exit" "$E2E_WORK/app.pid"
  (
    cd "$E2E_DATA"
    "$E2E_EXE" "$@" &
    echo $! >"$E2E_WORK/app.pid"
    code=0
    wait $! || code=$?  # a failing status is recorded too, not an end of this shell (set -e)
    echo $code >"$E2E_WORK/exit"
  ) >"$E2E_WORK/app.log" 2>&1 &
  E2E_PIDS+=($!)
  await_app_pid
}

# wait_for_window: until the program's window is mapped and shows its first screen.
wait_for_window() {
  local i p
  for i in $(seq 1 200); do
    xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break
    [ -s "$E2E_WORK/exit" ] && fail "the program ended: $(cat "$E2E_WORK/app.log")"
    sleep 0.05
  done
  for i in $(seq 1 50); do
    p=$(screen_to_display 3 3)
    [ "$(pixel "$(shot first)" ${p% *} ${p#* })" != "0 0 0" ] && { sleep 0.2; return 0; }
    sleep 0.1
  done
  fail "the window did not appear: $(cat "$E2E_WORK/app.log")"
}

# shot NAME: a screenshot of the whole display; prints its path.
shot() {
  E2E_SHOT="$E2E_WORK/$1.png"
  import -window root "$E2E_SHOT" 2>/dev/null || /usr/bin/import -window root "$E2E_SHOT"
  echo "$E2E_SHOT"
}

# raw_shot NAME: the whole display as raw RGB bytes, for telling screens apart; prints its path.
raw_shot() {
  local f="$E2E_WORK/$1.rgb"
  import -window root -depth 8 "rgb:$f" 2>/dev/null || /usr/bin/import -window root -depth 8 "rgb:$f"
  echo "$f"
}

# wait_changed BEFORE [SECONDS]: until the display differs from the raw shot BEFORE (10 s).
wait_changed() {
  local i
  for i in $(seq 1 $((${2:-10} * 20))); do
    cmp -s "$1" "$(raw_shot changed)" || return 0
    sleep 0.05
  done
  fail "the screen did not change"
}

# wait_settled [BEFORE]: until the display differs from the raw shot BEFORE, when one is given,
# and then shows the same thing three times 0.15 s apart: what a key or a click asked for is on
# the screen and has stopped moving (a fill or a wipe has ended; on a loaded machine a screen
# can stand half built for a moment, hence three). Gives up after 10 s.
wait_settled() {
  [ -n "${1:-}" ] && wait_changed "$1"
  wait_still raw_shot || fail "the screen did not settle"
}

# wait_still SHOT: until SHOT (raw_shot, or a test's own that prints the path of a part of the
# display) gives the same bytes three times 0.15 s apart; fails after 10 s.
wait_still() {
  local i last now same=0
  last=$("$1" still-a)
  for i in $(seq 1 66); do
    sleep 0.15
    now=$("$1" still-b)
    if cmp -s "$last" "$now"; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
      mv "$now" "$last"
    fi
  done
  return 1
}

# screen_after CMD...: runs CMD (a key, a click) and waits until the screen has changed and
# settled: what it asked for is on the screen.
screen_after() {
  local before
  before=$(raw_shot before)
  "$@"
  wait_settled "$before"
}

# pixel FILE X Y: "R G B" of one pixel of a screenshot.
pixel() {
  /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# near "R G B" "R G B" [tolerance]: colours equal within a tolerance per channel.
near() {
  local a=($1) b=($2) t=${3:-12} i
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    [ ${d#-} -le "$t" ] || return 1
  done
}

# screen_to_display X Y: where a point of the 800x600 screen lands on the display.
screen_to_display() {
  local geo dw dh
  geo=$(xdpyinfo | awk '/dimensions:/{print $2}')
  dw=${geo%x*}
  dh=${geo#*x}
  python3 - "$1" "$2" "$dw" "$dh" <<'PY'
import sys
x, y, dw, dh = map(int, sys.argv[1:])
fit = min(dw / 800, dh / 600)
w, h = round(800 * fit), round(600 * fit)
ox, oy = (dw - w) // 2, (dh - h) // 2
print(int(ox + (x + 0.5) * w / 800), int(oy + (y + 0.5) * h / 600))
PY
}

# click_screen X Y: a click at a point of the 800x600 screen.
click_screen() {
  local p
  p=$(screen_to_display "$1" "$2")
  xdotool mousemove ${p% *} ${p#* }
  sleep 0.1
  xdotool click 1
}

# screen_pixel FILE X Y: the pixel of a screenshot showing the screen's point (X, Y).
screen_pixel() {
  local p
  p=$(screen_to_display "$2" "$3")
  pixel "$1" ${p% *} ${p#* }
}

# page_sum: a digest of the first page's pixels as saved, to tell whole operations apart.
page_sum() {
  python3 - "$E2E_DATA/dogwood.TW4" <<'PY'
import hashlib, sys
d = open(sys.argv[1], 'rb').read()
w = int.from_bytes(d[18:22], 'little'); h = int.from_bytes(d[22:26], 'little')
off = int.from_bytes(d[10:14], 'little')
print(hashlib.sha1(d[off:off + w * h]).hexdigest())
PY
}

# coloured_on_disk FILE X Y: the page file is in the coloured form and the screen point (X, Y)
# is painted in it (not paper).
coloured_on_disk() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
x, y = int(sys.argv[2]) - 70, int(sys.argv[3]) - 70
w = int.from_bytes(d[18:22], 'little'); h = int.from_bytes(d[22:26], 'little')
off = int.from_bytes(d[10:14], 'little')
sys.exit(0 if d[28] == 8 and d[off + (h - 1 - y) * w + x] not in (0, 225) else 1)
PY
}

# wait_exit SECONDS: until the program has ended; prints its exit code.
wait_exit() {
  local i
  for i in $(seq 1 $(($1 * 20))); do
    if [ -s "$E2E_WORK/exit" ]; then
      cat "$E2E_WORK/exit"
      return 0
    fi
    sleep 0.05
  done
  echo timeout
}

# use_disk_audio: SDL writes the program's mixed sound to a file (s16 stereo at 44100 Hz).
use_disk_audio() {
  export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$E2E_WORK/audio.raw"
}

# audio_mark: how many bytes of sound have been written so far.
audio_mark() {
  stat -c %s "$SDL_DISKAUDIOFILE" 2>/dev/null || echo 0
}

# audio_rms FROM TO: the loudness (RMS, 0..1) of the sound written between two marks.
audio_rms() {
  python3 - "$SDL_DISKAUDIOFILE" "$1" "$2" <<'PY'
import math, struct, sys
path, a, b = sys.argv[1], int(sys.argv[2]) & ~3, int(sys.argv[3]) & ~3
with open(path, 'rb') as f:
    f.seek(a)
    data = f.read(max(0, b - a))
n = len(data) // 2
if n == 0:
    print(0.0); sys.exit()
s = struct.unpack('<%dh' % n, data[:n * 2])
print('%.5f' % math.sqrt(sum(v * v for v in s) / n / 32768.0 / 32768.0))
PY
}

# shows_bitmap SHOT X Y BMP [SX SY W H]: the screenshot shows (a part of) the bitmap at the
# screen's point (X, Y), pixel for pixel (the display must be 800x600).
shows_bitmap() {
  local shot=$1 x=$2 y=$3 bmp=$4 sx=${5:-0} sy=${6:-0} w=${7:-} h=${8:-}
  [ -n "$w" ] || w=$(/usr/bin/identify -format %w "$bmp")
  [ -n "$h" ] || h=$(/usr/bin/identify -format %h "$bmp")
  local differ
  differ=$(/usr/bin/compare -metric AE -fuzz 3% \( "$shot" -crop "${w}x${h}+${x}+${y}" +repage \) \
    \( "$bmp" -crop "${w}x${h}+${sx}+${sy}" +repage \) null: 2>&1 || true)
  [ "$differ" = 0 ]
}

# louder A B: A > B as numbers.
louder() { python3 -c "import sys; sys.exit(0 if float('$1') > float('$2') else 1)"; }

# eventually CMD...: runs CMD until it succeeds, for up to 5 seconds (a loaded machine may
# take a while to show what a key asked for).
eventually() {
  local i
  for i in $(seq 1 25); do
    "$@" && return 0
    sleep 0.2
  done
  return 1
}
