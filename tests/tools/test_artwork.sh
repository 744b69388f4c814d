#!/usr/bin/env bash
# The artwork generator against what is committed: drawn afresh from po/, every resource and
# page is byte for byte the committed one (so each translated text fitted its box, since the
# generator fails on one that does not, and nothing is stale). Then a .po file that lacks one
# translation gives English for exactly that word: the bitmap comes out as the English one and
# the string table leaves the text out (the program falls back to English for it). Last, a
# headline too long to stay hollow makes the generator fail naming a letter that went solid.
# Arguments: <twartwork> <repo>.
set -euo pipefail
gen=$(readlink -f "$1")
repo=$(readlink -f "$2")
work=$(mktemp -d /tmp/tintwell-artwork-XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$gen" "$repo" "$work/fresh" || fail "the generator failed (a text that does not fit is named above)"
# The committed pictures are drawn on one release (tools/artwork/made-on); another release's
# cairo, pixman and FreeType smooth the same shapes a little differently. There the pictures
# are held to their names and sizes (the sizes are their dimensions) and everything else to
# its bytes; the release they are drawn on holds every byte.
made_on=$(cat "$repo/tools/artwork/made-on")
here=$(. /etc/os-release && echo "$ID $VERSION_ID")
listing() { (cd "$1" && find . -type f -printf '%p %s\n' | sort); }
for part in resources data; do
  if [ "$here" = "$made_on" ]; then
    diff -rq "$repo/$part" "$work/fresh/$part" || fail "$part/ is not what po/ and tools/artwork make: run cmake --build build --target artwork"
  else
    diff <(listing "$repo/$part") <(listing "$work/fresh/$part") ||
      fail "$part/ does not hold the files, at their sizes, that po/ and tools/artwork make: run cmake --build build --target artwork"
    (cd "$repo/$part" && find . -type f ! -name '*.bmp' ! -name '*.cur' ! -name '*.ico' ! -iname '*.tw4' -print0) |
      while IFS= read -r -d '' f; do
        cmp -s "$repo/$part/$f" "$work/fresh/$part/$f" || fail "$part/$f is not what po/ and tools/artwork make: run cmake --build build --target artwork"
      done
  fi
done
[ "$here" = "$made_on" ] || echo "the pictures are drawn on $made_on, this is $here: held to their names and sizes"

# A German file without the translations of DONE and of string 8.
cp -r "$repo/po" "$work/po"
python3 - "$work/po/de.po" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
for ctx, msgid in (('msgctxt "dialog button"\n', 'msgid "DONE"\n'), ("", 'msgid "The file %s is missing."\n')):
    at = text.index(ctx + msgid) + len(ctx + msgid)
    end = text.index("\n", at)
    text = text[:at] + 'msgstr ""' + text[end:]
open(path, "w", encoding="utf-8").write(text)
PY
"$gen" "$repo" "$work/gap" "$work/po" || fail "the generator failed on a file with a gap"
cmp -s "$work/gap/resources/bitmaps/de/DoneBtnUp.bmp" "$work/fresh/resources/bitmaps/DoneBtnUp.bmp" ||
  fail "an untranslated word is not drawn in English"
cmp -s "$work/gap/resources/bitmaps/de/AboutUp.bmp" "$work/fresh/resources/bitmaps/de/AboutUp.bmp" ||
  fail "a translated word changed when another lost its translation"
! grep -q '^8 ' "$work/gap/resources/strings/de.txt" || fail "an untranslated string is in the German table"
grep -q '^9 Alle' "$work/gap/resources/strings/de.txt" || fail "the other German strings are missing"
cp -r "$repo/po" "$work/po-long"
sed -i 's/^msgstr "NOCH MEHR TINTWELL"$/msgstr "NOCH MEHR TINTWELL!!"/' "$work/po-long/de.po"
grep -q '^msgstr "NOCH MEHR TINTWELL!!"$' "$work/po-long/de.po" || fail "the German headline was not found to lengthen"
if "$gen" "$repo" "$work/long" "$work/po-long" 2>"$work/long.err"; then fail "a headline with solid letters was accepted"; fi
grep -q 'the letter "C" of "NOCH MEHR TINTWELL!!" (de) has no inside' "$work/long.err" ||
  fail "the letter that went solid is not named: $(cat "$work/long.err")"
echo PASS
