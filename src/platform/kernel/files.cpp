// Open files behind HFILE and HANDLE, on POSIX descriptors. Share modes become advisory flock
// locks, which is what they mean between copies of this program: a reader that denies writers
// takes a shared lock, anything that writes while denying others, or denies readers, takes an
// exclusive one, and an open that would break another process's lock fails as a sharing
// violation instead of waiting. Modes that deny nothing take no lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/name_match.h"
#include "platform/kernel/short_names.h"
#include "platform/kernel/service_reset.h"
#include "platform/win32.h"

namespace platform::files {
namespace {

// Read by every thread that writes files (the page writer too).
std::atomic<bool> writesRefused{false};
// The hook puts the flag back to its starting value, so a refusal does not outlast a reset;
// resetCheck below does the same for the guard's question.
ServiceReset resetHook([] { writesRefused = false; });

// What the data folder's guard asks before every change in the folder (see checkBeforeWrites).
struct WriteCheck {
    // Guards stillOurs and stays held while the question runs. The mutex is not recursive, so the
    // callback must not itself open for writing, rename, delete or call checkBeforeWrites: it
    // would wait for itself.
    std::mutex mutex;
    std::function<bool()> stillOurs;
};
WriteCheck& writeCheck() {
    static WriteCheck& c = *new WriteCheck;  // the page writer may still write as the program exits
    return c;
}
ServiceReset resetCheck([] {
    std::lock_guard lock(writeCheck().mutex);
    writeCheck().stillOurs = nullptr;
});

// The gate in front of changes by name. The flag is looked at first, so the guard is not asked
// when writes are refused anyway. On true the last error already tells which of the two said no,
// and callers just return their failure value.
bool refused() {
    if (writesRefused) {
        SetLastError(ERROR_FILE_READ_ONLY);
        return true;
    }
    WriteCheck& c = writeCheck();
    std::lock_guard lock(c.mutex);
    if (c.stillOurs && !c.stillOurs()) {
        SetLastError(ERROR_SHARING_VIOLATION);
        return true;
    }
    return false;
}

// Sole owner of one descriptor. The handle table and any call in progress share it through
// shared_ptr, so closing a handle on one thread does not pull the descriptor away from a read on
// another. When the last reference goes the descriptor is closed, which also gives up the flock
// lock taken through it.
class File : public kernel::Object {
public:
    explicit File(int fd) : fd_(fd) {}
    ~File() override { ::close(fd_); }
    int fd() const { return fd_; }

private:
    int fd_;
};

enum class Lock { None, Shared, Exclusive };

// The order of the tests matters: denying readers outranks everything else. Reading with only
// FILE_SHARE_READ gives Shared, so several such readers coexist; writing with the same share mode
// gives Exclusive; share mode 0 gives Exclusive even for a reader. An open that ends up with None
// is not stopped by locks others hold, since flock only binds those who ask for a lock.
Lock lockFor(bool writes, bool othersMayRead, bool othersMayWrite) {
    if (othersMayRead && othersMayWrite) return Lock::None;
    if (!othersMayRead) return Lock::Exclusive;
    return writes ? Lock::Exclusive : Lock::Shared;
}

enum class Disposition { CreateNew, CreateAlways, OpenExisting, OpenAlways, TruncateExisting };

struct Opened {
    uintptr_t handle = 0;  // 0 when the open failed (the thread's last error says why)
    // Set when the file was there before the open; CreateFileA turns it into ERROR_ALREADY_EXISTS.
    // It means something only beside a nonzero handle.
    bool existed = false;
};

// The one way by which a name becomes an open file. The steps run from harmless to destructive:
// refusal check, open, file type, lock, and only then emptying the file and handing out a handle.
// A failure at any step leaves an existing file's contents alone.
Opened openFile(const char* name, bool reads, bool writes, Lock lock, Disposition how) {
    if (!name || !*name) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return {};
    }
    // A plain read of an existing file skips the gate, so reading goes on working while writes are
    // refused. Creating counts as a change even when only read access was asked for.
    if ((writes || how != Disposition::OpenExisting) && refused()) return {};
    // A test backend rehearses a full or read-only disk here; the real one never fails an open.
    if (int err = writes && hasBackend() ? backend().failsFileWrite() : 0) {
        errors::setFromErrno(err);
        return {};
    }
    const std::string p = path::resolve(name);
    // With neither access asked for, the file is still opened read-only, because POSIX has no mode
    // for no access.
    int access = reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    // ftruncate needs a descriptor open for writing, so the two modes that empty a file get write
    // access even when the caller asked only to read.
    if ((how == Disposition::TruncateExisting || how == Disposition::CreateAlways) && !writes) access = O_RDWR;
    // A pipe or device opened by name would wait for a writer or read without end: the open
    // never waits, and anything that is not a plain file is refused once it is open. Whatever
    // writes or creates never goes through a link at the name, wherever that link points.
    access |= O_CLOEXEC | O_NONBLOCK;
    // O_NOFOLLOW covers the last part of the path only; links among the folders above it are still
    // followed, and so is a link opened purely for reading.
    if (writes || how != Disposition::OpenExisting) access |= O_NOFOLLOW;

    int fd = -1;
    bool existed = true;
    switch (how) {
    case Disposition::OpenExisting:
    // No O_CREAT, so a missing file is an error for both. O_TRUNC is left out on purpose: it would
    // empty the file before the lock is held.
    case Disposition::TruncateExisting: fd = ::open(p.c_str(), access); break;
    case Disposition::CreateNew:
        // O_EXCL makes the check and the creation one step, so of two programs creating the same
        // name only one succeeds. The 0666 is cut down by the umask.
        fd = ::open(p.c_str(), access | O_CREAT | O_EXCL, 0666);
        existed = false;
        break;
    case Disposition::CreateAlways:
    case Disposition::OpenAlways:
        // Trying an exclusive create first is how the code learns whether the file was already
        // there. EEXIST leads to a second open without O_CREAT and leaves existed true; any other
        // error falls through to the failure below.
        fd = ::open(p.c_str(), access | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            existed = false;
        } else if (errno == EEXIST) {
            fd = ::open(p.c_str(), access);
        }
        break;
    }
    if (fd < 0) {
        errors::setFromErrno(errno);
        return {};
    }
    // From here the File owns fd, so every early return below closes it, and drops the lock if one
    // was taken.
    auto file = std::make_shared<File>(fd);

    struct stat st;
    // The check is made on the descriptor, not the name, so it judges the very file that was
    // opened. A folder can be opened read-only by ::open and is turned away here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return {};
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (lock != Lock::None) {
        // LOCK_NB turns a conflict into EWOULDBLOCK at once. A flock lock belongs to the open and
        // not to the process, so a second conflicting open within this program fails the same way.
        const int op = (lock == Lock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
        int rc;
        do {
            rc = ::flock(fd, op);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            SetLastError(errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : errors::fromErrno(errno));
            return {};
        }
    }
    // Truncated only once the lock is ours, so a file another copy is reading is left whole.
    if (existed && (how == Disposition::CreateAlways || how == Disposition::TruncateExisting) &&
        ::ftruncate(fd, 0) != 0) {
        errors::setFromErrno(errno);
        return {};
    }
    return {kernel::addObject(std::move(file)), existed};
}

// A handle of another kind of object, such as a mutex, fails here just like an unknown one.
// Callers keep the returned pointer for as long as they use fd().
std::shared_ptr<File> fileOf(uintptr_t handle) {
    auto file = kernel::find<File>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Reads until count bytes are in or the file ends; -1 only when an error came before any byte.
int64_t readFully(int fd, void* buffer, uint64_t count) {
    // One read may bring less than was asked, notably from a pipe. For a count of 100 where the
    // first read gives 60, the next one asks for 40 at buffer + 60. A count of 0 returns 0 without
    // reading.
    uint64_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + done, count - done);
        if (n > 0) {
            done += uint64_t(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            errors::setFromErrno(errno);
            // Bytes already read have left the descriptor and must reach the caller, so they are
            // reported as a short count instead of an error.
            return done ? int64_t(done) : -1;
        }
    }
    return int64_t(done);
}

// Writes until count bytes are out; fewer come back when the disk filled up part way, -1 when
// nothing could be written.
int64_t writeFully(int fd, const void* buffer, uint64_t count) {
    // If 1000 bytes are asked for and the disk takes 600 before failing, the result is 600 with
    // the last error set. The caller has to compare the count with what it asked for.
    uint64_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd, static_cast<const char*>(buffer) + done, count - done);
        if (n > 0) {
            done += uint64_t(n);
        } else if (n == 0) {
            SetLastError(ERROR_DISK_FULL);
            break;
        } else if (errno != EINTR) {
            errors::setFromErrno(errno);
            return done ? int64_t(done) : -1;
        }
    }
    return int64_t(done);
}

// Table values stay below INT_MAX, so the cast to HFILE loses nothing; 0 stands for a failed open
// and becomes HFILE_ERROR.
HFILE toHFILE(uintptr_t handle) { return handle ? HFILE(handle) : HFILE_ERROR; }

// HFILE_ERROR and other values that are not positive become 0, which the table never hands out, so
// using the result of a failed open ends as ERROR_INVALID_HANDLE.
uintptr_t fromHFILE(HFILE file) { return file > 0 ? uintptr_t(file) : 0; }

// A rename is recorded in the folder, so syncing the file alone would not make the new name last
// through a power cut. "a/b" syncs "a", "/b" syncs "/", and "b" syncs ".". This is best effort:
// failures are not reported.
void syncFolderOf(const std::string& p) {
    const size_t slash = p.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void syncFile(const std::string& p) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// The flag is consulted when a file is opened, renamed or deleted, not when bytes are written, so
// handles already open for writing keep working.
void refuseWrites(bool refuse) { writesRefused = refuse; }

// Waits for a question being asked on another thread, so once this returns the previous callback
// is no longer running.
void checkBeforeWrites(std::function<bool()> stillOurs) {
    std::lock_guard lock(writeCheck().mutex);
    writeCheck().stillOurs = std::move(stillOurs);
}

}  // namespace platform::files

using namespace platform;
using namespace platform::files;

// The low two bits choose the access and bits 4 to 6 the sharing. OF_READWRITE |
// OF_SHARE_DENY_WRITE is 0x22: access 2 both reads and writes, 0x20 denies writers, and lockFor
// answers Exclusive.
HFILE _lopen(LPCSTR lpPathName, int iReadWrite) {
    const int access = iReadWrite & 3;
    const bool reads = access != OF_WRITE;
    const bool writes = access != OF_READ;
    bool othersMayRead = true, othersMayWrite = true;
    switch (iReadWrite & 0x70) {
    case OF_SHARE_EXCLUSIVE: othersMayRead = othersMayWrite = false; break;
    case OF_SHARE_DENY_WRITE: othersMayWrite = false; break;
    case OF_SHARE_DENY_READ: othersMayRead = false; break;
    default: break;
    }
    return toHFILE(openFile(lpPathName, reads, writes, lockFor(writes, othersMayRead, othersMayWrite),
                            Disposition::OpenExisting).handle);
}

// An existing file is emptied, but only after the exclusive lock is won; if another copy holds a
// lock on it, the call fails and the contents stay.
HFILE _lcreat(LPCSTR lpPathName, int iAttribute) {
    return toHFILE(openFile(lpPathName, true, true, Lock::Exclusive, Disposition::CreateAlways).handle);
}

// End of file shows as a count below uBytes, down to 0; only HFILE_ERROR means failure.
UINT _lread(HFILE hFile, LPVOID lpBuffer, UINT uBytes) {
    auto file = fileOf(fromHFILE(hFile));
    if (!file) return UINT(HFILE_ERROR);
    const int64_t n = readFully(file->fd(), lpBuffer, uBytes);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _hread(HFILE hFile, LPVOID lpBuffer, LONG lBytes) {
    auto file = fileOf(fromHFILE(hFile));
    if (!file) return HFILE_ERROR;
    // A negative length has to be stopped before the cast: -1 would become the largest 64-bit
    // count.
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const int64_t n = readFully(file->fd(), lpBuffer, uint64_t(lBytes));
    return n < 0 ? HFILE_ERROR : LONG(n);
}

// A short count is returned as it is when the disk fills part way, so the caller must compare it
// with uBytes. WriteFile reports the same case as FALSE.
UINT _lwrite(HFILE hFile, LPCSTR lpBuffer, UINT uBytes) {
    auto file = fileOf(fromHFILE(hFile));
    if (!file) return UINT(HFILE_ERROR);
    const int64_t n = writeFully(file->fd(), lpBuffer, uBytes);
    return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _hwrite(HFILE hFile, LPCSTR lpBuffer, LONG lBytes) {
    auto file = fileOf(fromHFILE(hFile));
    if (!file) return HFILE_ERROR;
    if (lBytes < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    const int64_t n = writeFully(file->fd(), lpBuffer, uint64_t(lBytes));
    return n < 0 ? HFILE_ERROR : LONG(n);
}

LONG _llseek(HFILE hFile, LONG lOffset, int iOrigin) {
    auto file = fileOf(fromHFILE(hFile));
    if (!file) return HFILE_ERROR;
    // Any origin other than FILE_CURRENT and FILE_END counts from the start of the file.
    const int whence = iOrigin == FILE_CURRENT ? SEEK_CUR : iOrigin == FILE_END ? SEEK_END : SEEK_SET;
    const off_t at = ::lseek(file->fd(), lOffset, whence);
    if (at < 0) {
        errors::setFromErrno(errno);
        return HFILE_ERROR;
    }
    if (at > LONG_MAX) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    return LONG(at);
}

// The lookup comes first so that only files can be closed this way; the handle of a mutex or
// mapping is refused and stays open. CloseHandle makes no such distinction.
HFILE _lclose(HFILE hFile) {
    const uintptr_t handle = fromHFILE(hFile);
    if (!fileOf(handle) || !kernel::removeObject(handle)) return HFILE_ERROR;
    return 0;
}

HANDLE CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                   LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                   DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    Disposition how;
    switch (dwCreationDisposition) {
    case CREATE_NEW: how = Disposition::CreateNew; break;
    case CREATE_ALWAYS: how = Disposition::CreateAlways; break;
    case OPEN_EXISTING: how = Disposition::OpenExisting; break;
    case OPEN_ALWAYS: how = Disposition::OpenAlways; break;
    case TRUNCATE_EXISTING: how = Disposition::TruncateExisting; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    const bool reads = (dwDesiredAccess & GENERIC_READ) != 0;
    const bool writes = (dwDesiredAccess & GENERIC_WRITE) != 0;
    // Each share bit that is missing denies that access to others, so a share mode of 0 denies
    // both.
    const Lock lock = lockFor(writes, dwShareMode & FILE_SHARE_READ, dwShareMode & FILE_SHARE_WRITE);
    const Opened opened = openFile(lpFileName, reads, writes, lock, how);
    if (!opened.handle) return INVALID_HANDLE_VALUE;
    const bool reportExisting = opened.existed && (how == Disposition::CreateAlways || how == Disposition::OpenAlways);
    // The last error is set on success too: with CREATE_ALWAYS or OPEN_ALWAYS it is how the caller
    // learns that the file was already there. It must come after openFile, whose steps may leave
    // another value behind.
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return kernel::toHandle(opened.handle);
}

namespace platform::files {
// Unlike openFile this checks no file type and takes no lock, which is what lets a pipe in.
uintptr_t adoptDescriptor(int fd) { return kernel::addObject(std::make_shared<File>(fd)); }
// Uses find rather than fileOf, so asking about a foreign handle leaves the last error alone. The
// number is only lent: it is good for as long as the handle stays open.
int descriptorOf(uintptr_t handle) {
    auto file = kernel::find<File>(handle);
    return file ? file->fd() : -1;
}
}  // namespace platform::files

BOOL ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
              LPVOID lpOverlapped) {
    // Cleared first, so every failure below reports 0 bytes.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto file = fileOf(kernel::fromHandle(hFile));
    if (!file) return FALSE;
    // End of file is success with a short count, possibly 0. On a pipe this waits until the full
    // count has arrived or the writing end is closed.
    const int64_t n = readFully(file->fd(), lpBuffer, nNumberOfBytesToRead);
    if (n < 0) return FALSE;
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = DWORD(n);
    return TRUE;
}

BOOL WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite, LPDWORD lpNumberOfBytesWritten,
               LPVOID lpOverlapped) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto file = fileOf(kernel::fromHandle(hFile));
    if (!file) return FALSE;
    const int64_t n = writeFully(file->fd(), lpBuffer, nNumberOfBytesToWrite);
    if (n < 0) return FALSE;
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = DWORD(n);
    // A partial write fails, yet the count stored above still tells how much went out: 600 of 1000
    // bytes gives FALSE with 600.
    return DWORD(n) == nNumberOfBytesToWrite;
}

BOOL FlushFileBuffers(HANDLE hFile) {
    auto file = fileOf(kernel::fromHandle(hFile));
    if (!file) return FALSE;
    if (::fsync(file->fd()) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE hFile, LONG lDistanceToMove, LONG* lpDistanceToMoveHigh, DWORD dwMoveMethod) {
    auto file = fileOf(kernel::fromHandle(hFile));
    if (!file) return INVALID_SET_FILE_POINTER;
    // With a high part, the two halves form one signed 64-bit distance; the uint32_t casts keep a
    // negative low half from spreading into the high one. High 1 and low 16 make 4294967312.
    // Without a high part, the low value keeps its own sign, so -1 moves back one byte.
    const int64_t distance = lpDistanceToMoveHigh
                                 ? int64_t((uint64_t(uint32_t(*lpDistanceToMoveHigh)) << 32) | uint32_t(lDistanceToMove))
                                 : int64_t(lDistanceToMove);
    const int whence = dwMoveMethod == FILE_CURRENT ? SEEK_CUR : dwMoveMethod == FILE_END ? SEEK_END : SEEK_SET;
    const off_t at = ::lseek(file->fd(), off_t(distance), whence);
    if (at < 0) {
        SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : errors::fromErrno(errno));
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = LONG(uint64_t(at) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so callers tell success
    // from failure by this cleared error.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(at));
}

DWORD GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    auto file = fileOf(kernel::fromHandle(hFile));
    if (!file) return INVALID_FILE_SIZE;
    struct stat st;
    if (::fstat(file->fd(), &st) != 0) {
        errors::setFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    // A file of 5368709120 bytes gives 1 here and 1073741824 as the result. The last error is
    // cleared for the same reason as in SetFilePointer.
    if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(st.st_size));
}

// Works for any object in the table, not just files. The object itself lives on until calls still
// using it have finished.
BOOL CloseHandle(HANDLE hObject) {
    if (!kernel::removeObject(kernel::fromHandle(hObject))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (refused()) return FALSE;
    const std::string from = path::resolve(lpExistingFileName);
    std::string to = path::resolve(lpNewFileName);
    struct stat fromStat, toStat;
    // lstat looks at a link itself, which is also what rename moves.
    if (::lstat(from.c_str(), &fromStat) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    const bool targetExists = ::lstat(to.c_str(), &toStat) == 0;
    // Same device and inode means both names reached one file, so it must not be treated as a
    // target in the way.
    if (targetExists && toStat.st_dev == fromStat.st_dev && toStat.st_ino == fromStat.st_ino) {
        // The new name only changes the case of the old one: rename to the spelling asked for.
        std::string spelled = lpNewFileName;
        for (char& c : spelled) {
            if (c == '\\') c = '/';
        }
        const size_t slash = to.rfind('/');
        const size_t spelledSlash = spelled.rfind('/');
        // The folder comes from the resolved path and the last part from the caller's spelling. If
        // to is "/data/save.dat" and the caller wrote "SAVE.DAT", the result is "/data/SAVE.DAT".
        to = (slash == std::string::npos ? std::string() : to.substr(0, slash + 1)) +
             (spelledSlash == std::string::npos ? spelled : spelled.substr(spelledSlash + 1));
        if (to == from) return TRUE;
    } else if (targetExists && !(dwFlags & MOVEFILE_REPLACE_EXISTING)) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // The contents go to disk before the rename, so that after a crash the new name does not stand
    // for data that was never written.
    if (dwFlags & MOVEFILE_WRITE_THROUGH) syncFile(from);
    int rc;
    if (dwFlags & MOVEFILE_REPLACE_EXISTING) {
        rc = ::rename(from.c_str(), to.c_str());
    } else {
        // The kernel itself refuses an existing target, which covers a file that appeared after
        // the lstat above. Where the kernel or file system lacks this flag, the plain rename is
        // used and the lstat check is what protects the target.
        rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(from.c_str(), to.c_str());
    }
    if (rc != 0) {
        // A move between file systems is reported, not replaced by a copy.
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS
                     : errno == EXDEV ? ERROR_NOT_SAME_DEVICE
                                      : errors::fromErrno(errno));
        return FALSE;
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH) syncFolderOf(to);
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    const std::string p = path::resolve(lpPathName);
    // Makes one level only: a missing parent folder is an error. An existing entry of any kind at
    // the name gives ERROR_ALREADY_EXISTS.
    if (::mkdir(p.c_str(), 0755) != 0) {
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : errors::fromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL ReplaceFileA(LPCSTR lpReplacedFileName, LPCSTR lpReplacementFileName, LPCSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID, LPVOID) {
    // No backup copy is made here, so asking for one is refused before anything changes.
    if (!lpReplacedFileName || !lpReplacementFileName || lpBackupFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (refused()) return FALSE;
    const std::string replaced = path::resolve(lpReplacedFileName);
    const std::string replacement = path::resolve(lpReplacementFileName);
    struct stat was;
    // The file to be replaced must exist, since its mode and owner are carried over to the
    // replacement.
    if (::stat(replaced.c_str(), &was) != 0) {
        SetLastError(errno == ENOENT ? ERROR_FILE_NOT_FOUND : errors::fromErrno(errno));
        return FALSE;
    }
    const int fd = ::open(replacement.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    // Who may read and change the file stays as it was; the owner only where we may set it.
    ::fchmod(fd, was.st_mode & 07777);
    // Only root may normally give a file away, so others skip this. The result is deliberately
    // dropped; the (void)! keeps the compiler from warning about it.
    if (::geteuid() == 0) (void)!::fchown(fd, was.st_uid, was.st_gid);
    if (dwReplaceFlags & REPLACEFILE_WRITE_THROUGH) ::fsync(fd);
    ::close(fd);
    // Rename swaps the file in one step, so readers find either the old contents or the new under
    // the name. Mode, owner and sync are dealt with before it, while the replacement still has its
    // own name.
    if (::rename(replacement.c_str(), replaced.c_str()) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    if (dwReplaceFlags & REPLACEFILE_WRITE_THROUGH) syncFolderOf(replaced);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR lpFileName) {
    if (refused()) return FALSE;
    const std::string p = path::resolve(lpFileName);
    struct stat st;
    // lstat and unlink both act on a link itself, so deleting one leaves the file it points to.
    if (::lstat(p.c_str(), &st) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    if (S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (::unlink(p.c_str()) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

UINT GetTempFileNameA(LPCSTR lpPathName, LPCSTR lpPrefixString, UINT uUnique, LPSTR lpTempFileName) {
    if (!lpPathName || !lpPrefixString || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = lpPathName;
    if (folder.empty()) folder = ".";
    if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
    const std::string prefix = std::string(lpPrefixString).substr(0, 3);
    // The 8 is four hex digits plus ".TMP". Folder and prefix of 251 characters reach 259 and
    // leave room for the closing zero within MAX_PATH (260); 252 is refused.
    if (folder.size() + prefix.size() + 8 >= MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    auto nameFor = [&](UINT n) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%X", n & 0xFFFF);
        std::strcpy(lpTempFileName, (folder + prefix + digits + ".TMP").c_str());
    };
    // With a number given, only the name is built: nothing is created and no check is made that it
    // is free.
    if (uUnique) {
        nameFor(uUnique);
        return uUnique & 0xFFFF;
    }
    // Made here, so the name is ours: a file or link already at a name is passed over.
    UINT start = UINT(::getpid() ^ ::time(nullptr)) & 0xFFFF;
    for (UINT i = 0; i < 0x10000; ++i) {
        // 0 is the failure result, so it is never used as a number: starting at 0xFFFF, the next
        // try would wrap to 0 and uses 1 instead.
        const UINT n = ((start + i) & 0xFFFF) ? (start + i) & 0xFFFF : 1;
        nameFor(n);
        // CREATE_NEW checks and claims the name in one step. The empty file stays behind after
        // CloseHandle and keeps the name taken.
        HANDLE h = CreateFileA(lpTempFileName, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            return n;
        }
        // Only a taken name is worth another try; a missing folder or refused writes would fail
        // alike for all 65536 numbers. This relies on openFile reporting EEXIST as
        // ERROR_FILE_EXISTS.
        if (GetLastError() != ERROR_FILE_EXISTS) return 0;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    // With a null buffer getcwd allocates the string with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> cwd(::getcwd(nullptr, 0), std::free);
    if (!cwd) {
        errors::setFromErrno(errno);
        return 0;
    }
    std::string spelled;
    if (!path::toProgramPath(cwd.get(), spelled)) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const size_t length = spelled.size();
    // The two results count differently. For a path of 7 characters, a buffer of 7 is too small
    // and the answer is 8, the size needed with the closing zero; a buffer of 8 is filled and the
    // answer is 7.
    if (!lpBuffer || nBufferLength <= length) return DWORD(length + 1);
    std::memcpy(lpBuffer, spelled.c_str(), length + 1);
    return DWORD(length);
}
