// The entry point: the real program runs on the SDL backend, in the user's data folder. The
// display opens when the first window is created, so a second copy that only hands over to the
// first never touches it.
#include <unistd.h>

#include <strings.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/data_folder.h"
#include "platform/kernel/trace.h"
#include "platform/user/startup_notice.h"
#include "platform/win32.h"

int main(int, char**) {
    platform::trace::mark("main");
    char exe[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[n > 0 ? n : 0] = '\0';
    // The child's work is the pages, ".tw4" in any case of the name.
    auto isPage = [](const std::string& name) {
        return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tw4") == 0;
    };
    platform::datafolder::Entered data = platform::datafolder::enter(exe, isPage);
    if (!data.notice.empty()) {
        std::fprintf(stderr, "tintwell: %s\n", data.notice.c_str());
        platform::notice::post(data.notice, "Tintwell");
    }
    platform::setBackend(platform::makeSdlBackend());
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
