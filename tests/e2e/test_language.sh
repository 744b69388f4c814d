#!/usr/bin/env bash
# The family's language from the first screen to the farewell: started with a German locale in
# a new data folder, the program shows the German intro, buttons and title strip, seeds the
# German page with words and says goodbye in German; a French locale gives the French intro and
# buttons; Ctrl+S in Polish names the picture in Polish; a locale with no translation gives
# English.
. "$(dirname "$0")/lib.sh"

bitmaps="$E2E_REPO/resources/bitmaps"
start_display 800 600

# run_in LOCALE: a first start in a new, empty data folder (the program fills it in itself).
run_in() {
  rm -rf "$HOME/.local"
  E2E_DATA="$HOME/.local/share/tintwell"
  mkdir -p "$E2E_DATA"
  LANG=$1 start_program
  wait_for_window
}

# on_screen WHAT X Y BMP [SX SY W H]: the bitmap is what the screen shows there, now or after
# a slow machine has caught up.
on_screen() {
  local what=$1
  shift
  shows_bitmap "$(shot "$what")" "$@" || { sleep 1; shows_bitmap "$(shot "$what")" "$@"; } ||
    fail "$what: the screen at ($1, $2) is not $(basename "$(dirname "$3")")/$(basename "$3")"
}

quit_program() {
  screen_after xdotool key q
}

# end_program: Q and Enter, and the program has ended.
end_program() {
  quit_program
  xdotool key Return
  [ "$(wait_exit 5)" = 0 ] || fail "the program did not end cleanly"
}

run_in de_DE.UTF-8
on_screen intro_de 235 354 "$bitmaps/de/CopyRight.bmp"
screen_after xdotool key Return
on_screen quit_de 12 12 "$bitmaps/de/QuitBtn.bmp"
on_screen clear_de 403 12 "$bitmaps/de/ClearBtn.bmp"
on_screen down_de 480 543 "$bitmaps/de/DownBtn.bmp"
on_screen title_de 330 561 "$bitmaps/de/Titles.bmp" 0 120 140 10  # row 12: the first page
cmp -s "$E2E_DATA/buy_me4.TW4" "$E2E_REPO/data/de/buy_me4.TW4" || fail "the new data folder has no German page with words"
cmp -s "$E2E_DATA/holly.TW4" "$E2E_REPO/data/holly.TW4" || fail "a page without words was not seeded as delivered"
screen_after xdotool key i
on_screen info_de 298 368 "$bitmaps/de/DoneBtnUp.bmp"
screen_after xdotool key Escape
quit_program
on_screen ending_de 0 150 "$bitmaps/de/EndingScrn.bmp" 0 150 800 260
on_screen ending_quit_de 354 544 "$bitmaps/de/QuitBtnUpEnd.bmp"
xdotool key Return
[ "$(wait_exit 5)" = 0 ] || fail "the German program did not end cleanly"

run_in fr_FR.UTF-8
on_screen intro_fr 235 354 "$bitmaps/fr/CopyRight.bmp"
screen_after xdotool key Return
on_screen print_fr 318 12 "$bitmaps/fr/PrintBtn.bmp"
on_screen title_fr 330 561 "$bitmaps/fr/Titles.bmp" 0 120 140 10
cmp -s "$E2E_DATA/buy_me4.TW4" "$E2E_REPO/data/fr/buy_me4.TW4" || fail "the new data folder has no French page with words"
end_program

# Polish: Ctrl+S names the picture by the page's Polish title, in UTF-8 on disk (Ń is a
# letter of code page 1250 that Latin-1 lacks), and flashes the page while the page stays.
run_in pl_PL.UTF-8
xdotool key Return
sleep 1.5
rm -rf "$HOME/Pictures/Tintwell"
xdotool key ctrl+s
sleep 0.05
flash=$(shot flash_pl)
sleep 1
pic=$(ls "$HOME/Pictures/Tintwell/"*.png 2>/dev/null | head -1)
case "$(basename "$pic")" in "Dere"$'\xc5\x84'" "*.png) ;; *) fail "the Polish picture is not named by the Polish title: ${pic:-none}" ;; esac
[ "$(pixel "$(shot after_flash_pl)" 400 300)" = "$(pixel "$pic" 330 230)" ] || fail "the page is not back after the flash"
echo "flash: $(pixel "$flash" 400 300)"
end_program

# No translation for this locale: English, and the English page with words.
run_in sv_SE.UTF-8
on_screen intro_sv 235 354 "$bitmaps/CopyRight.bmp"
screen_after xdotool key Return
on_screen quit_sv 12 12 "$bitmaps/QuitBtn.bmp"
cmp -s "$E2E_DATA/buy_me4.TW4" "$E2E_REPO/data/buy_me4.TW4" || fail "an unknown locale did not get the English page"
end_program
echo "PASS"
