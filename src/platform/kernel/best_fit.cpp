// The Latin-1 Supplement, Latin Extended-A, Latin Extended-B and Latin Extended Additional
// blocks, one base letter per character ('.' where there is none, or where it takes two).
#include "platform/kernel/best_fit.h"

#include <cstddef>

namespace platform::language {
namespace {

// Maps a Latin character to plain ASCII letters through fixed tables. A lookup settles combining
// accents first, then the ligatures and digraphs, then the blocks, where the character's offset
// picks a base letter. The answers point into constant strings, so nothing is allocated and
// callers free nothing.
struct Block {
    char32_t first;
    // Must equal the length of bases, since the range check on it is the only bound on the index.
    size_t count;
    const char* bases;
};

constexpr Block kBlocks[] = {
    {0x00C0, 64,
     "AAAAAA.CEEEEIIIIDNOOOOO.OUUUUY.."
     "aaaaaa.ceeeeiiiidnooooo.ouuuuy.y"},
    {0x0100, 128,
     "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGg"
     "GgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL"
     "lLlNnNnNnnNnOoOoOo..RrRrRrSsSsSs"
     "SsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs"},
    {0x0180, 208,
     "bBBb...Cc.DDd....FfG...IKkl..NnO"
     "Oo..Pp.....tTtTUu.VYyZz........."
     ".............AaIiOoUuUuUuUuUu.Aa"
     "Aa..GgGgKkOoOo..j...Gg..NnAa..Oo"
     "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh"
     "Nd..ZzAaEeOoOoOoOoYylnt...ACcLTs"
     "z..BU.EeJjQqRrYy"},
    {0x1E00, 256,
     "AaBbBbBbCcDdDdDdDdDdEeEeEeEeEeFf"
     "GgHhHhHhHhHhIiIiKkKkKkLlLlLlLlMm"
     "MmMmNnNnNnNnOoOoOoOoPpPpRrRrRrRr"
     "SsSsSsSsSsTtTtTtTtUuUuUuUuUuVvVv"
     "WwWwWwWwWwXxXxYyZzZzZzhtwyas...."
     "AaAaAaAaAaAaAaAaAaAaAaAaEeEeEeEe"
     "EeEeEeEeIiIiOoOoOoOoOoOoOoOoOoOo"
     "OoOoUuUuUuUuUuUuUuYyYyYyYy......"},
};

constexpr struct {
    char32_t c;
    const char* letters;
} kTwoLetters[] = {
    {0x00C6, "AE"}, {0x00DE, "Th"}, {0x00DF, "ss"}, {0x00E6, "ae"}, {0x00FE, "th"}, {0x0132, "IJ"},
    {0x0133, "ij"}, {0x0152, "OE"}, {0x0153, "oe"}, {0x01C4, "DZ"}, {0x01C5, "Dz"}, {0x01C6, "dz"},
    {0x01C7, "LJ"}, {0x01C8, "Lj"}, {0x01C9, "lj"}, {0x01CA, "NJ"}, {0x01CB, "Nj"}, {0x01CC, "nj"},
    {0x01E2, "AE"}, {0x01E3, "ae"}, {0x01F1, "DZ"}, {0x01F2, "Dz"}, {0x01F3, "dz"}, {0x01FC, "AE"},
    {0x01FD, "ae"}, {0x1E9E, "SS"},
};

// Each letter as a string of its own: A, a, B, b ...
constexpr char kLetters[] = "A\0a\0B\0b\0C\0c\0D\0d\0E\0e\0F\0f\0G\0g\0H\0h\0I\0i\0J\0j\0K\0k\0L\0l\0M\0m\0N\0n\0O\0o\0P\0p\0Q\0q\0R\0r\0S\0s\0T\0t\0U\0u\0V\0v\0W\0w\0X\0x\0Y\0y\0Z\0z\0";
const char* letterText(char letter) {
    // Each pair of cases takes four bytes, so 'C' is at 8 and 'c' at 10, each ended by its own
    // zero.
    if (letter >= 'A' && letter <= 'Z') return kLetters + 4 * (letter - 'A');
    if (letter >= 'a' && letter <= 'z') return kLetters + 4 * (letter - 'a') + 2;
    // The '.' entries end here.
    return nullptr;
}

}  // namespace

const char* latinBase(char32_t c) {
    // Not null: WideCharToMultiByte then appends nothing, where null would add the default
    // character.
    if (c >= 0x0300 && c < 0x0370) return "";
    // Searched before the blocks, where Æ is '.' and would give null at once.
    for (const auto& t : kTwoLetters)
        if (t.c == c) return t.letters;
    // Ł (0x0141) is at offset 65 of the 0x0100 block, an 'L'.
    for (const Block& b : kBlocks)
        if (c >= b.first && c < b.first + b.count) return letterText(b.bases[c - b.first]);
    return nullptr;
}

}  // namespace platform::language
