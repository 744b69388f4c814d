// The dialog manager: modal dialog boxes made from in-memory templates, run on the same modal
// loop and built-in controls as the message boxes. A dialog is a top-level pop-up over its
// owner; its window procedure hands each message to the program's dialog procedure first and
// does the classic default handling for what that procedure leaves alone. The template's
// title and control texts are the program's English: each is shown in the family's language
// (with its own mnemonic letter) when a translation is compiled in.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

#include "platform/kernel/language.h"
#include "platform/user/dialog_template.h"
#include "platform/user/modal.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/window.h"

namespace platform {
namespace {

constexpr const char* kDialogClass = "#32770";
constexpr COLORREF kDialogFace = RGB(246, 240, 226);

struct BaseUnits {
    int x = 8, y = 16;
};
BaseUnits& baseUnits() {
    static BaseUnits b;
    return b;
}

// What each running dialog owns beyond its window: the template's font and its face brush.
struct Owned {
    HFONT font = nullptr;
    HBRUSH face = nullptr;
    std::vector<HICON> icons;
};
std::map<HWND, Owned>& owned() {
    static std::map<HWND, Owned> m;
    return m;
}

ServiceReset resetHook([] {
    baseUnits() = BaseUnits{};
    owned().clear();
});

bool sameName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) &&
           std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower((unsigned char)x) == y; });
}

// Rounded like MulDiv, which is how dialog units become pixels.
int mulDiv(int value, int numerator, int denominator) {
    long long p = (long long)value * numerator;
    return int(p >= 0 ? (p + denominator / 2) / denominator : (p - denominator / 2) / denominator);
}

int unitsToX(int v) { return mulDiv(v, baseUnits().x, 4); }
int unitsToY(int v) { return mulDiv(v, baseUnits().y, 8); }

// Messages whose dialog procedure result is the message result itself, not DWLP_MSGRESULT.
bool resultIsDirect(UINT m) {
    return (m >= WM_CTLCOLORMSGBOX && m <= WM_CTLCOLORSTATIC) || m == WM_INITDIALOG;
}

HBRUSH faceBrush(HWND dlg) {
    auto it = owned().find(dlg);
    if (it == owned().end()) return nullptr;
    if (!it->second.face) it->second.face = CreateSolidBrush(kDialogFace);
    return it->second.face;
}

LRESULT defaultDialogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_ERASEBKGND: {
        // The brush the dialog chooses for itself paints its background.
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h)));
        RECT r;
        GetClientRect(h, &r);
        if (brush) FillRect(reinterpret_cast<HDC>(wp), &r, brush);
        return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetTextColor(reinterpret_cast<HDC>(wp), RGB(0, 0, 0));
        SetBkColor(reinterpret_cast<HDC>(wp), kDialogFace);
        return reinterpret_cast<LRESULT>(faceBrush(h));
    case WM_CLOSE:
        // Closing a dialog is its Cancel command; the procedure decides what that means.
        SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case WM_COMMAND:
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

// The controls are gone by the time the dialog hears WM_NCDESTROY, so nothing uses these.
void releaseOwned(HWND h) {
    auto it = owned().find(h);
    if (it == owned().end()) return;
    if (it->second.face) DeleteObject(it->second.face);
    if (it->second.font) DeleteObject(it->second.font);
    for (HICON i : it->second.icons) DestroyIcon(i);
    owned().erase(it);
}

LRESULT dispatchToDialog(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Window* w = windows::find(h);
    if (w && w->dlgProc) {
        INT_PTR r = w->dlgProc(h, m, wp, lp);
        if (resultIsDirect(m)) {
            if (r || m == WM_INITDIALOG) return r;
        } else if (r) {
            w = windows::find(h);
            return w ? w->dlgResult : 0;
        }
    }
    return m == WM_NCDESTROY ? 0 : defaultDialogProc(h, m, wp, lp);
}

LRESULT CALLBACK dialogWindowProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    LRESULT r = dispatchToDialog(h, m, wp, lp);
    if (m == WM_NCDESTROY) releaseOwned(h);
    return r;
}

void ensureClass() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = dialogWindowProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    RegisterClassA(&wc);  // refused harmlessly when already registered
}

// How far the template may be read: to the end of its global memory block when it is one.
size_t templateLimit(const void* data) {
    if (HGLOBAL block = GlobalHandle(data)) return GlobalSize(block);
    return 0x10000;
}

// A resource name as the template spells it: "#n" is the number n.
LPCSTR resourceName(const std::string& text) {
    if (text.size() < 2 || text.size() > 6 || text[0] != '#') return text.c_str();
    unsigned n = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit((unsigned char)text[i])) return text.c_str();
        n = n * 10 + unsigned(text[i] - '0');
    }
    return n <= 0xFFFF ? MAKEINTRESOURCEA(n) : text.c_str();
}

// Creates the dialog and its controls and initialises it; null when a control cannot be made.
HWND createDialog(HINSTANCE instance, const dialogs::Template& t, HWND owner, DLGPROC proc, LPARAM param) {
    ensureClass();
    POINT origin{0, 0};
    if (Window* o = windows::find(owner)) origin = windows::clientOrigin(o);
    int width = unitsToX(t.cx), height = unitsToY(t.cy);
    int x = origin.x + unitsToX(t.x), y = origin.y + unitsToY(t.y);
    if (t.style & DS_CENTER) {
        x = (800 - width) / 2;
        y = (600 - height) / 2;
    }
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    const std::string title = language::translateAnsi("", t.title);
    HWND dlg = CreateWindowExA(t.exStyle, t.className.empty() ? kDialogClass : t.className.c_str(), title.c_str(),
                               style, x, y, width, height, owner, nullptr, instance, nullptr);
    Window* dw = windows::find(dlg);
    if (!dw) return nullptr;
    dw->dlgProc = proc;
    owned()[dlg] = Owned{};

    HFONT font = nullptr;
    if (t.hasFont) {
        font = CreateFontA(-mulDiv(t.pointSize, 96, 72), 0, 0, 0, 0, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           t.face.c_str());
        owned()[dlg].font = font;
        SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    }
    HWND firstTab = nullptr;
    for (const auto& item : t.items) {
        // An icon's text is a resource name, never a word.
        const bool icon = sameName(item.className, "static") && (item.style & SS_TYPEMASK) == SS_ICON;
        const std::string text = icon || item.text.empty() ? item.text : language::translateAnsi("", item.text);
        HWND c = CreateWindowExA(item.exStyle, item.className.c_str(), text.c_str(), item.style | WS_CHILD,
                                 unitsToX(item.x), unitsToY(item.y), unitsToX(item.cx), unitsToY(item.cy), dlg,
                                 reinterpret_cast<HMENU>(intptr_t(item.id)), instance, nullptr);
        if (!c) {
            DestroyWindow(dlg);
            return nullptr;
        }
        if (font) SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        if (icon && !text.empty()) {
            if (HICON icon = LoadIconA(instance, resourceName(text))) {
                owned()[dlg].icons.push_back(icon);
                SendMessageA(c, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
            }
        }
        if ((item.style & WS_TABSTOP) && !firstTab) firstTab = c;
        if (sameName(item.className, "button") && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) dw->defaultButton = c;
    }
    if (!windows::find(dlg)) return nullptr;
    // A procedure answering FALSE has placed the focus itself.
    if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param) && IsWindow(dlg))
        SetFocus(firstTab ? firstTab : dlg);
    return IsWindow(dlg) ? dlg : nullptr;
}

}  // namespace

void setDialogBaseUnits(int x, int y) { baseUnits() = BaseUnits{x, y}; }

}  // namespace platform

using namespace platform;

INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner, DLGPROC proc, LPARAM param) {
    dialogs::Template t;
    if (!dialogs::readTemplate(tmpl, templateLimit(tmpl), t).empty()) return -1;
    // A dialog belongs to a top-level window even when a control asked for it.
    Window* o = windows::topLevelOf(windows::find(owner));
    HWND ownerTop = o ? o->handle : nullptr;
    HWND dlg = createDialog(instance, t, ownerTop, proc, param);
    if (!dlg) return -1;
    if (Window* w = windows::find(dlg); w && !w->dialogEnded) ShowWindow(dlg, SW_SHOW);
    return runModal(dlg, ownerTop);
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
    if (!windows::find(dlg)) return FALSE;
    endModal(dlg, result);
    return TRUE;
}

LONG GetDialogBaseUnits(void) { return LONG(MAKELONG(baseUnits().x, baseUnits().y)); }

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
    Window* w = windows::find(dlg);
    if (!w) return FALSE;
    for (HWND c : std::vector<HWND>(w->children))
        if (Window* cw = windows::find(c); cw && cw->id >= first && cw->id <= last)
            SendMessageA(c, BM_SETCHECK, cw->id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) { return UINT(SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0)); }

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT m, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessageA(c, m, wp, lp) : 0;
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return FALSE;
    SendMessageA(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return TRUE;
}
