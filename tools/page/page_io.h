// Page files for the tool: read with the program's own reader (so a page the program refuses is
// refused here with the same words), written in the 1-bit form the program's own pages are
// delivered in, and shown as PNG pictures in the program's colours.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "line_art.h"

namespace tintwellpage {

struct Page {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;               // as stored in the file: 1 or 8
    std::vector<uint8_t> pixels;        // palette indices, top row first
    std::vector<uint32_t> colours;      // 256 entries 0x00RRGGBB, as the program shows them
};

enum class ReadResult { Ok, Missing, Damaged };
ReadResult readPage(const std::string& path, Page& page);

// The text the program shows for each refusal (its string table's words).
std::string refusalText(ReadResult result, const std::string& path);

// The line mask as a 1-bit page. The file appears whole or not at all: written beside its name
// and then put in place, over an earlier regular file only with Replace (never over a device,
// a fifo, a folder or a link), and with Keep never over anything.
enum class Overwrite { Keep, Replace };
enum class WriteResult { Written, Exists, Failed };
WriteResult writeLineArt(const std::string& path, const LineMask& mask, int width, int height, Overwrite overwrite,
                         std::string& error);

// The page as a PNG, each pixel made scale x scale.
bool writePagePng(const std::string& path, const Page& page, int scale, std::string& error);

// The line of a page (its outline pixels) as a mask, for counting areas.
LineMask lineOf(const Page& page);

}  // namespace tintwellpage
