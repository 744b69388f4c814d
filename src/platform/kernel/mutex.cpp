// Named mutexes as single-instance markers between the processes of one user. A name is a lock
// file in the user's private folder, held with flock for the life of the handle: a second
// process finds it held and is told ERROR_ALREADY_EXISTS, and a copy that was killed leaves no
// hold behind, because the kernel drops the lock with the process. Ownership as a
// synchronisation primitive is not needed by the program and is only recorded.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/single_instance.h"
#include "platform/win32.h"

namespace platform::mutex {
namespace {

class Mutex : public kernel::Object {
public:
    explicit Mutex(int lockFd = -1) : lockFd_(lockFd) {}
    ~Mutex() override {
        server_.reset();  // stop answering before the name is free for the next copy
        if (lockFd_ >= 0) ::close(lockFd_);
    }
    void serve(std::unique_ptr<instance::Server> server) { server_ = std::move(server); }

private:
    int lockFd_;
    std::unique_ptr<instance::Server> server_;
};

// Opens the lock file, refusing anything that is not a private regular file of this user.
int openLockFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
        ::close(fd);
        errno = EACCES;
        return -1;
    }
    if ((st.st_mode & 0777) != 0600) ::fchmod(fd, 0600);
    return fd;
}

}  // namespace
}  // namespace platform::mutex

using namespace platform;

HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName) {
    if (!lpName || !*lpName) {
        SetLastError(ERROR_SUCCESS);
        return kernel::toHandle(kernel::addObject(std::make_shared<mutex::Mutex>()));
    }
    const std::string folder = instance::runtimeFolder();
    if (folder.empty()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    const int fd = mutex::openLockFile(folder + "/" + instance::safeName(lpName) + ".lock");
    if (fd < 0) {
        errors::setFromErrno(errno);
        return nullptr;
    }
    auto object = std::make_shared<mutex::Mutex>(fd);
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    DWORD error = ERROR_SUCCESS;
    if (rc == 0) {
        object->serve(instance::startServer(folder, lpName));
    } else if (errno == EWOULDBLOCK) {
        instance::rememberExistingMutex(folder, lpName);
        error = ERROR_ALREADY_EXISTS;
    } else {
        errors::setFromErrno(errno);
        return nullptr;
    }
    const HANDLE handle = kernel::toHandle(kernel::addObject(std::move(object)));
    SetLastError(error);
    return handle;
}

BOOL ReleaseMutex(HANDLE hMutex) {
    if (!kernel::find<mutex::Mutex>(hMutex)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
