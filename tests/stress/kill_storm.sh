#!/usr/bin/env bash
# The program killed outright (kill -9, as a power cut or the out-of-memory killer ends it) at
# random moments while a child fills, clears, undoes, redoes, turns pages and saves pictures
# (Ctrl+S), ROUNDS times (default 100). After every kill:
#   - each page file is a whole page: the delivered line art or a complete coloured page;
#   - in every other round the kill comes when the screen has stood still for a second: the
#     page on screen then must be on disk exactly as shown (a change that ended a second or
#     more before the kill is never lost);
#   - once the program has started again, no temporary of an unfinished save is left.
# Prints the kills, how many landed inside a save (a temporary was left), and the failures of
# each kind (0 is the only good answer). Long: not part of the tests.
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
hands=
trap 'kill -KILL $app $hands 2>/dev/null || true; stop_display; rm -rf "$work"' EXIT
start_display 800 600

# The temporaries an unfinished save leaves in the data folder (pages, settings).
temporaries() { find "$data" -maxdepth 2 \( -iname '~tw*.tmp' -o -iname '*.tmp' \) 2>/dev/null | wc -l; }

check_pages() {
  /usr/bin/python3 - "$data" <<'PY'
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

# shown_is_on_disk SHOT: 0 when one page file on disk holds exactly the page in the raw shot
# (800x600 RGB): an 8-bit page through its own colour table, line art as two colours.
shown_is_on_disk() {
  /usr/bin/python3 - "$data" "$1" <<'PY'
import os, sys
folder, shot = sys.argv[1], open(sys.argv[2], 'rb').read()
W, H = 660, 460
screen = [shot[((70 + y) * 800 + 70) * 3:((70 + y) * 800 + 70 + W) * 3] for y in range(H)]
for name in os.listdir(folder):
    if not name.lower().endswith('.tw4'):
        continue
    d = open(os.path.join(folder, name), 'rb').read()
    if len(d) < 62 or d[:2] != b'T4':
        continue
    off = int.from_bytes(d[10:14], 'little')
    if d[28] == 8 and len(d) >= off + W * H:
        rgb = [bytes((d[54 + 4 * i + 2], d[54 + 4 * i + 1], d[54 + 4 * i])) for i in range(256)]
        if all(b''.join(rgb[v] for v in d[off + (H - 1 - y) * W:off + (H - y) * W]) == screen[y] for y in range(H)):
            sys.exit(0)
    elif d[28] == 1:
        colours = {}
        row_bytes = (W + 31) // 32 * 4
        same = True
        for y in range(H):
            row = d[off + (H - 1 - y) * row_bytes:off + (H - y) * row_bytes]
            for x in range(0, W, 3):
                bit = (row[x // 8] >> (7 - x % 8)) & 1
                if colours.setdefault(bit, screen[y][3 * x:3 * x + 3]) != screen[y][3 * x:3 * x + 3]:
                    same = False
                    break
            if not same:
                break
        if same and len(colours) == 2 and colours[0] != colours[1]:
            sys.exit(0)
sys.exit(1)
PY
}

# settled: the screen has shown the same thing for 0.3 s (a fill or a wipe has ended).
settled() {
  local last="$work/settle-a.rgb" now="$work/settle-b.rgb" same=0 i
  import -window root -depth 8 "rgb:$last" 2>/dev/null
  for i in $(seq 1 100); do
    sleep 0.15
    import -window root -depth 8 "rgb:$now" 2>/dev/null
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

# A colour's swatch on either side of the page.
swatch() { echo $((RANDOM % 2 ? 35 : 765)) $((155 + 55 * (RANDOM % 7))); }

kills=0 inside=0 damaged=0 left=0 lost=0 checked=0
for round in $(seq 1 "$rounds"); do
  (cd "$data" && exec "$exe") >/dev/null 2>&1 &
  app=$!
  for _ in $(seq 100); do xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break; sleep 0.05; done
  sleep 0.5
  # The program has run again: what an earlier kill left half written is gone.
  if [ "$(temporaries)" -ne 0 ]; then
    left=$((left + 1))
    echo "round $round: temporaries left after a new start:" $(find "$data" -maxdepth 2 -iname '*.tmp') >&2
  fi
  xdotool key Return
  sleep 1
  # Fills, clears, undos, redos, page turns and pictures, quickly and in any order.
  (
    for i in $(seq 1 14); do
      case $((RANDOM % 8)) in
        0 | 1) xdotool mousemove $((100 + RANDOM % 600)) $((100 + RANDOM % 400)) click 1 ;;
        2) xdotool mousemove $(swatch) click 1 ;;
        3) xdotool key c ;;
        4) xdotool key ctrl+z ;;
        5) xdotool key ctrl+y ;;
        6) xdotool key $([ $((RANDOM % 2)) = 0 ] && echo Down || echo Up) ;;
        7) xdotool key ctrl+s ;;
      esac 2>/dev/null || exit 0
      sleep "0.$((RANDOM % 4))"
    done
  ) &
  hands=$!
  shot=
  if [ $((round % 2)) = 0 ]; then
    # The hands stop at a random moment; once the last change has ended the screen stands
    # still, and the kill comes a second after that.
    sleep "$(/usr/bin/python3 -c "import random; print(round(random.uniform(0.3, 3.0), 2))")"
    kill "$hands" 2>/dev/null || true
    wait "$hands" 2>/dev/null || true
    # The last thing done is a change: a colour chosen and an area filled (or cleared, or undone).
    settled || true
    case $((RANDOM % 4)) in
      0) xdotool key c ;;
      1) xdotool key ctrl+z ;;
      *) xdotool mousemove $(swatch) click 1 sleep 0.3 mousemove $((100 + RANDOM % 600)) $((100 + RANDOM % 400)) click 1 ;;
    esac
    sleep 0.3
    if settled; then
      shot="$work/shown.rgb"
      cp "$work/settle-b.rgb" "$shot"
      sleep 1.1
    fi
  else
    sleep "$(/usr/bin/python3 -c "import random; print(round(random.uniform(0.05, 2.5), 2))")"
  fi
  kill -KILL "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  kill "$hands" 2>/dev/null || true
  wait "$hands" 2>/dev/null || true
  kills=$((kills + 1))
  if [ "$(temporaries)" -ne 0 ]; then inside=$((inside + 1)); fi
  damaged=$((damaged + $(check_pages)))
  if [ -n "$shot" ]; then
    checked=$((checked + 1))
    if ! shown_is_on_disk "$shot"; then
      lost=$((lost + 1))
      cp "$shot" "/tmp/kill-storm-lost-$round.rgb"
      echo "round $round: the page shown a second before the kill is not on disk (/tmp/kill-storm-lost-$round.rgb)" >&2
    fi
  fi
done
echo "kill -9 storm: $kills kills, $inside inside a save, $damaged damaged pages," \
  "$lost of $checked pages shown a second before the kill not on disk, $left starts that left a temporary"
