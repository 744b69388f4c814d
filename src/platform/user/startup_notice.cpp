// The start-up notice (see startup_notice.h).
#include "platform/user/startup_notice.h"

#include "platform/kernel/language.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/window.h"
#include "platform/win32.h"

namespace platform::notice {
namespace {

struct Pending {
    std::string text, caption;
};

Pending& pending() {
    static Pending p;
    return p;
}

ServiceReset resetHook([] { pending() = Pending{}; });

}  // namespace

void post(const std::string& text, const std::string& caption) {
    Pending& p = pending();
    // Posting "A" under "x" and then "B" under "y" leaves "A", a blank line and "B", all under the
    // caption "x".
    p.text = p.text.empty() ? text : p.text + "\n\n" + text;
    if (p.caption.empty()) p.caption = caption;
}

bool showIfDue() {
    if (pending().text.empty()) return false;
    HWND owner = nullptr;
    for (HWND h : windows::topLevels()) {
        // No break here: the last match wins, which is the newest window, as top-levels are listed
        // in creation order.
        Window* w = windows::find(h);
        if (w && w->visible && w->enabled && !w->destroying) owner = h;
    }
    if (!owner) return false;
    // Emptied before the box opens, because the box runs a message loop of its own: a notice
    // posted meanwhile is kept for a later call.
    Pending p = std::move(pending());
    pending() = Pending{};
    // The notice is UTF-8 (it names folders); the box shows the code page's characters.
    MessageBoxA(owner, language::utf8ToAnsi(p.text).c_str(), language::utf8ToAnsi(p.caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    return true;
}

}  // namespace platform::notice
