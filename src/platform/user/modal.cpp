// The modal loop that message boxes and dialogs share: the owner disabled until the box ends,
// and Enter, Escape and "&X" accelerator keys turned into the box's commands.
#include "platform/user/modal.h"

#include <cctype>

#include "platform/backend/backend.h"
#include "platform/user/display.h"
#include "platform/user/queue.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/window.h"

namespace platform {
namespace {

// The windows whose modal loops run, innermost last.
std::vector<HWND>& modalStack() {
    static std::vector<HWND> s;
    return s;
}

// A reset drops any handles still stacked, so modalInputTarget starts again with no modal window
// in force.
ServiceReset resetHook([] { modalStack().clear(); });

// Only buttons that are pressed to act take Enter themselves; a focused radio button or check
// box leaves it to the dialog's default command.
bool takesEnter(Window* w) {
    if (!w->cls || w->cls->name != "button") return false;
    // The button type is a number held in the low style bits, not a set of flags, so it is masked
    // out and compared whole.
    UINT type = UINT(w->style & BS_TYPEMASK);
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// Climbs from 'w' through its parents, and a window counts as its own ancestor. The climb stops at
// the first window that is not a child, so a separate top-level window is not inside the dialog.
bool isAncestor(Window* maybe, Window* w) {
    for (; w; w = w->isChild() ? windows::find(w->parent) : nullptr)
        if (w == maybe) return true;
    return false;
}

// The click is sent, not posted: its handler has run by the time this returns and may have ended
// the dialog. A disabled button ignores the press, yet dialogKey still reports the key as used.
void pressButton(HWND button) {
    if (Window* b = windows::find(button); b && windows::isEnabledForInput(b)) SendMessageA(button, BM_CLICK, 0, 0);
}

// The letter after the first '&' counts, in either case: "E&xit" answers to both x and X. The
// first matching child wins, and a '&' at the very end of the text matches nothing.
HWND buttonWithAccelerator(Window* dlg, char key) {
    for (HWND c : dlg->children) {
        Window* cw = windows::find(c);
        if (!cw || !cw->cls) continue;
        auto pos = cw->text.find('&');
        if (pos != std::string::npos && pos + 1 < cw->text.size() &&
            std::tolower((unsigned char)cw->text[pos + 1]) == std::tolower((unsigned char)key))
            return c;
    }
    return nullptr;
}

}  // namespace

Window* modalInputTarget(Window* target, bool keyboard) {
    Window* dlg = modalStack().empty() ? nullptr : windows::find(modalStack().back());
    if (!dlg || (target && isAncestor(dlg, target))) return target;
    if (!keyboard) return nullptr;
    Window* focus = windows::find(windows::focus());
    if (focus && isAncestor(dlg, focus)) return focus;
    // The focus has left the dialog, so a new home is chosen: the default button, else the first
    // visible child that takes Enter, else the dialog itself.
    Window* back = windows::find(dlg->defaultButton);
    if (!back)
        for (HWND c : dlg->children)
            if (Window* cw = windows::find(c); cw && cw->visible && takesEnter(cw)) {
                back = cw;
                break;
            }
    if (!back) back = dlg;
    // Moving the focus, not just this one key, lets the next key find its target inside the dialog
    // and return early above.
    windows::setFocus(back);
    return back;
}

bool dialogKey(HWND dialog, const MSG& msg) {
    Window* dlg = windows::find(dialog);
    Window* target = windows::find(msg.hwnd);
    if (!dlg || !target || !isAncestor(dlg, target)) return false;
    if (msg.message == WM_KEYDOWN) {
        if (msg.wParam == VK_RETURN) {
            HWND focus = windows::focus();
            Window* fw = windows::find(focus);
            // Enter goes to a focused push button first, then to the default button, and failing
            // both becomes a plain IDOK command.
            if (fw && fw != dlg && isAncestor(dlg, fw) && takesEnter(fw)) {
                pressButton(focus);
            } else if (dlg->defaultButton) {
                pressButton(dlg->defaultButton);
            } else {
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
            return true;
        }
        if (msg.wParam == VK_ESCAPE) {
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return true;
        }
        if (msg.wParam == VK_SPACE) return false;  // the focused button handles it
        return false;
    }
    // Letters are matched on WM_CHAR: the key-down is left unused, and TranslateMessage in
    // runModal then queues the character for a later round.
    if (msg.message == WM_CHAR && std::isalnum((unsigned char)msg.wParam)) {
        if (HWND b = buttonWithAccelerator(dlg, char(msg.wParam))) {
            pressButton(b);
            return true;
        }
    }
    return false;
}

INT_PTR runModal(HWND dialog, HWND owner) {
    // Remembered so that an owner already disabled, say by an outer dialog, stays disabled when
    // this one ends.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner) EnableWindow(owner, FALSE);
    HWND prevFocus = windows::focus();
    modalStack().push_back(dialog);
    bool quit = false;
    int quitCode = 0;
    for (;;) {
        // Looked up afresh each round, because a handler run in the previous one may have
        // destroyed the window.
        Window* dlg = windows::find(dialog);
        if (!dlg || dlg->dialogEnded) break;
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A backend that answers for the person (a test's) acts here instead of waiting.
            if (hasBackend() && backend().modalIdle(dialog)) continue;
            queue::waitForWork(-1);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // PM_REMOVE has taken the quit out of the queue. It is kept here and posted again
            // after the cleanup, so the caller's own loop sees it too.
            quit = true;
            quitCode = int(msg.wParam);
            break;
        }
        if (dialogKey(dialog, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    std::erase(modalStack(), dialog);
    INT_PTR result = 0;
    if (Window* dlg = windows::find(dialog)) {
        // Read before DestroyWindow, after which 'dlg' must not be used. A dialog that is already
        // gone gives 0.
        result = dlg->endResult;
        DestroyWindow(dialog);
    }
    // Comes before the focus is restored, since the test below turns down a window that is
    // disabled for input.
    if (owner && ownerWasEnabled) EnableWindow(owner, TRUE);
    // The keyboard goes back where it was before the dialog took it.
    Window* before = windows::find(prevFocus);
    if (before && windows::isEnabledForInput(before))
        SetFocus(prevFocus);
    else if (owner && IsWindow(owner))
        SetFocus(owner);
    if (quit) PostQuitMessage(quitCode);
    display::markDirty();
    return result;
}

// Just records the result and wakes the loop; runModal notices the flag at the top of its next
// round and destroys the window itself. An unknown handle is ignored.
void endModal(HWND dialog, INT_PTR result) {
    if (Window* dlg = windows::find(dialog)) {
        dlg->dialogEnded = true;
        dlg->endResult = result;
        queue::wake();
    }
}

}  // namespace platform
