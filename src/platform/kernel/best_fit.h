// The letters a code page can show for a Latin letter it lacks: the letter without its
// accents, hooks or strokes (Ł gives L, ő gives o, ș gives s), or the letters of a ligature or
// digraph (æ gives ae). WideCharToMultiByte falls back on them unless WC_NO_BEST_FIT_CHARS.
#pragma once

namespace platform::language {

// The base letters of c; "" for a combining accent (the letter before it stands for both);
// null for a character with no Latin base (Greek, Chinese, signs).
const char* latinBase(char32_t c);

}  // namespace platform::language
