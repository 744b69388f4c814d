#!/usr/bin/env bash
# Message boxes shown while the first page loads take the keyboard: with the first two pages
# damaged, Enter answers the first box and Space the second; then the third page is on screen
# with its own title, and nothing of the boxes is left.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
echo "not a page" >"$E2E_DATA/dogwood.TW4"
echo "not a page" >"$E2E_DATA/holly.TW4"
start_program
wait_for_window
screen_after xdotool key Return
box=$(pixel "$(shot first-box)" 400 300)
# The second box looks as the first did: there is no change to wait for.
xdotool key Return
sleep 0.8
[ "$(pixel "$(shot second-box)" 400 300)" = "$box" ] || fail "the second box is not there after Enter answered the first"
screen_after xdotool key space

# The page screen of "pansies.TW4", whose title is row 29 of the title strip bitmap.
python3 - "$(shot pansies)" "$E2E_REPO" "$E2E_WORK/why" <<'PY' || fail "the third page is not shown whole after the boxes: $(cat "$E2E_WORK/why" 2>/dev/null)"
import subprocess, sys
shot, repo = sys.argv[1], sys.argv[2]
def pixels(path, crop=None):
    args = ['/usr/bin/convert', path] + (['-crop', crop, '+repage'] if crop else []) + ['-depth', '8', 'rgb:-']
    return subprocess.run(args, capture_output=True, check=True).stdout
title = pixels(shot, '140x10+330+561')
want = pixels(repo + '/resources/bitmaps/Titles.bmp', '140x10+0+290')
page = pixels(shot, '660x460+70+70')
d = open(repo + '/data/pansies.TW4', 'rb').read()
off = int.from_bytes(d[10:14], 'little')
bad = 0
for y in range(0, 460, 5):
    for x in range(0, 660, 5):
        byte = d[off + (459 - y) * 84 + x // 8]
        art = (239, 239, 239) if byte & (0x80 >> (x % 8)) else (0, 0, 0)
        if tuple(page[3 * (y * 660 + x):3 * (y * 660 + x) + 3]) != art:
            bad += 1
if title != want or bad:
    open(sys.argv[3], 'w').write(f'title matches: {title == want}, page pixels wrong: {bad}')
    sys.exit(1)
PY
echo "e2e first page box: ok"
