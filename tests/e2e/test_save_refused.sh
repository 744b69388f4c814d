#!/usr/bin/env bash
# A page that cannot be saved is not lost without a word: on a full disk, and in a data folder
# its user may not write (the program run as a user who is not root, as root may write
# anywhere), the fill's own write tells it in a message box over the coloured page, once: a
# second fill says nothing more. Down tells it again, the page and its colouring stay when it
# is answered, and the page file on disk is as it was.
. "$(dirname "$0")/lib.sh"

E2E_USER=tintwell-e2e
cleanup_more() {
  [ -n "${E2E_APP:-}" ] && kill -KILL "$E2E_APP" 2>/dev/null || true
  sleep 0.2
  mountpoint -q "$HOME/.local/share/tintwell" 2>/dev/null && umount -l "$HOME/.local/share/tintwell"
  e2e_cleanup
}
trap cleanup_more EXIT

start_display 800 600

# box_shown NAME: a message box stands in the middle of the screen (its paper at 400, 300).
box_shown() { near "$(pixel "$(shot "$1")" 400 300)" "252 248 236" 4; }

# refused CASE: the program is on its first page; colours, turns, and checks what is left.
refused() {
  local case=$1 s sky
  screen_after xdotool key Return
  screen_after xdotool mousemove 700 120 click 1
  sky=$(pixel "$(shot "$case-coloured")" 700 120)
  [ "$sky" != "239 239 239" ] || fail "$case: the sky was not coloured"
  # The fill's write fails within a second, and says so.
  eventually box_shown "$case-written" || fail "$case: the failed write was not told"
  screen_after xdotool key Return
  box_shown "$case-answered" && fail "$case: the box stayed"
  # Another fill, in another colour: the same failure is not told again.
  screen_after xdotool mousemove 765 210 click 1
  screen_after xdotool mousemove 700 120 click 1
  sleep 1.5
  box_shown "$case-quiet" && fail "$case: the failure was told after every fill"
  sky=$(pixel "$E2E_WORK/$case-quiet.png" 700 120)
  screen_after xdotool key Down
  s=$(shot "$case-told")
  # The box stands in the middle of the screen, over the page.
  box_shown "$case-told" || fail "$case: no message box on leaving"
  cmp -s "$E2E_DATA/dogwood.TW4" "$E2E_REPO/data/dogwood.TW4" || fail "$case: the page file was changed"
  screen_after xdotool key Return
  s=$(shot "$case-after")
  [ "$(pixel "$s" 700 120)" = "$sky" ] || fail "$case: the coloured page is not on screen after the message"
  near "$(pixel "$s" 400 300)" "$(pixel "$E2E_WORK/$case-quiet.png" 400 300)" 2 || fail "$case: the box left a mark"
  [ -z "$(ls "$E2E_DATA" | grep -i '\.tmp$')" ] || fail "$case: an unfinished file was left behind"
  echo "  $case: told, the page stays, the file is as it was"
}

# A full disk: a small tmpfs holding the pages with no room for another.
if [ "$(id -u)" = 0 ] && mkdir -p "$HOME/.local/share/tintwell" &&
  mount -t tmpfs -o size=300k tmpfs "$HOME/.local/share/tintwell" 2>/dev/null; then
  seed_data
  start_program
  wait_for_window
  refused "full disk"
  kill -KILL "$E2E_APP"
  sleep 0.2
  umount -l "$E2E_DATA"
else
  echo "  full disk: skipped (mounting a small tmpfs needs root)"
fi

# A folder its user may no longer write: made read-only while the program runs (a folder that
# is read-only from the start is told at once, and then the pages turn without a word).
if [ "$(id -u)" = 0 ]; then
  id "$E2E_USER" >/dev/null 2>&1 || useradd -M -d /nonexistent -s /usr/sbin/nologin "$E2E_USER"
  user_home="$E2E_WORK/user-home"
  user_run="$E2E_WORK/user-run"
  E2E_DATA="$user_home/.local/share/tintwell"
  mkdir -p "$E2E_DATA" "$user_run"
  find "$E2E_REPO"/data -maxdepth 1 -type f -exec cp {} "$E2E_DATA"/ \;
  chown -R "$E2E_USER" "$user_home" "$user_run"
  chmod 700 "$user_run"
  chmod 711 "$E2E_WORK"
  rm -f "$E2E_WORK/exit" "$E2E_WORK/app.pid"
  (
    cd "$E2E_DATA"
    runuser -u "$E2E_USER" -- env HOME="$user_home" XDG_RUNTIME_DIR="$user_run" DISPLAY="$DISPLAY" \
      SDL_AUDIODRIVER=dummy "$E2E_EXE" &
    echo $! >"$E2E_WORK/app.pid"
    code=0
    wait $! || code=$?
    echo $code >"$E2E_WORK/exit"
  ) >"$E2E_WORK/app.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 1 100); do [ -s "$E2E_WORK/app.pid" ] && break; sleep 0.02; done
  E2E_APP=$(cat "$E2E_WORK/app.pid")
  wait_for_window
  chown root "$E2E_DATA"
  chmod 755 "$E2E_DATA"
  refused "read-only folder"

  # A folder read-only from the start is guarded all the same: a copy started from another
  # runtime folder (another login) hands over to the one running, and writes nothing.
  # runuser stays the parent of the program: the program is ended by its own id.
  first=$(ps -o pid= --ppid "$E2E_APP" | head -1)
  kill -KILL $first "$E2E_APP"
  for _ in $(seq 1 50); do kill -0 $first 2>/dev/null || break; sleep 0.1; done
  rm -f "$E2E_WORK/exit" "$E2E_WORK/app.pid"
  (
    cd "$E2E_DATA"
    runuser -u "$E2E_USER" -- env HOME="$user_home" XDG_RUNTIME_DIR="$user_run" DISPLAY="$DISPLAY" \
      SDL_AUDIODRIVER=dummy "$E2E_EXE" &
    echo $! >"$E2E_WORK/app.pid"
    wait $! || true
  ) >"$E2E_WORK/app.log" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 1 100); do [ -s "$E2E_WORK/app.pid" ] && break; sleep 0.02; done
  E2E_APP=$(cat "$E2E_WORK/app.pid")
  wait_for_window
  other_run="$E2E_WORK/user-run2"
  mkdir -p "$other_run"
  chown "$E2E_USER" "$other_run"
  chmod 700 "$other_run"
  rc=0
  (cd "$E2E_DATA" && runuser -u "$E2E_USER" -- env HOME="$user_home" XDG_RUNTIME_DIR="$other_run" \
    DISPLAY="$DISPLAY" SDL_AUDIODRIVER=dummy timeout 10 "$E2E_EXE") >"$E2E_WORK/second.log" 2>&1 || rc=$?
  [ $rc -eq 0 ] || fail "read-only from the start: the second copy did not hand over (exit $rc)"
  first=$(ps -o pid= --ppid "$E2E_APP" | head -1)
  [ -n "$first" ] && kill -0 $first || fail "read-only from the start: the first copy died"
  [ "$(xdotool search --name 'Tintwell 4' | wc -l)" -eq 1 ] || fail "read-only from the start: two windows"
  kill -KILL $first
  echo "  read-only from the start: a second copy hands over"
else
  echo "  read-only folder: skipped (a user who is not root is needed, and only root can make one here)"
fi
echo "e2e save refused: ok"
