// GetKeyState: the state of Ctrl and Shift as the key message being handled saw it, whatever the
// keyboard did since; keys that no window reads, and a window destroyed with keys unread, still
// move it; losing the focus lets every key go.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/testing.h"
#include "platform/win32.h"
#include "support.h"

namespace {

struct Seen {
    WPARAM key;
    bool control, shift;
};
std::vector<Seen> seen;

LRESULT CALLBACK RecordKeys(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_KEYDOWN) seen.push_back({w, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0});
    return DefWindowProcA(h, m, w, l);
}

class KeyState : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        seen.clear();
        hInst = GetModuleHandleA(nullptr);
        window = makeMainWindow(RecordKeys, "KeyStateTest");
        SetFocus(window);
        platform::testing::pumpMessages();
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
    }
    HINSTANCE hInst = nullptr;
    HWND window = nullptr;
};

TEST_F(KeyState, FollowsTheMessagesNotTheKeyboard) {
    // The whole chord arrives before the first key message is handled, as from xdotool.
    platform::testing::pressKeyWith({VK_CONTROL, VK_SHIFT}, 'Z');
    platform::testing::pressKey('Z');
    platform::testing::pumpMessages();
    ASSERT_EQ(seen.size(), 4u);  // Ctrl, Shift, Z, then Z alone
    EXPECT_TRUE(seen[2].control && seen[2].shift) << "Ctrl+Shift+Z as typed";
    EXPECT_FALSE(seen[3].control || seen[3].shift) << "Z alone after the chord";
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
}

TEST_F(KeyState, KeysNoWindowReadsStillMoveIt) {
    // A disabled window (a fill runs) reads no key: the state follows the keyboard at once.
    EnableWindow(window, FALSE);
    platform::testing::holdKey(VK_CONTROL, true);
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    platform::testing::holdKey(VK_CONTROL, false);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EnableWindow(window, TRUE);

    // Ctrl down is read; its key-up is still queued when the window goes.
    platform::testing::holdKey(VK_CONTROL, true);
    platform::testing::pumpMessages();
    ASSERT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    platform::testing::holdKey(VK_CONTROL, false);
    DestroyWindow(window);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 0x8000, 0) << "the destroyed window's keys went up all the same";
}

TEST_F(KeyState, LosingTheFocusLetsEveryKeyGo) {
    platform::testing::holdKey(VK_SHIFT, true);
    platform::testing::pumpMessages();
    ASSERT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
    platform::testing::focusApp(false);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "its key-up goes to another program";
}

}  // namespace
