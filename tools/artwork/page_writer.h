// From a finished drawing to a delivered page file: the picture packed as 1-bit "T4" line art.
#pragma once
#include <cstdint>
#include <vector>

namespace artwork::page {

// The page file: file header with the "T4" magic, a 40-byte info header, a two-colour table,
// then the rows bottom row first, 32-bit aligned, most significant bit leftmost, a set bit
// for paper and a clear bit for line; padding bits are clear.
std::vector<uint8_t> encodePage(const std::vector<uint8_t>& mask, int width, int height);

}  // namespace artwork::page
