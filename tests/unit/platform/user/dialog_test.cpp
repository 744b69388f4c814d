// The dialog manager on its own: templates written by hand, a small dialog procedure that
// records what it is told, and the modal loop driven from a script.
#include <vector>

#include "dialog_support.h"
#include "platform/user/dialog_template.h"
#include "platform/surface.h"

using namespace platform::testing;

namespace {

// One message as the dialog procedure got it. The values are kept raw, so a handle or pointer in
// them may be dead by the time a test reads it after the dialog has closed.
struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// A dialog procedure is a plain function with no room for captures, so the tests talk to it
// through these file-level variables. They outlive a test, which is why SetUp puts each back to
// its starting value.
std::vector<Seen> seen;
// The answer to WM_INITDIALOG: TRUE asks the dialog manager to set the first focus, FALSE tells it
// to leave the focus alone.
INT_PTR initAnswer = TRUE;
// Handed out for WM_CTLCOLORDLG; null means the procedure offers no brush and the default
// background is used. The test that creates a brush also deletes it, after the dialog has gone.
HBRUSH dialogBrush = nullptr;
// When set, controls that ask for their background get the null brush, so what the dialog painted
// beneath them stays visible.
bool seeThroughControls = false;

// Records the messages that matter here and ends the dialog with the id of any command.
INT_PTR CALLBACK RecordingProc(HWND dlg, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_INITDIALOG:
    case WM_SETFONT:
        seen.push_back({m, wp, lp});
        return m == WM_INITDIALOG ? initAnswer : 0;
    case WM_COMMAND:
        seen.push_back({m, wp, lp});
        // The low word of wParam is the control's id and the high word its notification code, so a
        // click on button 10 makes the modal call return 10.
        EndDialog(dlg, LOWORD(wp));
        return TRUE;
    case WM_CTLCOLORDLG:
        // The colour messages are an exception among dialog messages: the brush is the return
        // value itself and does not go through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(dialogBrush);
    case WM_CTLCOLORSTATIC:
        return seeThroughControls ? reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH)) : 0;
    case WM_USER + 1:
        // TRUE only says that the message was handled; the sender's result is read from this slot.
        // Returning 1234 directly would count as no more than TRUE.
        SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1234);
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class DialogManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        seen.clear();
        initAnswer = TRUE;
        dialogBrush = nullptr;
        seeThroughControls = false;
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "Owner";
        RegisterClassA(&wc);
        // The owner is a borderless popup at the screen's origin, so positions relative to it are
        // also screen positions, and the tests can give plain screen coordinates for clicks and
        // pixels.
        owner = CreateWindowExA(0, "Owner", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                                nullptr, nullptr);
        // Gives the focus a known place before the dialog opens, so a test can check that it comes
        // back here afterwards.
        SetFocus(owner);
    }
    // A 100x50-unit dialog at (10, 20) units: a default push button "&Go", a radio button, a
    // tab-stop button "&Xylophone" and a static text.
    std::vector<uint8_t> sample(DWORD defStyle = BS_PUSHBUTTON) {
        // Without DS_SETFONT the template names no font, so the fixed 8x16 base units apply. Only
        // item 12 has WS_TABSTOP, which makes it the first focus although item 10 comes before it.
        return TemplateWriter()
            .header(WS_POPUP, 10, 20, 100, 50, u"Sample")
            .item(WS_VISIBLE | defStyle, 5, 6, 40, 12, 10, 0x0080, u"&Go")
            .item(WS_VISIBLE | BS_RADIOBUTTON, 5, 22, 40, 10, 11, 0x0080, u"")
            .item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 50, 6, 45, 12, 12, u"Button", u"&Xylophone")
            .item(WS_VISIBLE | SS_CENTER, 0, 36, 100, 9, 13, 0x0082, u"Hello")
            .bytes();
    }
    // Returns only once the dialog has ended, with the value given to EndDialog, or -1 if the
    // template is refused. A script must therefore exist before this call, and its steps run
    // inside it.
    INT_PTR run(const std::vector<uint8_t>& t, LPARAM param = 0) {
        return DialogBoxIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), owner,
                                       RecordingProc, param);
    }
    HWND owner = nullptr;
};

TEST_F(DialogManagerTest, TheDialogAndItsControlsStandWhereTheirUnitsSay) {
    auto t = sample();
    HWND dialog = nullptr;
    DialogScript script{[&](HWND dlg) {
        dialog = dlg;
        // 8x16 base units: x and width x2, y and height x2 as well (16 / 8).
        EXPECT_EQ(windowRect(dlg).left, 20);
        EXPECT_EQ(windowRect(dlg).top, 40);
        EXPECT_EQ(windowRect(dlg).right, 220);
        EXPECT_EQ(windowRect(dlg).bottom, 140);
        // Screen rectangles worked out from sample(). For item 10 at (5, 6) sized 40x12: left 20 +
        // 5 * 2 = 30, top 40 + 6 * 2 = 52, right 30 + 80 = 110, bottom 52 + 24 = 76.
        struct {
            int id;
            RECT r;
            const char* cls;
            const char* text;
        } expected[] = {{10, {30, 52, 110, 76}, "button", "&Go"},
                        {11, {30, 84, 110, 104}, "button", ""},
                        {12, {120, 52, 210, 76}, "button", "&Xylophone"},
                        {13, {20, 112, 220, 130}, "static", "Hello"}};
        for (auto& e : expected) {
            HWND c = GetDlgItem(dlg, e.id);
            ASSERT_NE(c, nullptr) << e.id;
            RECT r = windowRect(c);
            EXPECT_EQ(r.left, e.r.left) << e.id;
            EXPECT_EQ(r.top, e.r.top) << e.id;
            EXPECT_EQ(r.right, e.r.right) << e.id;
            EXPECT_EQ(r.bottom, e.r.bottom) << e.id;
            char text[64];
            GetWindowTextA(c, text, sizeof text);
            EXPECT_STREQ(text, e.text);
            EXPECT_TRUE(GetWindowLongPtrA(c, GWL_STYLE) & WS_CHILD);
        }
        EXPECT_TRUE(SetDlgItemTextA(dlg, 13, "Goodbye"));
        char changed[16];
        GetWindowTextA(GetDlgItem(dlg, 13), changed, sizeof changed);
        EXPECT_STREQ(changed, "Goodbye");
        EXPECT_FALSE(IsWindowEnabled(owner)) << "a modal dialog disables its owner";
        EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 12)) << "the first tab stop gets the focus";
        EndDialog(dlg, 77);
    }};
    EXPECT_EQ(run(t, 4242), 77);
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetFocus(), owner);
    // Exactly one message: the template has no font, so no WM_SETFONT comes, and the script ends
    // the dialog itself instead of through a command.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, UINT(WM_INITDIALOG));
    EXPECT_EQ(seen[0].lParam, 4242);
}

TEST_F(DialogManagerTest, KeysGiveTheClassicCommands) {
    struct Case {
        const char* what;
        std::function<void(HWND)> input;
        DWORD firstButtonStyle;
        INT_PTR command;
    } cases[] = {
        {"Enter with no button focused",
         [](HWND dlg) {
             // Takes the focus off button 12, which would otherwise answer Enter with its own
             // command. With no default button either, Enter falls back to IDOK.
             SetFocus(dlg);
             pressKey(VK_RETURN);
         },
         BS_PUSHBUTTON, IDOK},
        {"Escape", [](HWND) { pressKey(VK_ESCAPE); }, BS_PUSHBUTTON, IDCANCEL},
        {"a button's letter", [](HWND) { typeChar('g'); }, BS_PUSHBUTTON, 10},
        {"the letter in upper case", [](HWND) { typeChar('X'); }, BS_PUSHBUTTON, 12},
        {"Enter with a default button",
         [](HWND dlg) {
             SetFocus(dlg);
             pressKey(VK_RETURN);
         },
         BS_DEFPUSHBUTTON, 10},
        {"Enter on the focused push button", [](HWND) { pressKey(VK_RETURN); }, BS_DEFPUSHBUTTON, 12},
        {"Enter on a focused radio button",
         [](HWND dlg) {
             // A radio button is not a push button, so Enter does not press it and goes on to the
             // default, here IDOK.
             SetFocus(GetDlgItem(dlg, 11));
             pressKey(VK_RETURN);
         },
         BS_PUSHBUTTON, IDOK},
    };
    for (auto& c : cases) {
        seen.clear();
        DialogScript script{c.input};
        // RecordingProc ends the dialog with the id of the command it receives, so the return
        // value shows which command the key produced.
        EXPECT_EQ(run(sample(c.firstButtonStyle)), c.command) << c.what;
        EXPECT_TRUE(script.finished()) << c.what;
    }
}

TEST_F(DialogManagerTest, AClickOnAButtonIsItsCommand) {
    // The point lies inside button 10, which covers x 30 to 110 and y 52 to 76 on the screen.
    DialogScript script{[](HWND) { click(40, 60); }};
    EXPECT_EQ(run(sample()), 10);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().wParam, WPARAM(MAKEWPARAM(10, BN_CLICKED)));
}

TEST_F(DialogManagerTest, AnInitialisationAnsweringFalseKeepsTheFocusWhereItPutIt) {
    initAnswer = FALSE;
    DialogScript script{[&](HWND dlg) {
        // The procedure sets no focus of its own, so neither the first tab stop nor the dialog may
        // have received it.
        EXPECT_NE(GetFocus(), GetDlgItem(dlg, 12));
        EXPECT_NE(GetFocus(), dlg);
        EndDialog(dlg, 1);
    }};
    run(sample());
}

TEST_F(DialogManagerTest, TheTemplateFontReachesDialogAndControlsAndIsDeletedAfter) {
    auto t = TemplateWriter()
                 .header(WS_POPUP | DS_SETFONT, 0, 0, 100, 50)
                 .font(10, u"arial")
                 .item(WS_VISIBLE | BS_PUSHBUTTON, 5, 6, 40, 12, 10, 0x0080, u"&Go")
                 .bytes();
    // Counted before the dialog creates its font, so that the same count afterwards shows nothing
    // was left behind.
    int before = liveGdiObjects();
    HFONT controlFont = nullptr;
    DialogScript script{[&](HWND dlg) {
        controlFont = reinterpret_cast<HFONT>(SendDlgItemMessageA(dlg, 10, WM_GETFONT, 0, 0));
        EndDialog(dlg, 1);
    }};
    run(t);
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0].message, UINT(WM_SETFONT)) << "the dialog hears of its font before it is initialised";
    EXPECT_NE(controlFont, nullptr);
    EXPECT_EQ(reinterpret_cast<HFONT>(seen[0].wParam), controlFont);
    LOGFONTA lf{};
    // GetObjectA returns 0 for a handle that no longer names an object, which is how the deletion
    // is seen.
    EXPECT_EQ(GetObjectA(controlFont, sizeof lf, &lf), 0) << "the font outlived its dialog";
    EXPECT_EQ(liveGdiObjects(), before);
}

TEST_F(DialogManagerTest, TheDialogsOwnBrushPaintsItsBackgroundAndResultsComeFromMsgResult) {
    dialogBrush = CreateSolidBrush(RGB(200, 10, 30));
    LRESULT custom = 0;
    DialogScript script{[&](HWND dlg) {
        custom = SendMessageA(dlg, WM_USER + 1, 0, 0);
        // The dialog starts at (20, 40) and its first button at (30, 52), so this pixel is bare
        // background. The expected value has red in the high byte: 200, 10, 30 is C8, 0A, 1E.
        EXPECT_EQ(screenPixel(25, 45), 0xC80A1Eu);
        EndDialog(dlg, 1);
    }};
    run(sample());
    EXPECT_EQ(custom, 1234);
    DeleteObject(dialogBrush);
}

TEST_F(DialogManagerTest, RadioButtonsAreCheckedByTheDialogCalls) {
    auto t = TemplateWriter()
                 .header(WS_POPUP, 0, 0, 100, 50)
                 .item(WS_VISIBLE | BS_RADIOBUTTON, 0, 0, 40, 10, 20, 0x0080, u"")
                 .item(WS_VISIBLE | BS_RADIOBUTTON, 0, 10, 40, 10, 21, 0x0080, u"")
                 .item(WS_VISIBLE | BS_RADIOBUTTON, 0, 20, 40, 10, 22, 0x0080, u"")
                 .item(WS_VISIBLE | BS_RADIOBUTTON, 0, 30, 40, 10, 23, 0x0080, u"")
                 .bytes();
    DialogScript script{[](HWND dlg) {
        // Checked first and outside the range 20 to 22, so it would show a CheckRadioButton that
        // cleared more than its own group.
        CheckDlgButton(dlg, 23, BST_CHECKED);
        CheckRadioButton(dlg, 20, 22, 21);
        EXPECT_EQ(IsDlgButtonChecked(dlg, 21), UINT(BST_CHECKED));
        CheckRadioButton(dlg, 20, 22, 22);
        EXPECT_EQ(IsDlgButtonChecked(dlg, 20), UINT(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 21), UINT(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 22), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dlg, 23), UINT(BST_CHECKED)) << "outside the range, left alone";
        // A click on a plain radio button only tells the dialog.
        click(5, 5);
    }};
    EXPECT_EQ(run(t), 20);
}

TEST_F(DialogManagerTest, ARadioMarkOverThePicturesBackgroundLooksTheSameHoweverOftenItChanges) {
    seeThroughControls = true;
    dialogBrush = CreateSolidBrush(RGB(30, 140, 60));
    auto t = TemplateWriter()
                 .header(WS_POPUP, 0, 0, 100, 50)
                 .item(WS_VISIBLE | BS_RADIOBUTTON, 0, 0, 40, 12, 20, 0x0080, u"")
                 .bytes();
    // Copies the top left 24x24 pixels, the 18-pixel mark with a margin around it. The top byte is
    // masked off so that only colour is compared.
    auto mark = [] {
        std::vector<uint32_t> px;
        const auto& shown = screen();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x) px.push_back(shown.at(x, y) & 0xFFFFFF);
        return px;
    };
    std::vector<uint32_t> first;
    DialogScript script{[&](HWND dlg) {
                            first = mark();
                            EXPECT_EQ(screenPixel(9, 12), 0xFFFFFFu) << "an unchecked mark is white inside";
                            EXPECT_EQ(screenPixel(19, 12), 0x1E8C3Cu) << "the mark stays in its 18 pixels";
                            // An odd number of changes: even values of i check the button, so the
                            // last one, i = 20, leaves it checked for the next step to look at.
                            for (int i = 0; i < 21; ++i)
                                CheckDlgButton(dlg, 20, i % 2 ? BST_UNCHECKED : BST_CHECKED);
                        },
                        [&](HWND dlg) {
                            EXPECT_NE(screenPixel(9, 12), 0xFFFFFFu) << "a checked mark has its dot";
                            CheckDlgButton(dlg, 20, BST_UNCHECKED);
                        },
                        [&](HWND dlg) {
                            // Nothing but the dialog's brush clears the area under a see-through
                            // control. A mark drawn over its old self would build up at the
                            // blended edge and no longer match the first picture.
                            EXPECT_EQ(mark(), first) << "the mark's edge grew darker with every change";
                            EndDialog(dlg, 1);
                        }};
    run(t);
    EXPECT_TRUE(script.finished());
    DeleteObject(dialogBrush);
}

TEST_F(DialogManagerTest, UnreadableTemplatesAreRefusedWithoutAWindow) {
    auto good = sample();
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bad = {
        {"no header", {}},
        {"an extended template", {1, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"an unknown class ordinal",
         TemplateWriter().header(WS_POPUP, 0, 0, 10, 10).item(WS_VISIBLE, 0, 0, 5, 5, 1, 0x0099, u"").bytes()},
        {"an unknown class name",
         TemplateWriter().header(WS_POPUP, 0, 0, 10, 10).item(WS_VISIBLE, 0, 0, 5, 5, 1, u"NoSuchClass", u"").bytes()},
    };
    // Cuts the valid template at 0, 3, 6 and so on, always short of its full size, so the data
    // ends within the header, an item or a text.
    for (size_t n = 0; n < good.size(); n += 3)
        bad.emplace_back("a cut template", std::vector<uint8_t>(good.begin(), good.begin() + std::ptrdiff_t(n)));
    for (auto& [what, bytes] : bad) {
        platform::dialogs::Template t;
        // A global block bounds how far the reader may go, as the program's templates do.
        HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes.size() ? bytes.size() : 1);
        auto* p = static_cast<uint8_t*>(GlobalLock(block));
        std::copy(bytes.begin(), bytes.end(), p);
        // The result -1 means that no dialog was created. The owner must also stay enabled, since
        // a refusal that left it disabled would lock the user out.
        EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(p), owner, RecordingProc, 0), -1)
            << what << " (" << bytes.size() << " bytes)";
        // The record is not cleared between cases: no refused template may get as far as sending
        // the procedure a recorded message.
        EXPECT_TRUE(seen.empty()) << what;
        EXPECT_TRUE(IsWindowEnabled(owner));
        GlobalUnlock(block);
        GlobalFree(block);
    }
}

}  // namespace
