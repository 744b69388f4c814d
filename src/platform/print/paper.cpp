// The paper a printout is laid out on when the queue does not say, and where a printout
// saved as a PDF file goes.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <vector>

#include "platform/print/drivers.h"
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

namespace {

std::string firstWord(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') return {};
    return line.substr(start, line.find_first_of(" \t\r", start) - start);
}

// libpaper's names ("a4", "letter", "b5", "11x17") in the spelling of CUPS's paper table.
bool namedPaper(const std::string& name, PaperSize& size) {
    if (name.empty()) return false;
    std::string lower;
    for (char c : name) lower += char(std::tolower((unsigned char)c));
    std::string ppd = lower == "b5" ? "ISOB5" : lower == "11x17" || lower == "ledger" ? "Tabloid" : lower;
    ppd[0] = char(std::toupper((unsigned char)ppd[0]));
    return cupsMediaSize(ppd, size) || cupsMediaSize(name, size);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    std::vector<char> buffer(16384);
    struct passwd pw, *found = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return "/tmp";
}

bool isFolder(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_directory(p, ec);
}

}  // namespace

PaperSize defaultPaper(const std::string& papersizeFile) {
    PaperSize size;
    if (const char* env = std::getenv("PAPERSIZE"); env && namedPaper(firstWord(env), size)) return size;
    const char* conf = std::getenv("PAPERCONF");
    std::ifstream in(conf && *conf ? conf : papersizeFile);
    for (std::string line; std::getline(in, line);) {
        const std::string name = firstWord(line);
        if (name.empty()) continue;
        if (namedPaper(name, size)) return size;
        break;
    }
    return localePaper();
}

std::string documentsFromUserDirs(const std::string& userDirsFile, const std::string& home) {
    std::ifstream in(userDirsFile);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') return {};
        value = value.substr(1, value.size() - 2);
        // Shell quoting as xdg-user-dirs writes it: a backslash keeps the next character.
        std::string path;
        for (size_t i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) ++i;
            path += value[i];
        }
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/'))
            path = home + path.substr(5);
        else if (path.empty() || path[0] != '/')
            return {};  // only "$HOME/..." and absolute paths are allowed there
        while (path.size() > 1 && path.back() == '/') path.pop_back();
        return path;
    }
    return {};
}

std::string documentsFolder() {
    const std::string home = homeFolder();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome = config && config[0] == '/' ? config : home + "/.config";
    // A documents folder equal to the home folder is how xdg-user-dirs says "none".
    const std::string named = documentsFromUserDirs(configHome + "/user-dirs.dirs", home);
    if (isFolder(named)) return named;
    if (named.empty() && isFolder(home + "/Documents")) return home + "/Documents";
    return home;
}

std::string folderName(const std::string& folder) {
    const char* home = std::getenv("HOME");
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    if (home && *home && (f == home || f + "/" == home)) return "";
    const std::string name = f.substr(f.find_last_of('/') + 1);
    return name.empty() ? f : name;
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
