// tintwell-page: the family's own pages for Tintwell.
//
//   tintwell-page import PICTURE [-o FILE] [--force]   a picture (PNG, JPEG, SVG, ...) as a page
//   tintwell-page export PAGE OUT.png [--scale N]      a page as a PNG in the program's colours
//   tintwell-page info PAGE                            size, depth and areas of a page
//
// Without -o, an imported page goes into the pages folder of the user's Tintwell data folder,
// where the program finds it at its next start. Nothing is ever overwritten without --force.
#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "line_art.h"
#include "page/PageImage.h"
#include "page_io.h"
#include "picture_loader.h"

using namespace tintwellpage;

namespace {

const char kUsage[] =
    "usage: tintwell-page import PICTURE [-o FILE] [--force]\n"
    "       tintwell-page export PAGE OUT.png [--scale N]\n"
    "       tintwell-page info PAGE\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The data folder the program works in: $XDG_DATA_HOME/tintwell, else ~/.local/share/tintwell.
std::string dataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/tintwell";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/tintwell";
    return std::string();
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// "My Cat.final.JPG" -> "my_cat.final.tw4": the title strip reads it back as MY CAT FINAL.
std::string pageNameFor(const std::string& picture) {
    std::string base = picture.substr(picture.find_last_of('/') + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    std::string name;
    for (unsigned char c : base) {
        if (std::isalnum(c)) name += char(std::tolower(c));
        else if ((c == ' ' || c == '_' || c == '-') && !name.empty() && name.back() != '_') name += c == '-' ? '-' : '_';
    }
    while (!name.empty() && (name.back() == '_' || name.back() == '-')) name.pop_back();
    if (name.empty()) name = "picture";
    return name + ".tw4";
}

void describeAreas(const Areas& a, int width, int height) {
    std::printf("%d area%s to colour\n", a.count, a.count == 1 ? "" : "s");
    // A line with a gap joins the inside of a shape to the paper around it: one fill then
    // colours nearly the whole page.
    const int page = width * height;
    if (a.count > 0 && a.largest * 10 > page * 8)
        std::printf("warning: one area covers %d%% of the page; a line may have a gap, and one fill would colour "
                    "nearly everything\n",
                    a.largest * 100 / page);
}

int runImport(const std::vector<std::string>& args) {
    std::string picture, out;
    bool force = false, intoRing = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
        else if (args[i] == "--force") force = true;
        else if (picture.empty() && !args[i].empty() && args[i][0] != '-') picture = args[i];
        else return usage();
    }
    if (picture.empty()) return usage();
    if (out.empty()) {
        std::string folder = dataFolder();
        if (folder.empty()) {
            std::fprintf(stderr, "tintwell-page: no home folder; say where the page goes with -o\n");
            return 1;
        }
        folder += "/pages";
        if (!makeFolders(folder)) {
            std::fprintf(stderr, "tintwell-page: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
            return 1;
        }
        out = folder + "/" + pageNameFor(picture);
        intoRing = true;
    }
    if (exists(out) && !force) {
        std::fprintf(stderr, "tintwell-page: %s exists (it may hold a child's colouring); use --force to replace it\n",
                     out.c_str());
        return 1;
    }

    GreyImage grey;
    std::string error;
    if (!loadPicture(picture, PAGE_WIDTH, PAGE_HEIGHT, grey, error)) {
        while (!error.empty() && std::isspace((unsigned char)error.back())) error.pop_back();
        std::fprintf(stderr, "tintwell-page: cannot read %s: %s\n", picture.c_str(), error.c_str());
        return 1;
    }
    LineMask mask = makeLineArt(grey, CleanUp{});
    if (!writeLineArt(out, mask, PAGE_WIDTH, PAGE_HEIGHT, error)) {
        std::fprintf(stderr, "tintwell-page: cannot write %s: %s\n", out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %dx%d line art\n", out.c_str(), PAGE_WIDTH, PAGE_HEIGHT);
    describeAreas(countAreas(mask, PAGE_WIDTH, PAGE_HEIGHT), PAGE_WIDTH, PAGE_HEIGHT);
    if (intoRing) std::printf("Tintwell shows it after its own six pages from its next start\n");
    return 0;
}

bool readOrSay(const std::string& path, Page& page) {
    ReadResult r = readPage(path, page);
    if (r == ReadResult::Ok) return true;
    std::fprintf(stderr, "tintwell-page: %s\n", refusalText(r, path).c_str());
    return false;
}

int runExport(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    int scale = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scale" && i + 1 < args.size()) {
            char* end = nullptr;
            long n = std::strtol(args[++i].c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 8) {
                std::fprintf(stderr, "tintwell-page: the scale is a whole number from 1 to 8\n");
                return 2;
            }
            scale = int(n);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usage();
    Page page;
    if (!readOrSay(files[0], page)) return 1;
    std::string error;
    if (!writePagePng(files[1], page, scale, error)) {
        std::fprintf(stderr, "tintwell-page: cannot write %s: %s\n", files[1].c_str(), error.c_str());
        return 1;
    }
    return 0;
}

int runInfo(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    Page page;
    if (!readOrSay(args[0], page)) return 1;
    std::printf("%s: %dx%d, %d-bit (%s)\n", args[0].c_str(), page.width, page.height, page.bitsPerPixel,
                page.bitsPerPixel == 1 ? "line art, not coloured yet" : "as the program saved it");
    describeAreas(countAreas(lineOf(page), page.width, page.height), page.width, page.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "import") return runImport(args);
    if (command == "export") return runExport(args);
    if (command == "info") return runInfo(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    return usage();
}
