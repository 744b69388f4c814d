// Window calls from a later copy of the program to the first one, over a Unix socket that only
// this user can reach: the socket lives in the user's private folder, and each peer's uid is
// checked besides. The first copy answers on a small thread of its own, but runs every call on
// its UI thread, where its windows live.
#include "platform/user/remote_windows.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/single_instance.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/ui_thread.h"

namespace platform::instance {
namespace {

using Handler = std::function<int(uintptr_t, RemoteOp, int, const std::string&)>;
using namespace std::chrono_literals;

constexpr uint32_t kMagic = 0x54573443;  // "TW4C"
constexpr auto kConnectPatience = 1s;
constexpr auto kUiPatience = 1s;
// Longer than kUiPatience, so the 0 sent for a busy UI thread reaches the caller before its own
// read times out.
constexpr int kPeerTimeoutMs = 2000;

// Travels as raw bytes, so both copies must agree on layout and byte order. Four 4-byte fields put
// the handle at offset 16 without padding; a changed layout needs a different kMagic.
struct Request {
    uint32_t magic;
    int32_t op;
    int32_t arg;
    uint32_t payloadSize;  // bytes that follow the request
    uint64_t handle;
};
struct Reply {
    uint32_t magic;
    int32_t value;
};

// The mutex guards both fields, which the UI thread and the server's thread may touch at the same
// time.
struct Shared {
    std::mutex mutex;
    Handler handler;
    std::string remoteSocket;  // the socket of the copy that holds the mutex we found existing
};

Shared& shared() {
    static Shared& s = *new Shared;  // used until the last global object is gone
    return s;
}

// lstat judges a symbolic link itself, so a link to a good folder is refused. Any permission bit
// for group or others fails: 0700 passes, 0750 does not.
bool privateFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Wraps modulo 2^64. Separate processes must compute the same value to meet at the same socket
// path or shared name, so the constants cannot change between copies that run together.
uint64_t hashOf(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Socket addresses are short: a name that would not fit is replaced by its hash.
std::string socketPath(const std::string& folder, const std::string& mutexName) {
    std::string path = folder + "/" + safeName(mutexName) + ".sock";
    // Strictly less, which leaves room for the terminating null. The hash is taken from the raw
    // name, not the one safeName has altered.
    if (path.size() < sizeof(sockaddr_un{}.sun_path)) return path;
    char hashed[32];
    std::snprintf(hashed, sizeof hashed, "/tw-%016llx.sock", static_cast<unsigned long long>(hashOf(mutexName)));
    return folder + hashed;
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    return address;
}

// The kernel supplies these credentials, so the peer cannot simply claim a uid. Both ends of a
// connection ask.
bool peerIsThisUser(int fd) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == ::getuid();
}

void setTimeouts(int fd, int ms) {
    // Splits milliseconds into seconds and microseconds: 1500 becomes 1 and 500000. The limit
    // applies to each send or receive call, not to the whole exchange.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// A stream socket may accept part of the data, so this repeats until all is sent. MSG_NOSIGNAL
// turns a vanished peer into an error instead of a SIGPIPE that would end the process. Size 0
// succeeds at once, which callRemoteWindow relies on for an empty payload.
bool sendAll(int fd, const void* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::send(fd, static_cast<const char*>(data) + done, size - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

// False also when the peer closes early (recv gives 0) or the timeout strikes; the buffer may then
// be partly filled and must be discarded.
bool receiveAll(int fd, void* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::recv(fd, static_cast<char*>(data) + done, size - done, 0);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}

int runLocalHandler(uintptr_t handle, RemoteOp op, int arg, const std::string& payload) {
    Handler handler;
    {
        // The handler is copied out and called with the mutex released, so one that calls
        // setLocalHandler or callRemoteWindow does not deadlock.
        std::lock_guard lock(shared().mutex);
        handler = shared().handler;
    }
    return handler ? handler(handle, op, arg, payload) : 0;
}

// Runs the call on the UI thread and waits for its answer, giving up (0) if the UI thread does
// not get to it in time: a copy that is stuck must not hold up the one starting now.
int answerOnUiThread(uintptr_t handle, RemoteOp op, int arg, std::string payload) {
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        int value = 0;
    };
    // Shared ownership, because the task may run after the waiter has given up and returned;
    // locals captured by reference would be gone by then.
    auto pending = std::make_shared<Pending>();
    platform::postToUiThread([pending, handle, op, arg, payload = std::move(payload)] {
        // Runs before the lock is taken. A waiter that times out must get the mutex back before it
        // can return, so a slow handler holding it would defeat the limit.
        const int value = runLocalHandler(handle, op, arg, payload);
        std::lock_guard lock(pending->mutex);
        pending->value = value;
        pending->finished = true;
        pending->done.notify_all();
    });
    std::unique_lock lock(pending->mutex);
    // The predicate covers an answer that came before the wait began, and spurious wakeups. Giving
    // up does not cancel the call: it may still run later, its value unread.
    pending->done.wait_for(lock, kUiPatience, [&] { return pending->finished; });
    return pending->finished ? pending->value : 0;
}

// A request being read from one later copy, with the moment it is given up.
struct Client {
    int fd;
    std::chrono::steady_clock::time_point deadline;
    std::string bytes;
};

// Serves every later copy at once: each connection is read as its bytes come, so one that says
// nothing (a copy stopped halfway, anything of this user that merely connects) holds up nobody
// else, and is closed when its time is up or when room is needed for a newer one.
class SocketServer : public Server {
public:
    SocketServer(int listenFd, int wakeRead, int wakeWrite, std::string path)
        : listenFd_(listenFd), wakeRead_(wakeRead), wakeWrite_(wakeWrite), path_(std::move(path)) {
        // Started in the constructor's body, once the descriptors that run reads are set.
        thread_ = std::thread([this] { run(); });
    }
    ~SocketServer() override {
        const char stop = 1;
        (void)!::write(wakeWrite_, &stop, 1);
        // The byte written to the pipe ends the poll, and the join must come before the closes:
        // otherwise the thread could still be using a descriptor number that is closed or already
        // reused.
        thread_.join();
        ::unlink(path_.c_str());
        ::close(listenFd_);
        ::close(wakeRead_);
        ::close(wakeWrite_);
    }

private:
    static constexpr size_t kMostClients = 16;

    void run() {
        for (;;) {
            std::vector<pollfd> fds = {{listenFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            for (const Client& c : clients_) fds.push_back({c.fd, POLLIN, 0});
            const int rc = ::poll(fds.data(), nfds_t(fds.size()), untilNextDeadline());
            if (rc < 0 && errno != EINTR) break;
            if (rc > 0 && fds[1].revents) break;
            // The clients first, by their place in fds, before accepting changes the list.
            std::vector<int> ready;
            for (size_t i = 2; rc > 0 && i < fds.size(); ++i)
                if (fds[i].revents) ready.push_back(fds[i].fd);
            for (int fd : ready) readFrom(fd);
            if (rc > 0 && (fds[0].revents & POLLIN)) accept();
            dropExpired();
        }
        for (const Client& c : clients_) ::close(c.fd);
        clients_.clear();
    }

    int untilNextDeadline() const {
        if (clients_.empty()) return -1;
        auto first = clients_.front().deadline;
        for (const Client& c : clients_) first = std::min(first, c.deadline);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(first - std::chrono::steady_clock::now());
        return int(std::max<long long>(0, ms.count() + 1));
    }

    void accept() {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) return;
        if (!peerIsThisUser(fd)) {
            ::close(fd);
            return;
        }
        if (clients_.size() >= kMostClients) {
            auto oldest = std::min_element(clients_.begin(), clients_.end(),
                                           [](const Client& a, const Client& b) { return a.deadline < b.deadline; });
            ::close(oldest->fd);
            clients_.erase(oldest);
        }
        clients_.push_back({fd, std::chrono::steady_clock::now() + std::chrono::milliseconds(kPeerTimeoutMs), {}});
    }

    void close(int fd) {
        for (auto it = clients_.begin(); it != clients_.end(); ++it)
            if (it->fd == fd) {
                ::close(fd);
                clients_.erase(it);
                return;
            }
    }

    void dropExpired() {
        const auto now = std::chrono::steady_clock::now();
        for (size_t i = 0; i < clients_.size();) {
            if (clients_[i].deadline <= now) {
                ::close(clients_[i].fd);
                clients_.erase(clients_.begin() + long(i));
            } else {
                ++i;
            }
        }
    }

    // Reads what has come; a whole request is answered and its connection closed, a bad one
    // closed at once.
    void readFrom(int fd) {
        auto it = std::find_if(clients_.begin(), clients_.end(), [fd](const Client& c) { return c.fd == fd; });
        if (it == clients_.end()) return;
        char buffer[16384];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (n <= 0) return close(fd);
        it->bytes.append(buffer, size_t(n));
        if (it->bytes.size() < sizeof(Request)) return;
        Request request{};
        std::memcpy(&request, it->bytes.data(), sizeof request);
        const RemoteOp op = static_cast<RemoteOp>(request.op);
        const bool known = op == RemoteOp::IsIconic || op == RemoteOp::Restore || op == RemoteOp::SetForeground ||
                           op == RemoteOp::Enable || op == RemoteOp::CopyData;
        if (request.magic != kMagic || !known || request.payloadSize > kMaxPayload ||
            (op != RemoteOp::CopyData && request.payloadSize != 0) ||
            it->bytes.size() > sizeof request + request.payloadSize) {
            return close(fd);
        }
        if (it->bytes.size() < sizeof request + request.payloadSize) return;
        std::string payload = it->bytes.substr(sizeof request);
        const Reply reply{kMagic, answerOnUiThread(uintptr_t(request.handle), op, request.arg, std::move(payload))};
        // Eight bytes into an empty socket: they fit at once.
        (void)!::send(fd, &reply, sizeof reply, MSG_NOSIGNAL | MSG_DONTWAIT);
        close(fd);
    }

    int listenFd_, wakeRead_, wakeWrite_;
    std::string path_;
    std::vector<Client> clients_;
    std::thread thread_;
};

}  // namespace

// Makes one path component: "a/b" becomes "a_b" and ".x" becomes "_x". An empty name stays empty.
std::string safeName(const std::string& name) {
    std::string safe = name;
    for (char& c : safe) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) c = '_';
    }
    if (!safe.empty() && safe[0] == '.') safe[0] = '_';
    return safe;
}

namespace {
std::string gAdoptedFolder;
ServiceReset resetAdopted([] { gAdoptedFolder.clear(); });
}  // namespace

// A refused folder leaves the earlier choice in place.
bool adoptRuntimeFolder(const std::string& folder) {
    if (folder.empty() || folder[0] != '/' || !privateFolder(folder)) return false;
    gAdoptedFolder = folder;
    return true;
}

// Tries the adopted folder, then XDG_RUNTIME_DIR, then a folder under /tmp named after the uid. An
// empty result means that none could be used.
std::string runtimeFolder() {
    if (!gAdoptedFolder.empty()) return gAdoptedFolder;
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && xdg[0] == '/' && privateFolder(xdg)) return xdg;
    const std::string folder = "/tmp/tintwell-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat st;
    // mkdir also accepts a name that already exists, so what is there must be checked: a link, a
    // plain file or another user's folder is refused. Loose permissions on our own folder are
    // tightened below.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return {};
    if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return {};
    return folder;
}

std::string sharedObjectName(const std::string& name) {
    char scope[24];
    // The low 32 bits of the folder's hash give eight hex digits, so copies with different runtime
    // folders normally get different names.
    std::snprintf(scope, sizeof scope, "%08llx", static_cast<unsigned long long>(hashOf(runtimeFolder()) & 0xffffffffu));
    return "/tintwell-" + std::to_string(::getuid()) + "-" + scope + "-" + safeName(name);
}

std::unique_ptr<Server> startServer(const std::string& folder, const std::string& mutexName) {
    const std::string path = socketPath(folder, mutexName);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    // We hold the mutex, so a socket file left here is a dead copy's.
    ::unlink(path.c_str());
    const sockaddr_un address = addressOf(path);
    int wake[2];
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 16) != 0 || ::pipe2(wake, O_CLOEXEC) != 0) {
        ::close(fd);
        ::unlink(path.c_str());
        return nullptr;
    }
    return std::make_unique<SocketServer>(fd, wake[0], wake[1], path);
}

void rememberExistingMutex(const std::string& folder, const std::string& mutexName) {
    std::lock_guard lock(shared().mutex);
    shared().remoteSocket = socketPath(folder, mutexName);
}

// The process id sits above a handle's low 24 bits: 0x05000001 belongs to process 5. Null is not
// foreign.
bool isForeignHandle(uintptr_t handle) { return handle != 0 && (handle >> 24) != uintptr_t(::getpid()); }

int callRemoteWindow(uintptr_t handle, RemoteOp op, int arg, const std::string& payload) {
    if (payload.size() > kMaxPayload) return 0;
    std::string path;
    {
        std::lock_guard lock(shared().mutex);
        // Copied so the mutex is not held during the connecting and waiting below.
        path = shared().remoteSocket;
    }
    if (path.empty()) return 0;
    const sockaddr_un address = addressOf(path);
    // The first copy may still be starting: keep trying for a moment.
    const auto giveUp = std::chrono::steady_clock::now() + kConnectPatience;
    for (;;) {
        // Each attempt needs a fresh socket, as one whose connect failed cannot be relied on for
        // another try.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return 0;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            int value = 0;
            if (peerIsThisUser(fd)) {
                setTimeouts(fd, kPeerTimeoutMs);
                const Request request{kMagic, int32_t(op), int32_t(arg), uint32_t(payload.size()), uint64_t(handle)};
                Reply reply{};
                if (sendAll(fd, &request, sizeof request) && sendAll(fd, payload.data(), payload.size()) &&
                    receiveAll(fd, &reply, sizeof reply) &&
                    reply.magic == kMagic) {
                    value = reply.value;
                }
            }
            ::close(fd);
            // Once connected there is no second attempt, even if the exchange failed, because the
            // other copy may already have carried out the call. A 0 can thus be a failure or the
            // handler's real answer.
            return value;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= giveUp) return 0;
        std::this_thread::sleep_for(20ms);
    }
}

// Replaces any earlier handler; with an empty one, incoming calls are answered with 0.
void setLocalHandler(std::function<int(uintptr_t handle, RemoteOp op, int arg, const std::string& payload)> handler) {
    std::lock_guard lock(shared().mutex);
    shared().handler = std::move(handler);
}

}  // namespace platform::instance
