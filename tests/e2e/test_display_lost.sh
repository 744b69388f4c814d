#!/usr/bin/env bash
# The display goes away under a coloured page: the X server ends (also in the middle of a
# fill, which is then saved whole), another client kills our connection, or destroys our
# window; also with nobody reading stderr any more. Each time the page is saved, the program
# says why in one line (where stderr is read) and is gone within two seconds with status 1,
# leaving nothing behind that spins.
. "$(dirname "$0")/lib.sh"

seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"


sky_is() { [ "$(pixel "$(shot sky)" 700 120)" = "$1" ]; }
sky_is_not() { ! sky_is "$1"; }

# lost CASE WHEN HOW WHY: colours the sky (and waits for the fill to end unless WHEN is
# "mid-fill"), takes the display away with HOW, and checks what is left.
lost() {
  local case=$1 when=$2 how=$3 why=$4 t0 code took server
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_display 800 600
  server=$DISPLAY_SERVER
  start_program
  wait_for_window
  xdotool key Return
  # What is seen decides, not a fixed wait: a loaded machine may take a while to show it.
  eventually sky_is "239 239 239" || fail "$case: the page screen did not come"
  xdotool mousemove 700 120 click 1
  eventually sky_is_not "239 239 239" || fail "$case: the fill did not start"
  [ "$when" = mid-fill ] || wait_settled
  t0=$(date +%s%N)
  case $how in
  server) kill "$server" ;;
  windowkill) xdotool search --name "Tintwell 4" windowkill 2>/dev/null || true ;;
  windowclose) xdotool search --name "Tintwell 4" windowclose 2>/dev/null || true ;;
  esac
  code=$(wait_exit 6)
  took=$((($(date +%s%N) - t0) / 1000000))
  [ "$code" = 1 ] || fail "$case: exit $code"
  # A bound that tells an end from a hang on a loaded machine; how fast it ends is bench/'s to say.
  [ "$took" -le 5000 ] || fail "$case: the program took $took ms to end"
  ! kill -0 "$E2E_APP" 2>/dev/null || fail "$case: the program is still there"
  [ "$(cat "$E2E_WORK/app.log")" = "tintwell: $why" ] || fail "$case: it said: $(cat "$E2E_WORK/app.log")"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "$case: the colouring is not on disk"
  # The fill the display was lost under is saved whole, as one that had ended.
  if [ "$when" = mid-fill ]; then
    [ "$(page_sum)" = "$whole_fill" ] || fail "$case: the page saved is not the whole fill"
  else
    whole_fill=$(page_sum)
  fi
  echo "  $case: exit 1 in $took ms, saved"
  kill "$server" 2>/dev/null || true
}

# start_with_dead_stderr: the program with stderr a pipe whose reader ends once the window is
# up, as when the terminal or the launcher that started it went away.
start_with_dead_stderr() {
  rm -f "$E2E_WORK/exit" "$E2E_WORK/app.pid" "$E2E_WORK/stderr"
  mkfifo "$E2E_WORK/stderr"
  cat "$E2E_WORK/stderr" >"$E2E_WORK/app.log" &
  reader=$!
  (
    cd "$E2E_DATA"
    "$E2E_EXE" 2>"$E2E_WORK/stderr" &
    echo $! >"$E2E_WORK/app.pid"
    code=0
    wait $! || code=$?
    echo $code >"$E2E_WORK/exit"
  ) >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  await_app_pid
  wait_for_window
  kill "$reader"
  wait "$reader" 2>/dev/null || true
}

# dead_stderr CASE HOW: the window or the display taken away with nobody reading stderr: the
# write of the line fails and nothing else does (no SIGPIPE, status 1, the page saved).
dead_stderr() {
  local case=$1 how=$2 code server
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_display 800 600
  server=$DISPLAY_SERVER
  start_with_dead_stderr
  xdotool key Return
  eventually sky_is "239 239 239" || fail "$case: the page screen did not come"
  xdotool mousemove 700 120 click 1
  eventually sky_is_not "239 239 239" || fail "$case: the fill did not start"
  wait_settled
  case $how in
  server) kill "$server" ;;
  windowclose) xdotool search --name "Tintwell 4" windowclose 2>/dev/null || true ;;
  esac
  code=$(wait_exit 6)
  [ "$code" = 1 ] || fail "$case: exit $code"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "$case: the colouring is not on disk"
  echo "  $case: exit 1, saved"
  kill "$server" 2>/dev/null || true
}

lost "X server ends" done server "the display connection was lost"
lost "X server ends during a fill" mid-fill server "the display connection was lost"
lost "connection killed" done windowkill "the display connection was lost"
lost "window destroyed" done windowclose "the window was closed by another program"
dead_stderr "window destroyed, stderr gone" windowclose
dead_stderr "X server ends, stderr gone" server
echo "e2e display lost: ok"
