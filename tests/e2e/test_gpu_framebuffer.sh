#!/usr/bin/env bash
# Where SDL gives the window a GPU framebuffer (a graphics card, or SDL_FRAMEBUFFER_ACCELERATION=1
# or SDL_RENDER_DRIVER=opengl, which Mesa's GLX answers on Xvfb) SDL recreates the X window. The
# program stays up, full screen from the start under a window manager, shows what the child
# colours, and still knows a close by another program or a lost display from its own window's
# replacement: the page is saved, one line says why, status 1.
. "$(dirname "$0")/lib.sh"

seed_data
pristine="$E2E_WORK/pristine"
cp -r "$E2E_DATA" "$pristine"

sky_is() { [ "$(screen_pixel "$(shot sky)" 700 120)" = "$1" ]; }
sky_is_not() { ! sky_is "$1"; }

# run CASE ENV HOW WHY: on a 1280x1024 display with openbox, the program started with ENV
# stays up, shows the page letterboxed, colours the sky, and ends as HOW takes the window away.
run() {
  local case=$1 env=$2 how=$3 why=$4 code s server
  rm -rf "$E2E_DATA"
  cp -r "$pristine" "$E2E_DATA"
  start_display 1280 1024 wm
  server=$DISPLAY_SERVER
  # shellcheck disable=SC2086
  export $env
  start_program
  wait_for_window
  sleep 2
  kill -0 "$E2E_APP" 2>/dev/null || fail "$case: the program ended: $(cat "$E2E_WORK/app.log")"
  [ "$(xdotool search --name "Tintwell 4" | wc -l)" = 1 ] || fail "$case: not one window"
  s=$(shot intro)
  # 1280 / 800 = 1.6: the screen is 1280x960 between 32-pixel bars, mapped full screen.
  [ "$(pixel "$s" 640 10)" = "0 0 0" ] && [ "$(pixel "$s" 640 1015)" = "0 0 0" ] ||
    fail "$case: no black bars: the window is not full screen"
  [ "$(pixel "$s" 640 40)" != "0 0 0" ] || fail "$case: nothing shown below the bar"
  xdotool key Return
  eventually sky_is "239 239 239" || fail "$case: the page screen did not come"
  click_screen 700 120
  # Only the filled part of the screen changes: the partial presents reach the window.
  eventually sky_is_not "239 239 239" || fail "$case: the fill is not shown"
  wait_settled
  case $how in
  windowclose) xdotool search --name "Tintwell 4" windowclose 2>/dev/null || true ;;
  server) kill "$server" ;;
  esac
  code=$(wait_exit 4)
  [ "$code" = 1 ] || fail "$case: exit $code"
  [ "$(cat "$E2E_WORK/app.log")" = "tintwell: $why" ] || fail "$case: it said: $(cat "$E2E_WORK/app.log")"
  coloured_on_disk "$E2E_DATA/dogwood.TW4" 700 120 || fail "$case: the colouring is not on disk"
  echo "  $case: stayed up, full screen, coloured; ended saved"
  # shellcheck disable=SC2086
  unset ${env%%=*}
  stop_display
}

run "texture framebuffer, window closed" SDL_FRAMEBUFFER_ACCELERATION=1 windowclose \
  "the window was closed by another program"
run "texture framebuffer, server gone" SDL_FRAMEBUFFER_ACCELERATION=1 server "the display connection was lost"
run "OpenGL renderer, window closed" SDL_RENDER_DRIVER=opengl windowclose "the window was closed by another program"
echo "e2e gpu framebuffer: ok"
