// FindFirstFile / FindNextFile / FindClose: the entries of one folder whose names match a
// pattern of '*' and '?', compared without regard to case as the classic file system does.
// The folder is read whole when the search starts; entries are given in the folder's order,
// their names in the code page (A) or in UTF-16 (W), with a short name for every name the code
// page cannot spell (short_names.h).
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/language.h"
#include "platform/kernel/name_match.h"
#include "platform/kernel/short_names.h"
#include "platform/win32.h"

namespace platform::kernel {
namespace {

// One entry as both kinds of call give it.
struct Entry {
    WIN32_FIND_DATAA ansi;
    WIN32_FIND_DATAW wide;
};

struct Search : Object {
    std::vector<Entry> found;
    size_t next = 0;
};

template <size_t N>
void copyWide(WCHAR (&out)[N], const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out, int(N) - 1);
    out[n > 0 ? n : 0] = 0;
}

// A name the code page spells is given as it is spelled; any other as the classic system gives
// it: its letters in the code page where it has them ('?' or the base letter elsewhere), and
// its short name, which opens it.
bool describe(const std::string& folder, const char* name, Entry& e) {
    std::memset(&e, 0, sizeof e);
    std::string spelled;
    if (!path::toProgram(name, spelled)) {
        std::u16string wide(std::strlen(name) + 1, u'\0');
        const int nWide = MultiByteToWideChar(CP_UTF8, 0, name, -1, &wide[0], int(wide.size()));
        spelled.assign(size_t(nWide > 0 ? nWide * 4 : 0), '\0');  // a letter's best fit takes a few bytes at most
        const int nAnsi = nWide > 1 ? WideCharToMultiByte(CP_ACP, 0, wide.data(), nWide - 1, &spelled[0],
                                                         int(spelled.size()), nullptr, nullptr)
                                    : 0;
        spelled.resize(size_t(nAnsi > 0 ? nAnsi : 0));
        const std::string alias = path::shortNameOf(name);
        std::strncpy(e.ansi.cAlternateFileName, alias.c_str(), sizeof e.ansi.cAlternateFileName - 1);
        copyWide(e.wide.cAlternateFileName, alias);
    }
    if (spelled.size() >= MAX_PATH) return false;
    std::strncpy(e.ansi.cFileName, spelled.c_str(), MAX_PATH - 1);
    if (std::strlen(name) >= MAX_PATH) return false;
    copyWide(e.wide.cFileName, name);
    struct stat st;
    if (::stat((folder + "/" + name).c_str(), &st) == 0) {
        // A pipe, socket or device is no file to read: opening a pipe would wait for a writer.
        e.ansi.dwFileAttributes = S_ISDIR(st.st_mode)   ? FILE_ATTRIBUTE_DIRECTORY
                                  : S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_NORMAL
                                                        : FILE_ATTRIBUTE_DEVICE;
        e.ansi.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
        e.ansi.nFileSizeLow = DWORD(uint64_t(st.st_size));
        const uint64_t written = clock::fileTimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        e.ansi.ftLastWriteTime = FILETIME{DWORD(written), DWORD(written >> 32)};
    } else {
        e.ansi.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    e.wide.dwFileAttributes = e.ansi.dwFileAttributes;
    e.wide.nFileSizeHigh = e.ansi.nFileSizeHigh;
    e.wide.nFileSizeLow = e.ansi.nFileSizeLow;
    e.wide.ftLastWriteTime = e.ansi.ftLastWriteTime;
    return true;
}

// The entries of a folder whose names (or short names) match the pattern's last part; the
// pattern and the answer in UTF-8. Null, with the last error set, when none.
std::shared_ptr<Search> search(const std::string& spelledPattern) {
    std::string spelled = spelledPattern;
    for (char& c : spelled)
        if (c == '\\') c = '/';
    const size_t slash = spelled.rfind('/');
    const std::string pattern = slash == std::string::npos ? spelled : spelled.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string(".") : path::resolveUtf8(spelled.substr(0, slash));
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : errors::fromErrno(errno));
        return nullptr;
    }
    auto found = std::make_shared<Search>();
    while (const dirent* entry = ::readdir(dir)) {
        Entry e;
        if (!describe(folder, entry->d_name, e)) continue;
        if (::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0 ||
            (e.ansi.cAlternateFileName[0] && ::fnmatch(pattern.c_str(), e.ansi.cAlternateFileName, FNM_CASEFOLD) == 0))
            found->found.push_back(e);
    }
    ::closedir(dir);
    if (found->found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return found;
}

template <typename Data>
HANDLE first(const std::string& pattern, Data* out, Data Entry::*kind) {
    auto found = search(pattern);
    if (!found) return INVALID_HANDLE_VALUE;
    *out = found->found[0].*kind;
    found->next = 1;
    return toHandle(addObject(found));
}

template <typename Data>
BOOL next(HANDLE h, Data* out, Data Entry::*kind) {
    auto found = find<Search>(h);
    if (!found || !out) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (found->next >= found->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *out = found->found[found->next++].*kind;
    return TRUE;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform;

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    return kernel::first(language::ansiToUtf8(lpFileName), lpFindFileData, &kernel::Entry::ansi);
}

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const int n = WideCharToMultiByte(CP_UTF8, 0, lpFileName, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(n > 0 ? n : 1), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, lpFileName, -1, &utf8[0], n, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    return kernel::first(utf8, lpFindFileData, &kernel::Entry::wide);
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    return kernel::next(hFindFile, lpFindFileData, &kernel::Entry::ansi);
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    return kernel::next(hFindFile, lpFindFileData, &kernel::Entry::wide);
}

BOOL FindClose(HANDLE hFindFile) {
    if (!kernel::find<kernel::Search>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return kernel::removeObject(kernel::fromHandle(hFindFile));
}
