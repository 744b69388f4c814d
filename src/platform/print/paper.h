// Paper sizes and where a printout saved as a PDF goes: the locale's paper when a queue names
// none, and a file name in the user's documents that never overwrites an earlier printout.
#pragma once
#include <string>

namespace platform::printing {

// Paper in hundredths of a millimetre.
struct PaperSize {
    int width = 0;
    int height = 0;
};

// The paper of the user's locale (LC_PAPER): A4 in most of the world, Letter in a few.
PaperSize localePaper();
// A file name for a document in 'folder' that does not exist yet: "<name>.pdf", "<name> (2).pdf"...
std::string pdfFileFor(const std::string& folder, const std::string& documentName);
// Where "PDF file" saves: ~/Documents when it exists, else $HOME.
std::string documentsFolder();

}  // namespace platform::printing
