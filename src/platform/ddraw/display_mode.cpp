// The display-mode switch. Nothing changes the monitor's real mode: "800x600" is the backend's
// full-screen view of the program's screen, scaled sharp over the whole display.
#include "platform/backend/backend.h"
#include "platform/kernel/trace.h"
#include "platform/user/display.h"
#include "platform/win32.h"

namespace {

class DisplayMode final : public IDirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND, DWORD) override { return DD_OK; }
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp) override {
        if (width != 800 || height != 600 || bpp != 32) return DDERR_UNSUPPORTED;
        if (!platform::display::ensureOpen()) return DDERR_GENERIC;
        platform::trace::mark("switching to full screen");
        const bool full = platform::backend().enterFullScreen();
        platform::trace::mark("full screen");
        if (!full) return DDERR_UNSUPPORTED;
        fullScreen_ = true;
        platform::display::markDirty();
        return DD_OK;
    }
    HRESULT RestoreDisplayMode() override {
        if (fullScreen_ && platform::hasBackend()) platform::backend().leaveFullScreen();
        fullScreen_ = false;
        return DD_OK;
    }
    ULONG Release() override {
        delete this;
        return 0;
    }

private:
    bool fullScreen_ = false;
};

}  // namespace

HRESULT DirectDrawCreate(GUID*, LPDIRECTDRAW* out, void*) {
    if (!out) return DDERR_GENERIC;
    *out = new DisplayMode();
    return DD_OK;
}
