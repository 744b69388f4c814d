// The templates the program builds from its tables, read back by the dialog manager's reader.
#include <cstring>
#include <vector>

#include "state/ProgramState.h"
#include "dialog_support.h"
#include "furniture/DialogTemplates.h"
#include "platform/user/dialog_template.h"
#include "shell/Startup.h"

using namespace platform::testing;

namespace {

class TemplateTest : public PlatformTest {
protected:
    // These tests build templates without starting the program, so the state, the instance handle
    // and the control tables are set up by hand. The reset comes first, so that it cannot undo the
    // two settings after it.
    void SetUp() override {
        PlatformTest::SetUp();
        ResetProgramState();
        hInst = GetModuleHandleA(nullptr);
        FillControlTables();
    }
    // The built template's bytes and what the reader makes of them.
    std::vector<uint8_t> build(int dialog, platform::dialogs::Template& t) {
        // The bytes are copied out before the block is freed, so the caller can look at raw
        // offsets while t holds the reader's view of the same template. An empty error text from
        // the reader means success, and an empty vector means that no template was built.
        HGLOBAL h = BuildDialogTemplate(dialog);
        EXPECT_NE(h, nullptr);
        if (!h) return {};
        EXPECT_EQ(GlobalSize(h), SIZE_T(TEMPLATE_BLOCK_SIZE));
        auto* p = static_cast<uint8_t*>(GlobalLock(h));
        std::vector<uint8_t> bytes(p, p + TEMPLATE_BLOCK_SIZE);
        GlobalUnlock(h);
        GlobalFree(h);
        EXPECT_EQ(platform::dialogs::readTemplate(bytes.data(), bytes.size(), t), "");
        return bytes;
    }
};

// Reads two bytes with the low one first, so 0x34 0x12 gives 0x1234. The caller must keep at + 1
// inside the vector.
uint16_t word(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

TEST_F(TemplateTest, HeadersCarryStyleCountAndSizeInDialogUnits) {
    struct {
        int dialog;
        int items;
        int cx8x16, cy8x16;
        int cx10x20, cy10x20;
    } cases[] = {{DLG_INFO, 3, 180, 180, 144, 144},
                 {DLG_PRINT_OPTIONS, 4, 180, 180, 144, 144},
                 {DLG_ABOUT, 9, 180, 180, 144, 144},
                 {DLG_ENDING, 1, 400, 300, 320, 240}};
    // The two sizes of a row are the same pixels in different units. A horizontal unit is a
    // quarter of the base width and a vertical one an eighth of the base height: 180 x 8 / 4 and
    // 144 x 10 / 4 are both 360, and 400 x 8 / 4 and 320 x 10 / 4 are both 800.
    for (auto& c : cases) {
        for (bool large : {false, true}) {
            setDialogBaseUnits(large ? 10 : 8, large ? 20 : 16);
            platform::dialogs::Template t;
            auto b = build(c.dialog, t);
            ASSERT_FALSE(b.empty());
            // The style is a 32-bit value, put together from two words. The item count stands at
            // byte 8 and the width and height at 14 and 16, as in the Win32 DLGTEMPLATE header.
            EXPECT_EQ(word(b, 0) | word(b, 2) << 16, int(WS_POPUP)) << c.dialog;
            EXPECT_EQ(word(b, 8), c.items) << c.dialog;
            EXPECT_EQ(word(b, 14), large ? c.cx10x20 : c.cx8x16) << c.dialog;
            EXPECT_EQ(word(b, 16), large ? c.cy10x20 : c.cy8x16) << c.dialog;
            // Menu, class and title: three empty strings straight after the 18-byte header.
            EXPECT_EQ(word(b, 18) | word(b, 20) | word(b, 22), 0);
            EXPECT_EQ(t.items.size(), size_t(c.items));
            for (auto& item : t.items) EXPECT_TRUE(item.style & WS_CHILD);
        }
    }
}

TEST_F(TemplateTest, ItemsCarryTheTablesIdsClassesAndTexts) {
    struct Expected {
        int id;
        const char* cls;
        const char* text;
        int x, y, cx, cy;  // dialog units at 8x16
    };
    // About is left out of this table and checked further down, since its items are compared
    // mainly by id and static style.
    std::vector<std::pair<int, std::vector<Expected>>> dialogs = {
        {DLG_INFO,
         {{1, "BUTTON", "&Done", 39, 124, 104, 23},
          {110, "BUTTON", "&About", 39, 35, 104, 23},
          {111, "BUTTON", "&Printing Options", 39, 68, 104, 23}}},
        {DLG_PRINT_OPTIONS,
         {{112, "BUTTON", "", 39, 53, 105, 12},
          {113, "BUTTON", "", 39, 70, 105, 12},
          {114, "BUTTON", "", 39, 87, 105, 12},
          {1, "BUTTON", "&OK", 64, 150, 48, 23}}},
        {DLG_ENDING, {{1, "BUTTON", "&OK", 177, 272, 48, 23}}},
    };
    for (auto& [dialog, expected] : dialogs) {
        platform::dialogs::Template t;
        build(dialog, t);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(t.items.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            auto& item = t.items[i];
            auto& e = expected[i];
            EXPECT_EQ(item.id, e.id);
            EXPECT_EQ(item.className, e.cls);
            EXPECT_EQ(item.text, e.text);
            EXPECT_EQ(item.x, e.x);
            EXPECT_EQ(item.y, e.y);
            EXPECT_EQ(item.cx, e.cx);
            EXPECT_EQ(item.cy, e.cy);
        }
    }
    platform::dialogs::Template about;
    build(DLG_ABOUT, about);
    ASSERT_EQ(about.items.size(), 9u);
    int ids[] = {2500, 2501, 2502, 2503, 2506, 2507, 2510, 2509, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(about.items[i].id, ids[i]);
    EXPECT_EQ(about.items[0].text, "TWKIcon");
    // The type of a static control is held in the low style bits, so the mask removes WS_CHILD and
    // the like before comparing. For an icon control the text is the name of the icon resource,
    // not words to show.
    EXPECT_EQ(about.items[0].style & SS_TYPEMASK, DWORD(SS_ICON));
    EXPECT_EQ(about.items[1].text, "Tintwell 4: Florameda");
    EXPECT_EQ(about.items[2].text, "Version " TW_VERSION);  // the project's version, from CMake
    EXPECT_EQ(about.items[8].text, "&OK");
    // Items 1 to 7 are the centred text lines. Item 0 is the icon and item 8 the OK button, so
    // both ends are skipped.
    for (int i = 1; i < 8; ++i) EXPECT_EQ(about.items[i].style & SS_TYPEMASK, DWORD(SS_CENTER)) << ids[i];
}

TEST_F(TemplateTest, OtherBaseUnitsDropTheRemainder) {
    setDialogBaseUnits(10, 20);
    platform::dialogs::Template t;
    build(DLG_INFO, t);
    ASSERT_EQ(t.items.size(), 3u);
    // 39 x 8 / 10 = 31.2, 124 x 16 / 20 = 99.2, 104 x 8 / 10 = 83.2, 23 x 16 / 20 = 18.4
    EXPECT_EQ(t.items[0].x, 31);
    // The numbers come from the Done button, the first item of Info, whose values at 8x16 are 39,
    // 124, 104 and 23.
    EXPECT_EQ(t.items[0].y, 99);
    EXPECT_EQ(t.items[0].cx, 83);
    EXPECT_EQ(t.items[0].cy, 18);
}

TEST_F(TemplateTest, TheDialogComesOutTheSameSizeWhateverTheBaseUnits) {
    for (auto [bx, by] : {std::pair{8, 16}, std::pair{10, 20}}) {
        setDialogBaseUnits(bx, by);
        // The step measures the open dialog in pixels and ends it with 1, which RunDialog must
        // hand back. The dialog procedure handles nothing itself, so the size comes from the
        // template alone.
        DialogScript script{[](HWND dlg) {
            RECT r = windowRect(dlg);
            EXPECT_EQ(r.right - r.left, 360);
            EXPECT_EQ(r.bottom - r.top, 360);
            EndDialog(dlg, 1);
        }};
        EXPECT_EQ(RunDialog(nullptr, DLG_ABOUT, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0), 1);
        EXPECT_TRUE(script.finished());
    }
}

TEST_F(TemplateTest, AnItemStartsOnAFourByteBoundary) {
    std::vector<uint8_t> block(TEMPLATE_BLOCK_SIZE, 0xEE);
    CONTROL_RECORD r{1, 2, 3, 4, 77, WS_VISIBLE, u"STATIC", u"ab", 0, {0}};
    // Offset 26 is not a multiple of four, so the item must begin at 28. The 0xEE filling makes
    // bytes that were not written stand out from zeros.
    int end = WriteDialogItem(block.data(), 26, &r, 8, 16);
    EXPECT_EQ(word(block, 28) | word(block, 30) << 16, int(WS_VISIBLE | WS_CHILD));
    // The id follows style and extended style, 8 bytes, and four 16-bit coordinates, 8 more.
    EXPECT_EQ(word(block, 28 + 16), 77) << "the id";
    // 18 bytes of item, "STATIC" and "ab" with their ends, no creation data.
    EXPECT_EQ(end, 28 + 18 + 14 + 6 + 2);
    EXPECT_EQ(AlignDword(28), 28);
    EXPECT_EQ(AlignDword(29), 32);
}

TEST_F(TemplateTest, ListsTooLongForTheBlockAreRefusedNotWrittenPastIt) {
    // One such item takes 18 + 14 + 72 + 2 = 106 bytes, or 108 once aligned, so 200 of them need
    // about 21,600 bytes.
    std::vector<CONTROL_RECORD> longList(200, CONTROL_RECORD{0, 0, 10, 10, 5, WS_VISIBLE, u"STATIC",
                                                             u"a rather long text for each of them", 0, {0}});
    // The table is passed as a bare pointer without a length, so an all-zero record marks its end.
    longList.push_back(CONTROL_RECORD{});
    const CONTROL_RECORD* saved = ControlTables[DLG_ENDING];
    ControlTables[DLG_ENDING] = longList.data();
    EXPECT_EQ(BuildDialogTemplate(DLG_ENDING), nullptr);
    EXPECT_EQ(RunDialog(nullptr, DLG_ENDING, nullptr, 0), 0);
    // The table is global and longList is local, so the old pointer must go back before the test
    // returns. The checks above use EXPECT, not ASSERT, so that a failure still reaches this line.
    ControlTables[DLG_ENDING] = saved;
}

TEST_F(TemplateTest, WithoutMemoryTheDialogIsNotShownAndTheChildIsTold) {
    failAllocations(1);
    EXPECT_EQ(RunDialog(nullptr, DLG_INFO, nullptr, 0), 0);
    // Asserted because the lines below index the first box.
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "Insufficient memory.");
    EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
    // MB_OK is zero, so this demands a single OK button and no icon while ignoring other flags.
    EXPECT_EQ(messageBoxes()[0].type & (MB_TYPEMASK | MB_ICONMASK), unsigned(MB_OK));
}

}  // namespace
