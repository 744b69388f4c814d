#!/usr/bin/env bash
# Without a display that answers (none set, a stale one as after a dead ssh forwarding, one that
# refuses us, a garbage name, a compositor gone) the program says so on one line naming it and
# exits 1 within a second, before it takes the one-copy lock, touches the data folder or plays;
# a server that takes the connection and never answers is given up after two seconds.
# Then a start on a working display is not handed over to an unseen copy.
. "$(dirname "$0")/lib.sh"

# A display that is there but refuses the program: it wants a cookie only the test holds.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
touch "$E2E_WORK/server.auth" "$E2E_WORK/client.auth"
/usr/bin/xauth -q -f "$E2E_WORK/server.auth" add :0 . "$cookie"
Xvfb -displayfd 3 -noreset -screen 0 800x600x24 -nolisten tcp -auth "$E2E_WORK/server.auth" \
  3>"$E2E_WORK/refusing" >"$E2E_WORK/refusing.log" 2>&1 &
E2E_PIDS+=($!)
for i in $(seq 1 100); do
  [ -s "$E2E_WORK/refusing" ] && break
  sleep 0.05
done
refusing=":$(head -1 "$E2E_WORK/refusing")"
/usr/bin/xauth -q -f "$E2E_WORK/client.auth" add "$refusing" . "$cookie"
eventually env XAUTHORITY="$E2E_WORK/client.auth" xdpyinfo -display "$refusing" >/dev/null 2>&1 ||
  fail "the refusing display does not answer its own cookie"
! env -u XAUTHORITY xdpyinfo -display "$refusing" >/dev/null 2>&1 || fail "the refusing display lets anyone in"
# One that takes the connection and never answers, as a hung server does.
python3 - "$E2E_WORK/silent" <<'PY' &
import socket, sys, time
s = socket.socket()
for n in range(150, 250):
    try:
        s.bind(('127.0.0.1', 6000 + n))
        break
    except OSError:
        continue
s.listen(8)
open(sys.argv[1], 'w').write('127.0.0.1:%d' % n)
time.sleep(600)
PY
E2E_PIDS+=($!)
eventually test -s "$E2E_WORK/silent" || fail "no silent server"
silent=$(cat "$E2E_WORK/silent")
# And a socket where a compositor was.
python3 -c "import socket,sys; s=socket.socket(socket.AF_UNIX); s.bind(sys.argv[1])" "$XDG_RUNTIME_DIR/wayland-dead"

# no_display CASE NAMED VAR=VALUE...: the program in that environment (the others unset).
no_display() {
  local case=$1 named=$2 out rc t0 took
  shift 2
  set +e
  t0=$(date +%s%N)
  out=$(cd "$HOME" && env -u DISPLAY -u WAYLAND_DISPLAY -u XAUTHORITY "$@" timeout 20 "$E2E_EXE" 2>&1)
  rc=$?
  took=$((($(date +%s%N) - t0) / 1000000))
  set -e
  [ $rc -eq 1 ] || fail "$case: exit code $rc, expected 1 ($out)"
  [ "$(echo "$out" | wc -l)" -eq 1 ] || fail "$case: expected one line, got: $out"
  echo "$out" | grep -q "^tintwell: cannot open the display: .*$named" || fail "$case: the line does not name it: $out"
  # A bound that tells an end from a hang on a loaded machine; how fast it ends is bench/'s to say.
  [ "$took" -le "${LIMIT:-5000}" ] || fail "$case: took $took ms"
  [ -z "$(ls -A "$XDG_RUNTIME_DIR" | grep -v wayland-dead)" ] || fail "$case: left $(ls "$XDG_RUNTIME_DIR")"
  [ ! -e "$HOME/.local" ] || fail "$case: the data folder was made"
  echo "  $case: one line in $took ms: $out"
}

no_display "none set" "DISPLAY is not set"
no_display "stale" '":999"' DISPLAY=:999
no_display "refusing" "\"$refusing\"" DISPLAY="$refusing"
no_display "garbage" '"no such"' "DISPLAY=no such"
LIMIT=8000 no_display "silent" "\"$silent\"" DISPLAY="$silent"
no_display "compositor gone" '"wayland-dead"' WAYLAND_DISPLAY=wayland-dead
no_display "both gone" '":999".*"wayland-dead"' DISPLAY=:999 WAYLAND_DISPLAY=wayland-dead
no_display "an unseen driver asked for" "offscreen" DISPLAY=:999 SDL_VIDEODRIVER=offscreen

# A stale start leaves nothing behind for the next one to hand over to.
start_display 800 600
seed_data
(cd "$E2E_DATA" && DISPLAY=:999 timeout 20 "$E2E_EXE" >/dev/null 2>&1) || true
start_program
wait_for_window
echo "e2e no display: ok"
