// Name matching for a program written for a file system that ignores case. Its files are
// delivered and kept in upper case ("WEEPING.TW4") while the program may ask for them in any
// case, and a page written back must replace the file it came from, not sit beside it.
#include "platform/kernel/name_match.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "platform/kernel/language.h"
#include "platform/kernel/short_names.h"

namespace platform::path {
namespace {

char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool exists(const std::string& p) {
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

// The entry of folder that matches part without regard to case, or whose short name it is;
// the smallest such name when there are several, so the choice does not depend on the folder's
// order.
bool findIgnoringCase(const std::string& folder, const std::string& part, std::string& found) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir) return false;
    bool any = false;
    while (dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if ((sameIgnoringCase(name, part) || isShortNameOf(part, name)) && (!any || name < found)) {
            found = std::move(name);
            any = true;
        }
    }
    return any;
}

}  // namespace

bool sameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

bool toProgram(const std::string& onDisk, std::string& spelled) {
    spelled = language::utf8ToAnsi(onDisk);
    return language::ansiToUtf8(spelled) == onDisk;
}

std::string resolve(const char* name) { return resolveUtf8(name ? language::ansiToUtf8(name) : ""); }

std::string resolveUtf8(std::string spelled) {
    for (char& c : spelled) {
        if (c == '\\') c = '/';
    }
    if (spelled.empty() || exists(spelled)) return spelled;

    std::vector<std::string> parts;
    size_t begin = 0;
    while (begin <= spelled.size()) {
        size_t end = spelled.find('/', begin);
        if (end == std::string::npos) end = spelled.size();
        if (end > begin) parts.push_back(spelled.substr(begin, end - begin));
        begin = end + 1;
    }

    std::string result = spelled[0] == '/' ? "/" : "";
    bool matching = true;  // once a folder is missing, nothing below it can match
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string use = part;
        if (matching && part != "." && part != ".." && !exists(result + part)) {
            std::string found;
            if (findIgnoringCase(result, part, found)) {
                use = found;
            } else {
                matching = false;
            }
        }
        result += use;
        if (i + 1 < parts.size() || spelled.back() == '/') result += '/';
    }
    return result;
}

}  // namespace platform::path
