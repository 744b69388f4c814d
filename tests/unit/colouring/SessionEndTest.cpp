// The session ending in the middle of a fill or the wipe: the operation's whole result is on
// disk when WM_ENDSESSION returns, reached at once, with no frame and no sound on the way.
#include <algorithm>
#include <functional>
#include <vector>

#include "ProgramFixture.h"
#include "colouring/FloodFill.h"
#include "page/PageFile.h"

using namespace colourtest;

namespace {

struct EndCase {
    const char* name;
    bool wipe;  // else a fill from the middle of the page
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class SessionEndDuring : public ProgramTest, public ::testing::WithParamInterface<EndCase> {
protected:
    static void start(const EndCase& c)
    {
        if (c.wipe)
            platform::testing::typeChar('c');
        else
            platform::testing::click(400, 300);
    }
};

// Runs the action at the first message the running operation pumps (the button's flash before
// the wipe pumps too: that one is passed by).
inline std::function<void()> midOperation;
LRESULT CALLBACK midOperationProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m != WM_COUNTED)
        return DefWindowProcA(h, m, w, l);
    if (!bOperationRunning) {
        PostMessageA(h, WM_COUNTED, 0, 0);
    } else if (midOperation) {
        auto action = std::move(midOperation);
        midOperation = nullptr;
        action();
    }
    return 0;
}

TEST_P(SessionEndDuring, SavesTheWholeResultAtOnce)
{
    const EndCase& c = GetParam();
    showTestPage();
    if (c.wipe) {
        platform::testing::click(400, 300);
        pump();
    }
    // What the operation leaves when it runs to its end undisturbed.
    std::vector<BYTE> before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    start(c);
    pump();
    const std::vector<BYTE> whole(lpDib, lpDib + PAGE_IMAGE_BYTES);
    ASSERT_NE(whole, before);
    std::copy(before.begin(), before.end(), lpDib);
    bPageClear = 0;

    WNDCLASSA wc{};
    wc.lpfnWndProc = midOperationProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "SessionEndMidOperation";
    RegisterClassA(&wc);
    HWND watcher = CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, NULL, NULL, hInst, NULL);
    size_t doneWhenEnded = 0, sounds = 0;
    int presents = 0;
    uint64_t took = 1;
    std::vector<BYTE> saved;
    midOperation = [&] {
        doneWhenEnded = size_t(std::mismatch(lpDib, lpDib + PAGE_IMAGE_BYTES, whole.begin()).first - lpDib);
        sounds = platform::testing::sounds().size();
        presents = platform::testing::presentCount();
        const uint64_t t0 = platform::clock::nowMicros();
        SendMessageA(hWndMain, WM_ENDSESSION, TRUE, 0);
        took = platform::clock::nowMicros() - t0;
        sounds = platform::testing::sounds().size() - sounds;
        presents = platform::testing::presentCount() - presents;
        std::vector<BYTE> shown(lpDib, lpDib + PAGE_IMAGE_BYTES);
        ASSERT_EQ(LoadPage(PageFileName(iPage)), 1);
        saved.assign(lpDib, lpDib + PAGE_IMAGE_BYTES);
        std::copy(shown.begin(), shown.end(), lpDib);
    };
    PostMessageA(watcher, WM_COUNTED, 0, 0);
    forget();
    start(c);
    pump();
    DestroyWindow(watcher);

    ASSERT_FALSE(saved.empty()) << "the session did not end during the operation";
    EXPECT_LT(doneWhenEnded, size_t(PAGE_IMAGE_BYTES)) << "the operation had not finished yet";
    EXPECT_TRUE(saved == whole) << "the page saved is the operation's whole result";
    EXPECT_TRUE(std::equal(lpDib, lpDib + PAGE_IMAGE_BYTES, whole.begin())) << "and so is the page shown";
    EXPECT_EQ(presents, 0) << "no frame";
    EXPECT_EQ(sounds, 0u) << "no sound";
    EXPECT_EQ(took, 0u) << "no wait for the clock";
}

INSTANTIATE_TEST_SUITE_P(Operations, SessionEndDuring,
                         ::testing::Values(EndCase{"Fill", false}, EndCase{"Wipe", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
