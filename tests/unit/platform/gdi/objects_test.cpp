// GDI objects and device contexts: lifetimes, selection, stock objects, stale handles.
#include "gdi_fixture.h"
#include "platform/gdi/internal.h"

using namespace platform;
using gditest::Canvas;

// Follows GDI objects and device contexts from creation to deletion, through the public calls and
// through lookups that turn a handle into its object. The rule behind most of it is that a
// selection holds an object: DeleteObject refuses while some DC has it selected, and succeeds once
// the DC selects something else or is deleted. Window DCs come from createWindowDC and end with
// destroyDC, which runs their release callback, while memory DCs end with DeleteDC. The last two
// tests compare live counts to find anything left over.
TEST(GdiObjects, SelectedBitmapCannotBeDeletedUntilDeselected) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 8);
    HGDIOBJ old = SelectObject(dc, bm);
    // A new memory DC already holds a bitmap. The test stops here if it doesn't, since putting it
    // back is what frees bm below.
    ASSERT_NE(old, nullptr);
    EXPECT_FALSE(DeleteObject(bm));
    // SelectObject returns the object it replaces, so getting bm back proves it was still the
    // selected one.
    EXPECT_EQ(SelectObject(dc, old), bm);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, DeletingTheDcReleasesWhatWasSelected) {
    // The program deletes its memory DCs first and then the bitmaps that were in them.
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 8, 8);
    HBRUSH br = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, bm);
    SelectObject(dc, br);
    // The refused call must leave the brush intact, as it is deleted successfully at the end.
    EXPECT_FALSE(DeleteObject(br));
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(br));
}

TEST(GdiObjects, BitmapInTwoDcsStaysUntilBothLetGo) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(a, 4, 4);
    SelectObject(a, bm);
    SelectObject(b, bm);
    DeleteDC(a);
    // Deleting the first DC ends only its own hold. The selection in b still counts, so a plain
    // yes/no flag on the bitmap would not be enough.
    EXPECT_FALSE(DeleteObject(bm));
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

TEST(GdiObjects, StockObjectsAreSharedAndNeverDeleted) {
    for (int i : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT}) {
        HGDIOBJ h = GetStockObject(i);
        ASSERT_NE(h, nullptr) << i;
        EXPECT_EQ(GetStockObject(i), h) << i;
        EXPECT_FALSE(DeleteObject(h)) << i;
    }
    // The cast is unchecked and relies on NULL_BRUSH giving a brush object.
    auto* hollow = static_cast<BrushObject*>(objectFromHandle(GetStockObject(NULL_BRUSH)));
    EXPECT_TRUE(hollow->hollow);
    EXPECT_EQ(GetStockObject(9999), nullptr);
}

TEST(GdiObjects, StaleAndUnknownHandlesFailCleanly) {
    HBRUSH first = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_TRUE(DeleteObject(first));
    // Created straight after the deletion, when a reused handle would be most likely. With reuse,
    // the stale handle would name this green brush and the next call would delete it.
    HBRUSH second = CreateSolidBrush(RGB(0, 255, 0));
    EXPECT_NE(first, second);  // handles are not reused
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_EQ(objectFromHandle(first), nullptr);

    HDC dc = CreateCompatibleDC(nullptr);
    // Here the DC is live and the object is gone; further down the DC is gone and the object is
    // live. Both give null.
    EXPECT_EQ(SelectObject(dc, first), nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SelectObject(dc, second), nullptr);
    EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_EQ(dcFromHandle(dc), nullptr);
    // Null is accepted as a reference DC, but a deleted DC is not treated like null.
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);

    HGDIOBJ garbage = reinterpret_cast<HGDIOBJ>(uintptr_t(0x12345678));
    EXPECT_FALSE(DeleteObject(garbage));
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(SelectObject(nullptr, second), nullptr);
    EXPECT_EQ(bitmapFromHandle(reinterpret_cast<HBITMAP>(second)), nullptr);  // a brush is no bitmap
    EXPECT_EQ(GetObjectA(garbage, 0, nullptr), 0);
    EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
    // Still succeeds, so none of the failed calls above deleted the brush or left it selected.
    EXPECT_TRUE(DeleteObject(second));
}

TEST(GdiObjects, MemoryDcStartsWithOnePixelAndCompatibleBitmapsAreFullSize) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 30, 20);  // from a memory DC: still the size asked, 32-bit
    HGDIOBJ initial = SelectObject(dc, bm);
    BITMAP info{};
    // GetObjectA returns the number of bytes it wrote. The bitmap the DC started with can still be
    // queried after being replaced.
    ASSERT_EQ(GetObjectA(initial, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    ASSERT_EQ(GetObjectA(bm, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 20);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    // Masking and comparing with both bits requires both capabilities; testing for non-zero would
    // accept either one.
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & (RC_STRETCHDIB | RC_BITBLT), RC_STRETCHDIB | RC_BITBLT);
    SelectObject(dc, initial);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
    // 100000 x 100000 is 10^10 pixels, more than 32 bits can count, so the size has to be refused
    // rather than wrapped to a small one.
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 100000, 100000), nullptr);
}

TEST(GdiObjects, CreateBitmapTakesMonochromeAndColourRows) {
    // Two rows of 3 pixels, each row padded to 16 bits.
    const uint8_t mono[] = {0xA0, 0x00, 0x40, 0x00};
    // Bits run from the highest down and rows from the top: 0xA0 is 1, 0, 1 and 0x40 is 0, 1, 0.
    // Set bits become white and clear bits black.
    HBITMAP bm = CreateBitmap(3, 2, 1, 1, mono);
    // Refers to the surface inside the bitmap, so it must not be used after the DeleteObject
    // below.
    Surface& s = bitmapFromHandle(bm)->surface;
    EXPECT_EQ(s.at(0, 0), 0xFFFFFFu);
    EXPECT_EQ(s.at(1, 0), 0u);
    EXPECT_EQ(s.at(2, 0), 0xFFFFFFu);
    EXPECT_EQ(s.at(1, 1), 0xFFFFFFu);
    EXPECT_EQ(bitmapFromHandle(bm)->bitsPerPixel, 1);
    DeleteObject(bm);
    const uint8_t bgr[] = {0x30, 0x20, 0x10, 0x60, 0x50, 0x40};  // one row of 2, 6 bytes: already aligned
    bm = CreateBitmap(2, 1, 1, 24, bgr);
    EXPECT_EQ(bitmapFromHandle(bm)->surface.at(0, 0), 0x102030u);
    EXPECT_EQ(bitmapFromHandle(bm)->surface.at(1, 0), 0x405060u);
    DeleteObject(bm);
    EXPECT_EQ(CreateBitmap(2, 2, 1, 7, nullptr), nullptr);
}

TEST(GdiDeviceContexts, WindowDcDrawsAtItsOriginWithinItsClipAndReleasesOnce) {
    Surface screen(20, 10, 0);
    int released = 0;
    // The clip is given in surface coordinates, not relative to the origin. The callback adds one
    // only if the DC still points at its surface when it is released.
    HDC dc = createWindowDC(nullptr, &screen, POINT{5, 2}, RECT{5, 2, 15, 8},
                            [&](DeviceContext& d) { released += d.target == &screen; });
    // The size reported is that of the whole surface, not of the 10 x 6 clip.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 20);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 10);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, red);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            bool in = x >= 5 && x < 15 && y >= 2 && y < 8;
            EXPECT_EQ(screen.at(x, y), in ? 0xFF0000u : 0u) << x << "," << y;
        }
    // RGB() keeps red in the low byte while the surface keeps it in the high one, so this blue is
    // 0xFF0000 in the call and 0x0000FF in the pixel.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(0, 0, 255)), RGB(0, 0, 255));
    EXPECT_EQ(screen.at(5, 2), 0x0000FFu);  // logical (0, 0) is the origin
    // Logical (-1, 0) is surface (4, 2): a real pixel, but one column left of the clip.
    EXPECT_EQ(GetPixel(dc, -1, 0), 0xFFFFFFFFu);  // outside the clip
    destroyDC(dc);
    // Destroying the DC again must do nothing, and the callback must not run a second time.
    destroyDC(dc);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(DeleteObject(red));
}

TEST(GdiDeviceContexts, PrinterDcReportsItsPageAndResolution) {
    Surface page(2480, 3508, 0xFFFFFF);
    HDC dc = createPrinterDC(&page, 300, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 3508);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
    HDC mem = CreateCompatibleDC(dc);  // a memory DC inherits what it is compatible with
    EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSX), 300);
    DeleteDC(mem);
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiDeviceContexts, ColoursAndModesReturnTheirPreviousValues) {
    Canvas c(2, 2);
    // Each first call also checks a default: black text, white background, opaque mode.
    EXPECT_EQ(SetTextColor(c.dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(c.dc, 0), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(c.dc, RGB(9, 9, 9)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkMode(c.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(c.dc, OPAQUE), TRANSPARENT);
    // 0 reports failure and can't be mistaken for a previous mode, as TRANSPARENT is 1 and OPAQUE
    // is 2.
    EXPECT_EQ(SetBkMode(c.dc, 77), 0);
}

TEST(GdiObjects, ComposingAScreenAndReleasingItLeavesNothingBehind) {
    // The border painter's pattern: two memory DCs and a bitmap, DCs deleted first.
    const int objects = platform::testing::liveGdiObjects(), dcs = platform::testing::liveDeviceContexts();
    Surface screen(800, 600);
    HDC window = createWindowDC(nullptr, &screen, POINT{0, 0}, RECT{0, 0, 800, 600}, nullptr);
    HDC compose = CreateCompatibleDC(window), source = CreateCompatibleDC(window);
    HBITMAP save = CreateCompatibleBitmap(window, 800, 600);
    HBITMAP border = CreateCompatibleBitmap(window, 800, 140);
    HGDIOBJ oldCompose = SelectObject(compose, save);
    HGDIOBJ oldSource = SelectObject(source, border);
    // Only the two bitmaps created here count; the bitmaps that the memory DCs start with add
    // nothing.
    EXPECT_EQ(platform::testing::liveGdiObjects(), objects + 2);
    EXPECT_EQ(platform::testing::liveDeviceContexts(), dcs + 3);
    BitBlt(compose, 0, 0, 800, 70, source, 0, 0, SRCCOPY);
    BitBlt(window, 0, 0, 800, 600, compose, 0, 0, SRCCOPY);
    SelectObject(compose, oldCompose);
    SelectObject(source, oldSource);
    DeleteDC(compose);
    DeleteDC(source);
    EXPECT_TRUE(DeleteObject(save));
    EXPECT_TRUE(DeleteObject(border));
    destroyDC(window);
    EXPECT_EQ(platform::testing::liveGdiObjects(), objects);
    EXPECT_EQ(platform::testing::liveDeviceContexts(), dcs);
}

TEST(GdiObjects, ForgettingBetweenTestsKeepsOnlyStockObjectsAndFonts) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    HFONT font = CreateFontA(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "arial");
    SelectObject(dc, bm);
    SelectObject(dc, font);
    int released = 0;
    Surface screen(4, 4);
    createWindowDC(nullptr, &screen, POINT{0, 0}, RECT{0, 0, 4, 4}, [&](DeviceContext&) { ++released; });
    // Once the DCs are forgotten their selections no longer count, which is why the font can be
    // deleted below.
    gdi::forgetDeviceContexts();
    gdi::forgetObjects();
    // Forgetting a window DC, unlike destroyDC, doesn't run its release callback.
    EXPECT_EQ(released, 0);
    EXPECT_EQ(platform::testing::liveDeviceContexts(), 0);
    EXPECT_EQ(dcFromHandle(dc), nullptr);
    EXPECT_EQ(bitmapFromHandle(bm), nullptr);
    EXPECT_TRUE(DeleteObject(font));  // no longer selected anywhere
    EXPECT_EQ(platform::testing::liveGdiObjects(), 0);
    // Stock objects outlive the reset and are left out of the live count, but their selection
    // count has to return to zero.
    EXPECT_EQ(objectFromHandle(GetStockObject(BLACK_PEN))->selectedCount, 0);
}
