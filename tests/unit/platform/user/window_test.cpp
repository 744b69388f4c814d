// The window manager and the queue, as the program relies on them.
#include <string>
#include <vector>

#include "platform/user/startup_notice.h"
#include "support.h"

using namespace platform::testing;

namespace {

// Exercises the window manager and message queue through Win32 calls: message order, painting,
// activation, input, timers, message boxes and layered windows. The fixture makes a hidden main
// window whose procedure keeps each message in gSeen and writes paints, button drawing, commands
// and activation as short phrases in gLog. A test typically shows the window, injects input or
// posts messages, runs the queue with pumpMessages() and compares the logs. Showing a window logs
// entries of its own, so tests clear the logs just before the step they check. Timers follow the
// test clock, which the tests move on by hand.
std::vector<std::string> gLog;
// Holds sent messages as well as posted ones, as the window procedure receives both; time and
// point are left zero.
std::vector<MSG> gSeen;

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    MSG msg{h, m, w, l, 0, {0, 0}};
    gSeen.push_back(msg);
    switch (m) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint marks the window as painted. Without it WM_PAINT would keep coming and a loop
        // that drains the queue would not end.
        BeginPaint(h, &ps);
        // The main window has no control id, so its paint is logged as "paint 0".
        gLog.push_back("paint " + std::to_string(GetDlgCtrlID(h)));
        EndPaint(h, &ps);
        return 0;
    }
    // An owner-drawn button asks its parent to draw it, so the buttons' drawing is logged here
    // under their ids and not as paints.
    case WM_DRAWITEM: {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        gLog.push_back("draw " + std::to_string(dis->CtlID) + (dis->itemState & ODS_SELECTED ? " selected" : ""));
        return TRUE;
    }
    case WM_COMMAND:
        gLog.push_back("command " + std::to_string(LOWORD(w)));
        return 0;
    case WM_ACTIVATEAPP:
        // w is 1 when the application gains activation and 0 when it loses it.
        gLog.push_back("activate " + std::to_string(w));
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

class WindowTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        gLog.clear();
        gSeen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TestMain";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // Created without WS_VISIBLE, so nothing is painted until a test shows it. A bare popup at
        // 0, 0 has no frame, so its client coordinates are also screen coordinates.
        main = CreateWindowExA(0, "TestMain", "Main", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(main, nullptr);
    }
    HWND button(int id, int x, int y) {
        // For a child window the menu argument carries the control id. Each button is 45 pixels
        // square: one at 12, 84 spans x 12 to 56 and y 84 to 128, so a click at 30, 100 hits it.
        return CreateWindowExA(0, "button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, 45, 45, main,
                               reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
    }
    HWND main = nullptr;
};

TEST_F(WindowTest, PostedMessagesComeInOrderAndFiltersSelect) {
    PostMessageA(main, WM_USER + 1, 1, 0);
    PostMessageA(main, WM_KEYDOWN, 'A', 0);
    PostMessageA(main, WM_MOUSEMOVE, 0, 0);
    PostMessageA(main, WM_USER + 2, 2, 0);
    MSG m;
    // A range filter takes only what it names, and leaves the rest in order.
    ASSERT_TRUE(PeekMessageA(&m, main, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.message, UINT(WM_MOUSEMOVE));
    EXPECT_FALSE(PeekMessageA(&m, main, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    // PM_NOREMOVE only looks, so the same message is still there for the loop below and heads its
    // list.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, UINT(WM_USER + 1));
    std::vector<UINT> order;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) order.push_back(m.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_USER + 2}));
}

TEST_F(WindowTest, ParentPaintsBeforeItsChildrenAndOnlyWhenNothingElseWaits) {
    button(7, 10, 10);
    button(8, 100, 10);
    ShowWindow(main, SW_SHOW);
    PostMessageA(main, WM_USER, 0, 0);
    pumpMessages();
    ASSERT_GE(gSeen.size(), 2u);
    std::vector<std::string> expected{"paint 0", "draw 7", "draw 8"};
    // The first entry is left out: it is the activation that showing the window brings.
    EXPECT_EQ(std::vector<std::string>(gLog.begin() + 1, gLog.end()), expected);
    // The posted message came before any paint.
    size_t user = 0, paint = 0;
    // Keeps the last WM_USER and the first WM_PAINT, the pair that would show a paint getting
    // ahead.
    for (size_t i = 0; i < gSeen.size(); ++i) {
        if (gSeen[i].message == WM_USER) user = i;
        if (gSeen[i].message == WM_PAINT && !paint) paint = i;
    }
    EXPECT_LT(user, paint);

    // Input the window system holds, not yet read from it, comes before a paint too.
    for (int i = 0; i < 20; ++i) {
        // Makes a paint due in every round, so that the key has something to overtake.
        InvalidateRect(main, nullptr, FALSE);
        platform::InputEvent key;
        key.kind = platform::InputEvent::Kind::KeyDown;
        key.vk = 'A';
        // Goes in at the backend, not through PostMessage, so the queue has to fetch it before it
        // may decide that only a paint is left.
        platform::headlessBackend()->inject(key);
        MSG m;
        ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, UINT(WM_KEYDOWN)) << i;
        // Takes the paint and the key-up-free rest of the round, so that the next round starts
        // with an empty queue.
        pumpMessages();
    }
}

TEST_F(WindowTest, TheFirstShownWindowMakesTheApplicationActiveOnce) {
    ShowWindow(main, SW_SHOW);
    // The window is active already, so this must log nothing: four changes are asked for and three
    // are logged.
    focusApp(true);
    focusApp(false);
    focusApp(true);
    pumpMessages();
    std::vector<std::string> acts;
    for (auto& s : gLog)
        if (s.rfind("activate", 0) == 0) acts.push_back(s);
    EXPECT_EQ(acts, (std::vector<std::string>{"activate 1", "activate 0", "activate 1"}));
}

TEST_F(WindowTest, AButtonClickSendsItsCommandAndDrawsPressedWhileHeld) {
    ShowWindow(main, SW_SHOW);
    button(2008, 12, 84);
    pumpMessages();
    gLog.clear();
    pressMouse(30, 100);
    pumpMessages();
    // Pressing draws the button but sends no command yet; that waits for the release.
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw 2008", "draw 2008 selected"}));
    gLog.clear();
    releaseMouse(30, 100);
    pumpMessages();
    // The button is drawn released before its command arrives, so it does not look pressed while
    // the command runs.
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw 2008", "command 2008"}));
}

TEST_F(WindowTest, ADisabledWindowAndItsChildrenGetNoInput) {
    ShowWindow(main, SW_SHOW);
    button(1003, 403, 12);
    pumpMessages();
    EnableWindow(main, FALSE);
    gSeen.clear();
    // The first click falls on the button, which spans x 403 to 447 and y 12 to 56, the second on
    // the main window itself.
    click(420, 30);
    click(300, 300);
    pressKey('C');
    pumpMessages();
    for (auto& m : gSeen) {
        EXPECT_FALSE(m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) << m.message;
        EXPECT_FALSE(m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) << m.message;
        EXPECT_NE(m.message, UINT(WM_COMMAND));
    }
    EnableWindow(main, TRUE);
    // Shows that the silence came from the disabled state and not from a badly aimed click. The
    // loop above found no mouse message, so a WM_LBUTTONDOWN at x 300 can only be this one.
    click(300, 300);
    pumpMessages();
    bool sawClick = false;
    for (auto& m : gSeen) sawClick |= m.message == WM_LBUTTONDOWN && LOWORD(m.lParam) == 300;
    EXPECT_TRUE(sawClick);
}

TEST_F(WindowTest, BmSetStateRedrawsAtOnce) {
    ShowWindow(main, SW_SHOW);
    HWND b = button(2001, 165, 12);
    pumpMessages();
    gLog.clear();
    SendMessageA(b, BM_SETSTATE, TRUE, 0);
    SendMessageA(b, BM_SETSTATE, FALSE, 0);
    // The queue is not run after the two calls, so both drawings must have happened inside
    // SendMessage.
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw 2001 selected", "draw 2001"}));
}

TEST_F(WindowTest, KeysTranslateToCharacters) {
    ShowWindow(main, SW_SHOW);
    SetFocus(main);
    gSeen.clear();
    typeChar('q');
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        // WM_CHAR exists only because of this call, which makes it from the key-down.
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (auto& s : gSeen)
        if (s.message == WM_KEYDOWN || s.message == WM_CHAR || s.message == WM_KEYUP) keys.emplace_back(s.message, s.wParam);
    // The key messages carry the virtual key 'Q', the character between them is the 'q' that was
    // typed.
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'Q'}, {WM_CHAR, 'q'}, {WM_KEYUP, 'Q'}}));
}

TEST_F(WindowTest, TimersArriveOnTheTestClock) {
    ASSERT_TRUE(SetTimer(main, 1, 50, nullptr));
    pumpMessages();
    MSG m;
    // The clock has not moved since SetTimer, so pumping alone must not bring a tick.
    EXPECT_FALSE(PeekMessageA(&m, main, WM_TIMER, WM_TIMER, PM_REMOVE));
    platform::clock::advanceMicros(50000);
    ASSERT_TRUE(PeekMessageA(&m, main, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 1u);
    // One period has passed, so there is one tick, and taking it leaves nothing until the next is
    // due.
    EXPECT_FALSE(PeekMessageA(&m, main, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_TRUE(KillTimer(main, 1));
}

// Ticks delivered while the test clock moves on by 'ms' in steps of 10 ms.
int timerTicksOver(HWND h, int ms) {
    int ticks = 0;
    MSG m;
    // Steps shorter than the 50 ms period let each tick be taken before the next is due; one long
    // jump could merge several into a single message.
    for (int t = 0; t < ms; t += 10) {
        platform::clock::advanceMicros(10000);
        while (PeekMessageA(&m, h, WM_TIMER, WM_TIMER, PM_REMOVE)) ++ticks;
    }
    return ticks;
}

TEST_F(WindowTest, TimersTickOnceASecondInTheBackgroundAndKeepTheirPeriodInFront) {
    ShowWindow(main, SW_SHOW);
    pumpMessages();
    ASSERT_TRUE(SetTimer(main, 1, 50, nullptr));
    ASSERT_TRUE(SetTimer(main, 2, 200, nullptr));
    // 1000 / 50 = 20 ticks from the first timer and 1000 / 200 = 5 from the second.
    EXPECT_EQ(timerTicksOver(main, 1000), 20 + 5);
    focusApp(false);
    pumpMessages();
    timerTicksOver(main, 1000);  // what was due already, then the next whole second
    // Both timers coalesced on the same second: two ticks a second, not 25.
    EXPECT_EQ(timerTicksOver(main, 3000), 3 * 2);
    focusApp(true);
    pumpMessages();
    // The timers were not set again: coming to the front is enough to bring back their own
    // periods.
    EXPECT_EQ(timerTicksOver(main, 1000), 20 + 5);
}

TEST_F(WindowTest, MessageBoxesAreRecordedAndAnswered) {
    // MB_ICONEXCLAMATION shares no bit with MB_RETRYCANCEL, so the second box below is answered
    // IDOK.
    answerMessageBoxes([](const MessageBoxRecord& r) { return r.type & MB_RETRYCANCEL ? IDCANCEL : IDOK; });
    EXPECT_EQ(MessageBoxA(main, "Text", "Caption", MB_RETRYCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(main, "Other", "Tintwell", MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(messageBoxes().size(), 2u);
    EXPECT_EQ(messageBoxes()[1].text, "Other");
    EXPECT_EQ(messageBoxes()[1].type, UINT(MB_ICONEXCLAMATION));
}

TEST_F(WindowTest, ReleasingAWindowDCPresentsAtOnce) {
    ShowWindow(main, SW_SHOW);
    pumpMessages();
    int before = presentCount();
    HDC hdc = GetDC(main);
    PatBlt(hdc, 70, 70, 10, 10, WHITENESS);
    ReleaseDC(main, hdc);
    // Counted with no message loop in between, so the one new picture must come from ReleaseDC
    // itself.
    EXPECT_EQ(presentCount(), before + 1);
    EXPECT_EQ(lastPresented().at(75, 75), 0xFFFFFFu);
}

LRESULT CALLBACK PaintsWhite(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    PatBlt(hdc, 0, 0, 800, 600, WHITENESS);
    PostMessageA(h, WM_USER, 0, 0);  // work left for the message loop does not hold the picture
    EndPaint(h, &ps);
    return 0;
}

// What start-up relies on to show its first screen before it goes on: painted and on the
// screen when UpdateWindow returns, with no message loop run.
TEST_F(WindowTest, UpdateWindowPaintsAndShowsAtOnce) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PaintsWhite;
    wc.lpszClassName = "PaintsWhite";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND w = CreateWindowExA(0, "PaintsWhite", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(w, SW_SHOW);
    // Taken after ShowWindow, so that only pictures presented by UpdateWindow are counted.
    const int before = presentCount();
    EXPECT_TRUE(UpdateWindow(w));
    EXPECT_EQ(presentCount(), before + 1);
    EXPECT_EQ(lastPresented().at(400, 300), 0xFFFFFFu);
    EXPECT_TRUE(UpdateWindow(w));  // nothing left to paint: nothing new to show
    EXPECT_EQ(presentCount(), before + 1);
}

TEST_F(WindowTest, AStartUpNoticeWaitsForTheFirstShownWindowAndIsShownOnce) {
    platform::notice::post("The folder cannot be made.", "Tintwell");
    platform::notice::post("Nothing will be kept.", "Other");
    answerMessageBoxes([&](const MessageBoxRecord&) {
        // Also gives the GetMessageA below something to return; with an empty queue it would go on
        // waiting.
        PostMessageA(main, WM_USER + 7, 0, 0);  // what the person does next
        return IDOK;
    });
    ShowWindow(main, SW_SHOW);
    MSG m;
    // Waiting work comes first; the notice shows once the queue is empty.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // The last PeekMessageA found the queue empty and still showed nothing: the notice waits for
    // GetMessageA, which is about to block.
    EXPECT_TRUE(messageBoxes().empty());
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, UINT(WM_USER + 7));
    ASSERT_EQ(messageBoxes().size(), 1u);
    // Two notices become one box, their texts parted by a blank line, under the caption of the
    // first.
    EXPECT_EQ(messageBoxes()[0].text, "The folder cannot be made.\n\nNothing will be kept.");
    EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
    EXPECT_EQ(messageBoxes()[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
    // Posted so that the next GetMessageA returns; the count of boxes then shows that the notice
    // did not come back.
    PostMessageA(main, WM_USER + 8, 0, 0);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    EXPECT_EQ(messageBoxes().size(), 1u);
}

}  // namespace

// A half white, half key-coloured window: the key colour shows what lies below.
LRESULT CALLBACK HalfKeyed(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT left{0, 0, 20, 40}, right{20, 0, 40, 40};
    // Must equal the colour given to SetLayeredWindowAttributes, or the right half would be shown
    // as magenta instead of letting the window below through.
    HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
    FillRect(hdc, &left, (HBRUSH)GetStockObject(WHITE_BRUSH));
    FillRect(hdc, &right, key);
    // The brush made here is released here; the stock white brush belongs to the system and is
    // left alone.
    DeleteObject(key);
    EndPaint(h, &ps);
    return 0;
}

// What a ring round the pointer stands on: a layered window the pointer passes through, shown
// over the others without taking the keyboard, and clicks the program makes as the mouse's.
TEST_F(WindowTest, ALayeredPassThroughWindowShowsThroughItsKeyAndTakesNoInput) {
    ShowWindow(main, SW_SHOW);
    HWND b = button(2008, 12, 84);
    SetFocus(main);
    pumpMessages();
    HDC hdc = GetDC(main);
    PatBlt(hdc, 0, 0, 800, 600, WHITENESS);
    // Black exactly where the overlay will lie, so that its white half and its see-through half
    // can be told apart.
    PatBlt(hdc, 10, 80, 40, 40, BLACKNESS);
    ReleaseDC(main, hdc);
    WNDCLASSA wc{};
    wc.lpfnWndProc = HalfKeyed;
    wc.lpszClassName = "TestOverlay";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND over = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, "TestOverlay", "",
                                WS_POPUP | WS_DISABLED, 10, 80, 40, 40, main, nullptr, nullptr, nullptr);
    ASSERT_TRUE(SetLayeredWindowAttributes(over, RGB(255, 0, 255), 0, LWA_COLORKEY));
    // Shown without activation, so that the main window keeps both activation and focus, as
    // checked below.
    ShowWindow(over, SW_SHOWNOACTIVATE);
    pumpMessages();
    const platform::Surface& s = lastPresented();
    // x 15 is 5 pixels into the overlay, in its white half; x 40 is 30 pixels in, in the half
    // filled with the key colour.
    EXPECT_EQ(s.at(15, 100), 0xFFFFFFu) << "its own pixels over the black below";
    EXPECT_EQ(s.at(40, 100), 0u) << "the key colour shows what lies below";
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), main);

    char cls[16] = "";
    EXPECT_EQ(WindowFromPoint(POINT{30, 100}), b) << "the pointer passes through it";
    EXPECT_GT(GetClassNameA(b, cls, sizeof cls), 0);
    EXPECT_STREQ(cls, "button");
    // A buffer of 3 holds two letters and the closing zero, and the result counts only the
    // letters.
    EXPECT_EQ(GetClassNameA(b, cls, 3), 2) << "cut to the buffer";
    EXPECT_STREQ(cls, "bu");

    // Asked once for its side effect: it clears the "pressed since the last ask" bit that earlier
    // input may have left.
    GetAsyncKeyState(VK_LBUTTON);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
    // mouse_event below carries no movement, so it acts where the pointer already is; it has to be
    // over the button first.
    moveMouse(30, 100);
    pumpMessages();
    gLog.clear();
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON) & 0x8001, 0x8001) << "down, and pressed since the last ask";
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    pumpMessages();
    EXPECT_EQ(gLog, (std::vector<std::string>{"draw 2008", "draw 2008 selected", "draw 2008", "command 2008"}))
        << "a click the program made, through the layered window";
    // The release cleared the high bit and the ask during the press used up the low one, so
    // nothing is left.
    EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
}
