#!/usr/bin/env bash
# The libraries' headers stay on their floors: a probe project built with the build's own
# cmake/library_floors.cmake includes each header from a floor that may or may not see it, and
# a refused include must stop the compile with the message that names the library and the floor.
# Arguments: <cmake> <c++ compiler> <repo>.
set -euo pipefail
cmake=$1
cxx=$2
repo=$(readlink -f "$3")
fail() { echo "FAIL: $*" >&2; exit 1; }
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT

# floor, libraries it may see (- for none), header, 1 when it must compile
cases=$(cat <<'CASES'
program - cairo/cairo.h 0
platform - fluidsynth.h 0
platform - X11/Xlib.h 0
platform - SDL2/SDL_audio.h 0
platform - pulse/pulseaudio.h 0
entry-point - ft2build.h 0
backend-cups CUPS cups/cups.h 1
backend-cups CUPS alsa/asoundlib.h 0
backend-sdl SDL,X11,ALSA X11/Xlib.h 1
backend-fonts FreeType,fontconfig fontconfig/fontconfig.h 1
page-tool cairo,gdk-pixbuf,librsvg cups/cups.h 0
CASES
)

{
  echo "cmake_minimum_required(VERSION 3.25)"
  echo "project(probe CXX)"
  echo "include($repo/cmake/library_floors.cmake)"
  n=0
  while read -r floor allowed header expected; do
    n=$((n + 1))
    echo "#include <$header>" > "$probe/case$n.cpp"
    echo "add_library(case$n OBJECT case$n.cpp)"
    if [ "$allowed" = - ]; then
      echo "tw_library_floor(case$n $floor)"
    else
      echo "tw_library_floor(case$n $floor ALLOW ${allowed//,/ })"
    fi
  done <<<"$cases"
} > "$probe/CMakeLists.txt"

"$cmake" -S "$probe" -B "$probe/build" -DCMAKE_CXX_COMPILER="$cxx" >"$probe/configure.log" 2>&1 ||
  fail "the probe does not configure: $(tail -5 "$probe/configure.log")"

n=0
while read -r floor allowed header expected; do
  n=$((n + 1))
  if out=$("$cmake" --build "$probe/build" --target "case$n" 2>&1); then
    [ "$expected" = 1 ] || fail "the $floor floor compiles #include <$header>"
  else
    [ "$expected" = 0 ] || fail "the $floor floor cannot include <$header>: $out"
    grep -q "floors/refused/$floor/.*error.*<$header> is .*'s, refused to the floor in this path" <<<"$out" ||
      fail "the $floor floor refuses <$header> without saying why: $out"
  fi
done <<<"$cases"
echo PASS
