#!/usr/bin/env bash
# The program killed outright (kill -9) at random moments while a child colours and turns
# pages, ROUNDS times (default 100), some of them inside a save. After every kill each page
# file must still be a whole page: the delivered line art or a complete coloured page.
# Prints the kills, how many landed inside a save (an unfinished ".tmp" was left) and how
# many pages were found damaged (0 is the only good answer). Long: not part of the tests.
#   tests/stress/kill_storm.sh build/tintwell [ROUNDS]
set -euo pipefail
exe=$(readlink -f "$1")
rounds=${2:-100}
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
export HOME="$work/home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME
data="$HOME/.local/share/tintwell"
mkdir -p "$data" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
find "$top"/data -maxdepth 1 -type f -exec cp {} "$data"/ \;
DISPLAY_WORK=$work
. "$top/tests/e2e/display.sh"
app=
trap 'kill -KILL $app 2>/dev/null || true; stop_display; rm -rf "$work"' EXIT
start_display 800 600

check_pages() {
  python3 - "$data" <<'PY'
import os, sys
folder, damaged = sys.argv[1], 0
for name in os.listdir(folder):
    if not name.lower().endswith('.tw4'):
        continue
    d = open(os.path.join(folder, name), 'rb').read()
    bits = d[28] if len(d) > 28 else 0
    ok = d[:2] == b'T4' and ((bits == 1 and len(d) == 38702) or
                             (bits == 8 and len(d) == 304678 and int.from_bytes(d[2:6], 'little') == len(d)))
    if not ok:
        damaged += 1
        print('damaged:', name, len(d), file=sys.stderr)
print(damaged)
PY
}

kills=0 inside=0 damaged=0
for round in $(seq 1 "$rounds"); do
  (cd "$data" && exec "$exe") >/dev/null 2>&1 &
  app=$!
  for _ in $(seq 100); do xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  xdotool key Return
  sleep 1
  # Colour and turn pages quickly; the kill comes at a random moment of it.
  delay=$(python3 -c "import random; print(round(random.uniform(0.05, 2.5), 2))")
  (
    for i in $(seq 1 12); do
      xdotool mousemove $((100 + RANDOM % 600)) $((100 + RANDOM % 400)) click 1 2>/dev/null || exit 0
      xdotool key Down 2>/dev/null || exit 0
      sleep 0.05
    done
  ) &
  hands=$!
  sleep "$delay"
  kill -KILL "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kill "$hands" 2>/dev/null || true
  wait "$hands" 2>/dev/null || true
  kills=$((kills + 1))
  if ls "$data" | grep -qi '\.tmp$'; then inside=$((inside + 1)); fi
  rm -f "$data"/*.tmp
  damaged=$((damaged + $(check_pages)))
done
echo "kill -9 storm: $kills kills, $inside inside a save, $damaged damaged pages"
