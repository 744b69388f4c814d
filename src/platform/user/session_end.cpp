// Signals and lost displays end the session through the message-loop thread (see the header).
#include "platform/user/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/user/ui_thread.h"
#include "platform/user/window.h"
#include "platform/win32.h"

namespace platform::session {
namespace {

int gSignalPipe[2] = {-1, -1};
std::atomic<bool> gDisplayGone{false};
std::atomic<bool> gEndRequested{false};
bool gEnding = false;

// Only what is safe in a signal handler: one write to a non-blocking pipe. A full pipe means
// the end is already on its way.
void onSignal(int) {
    const int saved = errno;
    const char byte = 1;
    (void)!::write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

void waitForSignal() {
    char byte;
    for (;;) {
        const ssize_t n = ::read(gSignalPipe[0], &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return;  // the pipe broke: nothing more will come
    }
    gEndRequested.store(true);
    postToUiThread([] { end(0); });
}

}  // namespace

void watchSignals() {
    static bool watching = false;
    if (watching) return;
    watching = true;
    if (::pipe2(gSignalPipe, O_CLOEXEC) != 0) return;
    ::fcntl(gSignalPipe[1], F_SETFL, O_NONBLOCK);
    // A handler that replaces the default action: SIGHUP no longer ends the process before
    // the page is saved.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(sig, &sa, nullptr);
    std::thread(waitForSignal).detach();
}

void end(int status, const char* why) {
    if (!gEnding) {
        gEnding = true;
        // The main window first: it holds what must be saved.
        std::vector<HWND> tops = windows::topLevels();
        HWND main = windows::mainWindow();
        if (main && windows::find(main)) SendMessageA(main, WM_ENDSESSION, TRUE, 0);
        for (HWND h : tops)
            if (h != main && windows::find(h)) SendMessageA(h, WM_ENDSESSION, TRUE, 0);
    }
    // Only now the line: a stderr nobody reads any more (a closed terminal, a launcher gone)
    // must not stand between the child and the saved page.
    if (why) std::fprintf(stderr, "tintwell: %s\n", why);
    std::fflush(nullptr);
    // Nothing of the window system is taken down: on a lost display it cannot be, and at a
    // session's end the server drops our window with the connection.
    ::_exit(status);
}

void displayLost(const char* why) {
    gDisplayGone.store(true);
    end(1, why);
}

bool endRequested() { return gEndRequested.load() || gDisplayGone.load(); }

bool displayGone() { return gDisplayGone.load(); }

}  // namespace platform::session
