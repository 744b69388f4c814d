// The colour panel's buttons: where they stand in the frame, the face each state shows, and the
// panel painted with the starting choice selected.
#include "ScreenFixture.h"

#include <vector>

#include "shell/MainWnd.h"

using namespace screentest;
using platform::testing::screen;

namespace {

class PanelTest : public ScreenTest {};

// The pointers lead into the tables themselves, so an hwnd read through them is the current one.
// The 6 tools, 8 tabs and 28 swatches make 42; the OK button is left out.
std::vector<const BUTTON_SLOT*> panelButtons()
{
    std::vector<const BUTTON_SLOT*> all;
    for (const BUTTON_SLOT& b : ToolButtons)
        all.push_back(&b);
    for (const BUTTON_SLOT& b : FamilyTabs)
        all.push_back(&b);
    for (const BUTTON_SLOT& b : SwatchButtons)
        all.push_back(&b);
    return all;
}

// Right and bottom edges are exclusive, so rectangles that only share an edge do not overlap: a
// button ending at x = 70 may stand against the page, which starts there.
bool overlaps(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
RECT rectOf(const BUTTON_SLOT& b) { return RECT{b.x, b.y, b.x + b.cx, b.y + b.cy}; }

TEST_F(PanelTest, ButtonsStandInTheFrameClearOfEachOtherThePageAndTheTitle)
{
    auto all = panelButtons();
    ASSERT_EQ(all.size(), 42u);
    const RECT screenRect{0, 0, 800, 600}, page{70, 70, 730, 530}, title{330, 561, 470, 571};
    for (size_t i = 0; i < all.size(); i++) {
        RECT r = rectOf(*all[i]);
        SCOPED_TRACE(all[i]->id);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screenRect.right && r.bottom <= screenRect.bottom);
        EXPECT_FALSE(overlaps(r, page));
        EXPECT_FALSE(overlaps(r, title));
        for (size_t j = i + 1; j < all.size(); j++)
            EXPECT_FALSE(overlaps(r, rectOf(*all[j]))) << "overlaps " << all[j]->id;
    }
}

TEST_F(PanelTest, OkButtonAloneOnTheIntroThenTheWholePanelAtItsPlaces)
{
    CreateOkButton(hWndMain);
    ASSERT_TRUE(OkButton[0].hwnd);
    EXPECT_EQ(GetDlgCtrlID(OkButton[0].hwnd), IDC_OK);
    // Has to be asked before CreateControlPanel below, which gives these slots their windows.
    for (const BUTTON_SLOT* b : panelButtons())
        EXPECT_FALSE(b->hwnd);

    CreateControlPanel(hWndMain);
    for (const BUTTON_SLOT* b : panelButtons()) {
        SCOPED_TRACE(b->id);
        ASSERT_TRUE(b->hwnd);
        EXPECT_EQ(GetParent(b->hwnd), hWndMain);
        EXPECT_EQ(GetDlgCtrlID(b->hwnd), b->id);
        RECT r;
        // GetWindowRect answers in screen coordinates, which match the slot's numbers only while
        // the main window's client area starts at the screen's top-left corner.
        GetWindowRect(b->hwnd, &r);
        EXPECT_EQ(r.left, b->x);
        EXPECT_EQ(r.top, b->y);
        EXPECT_EQ(r.right - r.left, b->cx);
        EXPECT_EQ(r.bottom - r.top, b->cy);
        // One comparison checks two things: the type must be owner-drawn and, as BS_OWNERDRAW does
        // not contain the WS_TABSTOP bit, the tab stop must be off.
        EXPECT_EQ(GetWindowLongPtrA(b->hwnd, GWL_STYLE) & (WS_TABSTOP | BS_TYPEMASK), BS_OWNERDRAW);
    }
}

// The bases leave room for each set: 6 tools from 1 and again from 10, 8 tabs from 20, and 224
// swatches from 30 to 253. The sets must not overlap, and 0 is kept for nothing drawn.
enum { kToolUp = 1, kToolDown = 10, kFamily = 20, kSwatch = 30 };

void installTaggedBitmaps()
{
    // The handles are overwritten below, so the bitmaps they hold have to be released first.
    DeleteControlPanelBitmaps();
    for (int i = 0; i < TOOL_COUNT; i++) {
        hbmToolUp[i] = taggedBitmap(kToolUp + i, ToolButtons[i].cx, ToolButtons[i].cy);
        hbmToolDown[i] = taggedBitmap(kToolDown + i, ToolButtons[i].cx, ToolButtons[i].cy);
    }
    // A tab or swatch bitmap holds two faces one above the other, the second starting at row 45.
    for (int f = 0; f < FAMILY_COUNT; f++)
        hbmFamily[f] = taggedBitmap(kFamily + f, 46, 90);
    for (int i = 0; i < FAMILY_COUNT * SWATCH_COUNT; i++)
        hbmSwatch[i] = taggedBitmap(kSwatch + i, 46, 90);
}

// A 100x100 memory bitmap filled with 0x123456, drawn on by DrawButton like a button's DC.
struct ItemCanvas {
    // Members are set up in the order they stand here: the DC and the bitmap must exist before old
    // selects one into the other.
    HDC hdc = CreateCompatibleDC(NULL);
    HBITMAP hbm = platform::createBitmapFromSurface(platform::Surface(100, 100, 0x123456u), 32);
    HGDIOBJ old = SelectObject(hdc, hbm);
    ~ItemCanvas()
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the former one goes
        // back first.
        SelectObject(hdc, old);
        DeleteDC(hdc);
        DeleteObject(hbm);
    }
    const platform::Surface& pixels() const { return platform::bitmapFromHandle(hbm)->surface; }
};

struct FaceCase {
    const char* what;
    int id;
    UINT state;
    UINT action;
    int family;
    int swatch;
    int tag;   // bitmap expected, 0 for nothing drawn
    int yRow;  // first row of the face shown
};

// Tabs and swatches show their lower face when chosen or focused, but not for a press alone,
// whereas a tool changes its bitmap while held. The selected swatch in family 1, slot 0 has tag 30
// + 28 = 58 from row 45; family 7, slot 27 has 30 + 196 + 27 = 253.
const FaceCase kFaces[] = {
    {"tool up", IDC_QUIT, 0, ODA_DRAWENTIRE, 1, 0, kToolUp + 0, 0},
    {"tool held down", IDC_DOWN, ODS_SELECTED, ODA_SELECT, 1, 0, kToolDown + 5, 0},
    {"tool with focus only", IDC_PRINT, ODS_FOCUS, ODA_FOCUS, 1, 0, kToolUp + 1, 0},
    {"selected tab", IDC_FAMILY + 1, 0, ODA_DRAWENTIRE, 1, 0, kFamily + 1, 45},
    {"other tab", IDC_FAMILY + 3, 0, ODA_DRAWENTIRE, 1, 0, kFamily + 3, 0},
    {"pressed tab", IDC_FAMILY + 3, ODS_SELECTED, ODA_SELECT, 1, 0, kFamily + 3, 0},
    {"tab with focus", IDC_FAMILY + 3, ODS_FOCUS, ODA_FOCUS, 1, 0, kFamily + 3, 45},
    {"tab, no action", IDC_FAMILY + 1, 0, 0, 1, 0, 0, 0},
    {"selected swatch", IDC_SWATCH + 0, 0, ODA_DRAWENTIRE, 1, 0, kSwatch + 28, 45},
    {"swatch of the selected family", IDC_SWATCH + 27, 0, ODA_DRAWENTIRE, 7, 3, kSwatch + 7 * 28 + 27, 0},
    {"swatch of family 0", IDC_SWATCH + 3, 0, ODA_DRAWENTIRE, 0, 3, kSwatch + 3, 45},
    {"swatch with focus", IDC_SWATCH + 9, ODS_FOCUS, ODA_FOCUS, 2, 0, kSwatch + 2 * 28 + 9, 45},
    {"swatch, no action", IDC_SWATCH + 0, 0, 0, 1, 0, 0, 0},
};

TEST_F(PanelTest, EachButtonShowsItsFaceAndOnlyTheLeft45Columns)
{
    installTaggedBitmaps();
    for (const FaceCase& c : kFaces) {
        SCOPED_TRACE(c.what);
        iFamily = c.family;
        iSwatch = c.swatch;
        const BUTTON_SLOT* slot = nullptr;
        // The id of a case has to be in the tables, as the slot found here gives the item its
        // size.
        for (const BUTTON_SLOT* b : panelButtons())
            if (b->id == c.id)
                slot = b;
        // A new canvas for each case, so the pixels outside the face, or all of them when the tag
        // is 0, must still have the colour it was filled with.
        ItemCanvas canvas;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = UINT(c.id);
        dis.itemAction = c.action;
        dis.itemState = c.state;
        dis.hDC = canvas.hdc;
        dis.rcItem = RECT{0, 0, slot->cx, slot->cy};
        EXPECT_EQ(DrawButton(&dis), TRUE);

        const platform::Surface& s = canvas.pixels();
        for (int y = 0; y < 100; y++)
            for (int x = 0; x < 100; x++) {
                bool inside = x < slot->cx && y < slot->cy && c.tag;
                uint32_t want = inside ? sourcePixel(c.tag, x, y + c.yRow) : 0x123456u;
                ASSERT_EQ(s.at(x, y), want) << x << "," << y;
            }
    }
}

TEST_F(PanelTest, PanelPaintsWithTheStartingChoiceSelected)
{
    CreateControlPanel(hWndMain);
    installTaggedBitmaps();
    // The bitmaps were exchanged behind the window's back, so it is painted again to bring the
    // tagged ones to the screen.
    InvalidateRect(hWndMain, NULL, FALSE);
    platform::testing::pumpMessages();

    const platform::Surface& s = screen();
    auto shows = [&](const BUTTON_SLOT& b, int tag, int yRow) {
        for (int y = 0; y < b.cy; y++)
            for (int x = 0; x < b.cx; x++)
                if (s.at(b.x + x, b.y + y) != sourcePixel(tag, x, y + yRow))
                    return false;
        return true;
    };
    for (int i = 0; i < TOOL_COUNT; i++)
        EXPECT_TRUE(shows(ToolButtons[i], kToolUp + i, 0)) << ToolButtons[i].id;
    for (int f = 0; f < FAMILY_COUNT; f++)
        EXPECT_TRUE(shows(FamilyTabs[f], kFamily + f, f == 1 ? 45 : 0)) << f;
    // The buttons show the swatches of family 1, so slot i has the tag 30 + 28 + i; slot 0, being
    // the chosen one, shows its lower face.
    for (int i = 0; i < SWATCH_COUNT; i++)
        EXPECT_TRUE(shows(SwatchButtons[i], kSwatch + 28 + i, i == 0 ? 45 : 0)) << i;
}

TEST_F(PanelTest, OkButtonShowsItsFaceForEachState)
{
    HBITMAP up = LoadBitmapA(hInst, "OKButtonUp");
    HBITMAP down = LoadBitmapA(hInst, "OKButtonDown");
    if (!up || !down)
        GTEST_SKIP() << "the artwork is not built in";
    for (UINT state : {0u, UINT(ODS_SELECTED)}) {
        // face refers to the surface inside the loaded bitmap, so both bitmaps must live until the
        // loop is over.
        const platform::Surface& face = platform::bitmapFromHandle(state ? down : up)->surface;
        ItemCanvas canvas;
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = IDC_OK;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hDC = canvas.hdc;
        dis.rcItem = RECT{0, 0, 96, 46};
        DrawButton(&dis);
        for (int y = 0; y < face.height; y++)
            for (int x = 0; x < face.width; x++)
                ASSERT_EQ(canvas.pixels().at(x, y), face.at(x, y)) << state << " " << x << "," << y;
    }
    DeleteObject(up);
    DeleteObject(down);
}

}  // namespace
