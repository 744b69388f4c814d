# A private X display: Xvfb on a display it picks itself, optionally with openbox. Sourced by
# tests/e2e/lib.sh and by the bench scripts. The sourcing script sets DISPLAY_WORK to a folder
# of its own (the server's log and display number go there) and calls stop_display when it
# ends. Errors go through fail, which the sourcing script may define again after this.

DISPLAY_PIDS=()
DISPLAY_SERVER=

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# start_display WIDTH HEIGHT [wm] [XVFB-OPTION...]: a fresh Xvfb, DISPLAY set to it once it
# answers; with "wm", openbox too. DISPLAY_SERVER is the server's pid.
start_display() {
  local w=$1 h=$2 wm=${3:-} i
  shift $(($# < 3 ? $# : 3))
  rm -f "$DISPLAY_WORK/display"
  # Xvfb picks a free display itself and says which, so parallel runs never meet. Without
  # -noreset it starts over whenever its last client leaves, and a client arriving in that
  # moment is refused.
  Xvfb -displayfd 3 -noreset -screen 0 "${w}x${h}x24" -nolisten tcp "$@" \
    3>"$DISPLAY_WORK/display" >"$DISPLAY_WORK/xvfb.log" 2>&1 &
  DISPLAY_SERVER=$!
  DISPLAY_PIDS+=($!)
  for i in $(seq 1 100); do
    [ -s "$DISPLAY_WORK/display" ] && break
    sleep 0.05
  done
  [ -s "$DISPLAY_WORK/display" ] || fail "Xvfb did not start: $(cat "$DISPLAY_WORK/xvfb.log")"
  export DISPLAY=":$(head -1 "$DISPLAY_WORK/display")"
  local answered=
  for i in $(seq 1 100); do
    xdpyinfo >/dev/null 2>&1 && { answered=1; break; }
    sleep 0.05
  done
  [ -n "$answered" ] || fail "Xvfb did not answer"
  if [ "$wm" = wm ]; then
    openbox --sm-disable >"$DISPLAY_WORK/openbox.log" 2>&1 &
    DISPLAY_PIDS+=($!)
    sleep 0.5
  fi
}

# stop_display: ends every server and window manager started so far, and waits for them.
stop_display() {
  local pid
  for pid in "${DISPLAY_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${DISPLAY_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  DISPLAY_PIDS=()
}
