// The user's special folders as the desktop names them: the XDG user directories
// (~/.config/user-dirs.dirs, written by xdg-user-dirs-update in the user's language), with the
// usual English name under the home folder where that file says nothing. The path is given in
// the code page of the A functions, as every name the program sees (a part the code page cannot
// spell by its short name), or as spelled, in UTF-16, to be shown.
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
#include "platform/kernel/short_names.h"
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

// The folder csidl names, in UTF-8, made first when csidl asks for it; E_... with the last error
// set when there is none.
HRESULT knownFolder(int csidl, std::string& folder) {
    const int which = csidl & ~CSIDL_FLAG_CREATE;
    if (which != CSIDL_MYPICTURES && which != CSIDL_LOCAL_APPDATA) return E_INVALIDARG;
    std::string home = homeFolder();
    if (home.empty()) return E_FAIL;
    if (which == CSIDL_LOCAL_APPDATA) {
        folder = datafolder::dataHome();
    } else {
        folder = userDir(home, "XDG_PICTURES_DIR");
        if (folder.empty()) folder = home + "/Pictures";
    }
    if ((csidl & CSIDL_FLAG_CREATE) && !makeFolders(folder)) {
        errors::setFromErrno(errno);
        return E_FAIL;
    }
    return S_OK;
}

}  // namespace
}  // namespace platform::shell

using namespace platform;

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE, DWORD, LPSTR pszPath) {
    if (!pszPath) return E_INVALIDARG;
    pszPath[0] = 0;
    std::string folder;
    if (HRESULT hr = shell::knownFolder(csidl, folder); FAILED(hr)) return hr;
    // The program spells it in its code page, a part it cannot spell by its short name; a
    // folder not made yet with such a part has none, and the program could not write in it.
    std::string spelled;
    if (!path::toProgramPath(folder, spelled) || spelled.size() >= MAX_PATH) {
        SetLastError(ERROR_INVALID_NAME);
        return E_FAIL;
    }
    std::memcpy(pszPath, spelled.c_str(), spelled.size() + 1);
    return S_OK;
}

HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR pszPath) {
    if (!pszPath) return E_INVALIDARG;
    pszPath[0] = 0;
    std::string folder;
    if (HRESULT hr = shell::knownFolder(csidl, folder); FAILED(hr)) return hr;
    const int n = MultiByteToWideChar(CP_UTF8, 0, folder.c_str(), -1, pszPath, MAX_PATH);
    if (n <= 0) {
        pszPath[0] = 0;
        SetLastError(ERROR_INVALID_NAME);
        return E_FAIL;
    }
    return S_OK;
}
