// Resources: the readers of .bmp, .cur/.ico and the string table on files built here, the
// tables of damaged files they must refuse, and the lookup by type and name or number.
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32.h"
#include "platform/kernel/resources.h"

using namespace platform;

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low 16 bits, lowest byte first, as these file formats store numbers: 0x1234 becomes
// 34 12. The bytes are overwritten in place, so the vector must already reach past 'at'.
void put16(Bytes& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void put32(Bytes& b, size_t at, uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

// An info header (40 bytes) and a colour table of 'colors' entries, entry i = (i, 2i, 3i).
Bytes infoHeader(int w, int h, int bits, int colors) {
    // Fields not written below stay 0, among them the compression at offset 16, where 0 means
    // plain pixels.
    Bytes b(40 + size_t(colors) * 4, 0);
    put32(b, 0, 40);
    put32(b, 4, uint32_t(w));
    // A positive height means that the rows are stored from the bottom up, which is how the
    // builders below lay them out.
    put32(b, 8, uint32_t(h));
    put16(b, 12, 1);
    put16(b, 14, uint32_t(bits));
    put32(b, 32, uint32_t(colors));
    // An entry is stored as blue, green, red and a zero byte: entry 5 becomes 15, 10, 5, 0. Values
    // above 255 wrap.
    for (int i = 0; i < colors; ++i) b[40 + size_t(i) * 4] = uint8_t(3 * i), b[41 + size_t(i) * 4] = uint8_t(2 * i), b[42 + size_t(i) * 4] = uint8_t(i);
    return b;
}
// Gives the colour a reader should return for entry i, wrapping just as infoHeader does: i = 200
// gives C8, 90 (from 400) and 58 (from 600), so 0xC89058. The top byte stays 0.
uint32_t tableColour(int i) { return uint32_t(i & 0xFF) << 16 | uint32_t(2 * i & 0xFF) << 8 | uint32_t(3 * i & 0xFF); }

// A .bmp whose pixel (x, y) from the top is 'value(x, y)' (an index, or 0xRRGGBB at 24 bits).
Bytes makeBmp(int w, int h, int bits, const std::function<uint32_t(int, int)>& value) {
    // The table is always full, 2, 16 or 256 entries, and there is none at 24 bits.
    const int colors = bits <= 8 ? 1 << bits : 0;
    Bytes info = infoHeader(w, h, bits, colors);
    // Rows are padded to a multiple of four bytes. A width of 5 at 24 bits needs 15 bytes and
    // takes 16; at 8 bits it needs 5 and takes 8.
    const size_t stride = size_t((w * bits + 31) / 32) * 4;
    Bytes file(14, 0);
    file[0] = 'B', file[1] = 'M';
    file.insert(file.end(), info.begin(), info.end());
    const size_t off = file.size();
    file.resize(off + stride * size_t(h), 0);
    for (int y = 0; y < h; ++y) {
        // Row 0 of the picture is the last one in the file.
        uint8_t* row = file.data() + off + size_t(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            uint32_t v = value(x, y);
            if (bits == 8) row[x] = uint8_t(v);
            // Two pixels share a byte, the left one in the high half. This and the 1-bit line
            // below only add bits, so they rely on the rows having been filled with zeros.
            if (bits == 4) row[x / 2] |= uint8_t(v << (x % 2 ? 0 : 4));
            if (bits == 1) row[x / 8] |= uint8_t((v & 1) << (7 - x % 8));
            if (bits == 24) row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16);
        }
    }
    // The file header is filled in last, when the total size is known. The pixel offset is 14 + 40
    // + 4 times the number of colours, so 1078 at 8 bits.
    put32(file, 2, uint32_t(file.size()));
    put32(file, 10, uint32_t(off));
    return file;
}

// A .cur (or .ico) with one 32-bit w x h image whose pixel (x, y) from the top is 'argb(x, y)',
// with an AND mask that is 'clear(x, y)'.
Bytes makeIconFile(bool cursor, int w, int h, int hotX, int hotY, int bits,
                   const std::function<uint32_t(int, int)>& argb, const std::function<bool(int, int)>& clear) {
    // The header's height counts the colour rows and the mask rows together, so it is twice that
    // of the picture.
    Bytes image = infoHeader(w, 2 * h, bits, 0);
    // Both parts pad their rows to four bytes, each by its own depth: an 8 pixel wide image at 32
    // bits has colour rows of 32 bytes and mask rows of 4.
    const size_t colorStride = size_t((w * bits + 31) / 32) * 4, maskStride = size_t((w + 31) / 32) * 4;
    const size_t colorAt = image.size(), maskAt = colorAt + colorStride * size_t(h);
    image.resize(maskAt + maskStride * size_t(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t v = argb(x, y);
            // Whole bytes per pixel are assumed, so this builder works for 24 and 32 bits only.
            uint8_t* px = image.data() + colorAt + size_t(h - 1 - y) * colorStride + size_t(x) * size_t(bits / 8);
            px[0] = uint8_t(v), px[1] = uint8_t(v >> 8), px[2] = uint8_t(v >> 16);
            // At 24 bits a fourth byte would fall on the next pixel, or on the padding.
            if (bits == 32) px[3] = uint8_t(v >> 24);
            // A set mask bit means a clear pixel; the leftmost pixel has the highest bit.
            if (clear(x, y)) image[maskAt + size_t(h - 1 - y) * maskStride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
    // A 6-byte header and a single 16-byte directory entry, so the image begins at byte 22.
    Bytes file(6 + 16, 0);
    put16(file, 2, cursor ? 2 : 1);
    put16(file, 4, 1);
    // The directory has one byte for each side; 256 would wrap to 0 here.
    file[6] = uint8_t(w), file[7] = uint8_t(h);
    // These two fields depend on the type: a cursor keeps its hot spot in them, an icon its planes
    // and bit depth.
    put16(file, 10, uint32_t(cursor ? hotX : 1));
    put16(file, 12, uint32_t(cursor ? hotY : bits));
    put32(file, 14, uint32_t(image.size()));
    // The image is not appended yet, so the file's present size is the offset at which it will
    // start.
    put32(file, 18, uint32_t(file.size()));
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

}  // namespace

TEST(BmpReader, ReadsEachDepthUprightWithItsColourTable) {
    for (int bits : {1, 4, 8, 24}) {
        // With a width of 5 the rows have padding at every depth, and at 1 and 4 bits the last
        // pixel byte is only partly used. A reader that ignores either goes wrong from the second
        // row on.
        const int w = 5, h = 3;
        auto value = [&](int x, int y) -> uint32_t {
            // Red follows the column, green the row, and blue is fixed, so a flipped picture or
            // swapped channels cannot pass.
            if (bits == 24) return uint32_t(0x010000 * (x + 1) + 0x000100 * (y + 1) + 7);
            // The remainder keeps the index inside the colour table: at 1 bit, pixel (1, 1) has 3
            // % 2 = 1.
            return uint32_t(x + 2 * y) % (1u << bits);
        };
        Bytes file = makeBmp(w, h, bits, value);
        Surface image;
        int depth = 0;
        ASSERT_EQ(readBmp(file.data(), file.size(), image, depth), nullptr) << bits;
        EXPECT_EQ(depth, bits);
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(image.at(x, y), bits == 24 ? value(x, y) : tableColour(int(value(x, y))))
                    << bits << " bits at " << x << "," << y;
    }
}

TEST(BmpReader, RefusesDamagedFiles) {
    // This file has 14 + 40 + 1024 + 8 = 1086 bytes, and its two rows of four pixels need no
    // padding.
    const Bytes good = makeBmp(4, 2, 8, [](int x, int y) { return uint32_t(x + y); });
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    // Offsets count from the start of the file, so the info header's fields lie 14 further on:
    // width at 18, height at 22, planes at 26, depth at 28, compression at 30. Height 3 needs 12
    // bytes of pixels where 8 exist, and pixel offset 60 falls in the colour table, which runs
    // from 54 to 1078. The huge sizes try the reader's arithmetic, and 0x80000000 has no positive
    // counterpart in 32 bits.
    const Case cases[] = {
        {"wrong magic", [](Bytes& b) { b[0] = 'M'; }},
        {"old-style header", [](Bytes& b) { put32(b, 14, 12); }},
        {"header larger than the file", [](Bytes& b) { put32(b, 14, 100000); }},
        {"two planes", [](Bytes& b) { put16(b, 26, 2); }},
        {"16 bits", [](Bytes& b) { put16(b, 28, 16); }},
        {"run-length compressed", [](Bytes& b) { put32(b, 30, 1); }},
        {"width 0", [](Bytes& b) { put32(b, 18, 0); }},
        {"negative width", [](Bytes& b) { put32(b, 18, uint32_t(-4)); }},
        {"height 0", [](Bytes& b) { put32(b, 22, 0); }},
        {"most negative height", [](Bytes& b) { put32(b, 22, 0x80000000u); }},
        {"huge width", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }},
        {"huge height", [](Bytes& b) { put32(b, 22, 0x7FFFFFFF); }},
        {"rows beyond the end", [](Bytes& b) { put32(b, 22, 3); }},
        {"pixel offset beyond the end", [](Bytes& b) { put32(b, 10, 0xFFFFFFF0u); }},
        {"pixel offset inside the colour table", [](Bytes& b) { put32(b, 10, 60); }},
        {"colour table beyond the end", [](Bytes& b) { b.resize(14 + 40 + 100); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so that it fails for its own reason and not for one left
        // by the case before.
        Bytes file = good;
        c.spoil(file);
        Surface image;
        int depth = 0;
        const char* error = readBmp(file.data(), file.size(), image, depth);
        EXPECT_NE(error, nullptr) << c.name;
    }
    // Every truncation of a good file is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        // The last byte of the file is a pixel, so even a cut of one byte loses picture data.
        Surface image;
        int depth = 0;
        EXPECT_NE(readBmp(good.data(), n, image, depth), nullptr) << n << " bytes";
    }
    Surface image;
    int depth = 0;
    // Unlike readTexts, which takes null data for an empty list, this reader must report an error.
    EXPECT_NE(readBmp(nullptr, 100, image, depth), nullptr);
}

TEST(IconReader, CursorKeepsItsColoursAlphaRowOrderAndHotSpot) {
    // Pixels with an odd x + y are opaque and carry their own position: (0, 5) is FF 00 05 42. The
    // others are 0 throughout, alpha included.
    auto argb = [](int x, int y) -> uint32_t { return (x + y) % 2 ? 0xFF000000u | uint32_t(x << 16 | y << 8 | 0x42) : 0; };
    // The mask marks nothing as clear, so the clear pixel (0, 0) checked at the end can only come
    // from the alpha bytes. The hot spot is off centre, so swapped or upside-down coordinates
    // would show.
    Bytes file = makeIconFile(true, 32, 32, 3, 29, 32, argb, [](int, int) { return false; });
    Surface image;
    int hotX = -1, hotY = -1;
    ASSERT_EQ(readIconFile(file.data(), file.size(), true, image, hotX, hotY), nullptr);
    EXPECT_EQ(hotX, 3);
    EXPECT_EQ(hotY, 29);
    ASSERT_EQ(image.width, 32);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(image.at(1, 0), 0xFF010042u);
    EXPECT_EQ(image.at(0, 5), 0xFF000542u);
    EXPECT_EQ(image.at(0, 0) >> 24, 0u);
}

TEST(IconReader, WithoutAlphaTheMaskDecidesWhatIsClear) {
    auto colour = [](int x, int) -> uint32_t { return x < 16 ? 0xFF0000 : 0x0000FF; };
    // The clear band is at the top only, so a mask read upside down would leave (0, 0) opaque.
    // Column 31 tests the very last bit of a mask row.
    auto clear = [](int x, int y) { return y < 8 || x == 31; };
    for (int bits : {24, 32}) {  // a 32-bit image whose alpha bytes are all 0 uses the mask too
        Bytes file = makeIconFile(false, 32, 32, 0, 0, bits, colour, clear);
        Surface image;
        int hotX = 0, hotY = 0;
        ASSERT_EQ(readIconFile(file.data(), file.size(), false, image, hotX, hotY), nullptr) << bits;
        EXPECT_EQ(image.at(0, 0) >> 24, 0u) << bits;
        EXPECT_EQ(image.at(31, 20) >> 24, 0u) << bits;
        // The source pixel has no alpha of its own; where the mask leaves it visible, the reader
        // must fill in FF.
        EXPECT_EQ(image.at(3, 20), 0xFFFF0000u) << bits;
        EXPECT_EQ(image.at(20, 20), 0xFF0000FFu) << bits;
    }
}

TEST(IconReader, RefusesDamagedFiles) {
    // Here the file has 22 + 40 + 256 + 32 = 350 bytes: directory, info header, colour rows and
    // mask.
    const Bytes good = makeIconFile(true, 8, 8, 1, 1, 32, [](int, int) { return 0xFF123456u; },
                                    [](int, int) { return false; });
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        bool cursor;
    };
    // The directory entry starts at byte 6, with the image's size at 14 and its offset at 18; the
    // info header follows at 22. An entry count of 500 would need 6 + 500 * 16 = 8006 bytes.
    // Height 15 cannot be halved into colour and mask rows, where the good file has 16. The second
    // case changes no byte: the wrong kind asked for is the fault.
    const Case cases[] = {
        {"an icon read as a cursor", [](Bytes& b) { put16(b, 2, 1); }, true},
        {"a cursor read as an icon", [](Bytes&) {}, false},
        {"no images", [](Bytes& b) { put16(b, 4, 0); }, true},
        {"directory beyond the end", [](Bytes& b) { put16(b, 4, 500); }, true},
        {"image offset beyond the end", [](Bytes& b) { put32(b, 18, 0x7FFFFFFF); }, true},
        {"image size beyond the end", [](Bytes& b) { put32(b, 14, 0xFFFFFFFFu); }, true},
        {"PNG image", [](Bytes& b) { std::memcpy(b.data() + 22, "\x89PNG\r\n\x1a\n", 8); }, true},
        {"odd image height", [](Bytes& b) { put32(b, 22 + 8, 15); }, true},
        {"top-down image", [](Bytes& b) { put32(b, 22 + 8, uint32_t(-16)); }, true},
        {"huge width", [](Bytes& b) { put32(b, 22 + 4, 0x40000000); }, true},
    };
    for (const Case& c : cases) {
        Bytes file = good;
        c.spoil(file);
        Surface image;
        int hx = 0, hy = 0;
        EXPECT_NE(readIconFile(file.data(), file.size(), c.cursor, image, hx, hy), nullptr) << c.name;
    }
    for (size_t n = 0; n < good.size(); ++n) {
        Surface image;
        int hx = 0, hy = 0;
        // A 32-bit image with its own alpha needs no mask, so cuts inside the mask may pass;
        // all that matters there is that nothing is read beyond the bytes given.
        const char* error = readIconFile(good.data(), n, true, image, hx, hy);
        // The mask is the last 8 rows of 4 bytes, so any length below 350 - 32 = 318 cuts into the
        // colour rows or the headers and must be refused.
        if (n < good.size() - 8 * 4) {
            EXPECT_NE(error, nullptr) << n << " bytes";
        }
    }
}

TEST(StringTable, ReadsIdsTextsAndEscapesAndKeepsGoodLinesPastABadOne) {
    const std::string text =
        "1 There is not enough memory to play this game.\r\n"
        "\n"
        "20 Tab\\there, line\\nbreak, backslash \\\\ and \\q kept\n"
        "oops no id\n"
        "7 \n"
        "300 last line without newline";
    std::map<unsigned, std::string> strings;
    const char* error = readStringTable(reinterpret_cast<const uint8_t*>(text.data()), text.size(), strings);
    // One bad line is reported, but the lines before and after it are kept.
    EXPECT_NE(error, nullptr);
    // The count is checked before the lookups below, because operator[] would itself add an id
    // that is missing. Id 7 counts although its text is empty.
    EXPECT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings[1], "There is not enough memory to play this game.");
    EXPECT_EQ(strings[20], "Tab\there, line\nbreak, backslash \\ and \\q kept");
    EXPECT_EQ(strings[7], "");
    EXPECT_EQ(strings[300], "last line without newline");
    strings.clear();
    EXPECT_EQ(readStringTable(reinterpret_cast<const uint8_t*>("5 ok\n"), 5, strings), nullptr);
    // The number does not fit in 32 bits and must be refused, not wrapped to some other id.
    EXPECT_NE(readStringTable(reinterpret_cast<const uint8_t*>("99999999999 too big\n"), 20, strings), nullptr);
}

TEST(ResourceLookup, FindsByTypeAndNameOrNumber) {
    static const unsigned char a[] = "a", b[] = "b", c[] = "c", d[] = "d";
    // A number is held in the table as its decimal text, so resource 12 has the name "12".
    const EmbeddedResource table[] = {
        {"BITMAP", "TopBottomBorder", a, a + 1},
        {"WAVE", "12", b, b + 1},
        {"CURSOR", "EditCursor", c, c + 1},
        {"STRINGS", "1", d, d + 1},
        {nullptr, nullptr, nullptr, nullptr},
    };
    // Names and types match without regard to case, and a number may come as MAKEINTRESOURCE(12)
    // or as "#12". The predefined types are numbers too and have to be matched to the table's
    // words, RT_STRING to "STRINGS". A null name or type finds nothing.
    struct {
        LPCSTR name;
        LPCSTR type;
        const unsigned char* expected;
    } cases[] = {
        {"TopBottomBorder", "BITMAP", a},
        {"topbottomborder", RT_BITMAP, a},
        {MAKEINTRESOURCE(12), "WAVE", b},
        {"#12", "wave", b},
        {"EditCursor", RT_CURSOR, c},
        {MAKEINTRESOURCE(1), RT_STRING, d},
        {"TopBottomBorder", "WAVE", nullptr},
        {MAKEINTRESOURCE(13), "WAVE", nullptr},
        {"Missing", "BITMAP", nullptr},
        {"12", MAKEINTRESOURCE(99), nullptr},
        {nullptr, "WAVE", nullptr},
        {"12", nullptr, nullptr},
    };
    for (const auto& k : cases) {
        const EmbeddedResource* e = findEmbeddedResource(table, k.name, k.type);
        // A numeric name is a small integer in a pointer's place, so it is printed as a number;
        // building a string from it would read from that address. The null name goes the same way
        // and prints as 0.
        EXPECT_EQ(e ? e->begin : nullptr, k.expected)
            << (IS_INTRESOURCE(k.name) ? std::to_string(uintptr_t(k.name)) : std::string(k.name));
    }
}

TEST(ResourceLookup, ClassicCallsReachTheEmbeddedBytesAndRefuseOtherHandles) {
    EXPECT_EQ(FindResourceA(nullptr, "NoSuchThing", "WAVE"), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, "NoSuchThing"), nullptr);
    // The address of a local variable is a readable pointer but no resource, so it must be turned
    // away for not being in the table.
    int dummy = 0;
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&dummy)), nullptr);
    EXPECT_EQ(LockResource(&dummy), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    // A build without resources has only the end marker, whose type is null.
    const EmbeddedResource* first = kEmbeddedResources[0].type ? &kEmbeddedResources[0] : nullptr;
    if (!first) GTEST_SKIP() << "no resources are compiled in";
    HRSRC found = FindResourceA(nullptr, first->name, first->type);
    ASSERT_NE(found, nullptr);
    HGLOBAL loaded = LoadResource(nullptr, found);
    // The pointer itself is compared: the caller gets the embedded bytes and not a copy of them.
    EXPECT_EQ(LockResource(loaded), static_cast<const void*>(first->begin));
    EXPECT_EQ(SizeofResource(nullptr, found), DWORD(first->end - first->begin));
}

TEST(ResourceLookup, EveryCompiledInResourceReads) {
    // What the artwork generator wrote must load: each bitmap, cursor, icon and string table.
    for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e) {
        const size_t size = size_t(e->end - e->begin);
        const std::string what = std::string(e->type) + " " + e->name;
        Surface image;
        int a = 0, b = 0;
        // The reader is given this entry's own bytes, while LoadBitmapA searches again by name and
        // may arrive at the entry of another language.
        if (std::strcmp(e->type, "BITMAP") == 0) {
            EXPECT_EQ(readBmp(e->begin, size, image, a), nullptr) << what;
            HBITMAP bm = LoadBitmapA(nullptr, e->name);
            EXPECT_NE(bm, nullptr) << what;
            DeleteObject(bm);
        } else if (std::strcmp(e->type, "CURSOR") == 0) {
            EXPECT_TRUE(loadCursorImage(e->name, image, a, b)) << what;
        } else if (std::strcmp(e->type, "ICON") == 0) {
            EXPECT_TRUE(loadIconImage(e->name, image)) << what;
        } else if (std::strcmp(e->type, "STRINGS") == 0) {
            std::map<unsigned, std::string> strings;
            EXPECT_EQ(readStringTable(e->begin, size, strings), nullptr) << what;
        } else if (std::strcmp(e->type, "WAVE") == 0) {
            // The size is tested first, so the comparison never reads past a very short entry. A
            // RIFF header with its form type takes 12 bytes, and there must be something after it.
            EXPECT_TRUE(size > 12 && std::memcmp(e->begin, "RIFF", 4) == 0) << what;
        }
    }
}

TEST(ResourceLookup, LoadStringCopiesWhatFitsAndReturnsItsLength) {
    std::map<unsigned, std::string> strings;  // the English table, which tests read
    for (const EmbeddedResource* e = kEmbeddedResources; e->type; ++e)
        if (std::strcmp(e->type, "STRINGS") == 0 && !e->language)
            readStringTable(e->begin, size_t(e->end - e->begin), strings);
    // Filled with letters, so that the terminator written for a missing string can be seen.
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(LoadStringA(nullptr, 65535, buffer, sizeof buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    // The text needs more than three characters, or the small buffer below would not cut it.
    auto it = std::find_if(strings.begin(), strings.end(), [](const auto& s) { return s.second.size() > 3; });
    if (it == strings.end()) GTEST_SKIP() << "no string table is compiled in";
    char big[1024];
    // One of the 1024 bytes goes to the terminator, so at most 1023 characters are copied.
    EXPECT_EQ(LoadStringA(nullptr, it->first, big, sizeof big), int(std::min<size_t>(it->second.size(), 1023)));
    EXPECT_EQ(std::string(big), it->second.substr(0, 1023));
    char small[4];
    // The result is the number of characters copied, not the full length: 4 bytes hold 3 and the
    // terminator.
    EXPECT_EQ(LoadStringA(nullptr, it->first, small, sizeof small), 3);
    EXPECT_EQ(std::string(small), it->second.substr(0, 3));
    const char* direct = nullptr;
    // With a size of 0 nothing is copied. The buffer argument is then taken as the address of a
    // pointer, which is set to the stored text, and the full length is returned. The text must end
    // in a null, since the next line reads up to one.
    EXPECT_EQ(LoadStringA(nullptr, it->first, reinterpret_cast<LPSTR>(&direct), 0), int(it->second.size()));
    EXPECT_EQ(std::string(direct), it->second);
}
