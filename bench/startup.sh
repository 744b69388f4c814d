#!/usr/bin/env bash
# Launch to the first drawn frame, for Tintwell, for a bare SDL2 window (the limit) and, when
# tuxpaint is installed, for Tux Paint, in the same runs on one Xvfb, alternating; at 800x600
# and 1920x1080 with openbox running, and at 800x600 with no window manager. For Tintwell also
# launch to the page screen, Enter being pressed as soon as the first frame shows.
#
# "Drawn" means seen: a watcher polls the root window's middle row (one XGetImage of a single
# row every millisecond, about 0.1 ms each) and notes the first moment that a tenth of it is not
# black. Xvfb runs with a black root (-br) and openbox draws no wallpaper, so nothing else on
# the display is lit. The page screen is the moment two fifths of that row differ from the
# first frame's. Every program is measured by the same watcher, from its fork.
#
# usage: bench/startup.sh build/tintwell [rounds]   (default 5; prints medians and ratios)
set -euo pipefail
exe=$(readlink -f "$1")
rounds=${2:-5}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
DISPLAY_WORK=$work
. "$top/tests/e2e/display.sh"
trap 'stop_display; rm -rf "$work"' EXIT

cat >"$work/bare.c" <<'EOF'
// A bare SDL2 program: a desktop-full-screen 800x600 window, cleared white and presented with
// the same renderer choice as Tintwell's (software, no GL), then waiting for events.
#include <SDL.h>
int main(void) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 800, 600, SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS);
    SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_Event e;
    for (;;) {
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        SDL_Delay(16);
    }
}
EOF
cc -O2 "$top/bench/frame_watch.c" -o "$work/watch" -lX11
cc -O2 "$work/bare.c" -o "$work/bare" $(sdl2-config --cflags --libs)

export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
have_tux=0
command -v tuxpaint >/dev/null 2>&1 && have_tux=1

run_ours() {  # a fresh home (data folder, single-instance lock) every time
  local h
  h=$(mktemp -d "$work/home-XXXXXX")
  mkdir -p "$h/run" && chmod 700 "$h/run"
  # For a build from before the data folder, which reads its current folder.
  find "$top"/data -maxdepth 1 -type f -exec cp {} "$h"/ \;
  (cd "$h" && HOME="$h" XDG_RUNTIME_DIR="$h/run" "$work/watch" --enter -- "$exe")
}
run_bare() { "$work/watch" -- "$work/bare"; }
run_tux() {
  local h
  h=$(mktemp -d "$work/home-XXXXXX")
  HOME="$h" "$work/watch" -- tuxpaint --fullscreen --native --nosound
}

out="$work/samples"
: >"$out"
for setting in "800x600 wm" "1920x1080 wm" "800x600 nowm"; do
  geo=${setting% *}
  start_display "${geo%x*}" "${geo#*x}" "${setting#* }" -br
  sleep 1  # the display settles before anything is timed
  for r in $(seq 1 "$rounds"); do
    run_ours | sed "s/^/$setting ours /" >>"$out"
    run_bare | sed "s/^/$setting bare /" >>"$out"
    [ "$have_tux" = 1 ] && [ "${setting#* }" = wm ] && run_tux | sed "s/^/$setting tux /" >>"$out"
    sleep 0.3
  done
  stop_display
done

python3 - "$out" "$rounds" <<'PY'
import statistics, sys
rows = [l.split() for l in open(sys.argv[1])]
print(f'launch to first drawn frame, ms, medians of {sys.argv[2]} alternating rounds')
for geo, wm in [('800x600', 'wm'), ('1920x1080', 'wm'), ('800x600', 'nowm')]:
    def med(prog, what):
        v = [float(r[4]) for r in rows if r[0] == geo and r[1] == wm and r[2] == prog and r[3] == what and float(r[4]) >= 0]
        return statistics.median(v) if v else None
    ours, page, bare, tux = med('ours', 'first'), med('ours', 'page'), med('bare', 'first'), med('tux', 'first')
    line = f'  {geo:>9} {"openbox" if wm == "wm" else "no WM  "}  Tintwell {ours or -1:6.1f}   page screen {page or -1:6.1f}   bare SDL {bare or -1:6.1f}'
    if ours and bare: line += f'   ours/bare {ours / bare:.2f}'
    if tux: line += f'   Tux Paint {tux:6.1f}   ours/Tux {ours / tux:.2f}'
    print(line)
PY
