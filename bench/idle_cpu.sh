#!/usr/bin/env bash
# Idle CPU of the real program: it shows the page screen under Xvfb (music off: the dummy
# audio driver has no synthesizer output to pay for, the timer still ticks) and is left alone
# for SECONDS (default 10). Prints the share of one core it used.
# usage: bench/idle_cpu.sh build/tintwell [seconds]
set -euo pipefail
exe=$(readlink -f "$1")
secs=${2:-10}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'kill $xvfb $app 2>/dev/null || true; rm -rf "$work"' EXIT
find "$top"/data -maxdepth 1 -type f -exec cp {} "$work"/ \;
[ "${TW_MUSIC:-0}" = 1 ] || rm -f "$work/twell4.mid"
Xvfb :77 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
export DISPLAY=:77 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} HOME="$work" XDG_RUNTIME_DIR="$work"
(cd "$work" && exec "$exe") &
app=$!
sleep 2
xdotool key Return
sleep 2
ticks=$(getconf CLK_TCK)
read -r u0 s0 < <(awk '{print $14, $15}' /proc/$app/stat)
sleep "$secs"
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$app/stat)
python3 -c "print(f'idle CPU over {$secs} s: {100.0 * (($u1 + $s1) - ($u0 + $s0)) / $ticks / $secs:.2f} % of one core')"
