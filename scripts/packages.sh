# Debian packages that build and run Tintwell, and those the tests need besides.
# Sourced by scripts/run and scripts/test.
# The four font packages are the files the artwork generator letters in (tools/artwork/font_files.cpp).
TW_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libfluidsynth-dev fluid-soundfont-gm libasound2-dev libpulse-dev libcairo2-dev libcups2-dev gettext
  libgdk-pixbuf-2.0-dev librsvg2-dev zlib1g-dev fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35"
# ISA-L inflates a PNG picture's data twice as fast as zlib (tools/page); where Debian does not
# build it, zlib does the work.
case "$(dpkg --print-architecture 2>/dev/null)" in
amd64) TW_BUILD_PACKAGES="$TW_BUILD_PACKAGES libisal-dev" ;;
esac
TW_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth openbox xdotool x11-utils imagemagick sox
  clang libclang-rt-14-dev cups cups-pdf poppler-utils ghostscript midicsv python3 python3-xlib
  desktop-file-utils appstream dex man-db debhelper dpkg-dev libgl1-mesa-dri libglx-mesa0 weston xwayland
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus"

# tw_install_missing PACKAGE...: installs what is missing when run as root; otherwise prints
# the one command that installs it and fails.
tw_install_missing() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq >/dev/null || true
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  else
    echo "Tintwell needs these Debian packages. Install them as root (or with sudo):" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    return 1
  fi
}
