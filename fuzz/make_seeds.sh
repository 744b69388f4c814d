#!/usr/bin/env bash
# Makes the seed corpora under fuzz/corpus/<target>/ from what the program really reads: the
# delivered pages and a small coloured (8-bit) page, the tune and a few hand-made MIDI files,
# the resource bitmaps, cursor, icon and string table, and the four dialog templates exactly
# as the program builds them. Run after a build (it links a small writer against build/):
#   fuzz/make_seeds.sh [build]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-$top/build}")
out="$top/fuzz/corpus"
rm -rf "$out"
mkdir -p "$out"/{page_file,midi_file,bmp_reader,dialog_template}

cp "$top"/data/*.TW4 "$top"/data/*.tw4 "$out/page_file/"
cp "$top"/data/twell4.mid "$out/midi_file/"
cp "$top"/resources/EditCursor.cur "$top"/resources/TWKIcon.ico "$top"/resources/strings.txt "$out/bmp_reader/"
# The bitmaps of each kind, not all 224 swatches.
for b in DotPattern DotPatternShadow OKButtonUp CopyRight swatch_101 QuitBtn; do
  cp "$top/resources/bitmaps/$b.bmp" "$out/bmp_reader/"
done

python3 - "$out" <<'PY'
import struct, sys, os
out = sys.argv[1]

# A coloured page as the program saves it, small enough to mutate quickly: 64 x 40, 8 bits.
w, h = 64, 40
pixels = bytes((225 if (x + y) % 7 else 0) if x % 9 else (1 + (x * y) % 224) for y in range(h) for x in range(w))
info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 8, 0, w * h, 2835, 2835, 0, 0)
colours = b''.join(struct.pack('<BBBB', i, 255 - i, (i * 3) & 255, 0) for i in range(256))
off = 14 + 40 + 1024
head = b'T4' + struct.pack('<IHHI', off + len(pixels), 0, 0, off)
open(os.path.join(out, 'page_file', 'coloured_64x40.TW4'), 'wb').write(head + info + colours + pixels)

def vlq(n):
    b = [n & 0x7F]
    n >>= 7
    while n:
        b.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(b)

def smf(fmt, division, tracks):
    data = b'MThd' + struct.pack('>IHHH', 6, fmt, len(tracks), division)
    for t in tracks:
        data += b'MTrk' + struct.pack('>I', len(t)) + t
    return data

end = b'\x00\xff\x2f\x00'
tempo = b'\x00\xff\x51\x03\x07\xa1\x20'
notes = b''.join(vlq(0) + bytes([0x90, 60 + i, 100]) + vlq(48) + bytes([0x80, 60 + i, 0]) for i in range(4))
running = vlq(0) + bytes([0x91, 64, 90]) + vlq(24) + bytes([64, 0]) + vlq(0) + bytes([67, 90]) + vlq(24) + bytes([67, 0])
sysex = b'\x00\xf0\x05\x7e\x7f\x09\x01\xf7' + b'\x00\xc0\x05' + b'\x00\xb0\x07\x64' + b'\x00\xe0\x00\x40'
meta = b'\x00\xff\x03\x04tune' + b'\x00\xff\x58\x04\x04\x02\x18\x08'
files = {
    'format0.mid': smf(0, 96, [tempo + meta + notes + end]),
    'format1.mid': smf(1, 480, [tempo + meta + end, sysex + notes + end, running + end]),
    'smpte.mid': smf(0, 0xE728, [notes + end]),
    'no_end.mid': smf(0, 96, [notes]),
}
for name, data in files.items():
    open(os.path.join(out, 'midi_file', name), 'wb').write(data)
PY

# The dialog templates, built by the program's own code.
src=$(mktemp --suffix=.cpp)
exe=$(mktemp)
trap 'rm -f "$src" "$exe"' EXIT
cat >"$src" <<'CPP'
#include <cstdio>
#include "furniture/DialogTemplates.h"
#include "platform/testing/testing.h"
#include "shell/Startup.h"
int main(int, char** argv) {
    platform::testing::resetPlatform();
    hInst = GetModuleHandleA(nullptr);
    FillControlTables();
    const char* names[DLG_COUNT] = {"info", "print_options", "about", "ending"};
    static BYTE block[TEMPLATE_BLOCK_SIZE];
    for (int d = 0; d < DLG_COUNT; d++) {
        int iPos = WriteDialogHeader(block, 0, &DialogRecords[d], 8, 16);
        for (const CONTROL_RECORD* c = ControlTables[d]; iPos && c->lpszClass; c++) iPos = WriteDialogItem(block, iPos, c, 8, 16);
        char path[512];
        std::snprintf(path, sizeof path, "%s/%s.dlg", argv[1], names[d]);
        FILE* f = std::fopen(path, "wb");
        if (!f || !iPos || std::fwrite(block, 1, size_t(iPos), f) != size_t(iPos)) return 1;
        std::fclose(f);
    }
    return 0;
}
CPP
# shellcheck disable=SC2046
c++ -std=c++20 -I"$top/src" "$src" -o "$exe" "$build/libtw_test_support.a" "$build/libtintwell_core.a" \
  $(sed -n 's/.*libtintwell_core\.a //p' "$build/CMakeFiles/unit_furniture.dir/link.txt" | sed 's#[^ ]*libgtest[^ ]*##g')
"$exe" "$out/dialog_template"
du -sh "$out"/*
