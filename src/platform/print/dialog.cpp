// The print dialog, drawn inside the program's screen like the message boxes: the CUPS
// queues (the default first) and "PDF file", one of them chosen, OK and Cancel. On OK it
// makes a printer DC for the choice, on the queue's paper (else the locale's) at the usual
// resolution. Arrow keys move the choice; Enter and Escape are the modal loop's. Its words are
// in the family's language.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/kernel/language.h"
#include "platform/print/drivers.h"
#include "platform/print/job.h"
#include "platform/print/paper.h"
#include "platform/kernel/service_reset.h"
#include "platform/user/box_frame.h"
#include "platform/user/modal.h"
#include "platform/user/session_end.h"
#include "platform/user/window.h"

namespace platform {
namespace {

constexpr int kWidth = 460;
constexpr int kCaptionHeight = box::kCaptionHeight;
constexpr int kMargin = 18;
constexpr int kRowHeight = 30;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 32;
// Counts the PDF entry too, so at most nine queues are listed.
constexpr int kMaxChoices = 10;
// The radio for row i has the id 100 + i, and the dialog ends with that same number. It must stay
// clear of IDOK and IDCANCEL, which share the range of answers.
constexpr int kFirstChoiceId = 100;

struct Choice {
    printing::Destination destination;
    // A width of zero or less makes dcFor use the default paper.
    printing::PaperSize paper;
    std::string shown;  // the label in UTF-8, shown as spelled (a folder's name may be Greek)
};

// Lives on runDialog's stack and is reached through the dialog window's user data, so it is valid
// only while runDialog is running.
struct DialogState {
    std::vector<HWND> radios;
    // The button class's own procedure, saved before radioProc takes its place.
    WNDPROC radioProc = nullptr;
    HFONT font = nullptr;
    HFONT captionFont = nullptr;
    HBRUSH face = nullptr;  // behind the controls, so that a choice redrawn alone is clean
};

// Set to zero at the start of each PrintDlgA call. A cancelled dialog leaves it zero, which is how
// a caller tells cancelling from failing.
DWORD lastError = 0;
ServiceReset resetHook([] { lastError = 0; });

// Null while CreateWindowExA is still sending the dialog its first messages, since the state is
// attached only afterwards; callers have to check.
DialogState* stateOf(HWND dialog) {
    Window* w = windows::find(dialog);
    return w ? reinterpret_cast<DialogState*>(w->userData) : nullptr;
}

// Falls back to the first row when no radio is checked.
int checkedIndex(DialogState& s) {
    for (size_t i = 0; i < s.radios.size(); ++i)
        if (SendMessageA(s.radios[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return int(i);
    return 0;
}

// Stops at both ends instead of wrapping: Up on row 0 asks for -1 and stays on 0. The list must
// not be empty, which choices() ensures by always adding the PDF entry. Focus moves with the check
// mark, so that Enter acts on the row that is marked.
void choose(DialogState& s, int index) {
    index = std::clamp(index, 0, int(s.radios.size()) - 1);
    for (size_t i = 0; i < s.radios.size(); ++i)
        SendMessageA(s.radios[i], BM_SETCHECK, int(i) == index ? BST_CHECKED : BST_UNCHECKED, 0);
    SetFocus(s.radios[size_t(index)]);
}

// The choices answer the arrow keys, as a group of radio buttons does.
LRESULT CALLBACK radioProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Window* w = windows::find(h);
    DialogState* s = w ? stateOf(w->parent) : nullptr;
    if (!s) return 0;
    if (m == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN)) {
        choose(*s, checkedIndex(*s) + (wp == VK_UP ? -1 : 1));
        return 0;
    }
    // The modal loop turns Enter on the focused control into a click: on a choice, Enter
    // means print on it.
    if (m == BM_CLICK) {
        SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return 0;
    }
    // Everything else, such as painting and setting the check mark, still needs the button's own
    // procedure.
    return CallWindowProcA(s->radioProc, h, m, wp, lp);
}

LRESULT CALLBACK dialogProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    DialogState* s = stateOf(h);
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (hdc && s) {
            RECT r;
            GetClientRect(h, &r);
            box::drawFrame(hdc, r, language::translateAnsi("platform", "Print").c_str(), s->captionFont);
        }
        // Called even when nothing was drawn, or the area would stay invalid and WM_PAINT would
        // keep coming.
        EndPaint(h, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wp), box::kText);
        // The brush still belongs to the dialog state; runDialog deletes it after the modal loop.
        return reinterpret_cast<LRESULT>(s ? s->face : GetStockObject(NULL_BRUSH));
    case WM_COMMAND:
        // The answer carries the row: with the third radio checked it is 100 + 2 = 102.
        if (LOWORD(wp) == IDOK && s) endModal(h, kFirstChoiceId + checkedIndex(*s));
        if (LOWORD(wp) == IDCANCEL) endModal(h, IDCANCEL);
        return 0;
    case WM_CLOSE:
        endModal(h, IDCANCEL);
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

std::string pdfChoiceLabel(const std::string& folder) {
    const std::string name = printing::folderName(folder);
    if (name.empty()) return language::translate("platform", "PDF file in your home folder");
    return language::withArgument(language::translate("platform", "PDF file in %s"), name);
}

std::vector<Choice> choices() {
    std::vector<Choice> list;
    for (auto& q : printing::cupsQueues(session::endRequested)) {
        // Leaves the last place for the PDF entry.
        if (int(list.size()) == kMaxChoices - 1) break;
        // CUPS describes its queues in UTF-8; the dialog shows the code page.
        list.push_back(Choice{printing::Destination{q.name, "", language::utf8ToAnsi(q.label)}, q.paper, q.label});
    }
    std::string folder = printing::documentsFolder();
    // The folder's name is the system's, in UTF-8 like the words around it.
    std::string label = pdfChoiceLabel(folder);
    // An empty queue name marks the PDF destination, and the empty paper leaves the size to dcFor.
    list.push_back(Choice{printing::Destination{"", folder, language::utf8ToAnsi(label)}, {}, label});
    return list;
}

// Runs the dialog; the index of the choice made, or -1 when cancelled.
int runDialog(HWND owner, const std::vector<Choice>& list) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = dialogProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "TwPrintDialog";
    RegisterClassA(&wc);  // refused harmlessly when already registered

    DialogState s;
    s.font = box::makeFont(false);
    s.face = CreateSolidBrush(box::kFace);
    s.captionFont = box::makeFont(true);
    int rows = int(list.size());
    // Must add up the same steps that y takes below. Three rows need 18 + 24 + 8 + 90 + 18 + 32 +
    // 18 = 208 pixels below the caption.
    int height = kCaptionHeight + kMargin + 24 + 8 + rows * kRowHeight + kMargin + kButtonHeight + kMargin;
    const std::string caption = language::translateAnsi("platform", "Print");
    HWND dlg = CreateWindowExA(WS_EX_TOPMOST, "TwPrintDialog", caption.c_str(), WS_POPUP, (800 - kWidth) / 2,
                               (600 - height) / 2, kWidth, height, owner, nullptr, nullptr, nullptr);
    // Stays -1 when the window cannot be created, so the caller treats that as a cancel.
    int result = -1;
    if (dlg) {
        // Has to come before the controls are made and shown: their colours and radioProc both
        // look the state up through the dialog.
        SetWindowLongPtrA(dlg, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&s));
        auto make = [&](const char* cls, const std::string& text, DWORD style, int x, int y, int w, int h, int id) {
            HWND c = CreateWindowExA(0, cls, text.c_str(), WS_CHILD | WS_VISIBLE | style, x, y, w, h, dlg,
                                     reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
            SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), 0);
            return c;
        };
        int y = kCaptionHeight + kMargin;
        make("STATIC", language::translateAnsi("platform", "Print the page on:"), SS_LEFT, kMargin, y,
             kWidth - 2 * kMargin, 24, -1);
        y += 24 + 8;
        for (int i = 0; i < rows; ++i) {
            HWND r = make("button", list[size_t(i)].destination.label, BS_AUTORADIOBUTTON | WS_TABSTOP, kMargin + 8,
                          y, kWidth - 2 * kMargin - 8, kRowHeight - 4, kFirstChoiceId + i);
            const std::string& shown = list[size_t(i)].shown;
            // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count plus a
            // terminator is always enough.
            std::u16string wide(shown.size() + 1, u'\0');
            const int n = MultiByteToWideChar(CP_UTF8, 0, shown.c_str(), -1, &wide[0], int(wide.size()));
            // The count includes the terminator, so 1 is an empty text and 0 a failure; in both
            // cases the code page label given at creation remains.
            if (n > 1) SetWindowTextW(r, wide.c_str());
            if (Window* rw = windows::find(r)) {
                s.radioProc = rw->proc;
                rw->proc = radioProc;
            }
            s.radios.push_back(r);
            y += kRowHeight;
        }
        y += kMargin;
        // Right-aligned: OK starts at 460 - 18 - 192 - 12 = 238 and Cancel at 346, ending at 442,
        // one margin from the edge.
        int bx = kWidth - kMargin - 2 * kButtonWidth - 12;
        HWND ok = make("button", language::translateAnsi("platform", "OK"), BS_DEFPUSHBUTTON | WS_TABSTOP, bx, y,
                       kButtonWidth, kButtonHeight, IDOK);
        make("button", language::translateAnsi("platform", "Cancel"), BS_PUSHBUTTON | WS_TABSTOP, bx + kButtonWidth + 12, y,
             kButtonWidth, kButtonHeight,
             IDCANCEL);
        if (Window* w = windows::find(dlg)) w->defaultButton = ok;
        ShowWindow(dlg, SW_SHOW);
        choose(s, 0);
        // Told before runModal, which does not return until the dialog has been answered.
        if (printing::DialogStandIn* standIn = hasBackend() ? backend().printDialogs() : nullptr) standIn->shown(dlg);
        INT_PTR answer = runModal(dlg, owner);
        // IDCANCEL and any other answer outside the rows leave the result at -1.
        if (answer >= kFirstChoiceId && answer < kFirstChoiceId + rows) result = int(answer - kFirstChoiceId);
    }
    DeleteObject(s.font);
    DeleteObject(s.captionFont);
    DeleteObject(s.face);
    return result;
}

// A negative width or height is worked out from the paper, each on its own, and a dpi of zero or
// less means the default. The dpi is settled first because both sizes depend on it.
HDC dcFor(const Choice& c, int width, int height, int dpi) {
    if (dpi <= 0) dpi = printing::kDefaultDpi;
    printing::PaperSize paper = c.paper.width > 0 ? c.paper : printing::defaultPaper();
    if (width < 0) width = printing::paperPixels(paper.width, dpi);
    if (height < 0) height = printing::paperPixels(paper.height, dpi);
    return printing::createJobDC(c.destination, width, height, dpi);
}

}  // namespace

}  // namespace platform

using namespace platform;

DWORD CommDlgExtendedError(void) { return lastError; }

BOOL PrintDlgA(LPPRINTDLGA lppd) {
    lastError = 0;
    if (!lppd || lppd->lStructSize != sizeof(PRINTDLGA)) {
        lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    // Cleared early, so a cancel or failure from here on leaves no old handle behind.
    lppd->hDC = nullptr;
    Choice chosen;
    int width = -1, height = -1, dpi = 0;
    printing::DialogAnswer a;
    printing::DialogStandIn* standIn = hasBackend() ? backend().printDialogs() : nullptr;
    if (standIn && standIn->answer(a)) {
        // A cancel, not an error: lastError stays zero.
        if (!a.ok) return FALSE;
        chosen.destination = printing::Destination{a.queue, a.folder.empty() ? printing::documentsFolder() : a.folder,
                                                   a.queue.empty() ? language::translateAnsi("platform", "PDF file")
                                                                   : a.queue};
        // A queue name that is not found leaves the paper unset, and dcFor then takes the default.
        if (!a.queue.empty())
            for (auto& q : printing::cupsQueues(session::endRequested))
                if (q.name == a.queue) chosen.paper = q.paper;
        width = a.width, height = a.height, dpi = a.dpi;
    } else {
        std::vector<Choice> list = choices();
        // PD_RETURNDEFAULT takes the first entry without showing anything; that is the PDF entry
        // when there are no queues.
        int index = (lppd->Flags & PD_RETURNDEFAULT) ? 0 : runDialog(lppd->hwndOwner, list);
        if (index < 0) return FALSE;
        chosen = list[size_t(index)];
    }
    // Both flags get the same kind of DC. With neither, the call succeeds and hDC stays null.
    if (lppd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        lppd->hDC = dcFor(chosen, width, height, dpi);
        if (!lppd->hDC) {
            lastError = PDERR_CREATEICFAILURE;
            return FALSE;
        }
    }
    return TRUE;
}
