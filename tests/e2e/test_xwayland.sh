#!/usr/bin/env bash
# Under a Wayland compositor (weston, headless) through XWayland, with SDL's own framebuffer
# choice and with a GPU one: the program stays up, takes keys, ends with status 0 when the
# session ends, and says so when the compositor goes. (XWayland 22 ends when xdotool moves the
# pointer through XTEST, so nothing here clicks; test_gpu_framebuffer.sh colours on Xvfb.)
. "$(dirname "$0")/lib.sh"

if ! command -v weston >/dev/null || ! command -v Xwayland >/dev/null; then
  echo "e2e xwayland: skipped (weston and xwayland are not installed)"
  exit 0
fi

seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

# start_weston: a headless weston with XWayland; DISPLAY is its X server, WAYLAND_DISPLAY unset.
start_weston() {
  local i
  rm -f "$E2E_WORK/weston.log"
  weston --backend=headless-backend.so --xwayland --socket=tintwell-e2e --width=800 --height=600 \
    --idle-time=0 --log="$E2E_WORK/weston.log" >/dev/null 2>&1 &
  WESTON=$!
  E2E_PIDS+=($!)
  for i in $(seq 1 100); do
    grep -q "xserver listening on display" "$E2E_WORK/weston.log" 2>/dev/null && break
    sleep 0.05
  done
  export DISPLAY=$(grep -o "xserver listening on display :[0-9]*" "$E2E_WORK/weston.log" | grep -o ":[0-9]*$")
  [ -n "$DISPLAY" ] || fail "weston did not start XWayland: $(cat "$E2E_WORK/weston.log")"
  unset WAYLAND_DISPLAY
}

# run CASE ENV END: the program under XWayland with ENV, ended by END (TERM or the compositor).
run() {
  local case=$1 env=$2 end=$3 code i
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_weston
  # shellcheck disable=SC2086
  export $env
  start_program
  for i in $(seq 1 200); do
    xdotool search --name "Tintwell 4" >/dev/null 2>&1 && break
    [ -s "$E2E_WORK/exit" ] && fail "$case: the program ended: $(cat "$E2E_WORK/app.log")"
    sleep 0.05
  done
  sleep 3
  kill -0 "$E2E_APP" 2>/dev/null || fail "$case: the program ended: $(cat "$E2E_WORK/app.log")"
  xdotool key Return
  sleep 1
  kill -0 "$E2E_APP" 2>/dev/null || fail "$case: the program ended on the page screen: $(cat "$E2E_WORK/app.log")"
  case $end in
  TERM)
    kill -TERM "$E2E_APP"
    code=$(wait_exit 6)
    [ "$code" = 0 ] || fail "$case: exit $code ($(cat "$E2E_WORK/app.log"))"
    ;;
  compositor)
    kill "$WESTON"
    code=$(wait_exit 6)
    [ "$code" = 1 ] || fail "$case: exit $code ($(cat "$E2E_WORK/app.log"))"
    # XWayland ending with its compositor may destroy our window before it drops the
    # connection, so either line is the truth as the program could see it.
    grep -q -E "^tintwell: (the display connection was lost|the window was closed by another program)$" "$E2E_WORK/app.log" ||
      fail "$case: it said: $(cat "$E2E_WORK/app.log")"
    ;;
  esac
  echo "  $case: stayed up, ended $code"
  # shellcheck disable=SC2086
  unset ${env%%=*}
  kill "$WESTON" 2>/dev/null || true
  wait "$WESTON" 2>/dev/null || true
}

run "SDL's choice" TW_NOTHING=1 TERM
run "texture framebuffer" SDL_FRAMEBUFFER_ACCELERATION=1 TERM
run "texture framebuffer, compositor gone" SDL_FRAMEBUFFER_ACCELERATION=1 compositor
echo "e2e xwayland: ok"
