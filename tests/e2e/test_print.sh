#!/usr/bin/env bash
# Printing from the page screen: P opens the print dialog inside the screen; choosing the PDF
# file writes the page, turned and framed, to ~/Documents, named after the page and the time
# and readable by all as the saved pictures are; a notice on the screen says where it went for
# a few seconds, and the program goes on.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
mkdir -p "$HOME/Documents"
start_program
wait_for_window
screen_after xdotool key Return
screen_after xdotool key p
s=$(shot dialog)
# The dialog stands over the page: the middle of the screen is no longer the page's paper.
[ "$(pixel "$s" 400 300)" != "239 239 239" ] || fail "no print dialog over the page"
# The PDF file is the last choice.
for i in 1 2 3 4 5 6 7 8; do xdotool key Down; done
xdotool key Return
pdf=
for i in $(seq 1 100); do
  pdf=$(ls "$HOME"/Documents/Dogwood\ Tree\ 20[0-9][0-9]-[01][0-9]-[0-3][0-9]\ [0-2][0-9].[0-5][0-9].[0-5][0-9].pdf 2>/dev/null | head -1 || true)
  [ -n "$pdf" ] && [ -s "$pdf" ] && break
  sleep 0.1
done
[ -n "$pdf" ] && [ -s "$pdf" ] || fail "no PDF named after the page in ~/Documents: $(ls -la "$HOME/Documents")"
[ "$(stat -c %a "$pdf")" = 644 ] || fail "the PDF is not readable as the pictures are: $(stat -c %a "$pdf")"
sleep 0.5
s=$(shot notice)
near "$(pixel "$s" 400 500)" "252 248 236" 2 || fail "no notice over the page says where the PDF went"
renders() { pdftoppm -r 50 -png -singlefile "$pdf" "$E2E_WORK/printed" 2>/dev/null; }
eventually renders || true
pdftoppm -r 50 -png -singlefile "$pdf" "$E2E_WORK/printed" || fail "the PDF does not render"
# The page is turned to portrait and framed: taller than wide, with dark lines on it.
dims=$(identify -format "%w %h" "$E2E_WORK/printed.png")
w=${dims% *}
h=${dims#* }
[ "$h" -gt "$w" ] || fail "the printed page is not portrait ($dims)"
mean=$(/usr/bin/convert "$E2E_WORK/printed.png" -colorspace gray -format "%[fx:mean]" info:)
python3 -c "import sys; sys.exit(0 if 0.3 < $mean < 0.99 else 1)" || fail "the printed page looks empty (mean $mean)"
kill -0 "$E2E_APP" || fail "the program ended after printing"
sleep 6
s=$(shot after)
near "$(pixel "$s" 400 500)" "252 248 236" 2 && fail "the notice did not go"
near "$(pixel "$s" 400 300)" "239 239 239" 1 || near "$(pixel "$s" 400 300)" "0 0 0" 1 || fail "the page did not come back"
echo "e2e print: ok ($dims, mean $mean)"
