#!/usr/bin/env bash
# Importing a picture as a page, the whole tool from start to exit: wall time and peak memory
# (maximum resident set, from GNU time) for a 12- and a 48-megapixel photograph (JPEG, grainy
# as a camera's, 6 and 21 MB), the same two as PNG and the larger interlaced, and SVG drawings
# of 3000 and 30000 outlined shapes (0.3 and 2.7 MB); and the 12-megapixel photograph as WebP,
# HEIC and AVIF, and the smaller drawing gzipped (.svgz). The pictures are made once per run with
# ImageMagick; each import is run `rounds` times. The status
# is the tool's (5: refused as a page, after all the work: the random drawings are too busy).
#
# usage: bench/page_import.sh build/tools/page/tintwell-page [rounds]   (default 5; prints medians)
set -euo pipefail
exe=$(readlink -f "$1")
rounds=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

convert=/usr/bin/convert
$convert -size 800x600 plasma:fractal -seed 4 -resize 8000x6000! -attenuate 0.4 +noise Gaussian -quality 90 photo48.jpg
$convert photo48.jpg -resize 4000x3000! -quality 90 photo12.jpg
$convert photo12.jpg photo12.png
$convert photo48.jpg photo48.png
$convert photo48.png -interlace PNG photo48i.png
for format in webp heic avif; do $convert photo12.jpg -quality 80 "photo12.$format"; done
/usr/bin/python3 - <<'PY'
import random
random.seed(5)
for name, count in (("drawing3k.svg", 3000), ("drawing30k.svg", 30000)):
    shapes = []
    for i in range(count):
        x, y, r = random.uniform(0, 4000), random.uniform(0, 3000), random.uniform(4, 60)
        colour = "#%06x" % random.randrange(1 << 24)
        shapes.append('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="#000" stroke-width="1.5"/>' % (x, y, r, colour))
    open(name, "w").write('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 4000 3000">%s</svg>' % "".join(shapes))
PY
gzip -9 -k drawing3k.svg && mv drawing3k.svg.gz drawing3k.svgz

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf '%-14s %10s %12s %8s\n' picture "time (s)" "peak (MB)" status
for picture in photo12.jpg photo48.jpg photo12.png photo48.png photo48i.png drawing3k.svg drawing30k.svg \
    photo12.webp photo12.heic photo12.avif drawing3k.svgz; do
    : >times
    : >peaks
    status=0
    for _ in $(seq "$rounds"); do
        /usr/bin/time -f '%e %M' -o measure "$exe" import "$picture" -o page.tw4 --force >/dev/null 2>&1 || status=$?
        read -r seconds kilobytes < <(tail -1 measure)
        echo "$seconds" >>times
        echo $((kilobytes / 1024)) >>peaks
    done
    printf '%-14s %10s %12s %8s\n' "$picture" "$(median <times)" "$(median <peaks)" "$status"
done
