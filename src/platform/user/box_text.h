// The text of the boxes the platform draws: a word wider than a line (a long path, a picture's
// long name) would make a box as wide as the word, past the edge of the screen.
#pragma once
#include <string>

#include "platform/win32.h"

namespace platform::box {

// The text with each word wider than lineWidth (in the font selected into hdc) broken into
// pieces that fit: after a '/', '-' or '_' in the latter half of a piece, else after a '.' there,
// else where the line ends ("w-" and "przedszkolu.png", not "w-przedszkolu.pn" and "g"); a pair
// of surrogates is never split.
std::u16string breakLongWords(HDC hdc, const std::u16string& text, int lineWidth);

}  // namespace platform::box
