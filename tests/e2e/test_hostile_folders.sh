#!/usr/bin/env bash
# What a tester plants around the program: a print scheduler that takes the connection and
# never answers, a pipe named settings.txt, a link at a temporary name, and a second copy on
# the same data folder from another runtime folder. None of them hangs the program, sends its
# bytes elsewhere or lets two copies write the same pages.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

fresh_run() {
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  "$@"
  start_program
  wait_for_window
  screen_after xdotool key Return
}

# ends_saved CASE: SIGTERM ends the program with status 0 within a second or so, the page saved.
ends_saved() {
  local t0 code took
  t0=$(date +%s%N)
  kill -s TERM "$E2E_APP"
  code=$(wait_exit 6)
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$code" = 0 ] || fail "$1: exit $code"
  # A bound that tells an end from a hang on a loaded machine; how fast it ends is bench/'s to say.
  [ "$took" -le 5000 ] || fail "$1: the program took $took ms to end"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "$1: the colouring is not on disk"
  echo "  $1: exit 0 in $took ms, saved"
}

# A scheduler that listens and never answers (nothing accepts: the kernel completes each
# connection all the same).
port_file="$E2E_WORK/port"
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(64)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
time.sleep(3600)' "$port_file" &
E2E_PIDS+=($!)
for i in $(seq 1 50); do [ -s "$port_file" ] && break; sleep 0.1; done
export CUPS_SERVER="127.0.0.1:$(cat "$port_file")"

# P while the scheduler is silent: a session end is served at once, the page saved.
fresh_run
screen_after xdotool mousemove 700 120 click 1
screen_after xdotool key p
ends_saved "silent print scheduler, TERM while the queues are asked for"

# The dialog still opens (with the PDF file) within the wait for the scheduler.
fresh_run
xdotool key p
sleep 4
s=$(shot silent-dialog); [ -n "${E2E_KEEP:-}" ] && cp "$s" "$E2E_KEEP/silent-dialog.png"
[ "$(pixel "$s" 400 300)" != "239 239 239" ] || fail "no print dialog while the print scheduler is silent"
screen_after xdotool key Escape
kill -0 "$E2E_APP" || fail "the program ended after the print dialog"
kill -s TERM "$E2E_APP"
wait_exit 3 >/dev/null
unset CUPS_SERVER

# A pipe named settings.txt: the start goes on as without the file, and the end saves.
fresh_run mkfifo "$E2E_DATA/settings.txt"
screen_after xdotool mousemove 700 120 click 1
ends_saved "a pipe named settings.txt"

# Links where a save once wrote its temporaries: the other file is left alone.
echo "not yours" >"$E2E_WORK/elsewhere"
plant_links() {
  ln -s "$E2E_WORK/elsewhere" "$E2E_DATA/dogwood.TW4.tmp"
  ln -s "$E2E_WORK/elsewhere" "$E2E_DATA/settings.txt.tmp"
}
fresh_run plant_links
screen_after xdotool mousemove 700 120 click 1
screen_after xdotool key Down
ends_saved "links at the temporary names"
[ "$(cat "$E2E_WORK/elsewhere")" = "not yours" ] || fail "a save wrote through a link"
[ -L "$E2E_DATA/dogwood.TW4.tmp" ] || fail "the link was renamed over"
[ ! -L "$E2E_DATA/dogwood.TW4" ] || fail "the page became a link"

# Two copies on one data folder from two runtime folders: the second hands over to the first.
fresh_run
first=$E2E_APP
other_run="$E2E_WORK/run2"
mkdir -m 700 "$other_run"
(cd "$E2E_DATA" && XDG_RUNTIME_DIR="$other_run" timeout 10 "$E2E_EXE") >"$E2E_WORK/second.log" 2>&1
rc=$?
[ $rc -eq 0 ] || fail "the copy from another runtime folder exited with $rc: $(cat "$E2E_WORK/second.log")"
[ "$(xdotool search --name 'Tintwell 4' | wc -l)" -eq 1 ] || fail "the copy from another runtime folder made a window"
# Whatever becomes of the lock file while the first copy runs (removed, or a pipe, a link or a
# folder put in its place), a copy from another runtime folder still hands over to the first,
# and the first still keeps the child's colouring.
for replaced in removed pipe link folder; do
  rm -rf "$E2E_DATA/.tintwell.lock"
  case $replaced in
    pipe) mkfifo "$E2E_DATA/.tintwell.lock" ;;
    link) ln -s "$E2E_WORK/elsewhere" "$E2E_DATA/.tintwell.lock" ;;
    folder) mkdir "$E2E_DATA/.tintwell.lock" ;;
  esac
  before=$(md5sum <"$E2E_DATA/holly.TW4")
  rc=0
  (cd "$E2E_DATA" && XDG_RUNTIME_DIR="$other_run" timeout 10 "$E2E_EXE") >"$E2E_WORK/second.log" 2>&1 || rc=$?
  [ $rc -eq 0 ] || fail "lock file $replaced: the second copy did not hand over (exit $rc): $(cat "$E2E_WORK/second.log")"
  [ "$(md5sum <"$E2E_DATA/holly.TW4")" = "$before" ] || fail "lock file $replaced: the second copy wrote a page"
  kill -0 "$first" || fail "lock file $replaced: the first copy died"
  echo "  lock file $replaced: the second copy handed over"
done
rm -rf "$E2E_DATA/.tintwell.lock"

# A first copy that cannot be reached (another machine, as its guard says): the second only reads.
printf 'host=elsewhere\nruntime=/nowhere\n' >"$E2E_DATA/.tintwell.lock"
before=$(md5sum <"$E2E_DATA/holly.TW4")
(cd "$E2E_DATA" && XDG_RUNTIME_DIR="$other_run" exec "$E2E_EXE") >"$E2E_WORK/third.log" 2>&1 &
third=$!
E2E_PIDS+=($third)
for i in $(seq 1 50); do
  [ "$(xdotool search --name 'Tintwell 4' | wc -l)" -ge 2 ] && break
  sleep 0.2
done
[ "$(xdotool search --name 'Tintwell 4' | wc -l)" -ge 2 ] || fail "the copy that cannot reach the first did not start"
sleep 1.5
s=$(shot in-use); [ -n "${E2E_KEEP:-}" ] && cp "$s" "$E2E_KEEP/in-use.png"
kill -s TERM "$third"
for i in $(seq 1 30); do kill -0 "$third" 2>/dev/null || break; sleep 0.1; done
kill -0 "$third" 2>/dev/null && fail "the read-only copy did not end on TERM"
[ "$(md5sum <"$E2E_DATA/holly.TW4")" = "$before" ] || fail "the read-only copy wrote a page"
kill -0 "$first" || fail "the first copy died"
E2E_APP=$first
screen_after xdotool mousemove 700 120 click 1
ends_saved "the first copy, after the others"

# A data home with a very long path, and a file in the way: the box that says so wraps the path
# and stays on the screen (its paper is in neither edge column).
long="$E2E_WORK/a-folder-with-a-name-that-goes-on-and-on"
for i in 1 2 3 4 5; do long="$long/and-on-and-on-and-on-and-on-and-on-$i"; done
mkdir -p "$(dirname "$long")"
echo "in the way" >"$long"
XDG_DATA_HOME="$long" start_program
wait_for_window
sleep 1.5
s=$(shot long-path)
near "$(pixel "$s" 400 300)" "252 248 236" 4 || fail "no message box about the long path"
for x in 0 3 796 799; do
  paper=$(/usr/bin/convert "$s" -crop "1x600+$x+0" txt:- | grep -c 'srgb(252,248,236)' || true)
  [ "$paper" -eq 0 ] || fail "the message box reaches the screen's edge at x=$x"
done
kill -s TERM "$E2E_APP"
wait_exit 3 >/dev/null
echo "e2e hostile folders: ok"
