// The user's special folders as the desktop names them: the XDG user directories
// (~/.config/user-dirs.dirs, written by xdg-user-dirs-update in the user's language), with the
// usual English name under the home folder where that file says nothing. The path is given in
// the code page of the A functions, as every name the program sees.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/kernel/data_folder.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/name_match.h"
#include "platform/win32.h"

namespace platform::shell {
namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return std::string();
}

// The value of 'key' in user-dirs.dirs: a quoted "$HOME/..." or absolute path; empty when the
// line is missing, malformed, or names the home folder itself (which means "not set").
std::string userDir(const std::string& home, const char* key) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config == '/') ? std::string(config) : home + "/.config";
    std::ifstream in(file + "/user-dirs.dirs");
    std::string line, found;
    const std::string prefix = std::string(key) + "=\"";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) != 0) continue;
        size_t end = line.find('"', prefix.size());
        if (end == std::string::npos) continue;
        std::string value = line.substr(prefix.size(), end - prefix.size());
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            value = home + value.substr(5);
        else if (value.empty() || value[0] != '/')
            continue;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        found = value == home ? std::string() : value;
    }
    return found;
}

bool makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace
}  // namespace platform::shell

using namespace platform;

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
    const int which = csidl & ~CSIDL_FLAG_CREATE;
    if (!pszPath || (which != CSIDL_MYPICTURES && which != CSIDL_LOCAL_APPDATA)) return E_INVALIDARG;
    pszPath[0] = 0;
    std::string home = shell::homeFolder();
    if (home.empty()) return E_FAIL;
    std::string folder;
    if (which == CSIDL_LOCAL_APPDATA) {
        folder = datafolder::dataHome();
    } else {
        folder = shell::userDir(home, "XDG_PICTURES_DIR");
        if (folder.empty()) folder = home + "/Pictures";
    }
    // The program spells it in its code page; a folder it cannot spell it could not write in.
    std::string spelled;
    if (!path::toProgram(folder, spelled) || spelled.size() >= MAX_PATH) {
        SetLastError(ERROR_INVALID_NAME);
        return E_FAIL;
    }
    if (csidl & CSIDL_FLAG_CREATE) {
        if (!shell::makeFolders(folder)) {
            errors::setFromErrno(errno);
            return E_FAIL;
        }
    }
    std::memcpy(pszPath, spelled.c_str(), spelled.size() + 1);
    return S_OK;
}
