# Debian packages that build and run Tintwell, and those the tests need besides.
# Sourced by scripts/run and scripts/test; `bash scripts/packages.sh` installs them all (as root).
# Tested on Debian 12 (bookworm) and Debian 13 (trixie).
# The four font packages are the files the artwork generator letters in (tools/artwork/font_files.cpp).
TW_BUILD_PACKAGES="g++ cmake make pkg-config libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev fonts-liberation
  libfluidsynth-dev fluid-soundfont-gm libasound2-dev libpulse-dev libcairo2-dev libcups2-dev gettext
  libgdk-pixbuf-2.0-dev librsvg2-dev zlib1g-dev fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35"
# The family's pictures in the formats phones and the web give (WebP, HEIC/HEIF, AVIF): gdk-pixbuf's
# loaders for them (and, from Debian 13 on, libheif's decoders: see below).
TW_BUILD_PACKAGES="$TW_BUILD_PACKAGES webp-pixbuf-loader heif-gdk-pixbuf libavif-gdk-pixbuf"
# ISA-L inflates a PNG picture's data twice as fast as zlib (tools/page); where Debian does not
# build it, zlib does the work.
case "$(dpkg --print-architecture 2>/dev/null)" in
amd64) TW_BUILD_PACKAGES="$TW_BUILD_PACKAGES libisal-dev" ;;
esac
TW_TEST_PACKAGES="googletest libgtest-dev libbenchmark-dev xvfb xauth openbox xdotool x11-utils imagemagick sox
  clang cups printer-driver-cups-pdf poppler-utils ghostscript midicsv python3 python3-xlib
  desktop-file-utils appstream dex man-db debhelper dpkg-dev libgl1-mesa-dri libglx-mesa0 weston xwayland
  pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus build-essential"

# What a release names differently, read from /etc/os-release: one line per release; a release
# not listed takes the newest one's names. (Debian 12's "cups-pdf" is only another name for
# printer-driver-cups-pdf, never installed under it, so the lists use the real name.)
tw_release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
case "$tw_release" in
bookworm)
  tw_clang_runtime=libclang-rt-14-dev
  tw_release_packages="" ;;
*) # trixie
  tw_clang_runtime=libclang-rt-19-dev
  # libheif decodes through plugins, which libheif1 only recommends: HEIC needs libde265's,
  # AVIF through libheif dav1d's.
  tw_release_packages="libheif-plugin-libde265 libheif-plugin-dav1d" ;;
esac
TW_BUILD_PACKAGES="$TW_BUILD_PACKAGES $tw_release_packages"
# The sanitizer runtime of the release's clang, for the fuzz targets.
TW_TEST_PACKAGES="$TW_TEST_PACKAGES $tw_clang_runtime"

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

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  # shellcheck disable=SC2086
  tw_install_missing $TW_BUILD_PACKAGES $TW_TEST_PACKAGES
fi
