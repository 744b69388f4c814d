// Every change of the page reaches its file while the child stays on the page: a fill, the
// wipe, an undo and a redo each leave the file holding the page as it is then.
#include <fstream>
#include <iterator>

#include "ProgramFixture.h"
#include "page/PageWriter.h"

using namespace colourtest;

namespace {

class Autosave : public ProgramTest {
protected:
    // The page's pixels as its file holds them once the writer has written what it was given.
    static std::vector<BYTE> onDisk()
    {
        FinishPageWrites(NULL);
        std::ifstream in("dogwood.TW4", std::ios::binary);
        std::vector<BYTE> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (file.size() != 14 + 1064 + PAGE_IMAGE_BYTES)
            return {};
        return std::vector<BYTE>(file.begin() + 14 + 1064, file.end());
    }
    static std::vector<BYTE> onScreen() { return std::vector<BYTE>(lpDib, lpDib + PAGE_IMAGE_BYTES); }
};

TEST_F(Autosave, EachChangeIsOnDiskWithoutLeavingThePage)
{
    showTestPage();
    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"fill", [] { platform::testing::click(400, 300); }},
        {"clear", [] { platform::testing::typeChar('c'); }},
        {"undo", [] { platform::testing::pressKeyWith({VK_CONTROL}, 'Z'); }},
        {"redo", [] { platform::testing::pressKeyWith({VK_CONTROL}, 'Y'); }},
        {"undo again", [] { platform::testing::pressKey(VK_BACK); }},
    };
    std::vector<BYTE> before = onScreen();
    for (const auto& s : steps) {
        s.make();
        pump();
        ASSERT_NE(onScreen(), before) << s.change << " changed nothing";
        EXPECT_EQ(onDisk(), onScreen()) << s.change;
        EXPECT_EQ(iPage, 0);
        before = onScreen();
    }
}

}  // namespace
