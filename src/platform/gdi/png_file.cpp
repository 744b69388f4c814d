// SaveDIBAsPngA: a device-independent bitmap written as a new PNG file. The file appears whole
// or not at all (written beside its name, then moved there in one step that never replaces
// another file), so a full disk leaves no broken picture and an existing picture is never lost.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/gdi/png_encoder.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/file_place.h"
#include "platform/kernel/name_match.h"
#include "platform/win32.h"

using namespace platform;

namespace {

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

constexpr const char* kTempPrefix = ".picture-";
constexpr time_t kStaleSeconds = 60;

// A picture whose save was stopped (the program killed mid-write) leaves its temporary; one
// older than a minute belongs to no save under way and goes at the next save.
void removeStaleTemporaries(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const time_t now = std::time(nullptr);
    const size_t prefix = std::strlen(kTempPrefix);
    while (const dirent* e = ::readdir(dir.get())) {
        if (std::strncmp(e->d_name, kTempPrefix, prefix) != 0 || std::strlen(e->d_name) != prefix + 6) continue;
        struct stat st;
        if (::fstatat(::dirfd(dir.get()), e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            now - st.st_mtime > kStaleSeconds)
            ::unlinkat(::dirfd(dir.get()), e->d_name, 0);
    }
}

}  // namespace

BOOL SaveDIBAsPngA(LPCSTR lpFileName, const BITMAPINFO* lpbmi, const VOID* lpBits) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    gdi::DibSource source;
    const char* error = nullptr;
    if (!source.init(lpbmi, lpBits, DIB_RGB_COLORS, error)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Surface picture(source.width, source.height);
    std::vector<uint32_t> scratch(size_t(source.width));
    for (int y = 0; y < source.height; ++y) {
        const uint32_t* row = source.row(y, 0, source.width, scratch.data());
        if (row) std::copy(row, row + source.width, picture.row(y));
    }
    std::vector<uint8_t> png;
    if (!gdi::encodePng(picture, png)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }

    const std::string target = path::resolve(lpFileName);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    removeStaleTemporaries(folder);
    std::string temp = folder + "/" + kTempPrefix + "XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    // mkstemp makes it private; a picture gets the mode the user gives new files.
    ::fchmod(fd, files::newFileMode());
    bool ok = writeAll(fd, png) && ::fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && !files::moveNoReplace(temp, target)) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : errors::fromErrno(err));
        return FALSE;
    }
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return TRUE;
}
