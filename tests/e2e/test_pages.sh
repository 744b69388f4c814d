#!/usr/bin/env bash
# The page screen as the child sees it: OK on the intro screen shows the first page inside its
# border with its title strip; Down six times walks the ring back to the first page, and every
# page left has been rewritten in the coloured (8-bit) form. Screenshots are compared pixel for
# pixel with the artwork and the page files the program was given.
. "$(dirname "$0")/lib.sh"

start_display 800 600
seed_data
start_program
wait_for_window

# check_screen NAME PAGE TITLE_ROW: the border strips, the title strip and the page itself.
check_screen() {
  local png ppm
  png=$(shot "$1")
  ppm="$E2E_WORK/$1.ppm"
  /usr/bin/convert "$png" -depth 8 "$ppm"
  python3 - "$ppm" "$E2E_REPO/resources/bitmaps" "$E2E_WORK/pristine/$2" "$3" <<'PY' || fail "$1: $(cat "$E2E_WORK/why")"
import sys

def ppm(path):
    data = open(path, 'rb').read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b'#':
            at = data.index(b'\n', at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    w, h = int(fields[1]), int(fields[2])
    px = data[at + 1:]
    return lambda x, y: tuple(px[3 * (y * w + x):3 * (y * w + x) + 3])

def bmp24(path):
    data = open(path, 'rb').read()
    off = int.from_bytes(data[10:14], 'little')
    w = int.from_bytes(data[18:22], 'little', signed=True)
    h = int.from_bytes(data[22:26], 'little', signed=True)
    stride = (w * 3 + 3) // 4 * 4
    def at(x, y):
        p = off + (h - 1 - y) * stride + 3 * x
        return (data[p + 2], data[p + 1], data[p])
    return at

def line_art(path):
    data = open(path, 'rb').read()
    off = int.from_bytes(data[10:14], 'little')
    w = int.from_bytes(data[18:22], 'little')
    h = int.from_bytes(data[22:26], 'little')
    stride = (w + 31) // 32 * 4
    def at(x, y):
        byte = data[off + (h - 1 - y) * stride + x // 8]
        return (239, 239, 239) if byte & (0x80 >> (x % 8)) else (0, 0, 0)
    return at

screen = ppm(sys.argv[1])
art = sys.argv[2]
page = line_art(sys.argv[3])
title_row = int(sys.argv[4])
top_bottom = bmp24(art + '/TopBottomBorder.bmp')
left_right = bmp24(art + '/LeftRightBorder.bmp')
titles = bmp24(art + '/Titles.bmp')

# Border pixels that no button covers: the margins outside the buttons, and the gaps.
checks = []
for x in range(0, 800, 7):
    checks += [((x, 5), top_bottom(x, 5)), ((x, 595), top_bottom(x, 135))]
for y in range(70, 530, 7):
    checks += [((5, y), left_right(5, y - 70)), ((795, y), left_right(135, y - 70))]
for y in range(12, 57, 4):
    checks += [((314, y), top_bottom(314, y))]
for x in range(330, 470, 3):
    for y in range(561, 571, 3):
        checks.append(((x, y), titles(x - 330, title_row * 10 + y - 561)))
for x in range(0, 660, 5):
    for y in range(0, 460, 5):
        checks.append(((70 + x, 70 + y), page(x, y)))
bad = [(p, want, screen(*p)) for p, want in checks if screen(*p) != want]
if bad:
    open(sys.argv[1].rsplit('/', 1)[0] + '/why', 'w').write(
        '%d of %d pixels differ, first at %s: want %s, got %s' % (len(bad), len(checks), *bad[0]))
    sys.exit(1)
PY
}

# coloured NAME: the page file is in the 8-bit form, its full length and depth.
coloured() {
  local f="$E2E_DATA/$1" size depth
  size=$(stat -c %s "$f")
  depth=$(od -An -tu2 -j28 -N2 "$f" | tr -d ' ')
  [ "$size" -eq $((14 + 1064 + 660 * 460)) ] && [ "$depth" -eq 8 ] || fail "$1 was not rewritten as a coloured page ($size bytes, $depth bits)"
}

mkdir -p "$E2E_WORK/pristine"
cp "$E2E_DATA"/*.TW4 "$E2E_DATA"/*.tw4 "$E2E_WORK/pristine/"
pages=(dogwood.TW4 holly.TW4 pansies.TW4 prickly.TW4 weeping.tw4 buy_me4.TW4)
rows=(12 21 29 34 49 0)

screen_after click_screen 392 443  # OK
check_screen first "${pages[0]}" "${rows[0]}"

for i in 1 2 3 4 5 6; do
  screen_after click_screen 506 565  # Down
  n=$((i % 6))
  check_screen "down$i" "${pages[$n]}" "${rows[$n]}"
  coloured "${pages[$((i - 1))]}"
done

screen_after click_screen 293 565  # Up, across the start of the ring
check_screen up "${pages[5]}" "${rows[5]}"

screen_after xdotool key alt+F4
xdotool key Return  # the ending screen's Quit
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "the program did not end cleanly (exit: $rc)"
echo "e2e pages: ok"
