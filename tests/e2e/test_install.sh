#!/usr/bin/env bash
# Installed like a desktop program: the install rules (cmake --install with DESTDIR), or the
# Debian package when TW_PACKAGE_DEB names one (scripts/test builds it), put everything in its
# place; the desktop entry and the metainfo pass their validators; the program started from its
# menu entry (dex), in an empty home and from a folder that holds nothing of it, shows the intro
# and the first page, colours, quits, and finds the coloured page in the new data folder; a
# second start keeps it. A data folder that cannot be made gives a message box and a read-only
# start that leaves the installed pages as they were.
. "$(dirname "$0")/lib.sh"

id=example.tintwell.Tintwell
root="$E2E_WORK/root"
mkdir -p "$root"
if [ -n "${TW_PACKAGE_DEB:-}" ]; then
  dpkg-deb -x "$TW_PACKAGE_DEB" "$root"
  version=$(sed -n 's/^project(tintwell VERSION \([0-9.]*\).*/\1/p' "$E2E_REPO/CMakeLists.txt")
  [ "$(dpkg-deb -f "$TW_PACKAGE_DEB" Version)" = "$version" ] || fail "the package is not version $version"
  depends=$(dpkg-deb -f "$TW_PACKAGE_DEB" Depends)
  for need in libsdl2 libfluidsynth libcairo2 libcups2 "fluid-soundfont-gm | timgm6mb-soundfont | sf2-soundfont-gm"; do
    [[ "$depends" == *"$need"* ]] || fail "the package does not depend on $need: $depends"
  done
  what="package $(basename "$TW_PACKAGE_DEB")"
else
  DESTDIR="$root" cmake --install "$(dirname "$E2E_EXE")" --prefix /usr >"$E2E_WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$E2E_WORK/install.log")"
  what="cmake --install"
fi

# ---- everything in its place ---------------------------------------------------------------
exe="$root/usr/games/tintwell"
share="$root/usr/share"
[ -x "$exe" ] || fail "no executable in games/"
for f in dogwood.TW4 holly.TW4 pansies.TW4 prickly.TW4 weeping.tw4 buy_me4.TW4 twell4.mid \
  de/buy_me4.TW4 fr/buy_me4.TW4 pt_BR/buy_me4.TW4; do
  [ -f "$share/tintwell/$f" ] || fail "the data folder lacks $f"
done
for size in 16 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ "$(/usr/bin/identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "no ${size}x${size} icon"
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" || fail "no scalable icon"
[ -f "$share/man/man6/tintwell.6" ] || [ -f "$share/man/man6/tintwell.6.gz" ] || fail "no manual page"
man -l "$(ls "$share"/man/man6/tintwell.6*)" 2>/dev/null | grep -q "XDG_DATA_HOME" || fail "the manual page does not read"
# The page maker has a page of its own, not a copy of the program's.
man -l "$(ls "$share"/man/man6/tintwell-page.6*)" 2>/dev/null | grep -q "^EXIT STATUS" || fail "tintwell-page has no manual page of its own"

desktop="$share/applications/$id.desktop"
# Its hints count too: two main categories put the program in a menu twice.
{ desktop-file-validate "$desktop" >"$E2E_WORK/validate.log" 2>&1 && [ ! -s "$E2E_WORK/validate.log" ]; } ||
  fail "desktop-file-validate: $(cat "$E2E_WORK/validate.log")"
grep -q "^Categories=Education;Art;$" "$desktop" || fail "the menu entry is not under Education alone"
grep -q "^Comment\[de\]=Bilder mit einem Klick ausmalen" "$desktop" || fail "the desktop entry is not translated"
# A software centre files it where the menu does.
categories=$(sed -n 's|.*<category>\(.*\)</category>.*|\1;|p' "$share/metainfo/$id.metainfo.xml" | tr -d '\n')
[ "$categories" = "Education;Art;" ] || fail "the metainfo's categories $categories are not the menu entry's"
grep -q '<summary xml:lang="fr">' "$share/metainfo/$id.metainfo.xml" || fail "the metainfo is not translated"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$E2E_WORK/metainfo.log" 2>&1 ||
  fail "appstreamcli: $(cat "$E2E_WORK/metainfo.log")"

# ---- started from the menu entry, with nothing prepared ------------------------------------
# The entry runs "tintwell" from the PATH, as Debian's entries for programs in /usr/games do
# (every session's PATH has it); here /usr/games lies under the throw-away root.
[ "$(sed -n '/^\[Desktop Entry\]/,/^\[Desktop Action/s/^Exec=//p' "$desktop")" = "tintwell %F" ] ||
  fail "the menu entry does not run tintwell with the files it is given"
# Its actions for a child with one switch and for one who points by resting, in the family's
# language too.
action_exec() { sed -n "/^\[Desktop Action $1\]/,/^\[/s/^Exec=//p" "$desktop"; }
[ "$(action_exec scan)" = "tintwell --scan" ] || fail "the menu entry has no action for one switch"
grep -q "^Name\[de\]=Tintwell mit einem Taster" "$desktop" || fail "the one-switch action is not translated"
[ "$(action_exec dwell)" = "tintwell --dwell" ] || fail "the menu entry has no action for a resting pointer"
grep -q "^Name\[fr\]=Tintwell avec le pointeur immobile" "$desktop" || fail "the resting-pointer action is not translated"
# "Open With" on a picture: the entry takes the pictures the converter (beside the program) reads.
for type in image/png image/jpeg image/svg+xml image/svg+xml-compressed image/gif image/bmp image/tiff image/webp \
  image/heic image/heif image/avif; do
  grep -q "^MimeType=.*$type;" "$desktop" || fail "the menu entry does not offer the program for $type"
done
[ -x "$root/usr/games/tintwell-page" ] || fail "no converter beside the program"
start_display 800 600
export PATH="$root/usr/games:$PATH"
data="$HOME/.local/share/tintwell"

# launch: the desktop entry runs the program; E2E_APP is its pid.
launch() {
  rm -f "$E2E_WORK/exit"
  (cd / && dex -w "$desktop"; echo $? >"$E2E_WORK/exit") >"$E2E_WORK/app.log" 2>&1 &
  E2E_PIDS+=($!)
  local launcher=$! i
  E2E_APP=
  for i in $(seq 1 100); do
    E2E_APP=$(pgrep -P "$launcher" -f "usr/games/tintwell" | head -1 || true)
    [ -z "$E2E_APP" ] && E2E_APP=$(pgrep -P "$(pgrep -P "$launcher" | head -1)" -x tintwell 2>/dev/null | head -1 || true)
    [ -n "$E2E_APP" ] && break
    sleep 0.05
  done
  [ -n "$E2E_APP" ] || fail "the menu entry did not start the program: $(cat "$E2E_WORK/app.log")"
  wait_for_window
}

quit_program() {
  screen_after xdotool key q
  xdotool key Return  # the ending screen
  rc=$(wait_exit 10)
  [ "$rc" = 0 ] || fail "the program did not end cleanly (exit: $rc)"
}

launch
s=$(shot intro)
[ "$(pixel "$s" 3 3)" != "0 0 0" ] || fail "no intro screen"
screen_after xdotool key Return
s=$(shot first)
[ "$(pixel "$s" 700 120)" = "239 239 239" ] || fail "the first page did not appear: $(pixel "$s" 700 120)"
screen_after xdotool mousemove 20 310 click 1  # the strong blue
screen_after xdotool mousemove 700 120 click 1  # the sky
s=$(shot filled)
near "$(pixel "$s" 700 120)" "1 72 179" 2 || fail "the sky was not coloured: $(pixel "$s" 700 120)"
quit_program

[ -d "$data" ] || fail "the program made no data folder"
for f in "$share"/tintwell/*; do
  [ -f "$f" ] || continue  # a language's folder: its pages stand in for the English ones
  [ -f "$data/$(basename "$f")" ] || fail "the data folder lacks $(basename "$f")"
done
[ -z "$(find "$data" -mindepth 1 -type d)" ] || fail "a language's folder was copied into the data folder"
cmp -s "$data/dogwood.TW4" "$share/tintwell/dogwood.TW4" && fail "the coloured page was not saved"
cmp -s "$data/holly.TW4" "$share/tintwell/holly.TW4" || fail "a page the child did not colour changed"
cp "$data/dogwood.TW4" "$E2E_WORK/coloured.TW4"

# A second start keeps the colouring.
launch
screen_after xdotool key Return
s=$(shot again)
near "$(pixel "$s" 700 120)" "1 72 179" 2 || fail "the colouring was not kept: $(pixel "$s" 700 120)"
quit_program
cmp -s "$data/dogwood.TW4" "$E2E_WORK/coloured.TW4" || fail "the second start changed the coloured page"

# ---- a data folder that cannot be made -----------------------------------------------------
(cd "$share/tintwell" && find . -type f -exec md5sum {} +) >"$E2E_WORK/installed.md5"
: >"$E2E_WORK/not-a-folder"
export XDG_DATA_HOME="$E2E_WORK/not-a-folder"
launch
# The message box stands over the intro screen: its pale face left of its warning sign.
notice_shown() { [ "$(pixel "$(shot notice)" 155 340)" = "252 248 236" ]; }
eventually notice_shown || fail "no message box about the data folder"
grep -q "not-a-folder/tintwell" "$E2E_WORK/app.log" || fail "the message does not name the folder: $(cat "$E2E_WORK/app.log")"
screen_after xdotool key Return  # the message box
screen_after xdotool key Return  # the intro
s=$(shot readonly)
[ "$(pixel "$s" 700 120)" = "239 239 239" ] || fail "the installed first page did not appear read-only"
screen_after xdotool mousemove 20 310 click 1
screen_after xdotool mousemove 700 120 click 1
quit_program
(cd "$share/tintwell" && md5sum --quiet -c "$E2E_WORK/installed.md5") || fail "the read-only start changed the installed data"
[ -z "$(find "$share/tintwell" -type f | grep -v -E '\.(TW4|tw4|mid)$')" ] || fail "the read-only start left files in the installed data"

echo "e2e install ($what): ok"
