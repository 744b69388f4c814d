#!/usr/bin/env bash
# The command line's answers, without a display and without touching the data folder; then a
# program an administrator locked (through a system folder given in XDG_CONFIG_DIRS), under
# openbox: it keeps the keyboard; Q, Escape, the Quit button, Alt+F4, the window manager's
# close and a short Ctrl+Alt+Q leave it running; holding Ctrl+Alt+Q for two seconds brings the
# farewell screen with the page saved, on the page and over the Info dialog; TERM ends a locked
# program at once, saved.
. "$(dirname "$0")/lib.sh"

system="$E2E_WORK/xdg"
mkdir -p "$system/tintwell"
cat >"$system/tintwell/tintwell.conf" <<'EOF'
# the school's settings
volume = 50
colour = blue
[fixed]
lock = on
print = off
EOF
export XDG_CONFIG_DIRS="$system:/etc/xdg"

# answer CASE STATUS ARG...: the program, with no display, answers with that status.
answer() {
  local case=$1 status=$2 rc
  shift 2
  set +e
  out=$(cd "$HOME" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$E2E_EXE" "$@" 2>"$E2E_WORK/err")
  rc=$?
  set -e
  err=$(cat "$E2E_WORK/err")
  [ "$rc" = "$status" ] || fail "$case: status $rc, expected $status ($out $err)"
  [ ! -e "$HOME/.local" ] || fail "$case: the data folder was made"
  [ -z "$(ls -A "$XDG_RUNTIME_DIR")" ] || fail "$case: left $(ls "$XDG_RUNTIME_DIR")"
}
answer "--help" 0 --help
grep -q '^Usage: tintwell ' <<<"$out" || fail "--help: no usage: $out"
for option in '--lock\[=on|off\]' '--pages=none|FOLDER' '--scan\[=off|SECONDS\]' '--dwell\[=off|SECONDS\]'; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done
answer "--version" 0 --version
[ "$out" = "tintwell $(sed -n 's/^project(tintwell VERSION \([0-9.]*\).*/\1/p' "$E2E_REPO/CMakeLists.txt")" ] ||
  fail "--version said: $out"
answer "--settings" 0 --settings --scan=2 --lock=off
grep -qx "lock=on  # from fixed in $system/tintwell/tintwell.conf" <<<"$out" || fail "--settings, lock: $out"
grep -qx "volume=50  # from $system/tintwell/tintwell.conf" <<<"$out" || fail "--settings, volume: $out"
grep -qx "scan=2  # from the command line" <<<"$out" || fail "--settings, scan: $out"
grep -qx "music=on  # from built in" <<<"$out" || fail "--settings, music: $out"
grep -q "tintwell/tintwell.conf:3: there is no setting \"colour\"" <<<"$err" || fail "the bad line is not named: $err"
grep -q -- "--lock=off: lock is fixed in" <<<"$err" || fail "the fixed setting's option is not refused: $err"
answer "unknown option" 2 --frobnicate
[ "$(tail -1 <<<"$err")" = "tintwell: --frobnicate: no such option; try tintwell --help" ] || fail "unknown option said: $err"
[ -z "$out" ] || fail "unknown option printed: $out"
answer "bad value" 2 --volume=loud
echo "  --help, --version, --settings, a bad option: answered with no display and no data folder"

start_display 800 600 wm
seed_data
running() { [ -z "$(cat "$E2E_WORK/exit" 2>/dev/null)" ] && kill -0 "$E2E_APP" 2>/dev/null; }
start_locked() {
  start_program
  wait_for_window
  screen_after xdotool key Return
  screen_after xdotool mousemove 700 120 click 1
}

start_locked
# The program keeps the keyboard: another client cannot take it (1 is AlreadyGrabbed), so the
# desktop's shortcuts do not reach the desktop.
grabbed=$(/usr/bin/python3 -c '
from Xlib import X, display
print(display.Display().screen().root.grab_keyboard(True, X.GrabModeAsync, X.GrabModeAsync, X.CurrentTime))')
[ "$grabbed" = 1 ] || fail "the locked program does not keep the keyboard (grab answered $grabbed)"
before=$(raw_shot locked)
xdotool key q
xdotool key Escape
click_screen 60 34
xdotool key alt+F4
# The window manager's close, as its title bar's button sends it: WM_DELETE_WINDOW.
/usr/bin/python3 - "$(xdotool search --name "Tintwell 4" | head -1)" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object('window', int(sys.argv[1]))
protocols, delete = d.intern_atom('WM_PROTOCOLS'), d.intern_atom('WM_DELETE_WINDOW')
ev = protocol.event.ClientMessage(window=w, client_type=protocols, data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(ev, event_mask=X.NoEventMask)
d.sync()
PY
sleep 1
running || fail "a child's way out ended the locked program"
cmp -s "$before" "$(raw_shot after)" || {
  /usr/bin/convert -size 800x600 -depth 8 "rgb:$before" "$E2E_WORK/before.png"
  E2E_SHOT="$E2E_WORK/before.png" fail "a child's way out changed the screen"
}
# The Quit and Print buttons are drawn as not available: a veil over every second pixel.
s=$(shot buttons)
[ "$(pixel "$s" 13 13)" = "232 224 208" ] || [ "$(pixel "$s" 14 13)" = "232 224 208" ] || fail "Quit is not drawn as not available"
[ "$(pixel "$s" 319 13)" = "232 224 208" ] || [ "$(pixel "$s" 320 13)" = "232 224 208" ] || fail "Print is not drawn as not available"
xdotool key p
sleep 0.5
cmp -s "$before" "$(raw_shot print)" || fail "P did something with printing off"

# A short chord does nothing; two seconds of it end the program through the farewell screen.
xdotool keydown ctrl+alt+q
sleep 0.6
xdotool keyup q keyup alt keyup ctrl
sleep 2
running || fail "half a second of the chord ended the program"
# chord_ends WHERE: two seconds of the chord bring the farewell screen with the page saved, and
# Enter on it ends the program.
chord_ends() {
  xdotool keydown ctrl+alt+q
  sleep 2.3
  xdotool keyup q keyup alt keyup ctrl
  sleep 0.3
  s=$(shot farewell)
  near "$(pixel "$s" 400 300)" "$(/usr/bin/convert "$E2E_REPO/resources/bitmaps/EndingScrn.bmp" -format "%[fx:int(255*p{400,300}.r)] %[fx:int(255*p{400,300}.g)] %[fx:int(255*p{400,300}.b)]" info:)" 8 ||
    fail "the chord $1 did not show the farewell screen"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "the chord $1 did not save the page"
  xdotool key Return
  [ "$(wait_exit 5)" = 0 ] || fail "the farewell screen did not end the program"
}
chord_ends "on the page"
echo "  locked: Q, Escape, Quit, Alt+F4, the close and P do nothing; the chord ends it, saved"

# A dialog's loop takes the keys: held over Info, the chord closes it and ends the program all
# the same.
rm -f "$E2E_DATA/dogwood.TW4"
cp "$E2E_REPO/data/dogwood.TW4" "$E2E_DATA/"
start_locked
screen_after xdotool key i
chord_ends "over Info"
echo "  locked: the chord ends it over the Info dialog too"

# The session's end is no child's way out: TERM ends a locked program at once, saved.
rm -f "$E2E_DATA/dogwood.TW4"
cp "$E2E_REPO/data/dogwood.TW4" "$E2E_DATA/"
start_locked
kill -TERM "$E2E_APP"
[ "$(wait_exit 5)" = 0 ] || fail "TERM did not end the locked program"
coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "TERM did not save the page"
echo "e2e lock: ok"
