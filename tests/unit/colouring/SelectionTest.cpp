// Choosing colours with the palette buttons on the running program: the colour chosen, the
// click sound, and which buttons draw themselves again.
#include <set>

#include "ProgramFixture.h"

using namespace colourtest;
using platform::testing::SoundRecord;

namespace {

class SelectionTest : public ProgramTest {};

// The pointer crosses the border on its way, which gives the main window the focus back (the
// button that had it draws itself then), and clicks the button.
void overTheBorder()
{
    platform::testing::moveMouse(62, 300);
    platform::testing::pumpMessages();
}
void clickButton(const BUTTON_SLOT& b)
{
    platform::testing::click(b.x + b.cx / 2, b.y + b.cy / 2);
    platform::testing::pumpMessages();
}

std::set<int> drawnIds()
{
    std::set<int> ids;
    for (const auto& d : drawn)
        ids.insert(d.id);
    return ids;
}

std::set<int> allSwatchesAnd(std::initializer_list<int> more)
{
    std::set<int> ids(more);
    for (int s = 0; s < SWATCH_COUNT; s++)
        ids.insert(IDC_SWATCH + s);
    return ids;
}

struct Choice {
    const char* name;
    bool family;  // a family tab, else a swatch
    int index;
    int colour;             // iColor afterwards
    std::set<int> redrawn;  // the buttons that draw themselves again
};

// One run of choices from the start (family 1, slot 0, colour 29), each depending on the one
// before, as a child would make them.
TEST_F(SelectionTest, EveryChoiceGivesItsColourAndRedrawsWhatChanged)
{
    showTestPage();
    const std::vector<Choice> choices{
        {"slot 5", false, 5, 34, {IDC_SWATCH + 0, IDC_SWATCH + 5}},
        {"family 3 keeps slot 5", true, 3, 90, allSwatchesAnd({IDC_FAMILY + 1, IDC_FAMILY + 3})},
        {"family 7", true, 7, 202, allSwatchesAnd({IDC_FAMILY + 3, IDC_FAMILY + 7})},
        {"slot 27 of family 7", false, 27, 224, {IDC_SWATCH + 5, IDC_SWATCH + 27}},
        {"the same slot again", false, 27, 224, {IDC_SWATCH + 27}},
        {"family 0 keeps slot 27", true, 0, 28, allSwatchesAnd({IDC_FAMILY + 7, IDC_FAMILY + 0})},
        {"the same family again", true, 0, 28, allSwatchesAnd({IDC_FAMILY + 0})},
        {"slot 0 of family 0", false, 0, 1, {IDC_SWATCH + 27, IDC_SWATCH + 0}},
    };
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.name);
        overTheBorder();
        forget();
        clickButton(c.family ? FamilyTabs[c.index] : SwatchButtons[c.index]);
        EXPECT_EQ(iColor, c.colour);
        EXPECT_EQ(iColor, 28 * iFamily + iSwatch + 1);
        EXPECT_EQ(drawnIds(), c.redrawn);
        auto h = heard();
        ASSERT_EQ(h.size(), 1u);
        EXPECT_EQ(h[0].kind, SoundRecord::Kind::Play);
        EXPECT_EQ(h[0].id, SND_CLICK);
    }
}

TEST_F(SelectionTest, TheChoiceOutlivesAChangeOfPageAndAFillPaintsWithIt)
{
    showTestPage();
    clickButton(FamilyTabs[4]);
    clickButton(SwatchButtons[9]);
    const int chosen = iColor;
    ASSERT_EQ(chosen, 28 * 4 + 9 + 1);
    overTheBorder();
    platform::testing::pressKey(VK_NEXT);
    pump();
    ASSERT_EQ(iPage, 1);
    platform::testing::pressKey(VK_PRIOR);
    pump();
    EXPECT_EQ(iColor, chosen);
    drawTestPage();
    platform::testing::click(75, 75);
    pump();
    EXPECT_EQ(pagePixel(3, 3), chosen);
}

TEST_F(SelectionTest, APaletteClickWhileBusyDoesNothing)
{
    showTestPage();
    bBusy = 1;
    clickButton(FamilyTabs[6]);
    clickButton(SwatchButtons[3]);
    bBusy = 0;
    EXPECT_EQ(iColor, 29);
    EXPECT_TRUE(heard().empty());
}

}  // namespace
