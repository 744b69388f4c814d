// tintwell-page: the family's own pages for Tintwell.
//
//   tintwell-page import PICTURE... [-o FILE] [--force] [--kind K] [--detail D] [--porcelain]
//   tintwell-page export PAGE OUT.png [--scale N]
//   tintwell-page info PAGE
//
// Without -o, an imported page goes into the pages folder of the user's Tintwell data folder,
// where the program finds it at its next start, under a name no other page has. Nothing is ever
// overwritten without --force. The program itself runs "import --porcelain" to add the pictures
// a parent opens with it: one line on stdout per page written, its absolute path, and the exit
// status says what went wrong first.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "converter.h"
#include "line_art.h"
#include "page/PageImage.h"
#include "page_io.h"
#include "picture_loader.h"

using namespace tintwellpage;

namespace {

const char kUsage[] =
    "usage: tintwell-page import PICTURE... [-o FILE] [--force] [--kind line|colour|photo]\n"
    "                            [--detail less|normal|more|1-9] [--porcelain]\n"
    "       tintwell-page export PAGE OUT.png [--scale N]\n"
    "       tintwell-page info PAGE\n"
    "\n"
    "import exits with 0 when every page was written, else with the status of the first failure:\n"
    "  2 a wrong command line, 3 a file that cannot be read as a picture, 4 a picture too large,\n"
    "  6 a page that could not be written, 7 a picture that took longer than 15 seconds;\n"
    "  a picture that does not make a good page:\n"
    "  5 too busy (fine detail everywhere), 10 lines that do not close (or a drawing very small),\n"
    "  11 too dark (most of the page would be line), 12 no shapes (smooth colour, an even texture).\n"
    "With --porcelain, stdout holds only the absolute path of each page written, one a line.\n"
    "After --, every argument is a picture.\n";

// import's exit statuses, which the program reads.
enum ImportStatus {
    IMPORT_WRITTEN = 0,
    IMPORT_USAGE = 2,
    IMPORT_UNREADABLE = 3,
    IMPORT_TOO_LARGE = 4,
    IMPORT_TOO_BUSY = 5,
    IMPORT_NOT_WRITTEN = 6,
    IMPORT_TOOK_TOO_LONG = 7,
    IMPORT_OPEN = 10,
    IMPORT_TOO_DARK = 11,
    IMPORT_NO_SHAPES = 12,
};

// A picture that makes no good page: the status that says why.
int statusFor(Refusal refusal) {
    switch (refusal) {
        case Refusal::Open: return IMPORT_OPEN;
        case Refusal::TooDark: return IMPORT_TOO_DARK;
        case Refusal::NoShapes: return IMPORT_NO_SHAPES;
        default: return IMPORT_TOO_BUSY;
    }
}

// No picture takes this long but one built to (filters, millions of shapes): it is given up,
// a little before the program would end the converter, so the reason can be told.
constexpr unsigned kPictureSeconds = 15;

void tookTooLong(int) {
    static const char kSaid[] = "tintwell-page: the picture took too long to make a page\n";
    (void)!::write(2, kSaid, sizeof kSaid - 1);
    ::_exit(IMPORT_TOOK_TOO_LONG);
}

// Returns the status so that a caller can print the text and leave in one statement.
int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The data folder the program works in: $XDG_DATA_HOME/tintwell, else ~/.local/share/tintwell.
std::string dataFolder() {
    // An unset, empty or relative value is passed over: XDG_DATA_HOME=data falls through to HOME,
    // since a relative folder would change with the working directory.
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data == '/') return std::string(data) + "/tintwell";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.local/share/tintwell";
    // Empty means that neither variable gave an absolute path; pagesFolder turns it into an error
    // that asks for -o.
    return std::string();
}

// Makes each folder on the way down, so /a/b/c takes three calls: /a, /a/b, /a/b/c. One that is
// there already counts as made. On failure the caller reads errno for its message, so nothing that
// could change it belongs before the return.
bool makeFolders(const std::string& path) {
    // The search starts at 1 because the slash at the front of an absolute path would give an
    // empty first part.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        // With no slash left, substr takes the whole path, so the last folder is made before the
        // loop ends.
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) return true;
    }
}

// The Latin letters U+00C0 to U+017F without their accents, two characters each (a space for
// none): "\xC5\x81\xC3\xB3" "d\xC5\xBA" (Lodz with its Polish letters) is named "lodz".
const char kLatinLetters[] =
    "a a a a a a aec e e e e i i i i d n o o o o o   o u u u u y thssa a a a a a aec e e e e i i i i d n o o o o o   "
    "o u u u u y thy a a a a a a c c c c c c c c d d d d e e e e e e e e e e g g g g g g g g h h h h i i i i i i i i i "
    "i ijijj j k k k l l l l l l l l l l n n n n n n n n n o o o o o o oeoer r r r r r s s s s s s s s t t t t t t u u "
    "u u u u u u u u u u w w y y y z z z z z z   ";

// The next character of a name; a byte that starts no UTF-8 character stands for itself.
char32_t nextCharacter(const std::string& s, size_t& i) {
    const unsigned char b = (unsigned char)s[i++];
    if (b < 0xC2 || b >= 0xF5) return b < 0x80 ? b : 0xFFFD;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    if (i + extra > s.size()) return 0xFFFD;
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (((unsigned char)s[i + k] & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | ((unsigned char)s[i + k] & 0x3F);
    }
    i += size_t(extra);
    return c;
}

// A letter of a script whose words the title strip shows as spelled (Greek, Cyrillic, Hebrew,
// Arabic, the scripts of India and Thailand, Georgian, Chinese, Japanese, Korean); symbols,
// punctuation and pictographs are none.
bool isOtherScriptLetter(char32_t c) {
    static const char32_t kRanges[][2] = {
        {0x0370, 0x03FF}, {0x0400, 0x052F}, {0x0531, 0x0587}, {0x05D0, 0x05EA}, {0x0620, 0x064A},
        {0x0900, 0x0DFF}, {0x0E01, 0x0E5B}, {0x10A0, 0x10FF}, {0x3041, 0x30FF}, {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF}, {0xAC00, 0xD7A3},
    };
    for (const auto& r : kRanges)
        if (c >= r[0] && c <= r[1]) return c != 0x037E && c != 0x0387 && c != 0x30FB;  // ; · and ・
    return false;
}

void appendUtf8(std::string& s, char32_t c) {
    if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
    }
    s += char(0x80 | (c & 0x3F));
}

// "My Cat.final.JPG" -> "my_cat.final.tw4": the title strip reads it back as MY CAT FINAL.
// Accented Latin letters lose their accents (the strip's capitals leave no room above them);
// letters of other scripts are kept as spelled ("Ελένη.png" -> "Ελένη.tw4"); anything else is
// left out ("picture" when nothing is left), and with it a separator that would follow another
// ("bad-name", not "bad--name").
std::string pageNameFor(const std::string& picture) {
    std::string base = picture.substr(picture.find_last_of('/') + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos && dot > 0) base = base.substr(0, dot);
    std::string name;
    for (size_t i = 0; i < base.size();) {
        const char32_t c = nextCharacter(base, i);
        if (c < 0x80 && std::isalnum(int(c))) {
            name += char(std::tolower(int(c)));
        } else if ((c == ' ' || c == '_' || c == '-') && !name.empty() && name.back() != '_' && name.back() != '-') {
            name += c == '-' ? '-' : '_';
        } else if (c >= 0xC0 && c < 0x180) {
            for (int k = 0; k < 2; ++k)
                if (const char l = kLatinLetters[(c - 0xC0) * 2 + k]; l != ' ') name += l;
        } else if (isOtherScriptLetter(c)) {
            appendUtf8(name, c);
        }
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
    // Whole-number form of "more than 80%": on a page of 1000 pixels an area of 800 passes in
    // silence and one of 801 gives the warning.
    if (a.count > 0 && a.largest * 10 > page * 8)
        std::printf("warning: one area covers %d%% of the page; a line may have a gap, and one fill would colour "
                    "nearly everything\n",
                    a.largest * 100 / page);
}

// One set of options serves every picture of the command. An empty 'out' means the pages folder.
struct ImportOptions {
    std::string out;
    bool force = false;
    bool porcelain = false;
    ConvertSettings convert;
};

// The three words are fixed points on the scale from 1 to 9. "0" and "10" are refused, and
// 'detail' is left as it was when the result is false.
bool parseDetail(const std::string& word, int& detail) {
    if (word == "less") detail = 3;
    else if (word == "normal") detail = 5;
    else if (word == "more") detail = 7;
    else if (word.size() == 1 && word[0] >= '1' && word[0] <= '9') detail = word[0] - '0';
    else return false;
    return true;
}

// Also takes "color" and "auto", which the usage text does not list; 'kind' is untouched when the
// result is false.
bool parseKind(const std::string& word, Kind& kind) {
    if (word == "line") kind = Kind::Line;
    else if (word == "colour" || word == "color") kind = Kind::Colour;
    else if (word == "photo") kind = Kind::Photo;
    else if (word == "auto") kind = Kind::Automatic;
    else return false;
    return true;
}

// realpath resolves links and needs the file to exist, so this is called only after the page is
// written. If it fails, the path comes back as given.
std::string absolute(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

// Where a page goes when no -o says: the data folder's pages folder, made if missing.
int pagesFolder(std::string& folder) {
    // Runs once, before a picture is loaded, so that a folder that cannot be made ends the whole
    // import at once.
    folder = dataFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "tintwell-page: no home folder; say where the page goes with -o\n");
        return IMPORT_NOT_WRITTEN;
    }
    folder += "/pages";
    if (!makeFolders(folder)) {
        std::fprintf(stderr, "tintwell-page: cannot make %s: %s\n", folder.c_str(), std::strerror(errno));
        return IMPORT_NOT_WRITTEN;
    }
    return IMPORT_WRITTEN;
}

// Writes the page under its own name in the pages folder: name.tw4, else name_2.tw4, name_3.tw4
// ... so that a child's page is never replaced; with --force over name.tw4.
WriteResult writeIntoFolder(const std::string& folder, const std::string& picture, const LineMask& mask, bool force,
                            std::string& written, std::string& error) {
    const std::string name = pageNameFor(picture);
    // Takes off the four characters of ".tw4", which pageNameFor puts on every name.
    const std::string stem = name.substr(0, name.size() - 4);
    if (force) {
        written = folder + "/" + name;
        return writeLineArt(written, mask, PAGE_WIDTH, PAGE_HEIGHT, Overwrite::Replace, error);
    }
    // The write itself tests whether a name is free, so two imports running at once cannot both
    // take it. Only Exists moves on to the next number; another failure, such as a full disk, ends
    // the search.
    for (int n = 1; n < 10000; ++n) {
        // Set before each attempt, so that the caller's message can name the path that failed.
        written = folder + "/" + (n == 1 ? name : stem + "_" + std::to_string(n) + ".tw4");
        WriteResult r = writeLineArt(written, mask, PAGE_WIDTH, PAGE_HEIGHT, Overwrite::Keep, error);
        if (r != WriteResult::Exists) return r;
    }
    error = "every name for it is taken";
    return WriteResult::Failed;
}

int importOne(const std::string& picture, const ImportOptions& o, const std::string& folder) {
    // In porcelain, stdout is the program's: everything a person reads goes to stderr.
    FILE* say = o.porcelain ? stderr : stdout;
    Picture loaded;
    std::string error;
    ::alarm(kPictureSeconds);
    struct AlarmOff {
        ~AlarmOff() { ::alarm(0); }
    } alarmOff;
    LoadResult loadResult = loadPicture(picture, PAGE_WIDTH, PAGE_HEIGHT, loaded, error);
    if (loadResult != LoadResult::Ok) {
        std::fprintf(stderr, "tintwell-page: cannot read %s: %s\n", picture.c_str(), error.c_str());
        return loadResult == LoadResult::TooLarge ? IMPORT_TOO_LARGE : IMPORT_UNREADABLE;
    }
    Verdict verdict;
    LineMask mask = convertPicture(loaded, PAGE_WIDTH, PAGE_HEIGHT, o.convert, verdict);
    if (!verdict.good) {
        std::fprintf(stderr, "tintwell-page: %s does not make a good page: %s\n", picture.c_str(),
                     verdict.reason.c_str());
        return statusFor(verdict.refusal);
    }
    std::string written;
    WriteResult w;
    if (!o.out.empty()) {
        written = o.out;
        w = writeLineArt(written, mask, PAGE_WIDTH, PAGE_HEIGHT, o.force ? Overwrite::Replace : Overwrite::Keep,
                         error);
    } else {
        w = writeIntoFolder(folder, picture, mask, o.force, written, error);
    }
    if (w == WriteResult::Exists) {
        std::fprintf(stderr, "tintwell-page: %s exists (it may hold a child's colouring); use --force to replace it\n",
                     written.c_str());
        return IMPORT_NOT_WRITTEN;
    }
    if (w != WriteResult::Written) {
        std::fprintf(stderr, "tintwell-page: cannot write %s: %s\n", written.c_str(), error.c_str());
        return IMPORT_NOT_WRITTEN;
    }
    if (o.porcelain) {
        std::printf("%s\n", absolute(written).c_str());
        std::fflush(stdout);
    } else {
        std::printf("%s: %dx%d %s\n", written.c_str(), PAGE_WIDTH, PAGE_HEIGHT, kindName(verdict.kind));
        std::printf("%d area%s to colour\n", verdict.areas.count, verdict.areas.count == 1 ? "" : "s");
    }
    if (verdict.gapsClosed > 0)
        std::fprintf(say, "%d gap%s in the lines closed\n", verdict.gapsClosed, verdict.gapsClosed == 1 ? "" : "s");
    for (const std::string& warning : verdict.warnings) std::fprintf(say, "warning: %s\n", warning.c_str());
    if (o.out.empty() && !o.porcelain) std::printf("Tintwell shows it after its own six pages from its next start\n");
    return IMPORT_WRITTEN;
}

int runImport(const std::vector<std::string>& args) {
    ImportOptions o;
    std::vector<std::string> pictures;
    bool options = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (options && a == "--") options = false;
        else if (options && a == "-o" && hasValue) o.out = args[++i];
        else if (options && a == "--force") o.force = true;
        else if (options && a == "--porcelain") o.porcelain = true;
        else if (options && a == "--kind" && hasValue) {
            if (!parseKind(args[++i], o.convert.kind)) return usage();
        } else if (options && a == "--detail" && hasValue) {
            if (!parseDetail(args[++i], o.convert.detail)) return usage();
        } else if (!a.empty() && (!options || a[0] != '-')) pictures.push_back(a);
        else return usage();
    }
    if (pictures.empty() || (!o.out.empty() && pictures.size() > 1)) return usage();
    std::signal(SIGALRM, tookTooLong);
    std::string folder;
    if (o.out.empty()) {
        int status = pagesFolder(folder);
        if (status != IMPORT_WRITTEN) return status;
    }
    int first = IMPORT_WRITTEN;
    for (const std::string& picture : pictures) {
        int status = importOne(picture, o, folder);
        if (first == IMPORT_WRITTEN) first = status;
    }
    return first;
}

// Prints the refusal itself, so callers only return their status.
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
            // *end catches trailing characters as in "2x"; an empty word gives 0 and a huge one
            // LONG_MAX, both outside the range.
            if (!end || *end || n < 1 || n > 8) {
                std::fprintf(stderr, "tintwell-page: the scale is a whole number from 1 to 8\n");
                return 2;
            }
            scale = int(n);
        } else {
            files.push_back(args[i]);
        }
    }
    // Unknown words, and a --scale with no value, were counted as files, so this test is what
    // turns them away.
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
    // The mask must go with the page's own width and height, as it carries no size itself.
    describeAreas(countAreas(lineOf(page), page.width, page.height), page.width, page.height);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    // Relies on the argc test above: with at least two entries, argv + 2 is at most the end, and a
    // bare command gives an empty list.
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
