// The cairo driver's entries in the drivers' table (backend.h): the PNG files of saved pictures
// (gdi::encodePng, gdi/png_encoder.h) and the PDF writer (printing::createPdfWriter,
// print/drivers.h), which say what they promise.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/drivers.h"
#include "platform/surface.h"

namespace platform::gdi::cairo {

bool encodePng(const Surface& picture, std::vector<uint8_t>& out);

}  // namespace platform::gdi::cairo

namespace platform::printing::cairo {

std::unique_ptr<PdfWriter> createPdfWriter(int fd, double widthPt, double heightPt,
                                           const std::string& title, std::string& error);

}  // namespace platform::printing::cairo
