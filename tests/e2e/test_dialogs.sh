#!/usr/bin/env bash
# The dialogs on the real screen: I opens the Info dialog over the page, About and Printing
# Options open from it, the chosen print mode reaches "printer.dta", Escape closes; Q shows
# the ending screen, Escape leaves it up, its Quit ends the program cleanly.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
start_program
wait_for_window
screen_after xdotool key Return
page=$(pixel "$(shot page)" 400 300)

# The colour of a resource bitmap's pixel, to compare the screen with.
art() {
  /usr/bin/convert "$E2E_REPO/resources/bitmaps/$1.bmp" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
# expect_art SHOT BITMAP BX BY X Y WHAT: the screen at (X, Y) shows the bitmap's (BX, BY),
# in this screenshot or, on a slow machine, in one taken a little later.
shows_art() { near "$(pixel "$(shot later)" "$5" "$6")" "$(art "$2" "$3" "$4")" 6; }
expect_art() {
  near "$(pixel "$1" "$5" "$6")" "$(art "$2" "$3" "$4")" 6 || eventually shows_art "$@" ||
    fail "$7: $(pixel "$(shot later)" "$5" "$6") at ($5,$6), expected $(art "$2" "$3" "$4")"
}
mode_saved() { [ "$(od -An -tx1 "$E2E_DATA/printer.dta" | tr -d ' \n')" = 01000000 ]; }
page_back() { [ "$(pixel "$(shot closed)" 400 300)" = "$page" ]; }

screen_after xdotool key i
s=$(shot info)
expect_art "$s" IntroBackGrd 10 10 230 130 "the Info dialog's wood is not centred on the screen"
expect_art "$s" DoneBtnUp 104 23 402 391 "no Done button"
expect_art "$s" AboutUp 104 23 402 213 "no About button"

screen_after xdotool key a
s=$(shot about)
expect_art "$s" AboutTextFrame 160 5 398 145 "the About dialog did not open"
screen_after xdotool key Escape

screen_after xdotool key p
s=$(shot print_options)
expect_art "$s" PrintOptions 5 40 279 242 "the Printing Options dialog did not open"
screen_after click_screen 306 272  # the middle radio button: Alternate 1
screen_after click_screen 396 443  # OK
eventually mode_saved || fail "printer.dta does not hold mode 1: $(od -An -tx1 "$E2E_DATA/printer.dta")"

screen_after xdotool key Escape
eventually page_back || fail "the page did not come back after the Info dialog"

screen_after xdotool key q
s=$(shot ending)
expect_art "$s" EndingScrn 400 100 400 100 "no ending screen"
xdotool key Escape
sleep 0.5
kill -0 "$E2E_APP" || fail "Escape ended the program"
click_screen 402 567  # Quit
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the ending screen's Quit did not end the program cleanly (exit: $rc)"
echo "e2e dialogs: ok"
