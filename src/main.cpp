// The entry point: the real program runs on the SDL backend, in the user's data folder, with
// the pictures it is given as absolute paths (a family's pictures to make pages of). The display
// opens when the first window is created, so a second copy that only hands over to the
// first never touches it.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/data_folder.h"
#include "platform/kernel/trace.h"
#include "platform/user/startup_notice.h"
#include "platform/win32.h"

// The pictures named on the command line, as absolute paths: the program works in its data
// folder, not in the folder it was started from.
static std::vector<std::string> absoluteArguments(int argc, char** argv) {
    std::vector<std::string> args;
    char cwd[PATH_MAX];
    const bool haveCwd = ::getcwd(cwd, sizeof cwd) != nullptr;
    for (int i = 0; i < argc; ++i) {
        std::string a = argv[i];
        if (i > 0 && !a.empty() && a[0] != '/' && haveCwd) a = std::string(cwd) + "/" + a;
        args.push_back(a);
    }
    return args;
}

int main(int argc, char** argv) {
    platform::trace::mark("main");
    std::vector<std::string> args = absoluteArguments(argc, argv);
    std::vector<char*> pointers;
    for (auto& a : args) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    __argc = argc;
    __argv = pointers.data();
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    platform::datafolder::Entered data = platform::datafolder::enter(exe);
    if (!data.notice.empty()) {
        std::fprintf(stderr, "tintwell: %s\n", data.notice.c_str());
        platform::notice::post(data.notice, "Tintwell");
    }
    platform::setBackend(platform::makeSdlBackend());
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
