// Child processes and pipes: CreateProcessA starts the named executable with posix_spawn and the
// argument list split from the command line by the classic rules, never through a shell, so no
// character of an argument can change what runs. A process handle reaps its child when waited
// on; one closed while the child still runs leaves it to be reaped when it ends.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/language.h"
#include "platform/kernel/name_match.h"
#include "platform/kernel/short_names.h"
#include "platform/kernel/process_args.h"
#include "platform/kernel/waitable.h"
#include "platform/win32.h"

extern char** environ;

int __argc = 0;
char** __argv = nullptr;

namespace platform::process {
namespace {

class Process : public kernel::Waitable {
public:
    explicit Process(pid_t pid) : pid_(pid) {}
    ~Process() override {
        if (!ended_ && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
            // Still running: someone must collect it when it ends, or it stays a zombie.
            const pid_t pid = pid_;
            std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
        }
    }
    pid_t pid() const { return pid_; }

    bool waitFor(std::optional<std::chrono::milliseconds> timeout) override {
        if (!timeout) return poll(true);
        const auto giveUp = std::chrono::steady_clock::now() + *timeout;
        for (;;) {
            if (poll(false)) return true;
            if (std::chrono::steady_clock::now() >= giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // True once the child has ended (its status is then known).
    bool poll(bool block) {
        if (ended_) return true;
        int status = 0;
        pid_t r;
        do {
            r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
        } while (r < 0 && errno == EINTR);
        if (r != pid_) return false;
        ended_ = true;
        exitCode_ = WIFEXITED(status) ? DWORD(WEXITSTATUS(status)) : DWORD(128 + WTERMSIG(status));
        return true;
    }
    DWORD exitCode() const { return ended_ ? exitCode_ : DWORD(STILL_ACTIVE); }

private:
    pid_t pid_;
    bool ended_ = false;
    DWORD exitCode_ = 0;
};

}  // namespace

std::vector<std::string> splitCommandLine(const char* line) {
    std::vector<std::string> args;
    const char* p = line;
    for (;;) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) return args;
        std::string arg;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            size_t slashes = 0;
            while (p[slashes] == '\\') ++slashes;
            if (p[slashes] == '"') {
                arg.append(slashes / 2, '\\');
                if (slashes % 2) {
                    arg += '"';
                } else {
                    quoted = !quoted;
                }
                p += slashes + 1;
            } else if (slashes) {
                arg.append(slashes, '\\');
                p += slashes;
            } else {
                arg += *p++;
            }
        }
        args.push_back(std::move(arg));
    }
}

}  // namespace platform::process

using namespace platform;

BOOL CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCSTR, LPSTARTUPINFOA lpStartupInfo,
                    LPPROCESS_INFORMATION lpProcessInformation) {
    if (!lpApplicationName || !*lpApplicationName || !lpProcessInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The arguments are the bytes the program was given (paths from the command line, a drop, a
    // second copy): they reach the child as they are. Only the program's own path to the
    // executable is spelled in its code page, as every name it opens.
    std::vector<std::string> args = process::splitCommandLine(lpCommandLine ? lpCommandLine : "");
    if (args.empty()) args.push_back(language::ansiToUtf8(lpApplicationName));
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (lpStartupInfo && (lpStartupInfo->dwFlags & STARTF_USESTDHANDLES)) {
        const HANDLE standard[3] = {lpStartupInfo->hStdInput, lpStartupInfo->hStdOutput, lpStartupInfo->hStdError};
        for (int target = 0; target < 3; ++target) {
            const int fd = standard[target] ? files::descriptorOf(kernel::fromHandle(standard[target])) : -1;
            if (fd >= 0) {
                posix_spawn_file_actions_adddup2(&actions, fd, target);
            } else if (target == 0) {
                posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
            }
        }
    }
    // The child starts with the signals as a new process would have them, not this one's mask.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // Found as every name it opens is: a folder the code page cannot spell by its short name.
    const std::string application = path::resolve(lpApplicationName);
    const int rc = ::posix_spawn(&pid, application.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        errors::setFromErrno(rc);
        return FALSE;
    }
    const uintptr_t handle = kernel::addObject(std::make_shared<process::Process>(pid));
    lpProcessInformation->hProcess = kernel::toHandle(handle);
    lpProcessInformation->hThread = nullptr;
    lpProcessInformation->dwProcessId = DWORD(pid);
    lpProcessInformation->dwThreadId = 0;
    return TRUE;
}

BOOL CreatePipe(HANDLE* hReadPipe, HANDLE* hWritePipe, LPSECURITY_ATTRIBUTES, DWORD) {
    int fds[2];
    if (!hReadPipe || !hWritePipe) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Close-on-exec: a child sees only the end handed to it as a standard handle, so the reader
    // meets the end of the pipe when that child ends.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    *hReadPipe = kernel::toHandle(files::adoptDescriptor(fds[0]));
    *hWritePipe = kernel::toHandle(files::adoptDescriptor(fds[1]));
    return TRUE;
}

BOOL TerminateProcess(HANDLE hProcess, UINT) {
    auto child = kernel::find<process::Process>(hProcess);
    if (!child) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (child->poll(false)) return TRUE;
    if (::kill(child->pid(), SIGKILL) != 0) {
        errors::setFromErrno(errno);
        return FALSE;
    }
    child->poll(true);
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
    auto child = kernel::find<process::Process>(hProcess);
    if (!child || !lpExitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    child->poll(false);
    *lpExitCode = child->exitCode();
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    if (hModule && hModule != GetModuleHandleA(nullptr)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) {
        errors::setFromErrno(errno);
        return 0;
    }
    std::string spelled;
    if (!path::toProgramPath(std::string(path, size_t(n)), spelled)) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    if (!lpFilename || spelled.size() >= nSize) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(lpFilename, spelled.c_str(), spelled.size() + 1);
    return DWORD(spelled.size());
}
