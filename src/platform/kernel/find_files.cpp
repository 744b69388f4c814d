// FindFirstFileA / FindNextFileA / FindClose: the entries of one folder whose names match a
// pattern of '*' and '?', compared without regard to case as the classic file system does.
// The folder is read whole when the search starts; entries are given in the folder's order,
// their names in the code page.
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
#include "platform/win32.h"

namespace platform::kernel {
namespace {

struct Search : Object {
    std::vector<WIN32_FIND_DATAA> found;
    size_t next = 0;
};

WIN32_FIND_DATAA describe(const std::string& folder, const char* name, const std::string& spelled) {
    WIN32_FIND_DATAA fd;
    std::memset(&fd, 0, sizeof fd);
    std::strncpy(fd.cFileName, spelled.c_str(), MAX_PATH - 1);
    struct stat st;
    if (::stat((folder + "/" + name).c_str(), &st) == 0) {
        // A pipe, socket or device is no file to read: opening a pipe would wait for a writer.
        fd.dwFileAttributes = S_ISDIR(st.st_mode)   ? FILE_ATTRIBUTE_DIRECTORY
                              : S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_NORMAL
                                                    : FILE_ATTRIBUTE_DEVICE;
        fd.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
        fd.nFileSizeLow = DWORD(uint64_t(st.st_size));
        const uint64_t written = clock::fileTimeOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        fd.ftLastWriteTime = FILETIME{DWORD(written), DWORD(written >> 32)};
    } else {
        fd.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    return fd;
}

}  // namespace
}  // namespace platform::kernel

using namespace platform;

HANDLE FindFirstFileA(LPCSTR lpFileName, LPWIN32_FIND_DATAA lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string spelled = lpFileName;
    for (char& c : spelled)
        if (c == '\\') c = '/';
    const size_t slash = spelled.rfind('/');
    const std::string pattern = language::ansiToUtf8(slash == std::string::npos ? spelled : spelled.substr(slash + 1));
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path::resolve(spelled.substr(0, slash).c_str());
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : errors::fromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<kernel::Search>();
    while (const dirent* entry = ::readdir(dir)) {
        // A name the code page cannot spell could be neither shown nor opened: it is left out.
        std::string name;
        if (!path::toProgram(entry->d_name, name) || name.size() >= MAX_PATH) continue;
        if (::fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0)
            search->found.push_back(kernel::describe(folder, entry->d_name, name));
    }
    ::closedir(dir);
    if (search->found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = search->found[0];
    search->next = 1;
    return kernel::toHandle(kernel::addObject(search));
}

BOOL FindNextFileA(HANDLE hFindFile, LPWIN32_FIND_DATAA lpFindFileData) {
    auto search = kernel::find<kernel::Search>(hFindFile);
    if (!search || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->found[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!kernel::find<kernel::Search>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return kernel::removeObject(kernel::fromHandle(hFindFile));
}
