// The entry point: the real program runs on the SDL backend. The display opens when the first
// window is created, so a second copy that only hands over to the first never touches it.
#include <memory>

#include "platform/backend/backend.h"
#include "platform/kernel/trace.h"
#include "platform/win32.h"

int main(int, char**) {
    platform::trace::mark("main");
    platform::setBackend(platform::makeSdlBackend());
    return WinMain(GetModuleHandleA(nullptr), nullptr, const_cast<LPSTR>(""), SW_SHOWNORMAL);
}
