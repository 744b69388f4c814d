// The user's data folder, filled in from the installed data (see data_folder.h).
#include "platform/kernel/data_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

#include "platform/kernel/file_place.h"
#include "platform/kernel/files.h"
#include "platform/kernel/language.h"
#include "platform/kernel/name_match.h"
#include "platform/kernel/service_reset.h"
#include "platform/kernel/single_instance.h"

namespace platform::datafolder {
namespace {

// The temporary names of copies under way begin with this; a leftover of a crash is removed
// at the next start once it is old enough not to belong to a copy starting at the same time.
constexpr const char* kCopyPrefix = ".tintwell-copy-";
constexpr time_t kStaleSeconds = 60;

bool isFolder(const std::string& p) {
    struct stat st;
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parentOf(const std::string& p) {
    const size_t slash = p.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : p.substr(0, slash);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd pw, *found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

struct Listing {
    std::vector<std::string> names;  // regular files, hidden ones left out
    bool ok = false;
};

Listing listFiles(const std::string& folder) {
    Listing l;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return l;
    l.ok = true;
    while (dirent* e = ::readdir(dir.get())) {
        if (e->d_name[0] == '.') continue;
        struct stat st;
        const std::string p = folder + "/" + e->d_name;
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) l.names.push_back(e->d_name);
    }
    return l;
}

bool hasInAnyCase(const std::vector<std::string>& names, const std::string& name) {
    for (const auto& n : names)
        if (path::sameIgnoringCase(n, name)) return true;
    return false;
}

void removeStaleCopies(const std::string& folder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const time_t now = std::time(nullptr);
    while (dirent* e = ::readdir(dir.get())) {
        if (std::strncmp(e->d_name, kCopyPrefix, std::strlen(kCopyPrefix)) != 0) continue;
        const std::string p = folder + "/" + e->d_name;
        struct stat st;
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleSeconds)
            ::unlink(p.c_str());
    }
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Copies one file under a temporary name, then links it to its own name, which fails rather
// than replace a file that appeared meanwhile. Returns 0 or an errno value.
int copyOne(const std::string& from, const std::string& folder, const std::string& name) {
    // Never waits on a pipe that took the file's place since the folder was listed.
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0) return errno;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return EINVAL;
    }
    std::string temp = folder + "/" + kCopyPrefix + name + ".XXXXXX";
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return err;
    }
    int err = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0) break;
        if (!writeAll(out, buffer, size_t(n))) {
            err = errno ? errno : EIO;
            break;
        }
    }
    ::close(in);
    if (!err && ::fchmod(out, files::newFileMode()) != 0) err = errno;
    if (!err && ::fsync(out) != 0) err = errno;
    if (::close(out) != 0 && !err) err = errno;
    if (!err && ::link(temp.c_str(), (folder + "/" + name).c_str()) != 0) err = errno;
    ::unlink(temp.c_str());
    if (err == EEXIST) return 0;  // someone else put it there first: theirs stays
    if (!err) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return err;
}

bool holdsChildsWork(const std::string& folder, const IsChildsWork& isChildsWork) {
    for (const auto& n : listFiles(folder).names)
        if (isChildsWork && isChildsWork(n)) return true;
    return false;
}

// Why a file call failed, in the family's language: the reasons a parent can act on in our own
// words, any other in the system's.
std::string reason(int err) {
    switch (err) {
        case EACCES:
        case EPERM: return language::translate("platform", "permission denied");
        case EROFS: return language::translate("platform", "the disk is read-only");
        case ENOSPC:
        case EDQUOT: return language::translate("platform", "the disk is full");
        case ENOENT: return language::translate("platform", "a folder on the way is missing");
        case ENOTDIR: return language::translate("platform", "a part of the path is not a folder");
        default: return std::strerror(err);
    }
}

// The guard of the folder. Its lock is taken on the folder's own descriptor: nothing done to
// the files inside the folder (the lock file removed, or a pipe, a link or a folder put in its
// place) can take it from the copy that holds it or give a second copy one of its own, and a
// folder that may only be read is locked all the same.
//
// A network home needs more. NFS turns flock into a POSIX lock on the server, which needs a
// descriptor open for writing, and a folder cannot be opened for writing: there the lock on the
// folder is refused, or holds only on this machine. So the lock file is locked too, through a
// read-write descriptor, which the server does lock for every machine; and where the folder's
// lock does not hold for every machine (the folder could not be locked, or it is on a network
// file system) the lock file is checked by device and inode before every change in the folder.
// A lock file found gone or replaced is made and locked afresh; when another copy has taken it
// meanwhile, this copy changes nothing any more. On a local disk the folder's lock decides, and
// the lock file (and the folder's own attribute) only names the machine and the runtime folder
// of the copy that holds it, so that a second copy can hand over to it.
enum class Lock { Ours, Held, Refused };

Lock lockExclusive(int fd) {
    if (fd < 0) return Lock::Refused;
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) return Lock::Ours;
    return errno == EWOULDBLOCK ? Lock::Held : Lock::Refused;
}

// The file systems on which a lock taken here may not be seen by another machine.
std::atomic<bool> gAsNetwork{false};
const ServiceReset kResetAsNetwork([] { gAsNetwork = false; });

bool onNetwork(int fd) {
    if (gAsNetwork) return true;
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x5346414FUL:  // AFS
        return true;
    default: return false;
    }
}

struct Guard {
    std::mutex mutex;
    std::string folder;
    int folderFd = -1;
    int fileFd = -1;      // the lock file, locked (or -1 where there is none to lock)
    dev_t fileDev = 0;
    ino_t fileIno = 0;
    bool checkFile = false;
};
Guard& gGuard() {
    static Guard& g = *new Guard;  // asked from the page writer's thread until the process ends
    return g;
}

std::string hostName() {
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return host;
}

std::string guardText() { return "host=" + hostName() + "\nruntime=" + instance::runtimeFolder() + "\n"; }

// The value of "name=" in the guard's text; empty when it has none.
std::string valueIn(const std::string& text, const std::string& name) {
    const std::string key = name + "=";
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (text.compare(at, key.size(), key) == 0) return text.substr(at + key.size(), end - at - key.size());
        at = end + 1;
    }
    return {};
}

// The lock file, opened without following a link and without waiting on a pipe; -1 when it is
// not a plain file (or cannot be made).
int openLockFile(const std::string& path, bool create) {
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | flags | (create ? O_CREAT : 0), 0600);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | flags);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

// Who holds the folder is also written on the folder itself (an extended attribute, where the
// file system keeps them), so that a second copy finds the holder to hand over to even when the
// lock file has been removed or replaced.
constexpr const char* kHolderAttribute = "user.tintwell.holder";

void sayWhoHolds(int fd) {
    const std::string text = guardText();
    if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, text.data(), text.size(), 0);
}

// The runtime folder the guard's holder names, when it runs on this machine: as the lock file
// says, else as the folder says.
std::string holderRuntime(int fileFd, int folderFd) {
    char text[1024];
    ssize_t n = fileFd >= 0 ? ::pread(fileFd, text, sizeof text - 1, 0) : -1;
    std::string said(text, n > 0 ? size_t(n) : 0);
    if (valueIn(said, "host").empty()) {
        n = ::fgetxattr(folderFd, kHolderAttribute, text, sizeof text - 1);
        said.assign(text, n > 0 ? size_t(n) : 0);
    }
    return valueIn(said, "host") == hostName() ? valueIn(said, "runtime") : std::string();
}

void release(Guard& g) {
    if (g.fileFd >= 0) ::close(g.fileFd);
    if (g.folderFd >= 0) ::close(g.folderFd);
    g.folder.clear();
    g.folderFd = g.fileFd = -1;
    g.checkFile = false;
}

void keepFile(Guard& g, int fd) {
    struct stat st;
    g.fileFd = fd;
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        g.fileDev = st.st_dev;
        g.fileIno = st.st_ino;
    }
}

// Before a change in the folder, where the lock file is what keeps other machines out.
bool stillOurs() {
    Guard& g = gGuard();
    std::lock_guard lock(g.mutex);
    if (!g.checkFile || g.folder.empty()) return true;
    const std::string path = g.folder + "/" + kGuardName;
    struct stat st;
    if (g.fileFd >= 0 && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == g.fileDev &&
        st.st_ino == g.fileIno)
        return true;
    // Gone or replaced: ours again only if no other copy has locked a new one meanwhile.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (lockExclusive(fd) != Lock::Ours) {
        if (fd >= 0) ::close(fd);
        return false;
    }
    if (g.fileFd >= 0) ::close(g.fileFd);
    keepFile(g, fd);
    sayWhoHolds(fd);
    return true;
}

}  // namespace

void treatAsNetwork(bool network) { gAsNetwork = network; }

Guarded guard(const std::string& folder) {
    Guarded g;
    Guard& held = gGuard();
    {
        std::lock_guard lock(held.mutex);
        if (!held.folder.empty() && held.folder == folder) {
            g.taken = true;
            return g;
        }
        release(held);
    }
    files::checkBeforeWrites(nullptr);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return g;
    const std::string path = folder + "/" + kGuardName;
    const Lock onFolder = lockExclusive(folderFd);
    // Where the folder can be written a missing lock file is made; a read-only folder's is only
    // read (and locked where it can be).
    const int fileFd = onFolder == Lock::Held ? openLockFile(path, false) : openLockFile(path, true);
    const Lock onFile = onFolder == Lock::Held ? Lock::Refused : lockExclusive(fileFd);
    if (onFolder == Lock::Held || onFile == Lock::Held) {
        g.held = true;
        g.ownerRuntimeFolder = holderRuntime(fileFd, folderFd);
    } else if (onFile == Lock::Ours || (onFolder == Lock::Ours && !onNetwork(folderFd))) {
        // On a network a lock on the folder alone would let another machine's copy in.
        g.taken = true;
    }
    if (!g.taken) {
        if (fileFd >= 0) ::close(fileFd);
        ::close(folderFd);
        return g;
    }
    bool checkFile;
    {
        std::lock_guard lock(held.mutex);
        held.folder = folder;
        held.folderFd = folderFd;
        keepFile(held, onFile == Lock::Ours ? fileFd : -1);
        if (onFile != Lock::Ours && fileFd >= 0) ::close(fileFd);
        if (held.fileFd >= 0) sayWhoHolds(held.fileFd);
        const std::string text = guardText();
        (void)::fsetxattr(folderFd, kHolderAttribute, text.data(), text.size(), 0);
        checkFile = held.checkFile = onFolder != Lock::Ours || onNetwork(folderFd);
    }
    // Outside the guard's own lock: the file service holds its lock while it asks stillOurs.
    if (checkFile) files::checkBeforeWrites(stillOurs);
    return g;
}

std::string installedFolder(const std::string& exePath, const std::string& fromExe) {
    const std::string exeFolder = parentOf(exePath);
    std::string installed = fromExe.empty() || fromExe[0] == '/' ? fromExe : exeFolder + "/" + fromExe;
    // "<prefix>/games/../share/tintwell" read as "<prefix>/share/tintwell".
    for (size_t up; (up = installed.find("/../")) != std::string::npos && up > 0;)
        installed = parentOf(installed.substr(0, up)) + installed.substr(up + 3);
    if (isFolder(installed)) return installed;
    if (isFolder(exeFolder + "/data")) return exeFolder + "/data";
    return {};
}

std::string dataHome() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return dataHome;
    const std::string home = homeFolder();
    if (home.empty()) return {};
    return (home == "/" ? std::string() : home) + "/.local/share";
}

std::string userFolder() {
    const std::string base = dataHome();
    return base.empty() ? base : base + "/tintwell";
}

std::string makeFolder(const std::string& folder) {
    if (folder.empty()) return "no folder was given";
    if (isFolder(folder)) return {};
    std::vector<std::string> missing;
    for (std::string p = folder; !p.empty() && p != "/" && !isFolder(p); p = parentOf(p)) missing.push_back(p);
    for (size_t i = missing.size(); i-- > 0;) {
        if (::mkdir(missing[i].c_str(), i == 0 ? 0755 : 0700) == 0) continue;
        const int err = errno;  // the check below would overwrite it
        if (isFolder(missing[i])) continue;
        if (err == EEXIST) return language::withArgument(language::translate("platform", "%s is not a folder"), missing[i]);
        return reason(err);
    }
    return {};
}

FillResult fillIn(const std::string& from, const std::string& to, const std::vector<std::string>& languages) {
    FillResult result;
    Listing source = listFiles(from), present = listFiles(to);
    if (!present.ok) {
        result.problem = reason(errno);
        return result;
    }
    removeStaleCopies(to);
    for (const auto& name : source.names) {
        if (hasInAnyCase(present.names, name)) continue;
        std::string source = from + "/" + name;
        for (const std::string& tag : languages) {
            // Tags are checked language tags (never "..", never a '/'), so this stays inside 'from'.
            if (language::isEnglish(tag)) break;
            if (language::tagOf(tag) != tag) continue;
            struct stat st;
            const std::string translated = from + "/" + tag + "/" + name;
            if (::stat(translated.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                source = translated;
                break;
            }
        }
        if (int err = copyOne(source, to, name)) {
            result.failedName = name;
            result.problem = reason(err);
            return result;
        }
        result.copied.push_back(name);
        present.names.push_back(name);
    }
    return result;
}

Entered enter(const std::string& exePath, const IsChildsWork& isChildsWork, const std::string& fromExe) {
    using language::translate;
    using language::withArgument;
    Entered e;
    const std::string installed = installedFolder(exePath, fromExe);
    const std::string user = userFolder();
    std::string problem = user.empty() ? translate("platform", "there is no home folder") : makeFolder(user);
    if (problem.empty() && ::access(user.c_str(), W_OK | X_OK) != 0) problem = reason(errno);

    bool inUse = false;
    // A folder that may only be read is guarded as well, so that a second copy hands over to
    // this one rather than run beside it.
    if (!user.empty() && isFolder(user)) {
        // Another copy works in this folder (from another login, or another runtime folder):
        // this one looks for it where it runs, to hand over as a second copy does, and
        // changes nothing of the child's meanwhile.
        const Guarded g = guard(user);
        inUse = g.held;
        if (inUse) {
            if (!g.ownerRuntimeFolder.empty()) instance::adoptRuntimeFolder(g.ownerRuntimeFolder);
            problem = "in use";
        } else if (!g.taken && problem.empty()) {
            problem = translate("platform", "the folder cannot be locked against a second copy");
        }
    }
    if (problem.empty()) {
        if (!installed.empty()) {
            FillResult fill = fillIn(installed, user, language::preferences());
            if (!fill.problem.empty())
                e.notice =
                    withArgument(translate("platform", "Tintwell could not copy %s into the folder of the child's pages:"),
                                 fill.failedName.empty() ? translate("platform", "its pages") : fill.failedName) +
                    "\n" + user + "\n(" + fill.problem + ").";
        }
        if (::chdir(user.c_str()) == 0) {
            e.folder = user;
            return e;
        }
        problem = reason(errno);
    }

    // Read-only from here: the child still sees pages, and nothing of theirs is touched.
    e.writable = false;
    files::refuseWrites(true);
    const bool userHasPages = isFolder(user) && holdsChildsWork(user, isChildsWork);
    if (inUse && ::chdir(user.c_str()) == 0) {
        e.folder = user;
        e.inUse = true;
        e.notice = translate("platform", "The child's pages are open in another copy of Tintwell:") + "\n" + user +
                   "\n\n" +
                   translate("platform",
                             "The pages are shown as they were saved, but today's colouring will not be kept.");
    } else if (userHasPages && ::chdir(user.c_str()) == 0) {
        e.folder = user;
        e.notice = translate("platform", "Tintwell cannot write to the folder of the child's pages:") + "\n" + user +
                   "\n(" + problem + ").\n\n" +
                   translate("platform",
                             "The pages are shown as they were saved, but today's colouring will not be kept.");
    } else {
        if (!installed.empty() && ::chdir(installed.c_str()) == 0) e.folder = installed;
        e.notice = translate("platform", "Tintwell could not make the folder for the child's pages:") + "\n" + user +
                   "\n(" + problem + ").\n\n" +
                   translate("platform", "The pages are shown, but today's colouring will not be kept.");
    }
    return e;
}

}  // namespace platform::datafolder
