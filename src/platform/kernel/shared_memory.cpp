// Named shared memory between the processes of one user (the slot where the first copy keeps its
// window). A name is a POSIX shared-memory object private to the user. Like the classic object
// it lives only while some process has it open: every holder keeps a shared flock on it, and a
// creator that can take the lock exclusively knows nobody else has it, so it starts from zeros
// instead of what a copy that has since ended left there.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/single_instance.h"
#include "platform/win32.h"

namespace platform::shared_memory {
namespace {

class Mapping : public kernel::Object {
public:
    Mapping(int fd, uint64_t size) : fd_(fd), size_(size) {}
    ~Mapping() override { ::close(fd_); }
    int fd() const { return fd_; }
    uint64_t size() const { return size_; }

private:
    int fd_;
    uint64_t size_;
};

struct Views {
    std::mutex mutex;
    std::map<const void*, size_t> lengths;
};

Views& views() {
    static Views& v = *new Views;
    return v;
}

int flockRetrying(int fd, int op) {
    int rc;
    do {
        rc = ::flock(fd, op);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

// Opens (creating when missing) the user's object of that name; existed says whether another
// process has it open now.
int openNamed(const std::string& name, uint64_t size, bool& existed) {
    const std::string objectName = instance::sharedObjectName(name);
    const int fd = ::shm_open(objectName.c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    if (flockRetrying(fd, LOCK_EX | LOCK_NB) == 0) {
        existed = false;
        if (::ftruncate(fd, 0) != 0 || ::ftruncate(fd, off_t(size)) != 0) {
            ::close(fd);
            return -1;
        }
    } else if (errno == EWOULDBLOCK) {
        existed = true;
    } else {
        ::close(fd);
        return -1;
    }
    // Waits for a creator that is still zeroing the object; keeps it alive while we hold it.
    if (flockRetrying(fd, LOCK_SH) != 0 || ::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    if (uint64_t(st.st_size) < size && ::ftruncate(fd, off_t(size)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace
}  // namespace platform::shared_memory

using namespace platform;
using namespace platform::shared_memory;

HANDLE CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect, DWORD dwMaximumSizeHigh,
                          DWORD dwMaximumSizeLow, LPCSTR lpName) {
    const uint64_t size = (uint64_t(dwMaximumSizeHigh) << 32) | dwMaximumSizeLow;
    // Only memory that is not backed by a file of ours is needed.
    if (hFile != INVALID_HANDLE_VALUE || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    bool existed = false;
    int fd;
    if (lpName && *lpName) {
        fd = openNamed(lpName, size, existed);
    } else {
        fd = ::memfd_create("tintwell", MFD_CLOEXEC);
        if (fd >= 0 && ::ftruncate(fd, off_t(size)) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd < 0) {
        errors::setFromErrno(errno);
        return nullptr;
    }
    struct stat st;
    const uint64_t actual = ::fstat(fd, &st) == 0 ? uint64_t(st.st_size) : size;
    const HANDLE handle = kernel::toHandle(kernel::addObject(std::make_shared<Mapping>(fd, actual)));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

LPVOID MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     SIZE_T dwNumberOfBytesToMap) {
    auto mapping = kernel::find<Mapping>(hFileMappingObject);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const uint64_t offset = (uint64_t(dwFileOffsetHigh) << 32) | dwFileOffsetLow;
    if (offset % uint64_t(::sysconf(_SC_PAGESIZE)) != 0 || offset >= mapping->size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const uint64_t length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : mapping->size() - offset;
    if (length > mapping->size() - offset) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const bool writes = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    void* view = ::mmap(nullptr, length, PROT_READ | (writes ? PROT_WRITE : 0), MAP_SHARED, mapping->fd(), off_t(offset));
    if (view == MAP_FAILED) {
        errors::setFromErrno(errno);
        return nullptr;
    }
    Views& v = views();
    std::lock_guard lock(v.mutex);
    v.lengths[view] = length;
    return view;
}

BOOL UnmapViewOfFile(LPCVOID lpBaseAddress) {
    size_t length;
    {
        Views& v = views();
        std::lock_guard lock(v.mutex);
        auto it = v.lengths.find(lpBaseAddress);
        if (it == v.lengths.end()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        length = it->second;
        v.lengths.erase(it);
    }
    ::munmap(const_cast<void*>(lpBaseAddress), length);
    return TRUE;
}
