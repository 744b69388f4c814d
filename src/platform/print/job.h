// Printer DCs: a page surface at the printer's resolution, and the document being written
// from it. Made by the print dialog, driven by StartDoc ... EndDoc, freed with the DC.
#pragma once
#include <string>

#include "platform/print/drivers.h"
#include "platform/win32.h"

namespace platform::printing {

struct Destination {
    std::string queue;   // a CUPS queue; empty: a PDF file
    std::string folder;  // PDF file: the folder it is saved in
    std::string label;   // how the dialog named it (for messages)
};

// The usual resolution of a printer DC: fine enough for any printer's halftoning, small
// enough that an A4 page (2480 x 3508 pixels) is about 35 MB.
constexpr int kDefaultDpi = 300;

// A printer DC for 'destination' whose page is width x height device pixels at 'dpi'.
HDC createJobDC(const Destination& destination, int width, int height, int dpi);
// Device pixels of a paper side at 'dpi'.
inline int paperPixels(int hundredthsOfMm, int dpi) {
    return int((int64_t(hundredthsOfMm) * dpi + 1270) / 2540);
}

}  // namespace platform::printing
