// Files dropped from the desktop: WM_DROPFILES for the window that accepts them, the classic
// DragQueryFileA answers (count, length, copy cut to the buffer), and DragFinish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32.h"
#include "support.h"

using namespace platform::testing;

namespace {

std::vector<HDROP> drops;

LRESULT CALLBACK dropProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DROPFILES) {
        drops.push_back(reinterpret_cast<HDROP>(w));
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

class DropTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        drops.clear();
        window = makeMainWindow(dropProc, "DropTestWindow");
    }
    HWND window = nullptr;
};

TEST_F(DropTest, OnlyAWindowThatAcceptsFilesGetsTheDropWithItsNamesInOrder) {
    dropFiles({"/tmp/ignored.png"});
    pumpMessages();
    EXPECT_TRUE(drops.empty()) << "a window that did not ask for files gets none";

    DragAcceptFiles(window, TRUE);
    // A disabled window still hears of it: the drop has already happened.
    EnableWindow(window, FALSE);
    dropFiles({"/home/a b/cat.png", "/x/y.svg"});
    pumpMessages();
    ASSERT_EQ(drops.size(), 1u);
    HDROP h = drops[0];
    EXPECT_EQ(DragQueryFileA(h, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(h, 0, nullptr, 0), 17u);
    char name[64];
    EXPECT_EQ(DragQueryFileA(h, 0, name, sizeof name), 17u);
    EXPECT_STREQ(name, "/home/a b/cat.png");
    EXPECT_EQ(DragQueryFileA(h, 1, name, 5), 4u);
    EXPECT_STREQ(name, "/x/y");
    EXPECT_EQ(DragQueryFileA(h, 2, name, sizeof name), 0u);
    DragFinish(h);
    EXPECT_EQ(DragQueryFileA(h, 0xFFFFFFFF, nullptr, 0), 0u) << "a finished drop is gone";

    // The desktop's bytes, not the code page: Greek and bytes that are no UTF-8 come as they are.
    const std::string odd = "/p/\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 \xFF.png";
    dropFiles({odd});
    pumpMessages();
    ASSERT_EQ(drops.size(), 2u);
    EXPECT_EQ(DragQueryFileA(drops[1], 0, name, sizeof name), UINT(odd.size()));
    EXPECT_EQ(std::string(name), odd);
    DragFinish(drops[1]);

    DragAcceptFiles(window, FALSE);
    dropFiles({"/tmp/again.png"});
    pumpMessages();
    EXPECT_EQ(drops.size(), 2u);
}

}  // namespace
