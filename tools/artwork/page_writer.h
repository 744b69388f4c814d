// From a finished drawing to a delivered page file: tidy the areas a child cannot hit, then
// pack the picture as 1-bit "T4" line art.
#pragma once
#include <cstdint>
#include <vector>

namespace artwork::page {

// Turns every paper area that a child could not click into line: areas under `minArea`
// pixels and areas with no `minSquare` x `minSquare` block of paper (slivers between two
// outlines). mask holds one byte per pixel, top row first, 1 = line. Returns how many areas
// were filled.
int fillSpecks(std::vector<uint8_t>& mask, int width, int height, int minArea, int minSquare);

// The page file: file header with the "T4" magic, a 40-byte info header, a two-colour table,
// then the rows bottom row first, 32-bit aligned, most significant bit leftmost, a set bit
// for paper and a clear bit for line; padding bits are clear.
std::vector<uint8_t> encodePage(const std::vector<uint8_t>& mask, int width, int height);

}  // namespace artwork::page
