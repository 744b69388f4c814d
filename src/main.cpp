// The entry point: the real program runs on the SDL backend, in the user's data folder, with
// the pictures it is given as absolute paths (a family's pictures to make pages of). The
// program reads its settings and options first (answers such as --help need nothing more);
// then the window system is reached, so that without a display nothing starts (no data
// folder, no one-copy lock, no music); the window is made when the program creates its first one.
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/system/system_drivers.h"
#include "platform/kernel/data_folder.h"
#include "platform/kernel/trace.h"
#include "platform/user/display.h"
#include "platform/user/startup_notice.h"
#include "platform/win32.h"
#include "shell/CommandLine.h"

// The pictures named on the command line, as absolute paths: the program works in its data
// folder, not in the folder it was started from. Before "--" (taken out here) an argument that
// begins with "-" is an option, left for the program to read with its settings; every other
// argument is a picture, and none of them begins with "-" any more once it is a full path.
static std::vector<std::string> absoluteArguments(int argc, char** argv) {
    std::vector<std::string> args;
    char cwd[PATH_MAX];
    const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;
    bool options = true;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (i > 0 && options && a == "--") {
            options = false;
            continue;
        }
        const bool option = options && a.size() > 1 && a[0] == '-';
        if (i > 0 && !option && !a.empty() && a[0] != '/' && haveCwd) a = std::string(cwd) + "/" + a;
        args.push_back(a);
    }
    return args;
}

int main(int argc, char** argv) {
    platform::trace::mark("program started");
    // A write to a pipe nobody reads (stderr of a terminal or a launcher that went away, the
    // other copy's socket) fails with EPIPE instead of ending the program unsaved.
    std::signal(SIGPIPE, SIG_IGN);
    platform::setBackend(platform::makeSdlBackend(), platform::systemDrivers());
    // The arguments stay the bytes the system gave: a picture's path is handed on to the
    // converter as it is, whatever letters its name has and whatever the code page.
    std::vector<std::string> args = absoluteArguments(argc, argv);
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    __argc = static_cast<int>(args.size());
    __argv = pointers.data();
    // The settings and the options first: --help, --version, --settings and a command line
    // not understood are answered on the terminal, with no display and no data folder.
    if (int status = ReadCommandLine(); status >= 0) return status;
    platform::display::ensureReachable();
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    // The child's work is the pages, ".tw4" in any case of the name.
    auto isPage = [](const std::string& name) {
        return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tw4") == 0;
    };
    platform::datafolder::Entered data = platform::datafolder::enter(exe, isPage);
    if (!data.notice.empty()) {
        // A copy whose folder is in use usually hands over to the one using it, and then has
        // nothing to say; when it runs, the notice's box says it.
        if (!data.inUse) std::fprintf(stderr, "tintwell: %s\n", data.notice.c_str());
        platform::notice::post(data.notice, "Tintwell");
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
