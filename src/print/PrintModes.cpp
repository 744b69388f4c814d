// The print modes: the page turned and framed, then sent whole, in bands or in tiles.
#include "print/PrintModes.h"

#include <cstring>

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "state/ProgramState.h"

LONG PrintMode = 0;

static void ResetPrintModesState(void) { PrintMode = 0; }
static const int bPrintModesResetKept = KeepStateReset(ResetPrintModesState);

// Unfilled areas print pure white instead of the screen's light grey.
#define PRINT_WHITE 56
#define TILE 20

// DIB rows are padded to four bytes.
static int DibStride(int iWidth) { return (iWidth + 3) & ~3; }

// The page's size as its header tells it, and whether the turned page (framed by 4 pixels
// for PrintDefault) fits the buffers printing works in. A page file may describe any shape
// that lpDib can hold; one that the print buffers cannot hold is not printed.
static int PrintableSize(int* lpW, int* lpH) {
    int W = bmiPage.bmiHeader.biWidth, H = bmiPage.bmiHeader.biHeight;
    if (!lpDib || !lpDibClear || !lpDibPrint || !IsDrawablePage(&bmiPage.bmiHeader)) return 0;
    if ((long long)DibStride(H) * W > PAGE_IMAGE_BYTES) return 0;
    if ((long long)DibStride(H + 8) * (W + 8) > PRINT_IMAGE_BYTES) return 0;
    *lpW = W;
    *lpH = H;
    return 1;
}

// A quarter turn anticlockwise into lpDibClear, H pixels wide and W rows tall: the page's
// top edge runs down the left of the paper.
void RotatePage(void) {
    int W = bmiPage.bmiHeader.biWidth, H = bmiPage.bmiHeader.biHeight;
    int iStride = DibStride(H);
    for (int r = 0; r < H; r++) {
        const BYTE* lpRow = lpDib + (size_t)r * W;
        for (int x = 0; x < W; x++) {
            BYTE v = lpRow[x];
            if (v == PIXEL_BLANK) v = PRINT_WHITE;
            lpDibClear[(size_t)x * iStride + (H - 1 - r)] = v;
        }
    }
}

// bmiPage with another width and height; the colours stay.
static void MakeHeader(PAGEINFO* lpInfo, int iWidth, int iHeight) {
    std::memcpy(lpInfo, &bmiPage, sizeof(PAGEINFO));
    lpInfo->bmiHeader.biWidth = iWidth;
    lpInfo->bmiHeader.biHeight = iHeight;
    lpInfo->bmiHeader.biSizeImage = 0;
}

int PrintDefault(HDC hPrinterDC, int xPage, int yPage) {
    int W, H;
    if (!PrintableSize(&W, &H)) return 0;
    int D = (yPage / 4) * 3;
    int yOff = (yPage - D) / 2;
    RotatePage();

    // The turned page inside lpDibPrint's 4-pixel border, which is never written and so
    // stays index 0, black.
    int iStride = DibStride(H), iPrintStride = DibStride(H + 8);
    for (int j = 0; j < W; j++)
        std::memcpy(lpDibPrint + (size_t)(j + 4) * iPrintStride + 4, lpDibClear + (size_t)j * iStride, H);

    static PAGEINFO bmiPrint;
    MakeHeader(&bmiPrint, H + 8, W + 8);
    int Wd = (H + 8) * D / (W + 8);
    int xOff = (xPage - Wd) / 2;
    StretchDIBits(hPrinterDC, xOff, yOff, Wd, D, 0, 0, H + 8, W + 8, lpDibPrint, (BITMAPINFO*)&bmiPrint,
                  DIB_RGB_COLORS, SRCCOPY);
    return 1;
}

// Mode 2: every TILE x TILE square of a band enlarged s times in the tile bitmap, then copied
// to the printer as it is.
static void SendTiles(HDC hPrinterDC, HDC hBand, HDC hTile, int iBandW, int iBandH, int s, int xOff, int yOff) {
    for (int k = 0; k * TILE < iBandH; k++) {
        for (int l = 0; l * TILE < iBandW; l++) {
            StretchBlt(hTile, 0, 0, TILE * s, TILE * s, hBand, TILE * l, TILE * k, TILE, TILE, SRCCOPY);
            BitBlt(hPrinterDC, xOff + TILE * s * l, yOff + TILE * s * k, TILE * s, TILE * s, hTile, 0, 0, SRCCOPY);
        }
    }
}

int PrintAlternate(HDC hPrinterDC, int xPage, int yPage) {
    int W, H;
    if (!PrintableSize(&W, &H)) return 0;
    int FrameW = H + 6, FrameH = W + 6, HalfH = FrameH / 2;
    int s = 0, D = 0, xOff = 0, yOff = 0;
    if (PrintMode == 2) {
        s = (yPage * 9 / 10) / FrameH;
        if (s > 20) s = 20;
        if (s < 3) s = 3;
        xOff = (xPage - s * FrameW) / 2;
        yOff = (yPage - s * FrameH) / 2;
    } else {
        D = (yPage / 4) * 3;
        yOff = (yPage - D) / 2;
    }
    RotatePage();

    int iBandW = H + 40, iBandH = (W + 140) / 2;
    HDC hScreenDC = GetDC(NULL);
    HDC hBandA = CreateCompatibleDC(hScreenDC), hBandB = CreateCompatibleDC(hScreenDC);
    HDC hTileA = CreateCompatibleDC(hScreenDC), hTileB = CreateCompatibleDC(hScreenDC);
    HBITMAP hBmpBandA = CreateCompatibleBitmap(hScreenDC, iBandW, iBandH);
    HBITMAP hBmpBandB = CreateCompatibleBitmap(hScreenDC, iBandW, iBandH);
    HBITMAP hBmpTileA = CreateCompatibleBitmap(hScreenDC, iBandW, iBandH);
    HBITMAP hBmpTileB = CreateCompatibleBitmap(hScreenDC, iBandW, iBandH);
    SelectObject(hBandA, hBmpBandA);
    SelectObject(hBandB, hBmpBandB);
    SelectObject(hTileA, hBmpTileA);
    SelectObject(hTileB, hBmpTileB);

    PatBlt(hBandA, 0, 0, iBandW, iBandH, WHITENESS);
    PatBlt(hBandB, 0, 0, iBandW, iBandH, WHITENESS);
    HGDIOBJ hOldPenA = SelectObject(hBandA, GetStockObject(BLACK_PEN));
    HGDIOBJ hOldBrushA = SelectObject(hBandA, GetStockObject(BLACK_BRUSH));
    HGDIOBJ hOldPenB = SelectObject(hBandB, GetStockObject(BLACK_PEN));
    HGDIOBJ hOldBrushB = SelectObject(hBandB, GetStockObject(BLACK_BRUSH));
    POINT aptFrame[4] = {{0, 0}, {H + 5, 0}, {H + 5, HalfH - 1}, {0, HalfH - 1}};
    Polygon(hBandA, aptFrame, 4);
    Polygon(hBandB, aptFrame, 4);

    // The turned page is H wide and W tall; its upper half lies in the bottom-up DIB's upper
    // rows (counted from the bottom: W / 2 and on).
    static PAGEINFO bmiTurned;
    MakeHeader(&bmiTurned, H, W);
    StretchDIBits(hBandA, 3, 3, H, W / 2, 0, W - W / 2, H, W / 2, lpDibClear, (BITMAPINFO*)&bmiTurned,
                  DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(hBandB, 3, 0, H, W / 2, 0, 0, H, W / 2, lpDibClear, (BITMAPINFO*)&bmiTurned, DIB_RGB_COLORS,
                  SRCCOPY);

    if (PrintMode == 2) {
        SendTiles(hPrinterDC, hBandA, hTileA, iBandW, iBandH, s, xOff, yOff);
        SendTiles(hPrinterDC, hBandB, hTileB, iBandW, iBandH, s, xOff, yOff + HalfH * s);
    } else {
        int Wd = FrameW * D / FrameH;
        xOff = (xPage - Wd) / 2;
        int Dh = D / 2;
        StretchBlt(hPrinterDC, xOff, yOff, Wd, Dh, hBandA, 0, 0, FrameW, HalfH, SRCCOPY);
        StretchBlt(hPrinterDC, xOff, yOff + Dh, Wd, Dh, hBandB, 0, 0, FrameW, HalfH, SRCCOPY);
    }

    SelectObject(hBandA, hOldPenA);
    SelectObject(hBandA, hOldBrushA);
    SelectObject(hBandB, hOldPenB);
    SelectObject(hBandB, hOldBrushB);
    ReleaseDC(NULL, hScreenDC);
    DeleteDC(hBandA);
    DeleteObject(hBmpBandA);
    DeleteDC(hBandB);
    DeleteObject(hBmpBandB);
    DeleteDC(hTileA);
    DeleteObject(hBmpTileA);
    DeleteDC(hTileB);
    DeleteObject(hBmpTileB);
    return 1;
}
