// The single-instance guard between real processes: the named mutex seen from a second process,
// a killed holder that no longer counts, owner-only files, the window call from a later copy to
// the first one, and the shared slot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/single_instance.h"
#include "platform/user/remote_windows.h"
#include "platform/user/ui_thread.h"
#include "platform/win32.h"

namespace fs = std::filesystem;
using platform::instance::RemoteOp;
using platform::instance::sharedObjectName;

namespace {

// Runs body in a child process and returns its exit code (-1 when it did not exit normally).
// While waiting, this process keeps running the tasks handed to its UI thread.
int inChild(const std::function<int()>& body) {
    // The child works on a copy of this process's memory, so what body assigns to captured
    // variables stays in the child. Its exit code is the only result that comes back through this
    // helper.
    const pid_t pid = ::fork();
    // _exit ends the child at once, without exit handlers or buffered output inherited from the
    // parent, and without returning into the test runner.
    if (pid == 0) ::_exit(body());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop can run UI tasks
    // between polls. A blocking wait would leave a child's window call unanswered, since the
    // handler runs on this very thread.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        platform::runUiThreadTasks();
        if (std::chrono::steady_clock::now() > giveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // An exit status keeps only eight bits, so a body should return 0 to 255. A child ended by a
    // signal gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A path that cannot be read gives 07777, which no masked mode can equal, so a missing file fails
// the comparison instead of passing by chance.
mode_t permissionsOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 07777;
}

// Gives each test a runtime folder and an object name of its own, and puts the environment back
// afterwards.
class Instance : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array. It creates
        // the folder with mode 0700, which keeps other users out.
        char tmpl[] = "/tmp/tw-runtime-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        const char* previous = std::getenv("XDG_RUNTIME_DIR");
        // Remembers unset apart from set but empty, because TearDown has to restore the two
        // differently.
        hadPrevious_ = previous != nullptr;
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        if (previous) previous_ = previous;
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        // The process id and the test's name keep parallel runs apart, also in the fallback folder
        // under /tmp that runs of one user share.
        name_ = "TWELLWIN4S-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    void TearDown() override {
        if (hadPrevious_) {
            ::setenv("XDG_RUNTIME_DIR", previous_.c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        fs::remove_all(folder_);
    }

    std::string folder_, name_, previous_;
    bool hadPrevious_ = false;
};

TEST_F(Instance, ASecondProcessFindsTheMutexAndAKilledHolderLeavesNone) {
    HANDLE first = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_NE(first, nullptr);
    // Creating a name that already exists still yields a valid handle, so only the last error
    // tells a first copy from a later one. It must be read before another call can change it.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // Releasing gives up ownership but leaves the handle open. The child below must still find the
    // name, so it is the open handle that counts.
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_EQ(inChild([&] {
                  HANDLE second = CreateMutexA(nullptr, TRUE, name_.c_str());
                  return second && GetLastError() == ERROR_ALREADY_EXISTS ? 0 : 1;
              }),
              0);
    EXPECT_EQ(permissionsOf(folder_ + "/" + name_ + ".lock"), 0600u);
    EXPECT_EQ(permissionsOf(folder_ + "/" + name_ + ".sock"), 0600u);
    // Closed before the next part, so that the forked holder can be the first to create the name.
    EXPECT_TRUE(CloseHandle(first));

    // A copy that holds the mutex and is then killed.
    int ready[2];
    // The pipe tells the parent when the child has tried to take the mutex. Without it the check
    // below could run too early.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const bool first = CreateMutexA(nullptr, TRUE, name_.c_str()) && GetLastError() == ERROR_SUCCESS;
        (void)!::write(ready[1], first ? "y" : "n", 1);
        // pause returns after a handled signal, hence the loop. The holder must stay here until it
        // is killed and not run on into the parent's checks.
        for (;;) ::pause();
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    HANDLE whileHeld = CreateMutexA(nullptr, TRUE, name_.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // The parent's own handle has to go before the kill, or it would keep the name alive and spoil
    // the check after it.
    CloseHandle(whileHeld);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // waitpid has returned by now, so the kernel has already closed whatever the killed holder had
    // open.
    HANDLE afterKill = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_NE(afterKill, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    CloseHandle(afterKill);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST_F(Instance, LocksLiveOnlyInAPrivateFolder) {
    // One fallback folder for each user: user id 1000 gives a path ending in -1000.
    const std::string fallback = "/tmp/tintwell-" + std::to_string(::getuid());
    // A runtime folder others may enter is not used.
    ::chmod(folder_.c_str(), 0755);
    HANDLE h = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(fs::exists(folder_ + "/" + name_ + ".lock"));
    EXPECT_TRUE(fs::exists(fallback + "/" + name_ + ".lock"));
    EXPECT_EQ(permissionsOf(fallback), 0700u);
    CloseHandle(h);
    // The fallback lies outside folder_, so TearDown does not reach this file.
    fs::remove(fallback + "/" + name_ + ".lock");

    // Only root can give the folder away. Mode 0700 is restored first, so that the foreign owner
    // is the one reason left to refuse it, and root could still write there.
    if (::getuid() == 0) {
        // Nor one that belongs to someone else.
        ::chmod(folder_.c_str(), 0700);
        ASSERT_EQ(::chown(folder_.c_str(), 12345, 12345), 0);
        h = CreateMutexA(nullptr, TRUE, name_.c_str());
        EXPECT_FALSE(fs::exists(folder_ + "/" + name_ + ".lock"));
        CloseHandle(h);
        fs::remove(fallback + "/" + name_ + ".lock");
    }
}

TEST_F(Instance, ALaterCopyCallsTheFirstCopysWindow) {
    HANDLE first = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // The handle carries the process id above its low 24 bits: process 1000 and number 3 give
    // 0x3E8000003. That is how another process can tell whose window it is.
    const uintptr_t window = (uintptr_t(::getpid()) << 24) | 3;
    // A default id belongs to no thread, so the check below also fails if the handler does not
    // run.
    std::thread::id ranOn;
    uintptr_t calledWith = 0;
    platform::instance::setLocalHandler([&](uintptr_t handle, RemoteOp op, int arg, const std::string&) {
        ranOn = std::this_thread::get_id();
        calledWith = handle;
        // The answer depends on both the operation and the argument: Enable with 2 gives 42, which
        // cannot be mistaken for the child's error codes 100 to 102.
        return op == RemoteOp::Enable ? arg + 40 : 0;
    });
    const int answer = inChild([&] {
        CreateMutexA(nullptr, TRUE, name_.c_str());
        if (GetLastError() != ERROR_ALREADY_EXISTS) return 100;
        if (!platform::instance::isForeignHandle(window)) return 101;
        // The same low number under the child's own process id must count as local.
        if (platform::instance::isForeignHandle((uintptr_t(::getpid()) << 24) | 3)) return 102;
        return platform::instance::callRemoteWindow(window, RemoteOp::Enable, 2);
    });
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(calledWith, window);
    EXPECT_EQ(ranOn, std::this_thread::get_id());  // on the UI thread, not the socket's

    // Once the first copy is gone, a call has nobody to reach and answers 0.
    HANDLE again = CreateMutexA(nullptr, TRUE, name_.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    CloseHandle(first);
    // The handler is still set and would answer 42 if it were reached, so 0 shows that the call
    // did not get through.
    EXPECT_EQ(platform::instance::callRemoteWindow(window, RemoteOp::Enable, 2), 0);
    CloseHandle(again);
    // The handler refers to locals of this test, so it must be removed before they go out of
    // scope.
    platform::instance::setLocalHandler(nullptr);
}

// Connections that say nothing (a copy stopped halfway, or anything of this user that merely
// connects) hold up no later copy: its call is answered at once, not after theirs time out.
TEST_F(Instance, IdleConnectionsDoNotHoldUpALaterCopy) {
    HANDLE first = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    const uintptr_t window = (uintptr_t(::getpid()) << 24) | 5;
    platform::instance::setLocalHandler([&](uintptr_t, RemoteOp op, int arg, const std::string&) {
        return op == RemoteOp::Enable ? arg + 1 : 0;
    });
    const std::string path = folder_ + "/" + platform::instance::safeName(name_) + ".sock";
    std::vector<int> idle;
    for (int i = 0; i < 20; i++) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << i;
        idle.push_back(fd);
    }
    const int answer = inChild([&] {
        CreateMutexA(nullptr, TRUE, name_.c_str());
        return platform::instance::callRemoteWindow(window, RemoteOp::Enable, 6);
    });
    // Served one after another, the idle ones would hold the server past the caller's patience.
    EXPECT_EQ(answer, 7);
    for (int fd : idle) ::close(fd);
    CloseHandle(first);
    platform::instance::setLocalHandler(nullptr);
}

// WM_COPYDATA to the first copy's window carries its bytes, zeros and all, and its tag.
TEST_F(Instance, ALaterCopysCopyDataReachesTheFirstCopyWhole) {
    HANDLE first = CreateMutexA(nullptr, TRUE, name_.c_str());
    ASSERT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    const uintptr_t window = (uintptr_t(::getpid()) << 24) | 7;
    std::string received;
    int tag = 0;
    platform::instance::setLocalHandler([&](uintptr_t, RemoteOp op, int arg, const std::string& payload) {
        if (op != RemoteOp::CopyData) return 0;
        received = payload;
        tag = arg;
        return 1;
    });
    // The length is given because the text holds zeros: 17 characters and a zero, then 8 and a
    // zero, make 27. Without it the string would end after the first path.
    const std::string sent = std::string("/home/a b/cat.png\0/x\"y.svg\0", 27);
    const int answer = inChild([&] {
        CreateMutexA(nullptr, TRUE, name_.c_str());
        std::string data = sent;
        COPYDATASTRUCT cds{0x54575049, DWORD(data.size()), &data[0]};
        const LRESULT taken = SendMessageA(reinterpret_cast<HWND>(window), WM_COPYDATA, 0, (LPARAM)&cds);
        // More than the channel takes is not sent at all.
        std::string tooMuch(platform::instance::kMaxPayload + 1, 'x');
        COPYDATASTRUCT big{1, DWORD(tooMuch.size()), &tooMuch[0]};
        const LRESULT bigTaken = SendMessageA(reinterpret_cast<HWND>(window), WM_COPYDATA, 0, (LPARAM)&big);
        // Packs both results into one exit code: 1 for the first message and 0 for the oversized
        // one give 10, while 11 would mean that both were taken.
        return int(taken) * 10 + int(bigTaken);
    });
    EXPECT_EQ(answer, 10);
    EXPECT_EQ(received, sent);
    EXPECT_EQ(tag, 0x54575049);
    platform::instance::setLocalHandler(nullptr);
    CloseHandle(first);
}

TEST_F(Instance, TheSharedSlotIsSeenByOtherProcessesAndStartsEmpty) {
    const std::string slotName = name_ + "-slot";
    // INVALID_HANDLE_VALUE asks for shared memory with no file of the caller's behind it. Its 8
    // bytes hold exactly one uint64_t.
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, slotName.c_str());
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    auto* slot = static_cast<uint64_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(*slot, 0u);
    *slot = 0x1234;
    EXPECT_EQ(inChild([&] {
                  // The child opens the slot by name instead of using the mapping it inherited, as
                  // an unrelated process would have to.
                  HANDLE other = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, slotName.c_str());
                  if (!other || GetLastError() != ERROR_ALREADY_EXISTS) return 1;
                  auto* seen = static_cast<uint64_t*>(MapViewOfFile(other, FILE_MAP_ALL_ACCESS, 0, 0, 0));
                  return seen && *seen == 0x1234 ? 0 : 2;
              }),
              0);
    EXPECT_EQ(permissionsOf("/dev/shm" + sharedObjectName(slotName)), 0600u);

    // Copies that run under another runtime folder are another world: they do not see the slot.
    const std::string otherFolder = folder_ + "/other";
    ASSERT_EQ(::mkdir(otherFolder.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", otherFolder.c_str(), 1);
    // Same name and size, with only the runtime folder changed, while the first slot is still
    // mapped and holds 0x1234.
    HANDLE elsewhere = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, slotName.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    auto* otherSlot = static_cast<uint64_t*>(MapViewOfFile(elsewhere, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(otherSlot, nullptr);
    EXPECT_EQ(*otherSlot, 0u);
    UnmapViewOfFile(otherSlot);
    CloseHandle(elsewhere);
    ::shm_unlink(sharedObjectName(slotName).c_str());
    ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    // Both the view and the handle must go before the slot counts as having no holder.
    EXPECT_TRUE(UnmapViewOfFile(slot));
    EXPECT_TRUE(CloseHandle(mapping));

    // The last holder is gone: the next run does not find the old run's window.
    mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, slotName.c_str());
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    slot = static_cast<uint64_t*>(MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    ASSERT_NE(slot, nullptr);
    // A 0 here, not 0x1234, shows that a new run starts afresh although the test did not unlink
    // the name in between.
    EXPECT_EQ(*slot, 0u);
    UnmapViewOfFile(slot);
    CloseHandle(mapping);
    ::shm_unlink(sharedObjectName(slotName).c_str());
}

}  // namespace
