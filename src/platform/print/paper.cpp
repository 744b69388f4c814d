// The paper a printout is laid out on when the queue does not say, and where a printout
// saved as a PDF file goes.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/print/paper.h"

namespace platform::printing {

PaperSize localePaper() {
    PaperSize a4{21000, 29700};
    locale_t loc = newlocale(LC_PAPER_MASK, "", nullptr);
    if (!loc) return a4;
    // glibc answers these two items as integers (millimetres) smuggled through the pointer.
    auto mm = [&](nl_item item) { return int(reinterpret_cast<intptr_t>(nl_langinfo_l(item, loc))); };
    int height = mm(_NL_PAPER_HEIGHT), width = mm(_NL_PAPER_WIDTH);
    freelocale(loc);
    if (width < 50 || height < 50 || width > 2000 || height > 2000) return a4;
    // Letter is 215.9 x 279.4 mm; the locale data rounds it.
    if (width == 216 && height == 279) return PaperSize{21590, 27940};
    return PaperSize{width * 100, height * 100};
}

std::string documentsFolder() {
    const char* home = std::getenv("HOME");
    std::string h = home && *home ? home : "/tmp";
    std::error_code ec;
    if (std::filesystem::is_directory(h + "/Documents", ec)) return h + "/Documents";
    return h;
}

std::string pdfFileFor(const std::string& folder, const std::string& documentName) {
    // Characters that file managers and shells make awkward become spaces, runs of spaces one.
    std::string base;
    for (char c : documentName) {
        bool awkward = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                       c == '>' || c == '|' || (unsigned char)c < 32;
        char out = awkward ? ' ' : c;
        if (out == ' ' && (base.empty() || base.back() == ' ')) continue;
        base += out;
    }
    while (!base.empty() && (base.back() == ' ' || base.back() == '.')) base.pop_back();
    if (base.empty()) base = "Printout";
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string name = folder + "/" + base + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
        if (!std::filesystem::exists(name, ec)) return name;
    }
}

}  // namespace platform::printing
