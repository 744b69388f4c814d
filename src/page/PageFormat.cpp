// Reading a page file's headers and pixels from any source, every claim checked first.
#include "page/PageFormat.h"

#include <cstring>

#include "page/PageImage.h"

// The widest row a page that fits the image can have in the 1-bit form.
#define MAX_LINE_ART_ROW_BYTES (((PAGE_IMAGE_BYTES + 31) / 32) * 4)

static int ReadExactly(const PAGE_SOURCE* lpSource, LPVOID lpBuffer, LONG lBytes)
{
    return lpSource->lpfnRead(lpSource->lpContext, lpBuffer, lBytes) == lBytes;
}

int ReadPageFrom(const PAGE_SOURCE* lpSource, BITMAPFILEHEADER* lpbmf, PAGEINFO* lpbmi, LPBYTE lpPixels)
{
    if (!ReadExactly(lpSource, lpbmf, sizeof *lpbmf) || lpbmf->bfType != PAGE_MAGIC)
        return 0;

    // Line art needs only the info header: its own two colours are replaced by the palette,
    // and a small page may end before a whole colour table's worth of bytes.
    std::memset(lpbmi, 0, sizeof *lpbmi);
    LONG lInfo = lpSource->lpfnRead(lpSource->lpContext, lpbmi, sizeof *lpbmi);
    if (lInfo < (LONG)sizeof(BITMAPINFOHEADER))
        return 0;

    const BITMAPINFOHEADER* lpbi = &lpbmi->bmiHeader;
    LONG W = lpbi->biWidth;
    LONG H = lpbi->biHeight;
    if (lpbi->biSize != sizeof(BITMAPINFOHEADER) || lpbi->biPlanes != 1 || lpbi->biCompression != BI_RGB)
        return 0;
    if (W <= 0 || H <= 0 || W % 4 != 0 || (long long)W * H > PAGE_IMAGE_BYTES)
        return 0;

    long long llPixelBytes;
    long long llFirstPixel = 14 + sizeof(BITMAPINFOHEADER);
    LONG lRowBytes = ((W + 31) / 32) * 4;
    if (lpbi->biBitCount == 1) {
        llPixelBytes = (long long)lRowBytes * H;
    } else if (lpbi->biBitCount == 8) {
        if (lInfo != (LONG)sizeof *lpbmi || lpbi->biSizeImage != (DWORD)(W * H))
            return 0;
        llPixelBytes = (long long)W * H;
        llFirstPixel += sizeof lpbmi->bmiColors;
    } else {
        return 0;
    }

    LONG lFileSize = lpSource->lpfnSeek(lpSource->lpContext, 0, FILE_END);
    if (lFileSize < 0 || lpbmf->bfOffBits < llFirstPixel || lpbmf->bfOffBits + llPixelBytes > lFileSize)
        return 0;
    if (lpSource->lpfnSeek(lpSource->lpContext, (LONG)lpbmf->bfOffBits, FILE_BEGIN) != (LONG)lpbmf->bfOffBits)
        return 0;

    if (lpbi->biBitCount == 8)
        return ReadExactly(lpSource, lpPixels, W * H);

    static BYTE RowBits[MAX_LINE_ART_ROW_BYTES];
    for (LONG lRow = 0; lRow < H; lRow++) {
        if (!ReadExactly(lpSource, RowBits, lRowBytes))
            return 0;
        WidenRow(RowBits, lpPixels + (size_t)lRow * (size_t)W, W);
    }
    return 1;
}

// The eight pixels of every possible byte of line art, most significant bit leftmost.
struct WIDE_BYTES {
    BYTE Pixels[256][8];
    constexpr WIDE_BYTES() : Pixels()
    {
        for (int b = 0; b < 256; b++)
            for (int nBit = 0; nBit < 8; nBit++)
                Pixels[b][nBit] = (b & (0x80 >> nBit)) ? PIXEL_BLANK : PIXEL_LINE;
    }
};
static constexpr WIDE_BYTES WideBytes;

void WidenRow(const BYTE* lpSource, LPBYTE lpDest, int nCount)
{
    // A set bit is paper, a clear bit is outline; the file's own two colours do not matter.
    int nWhole = nCount / 8;
    for (int i = 0; i < nWhole; i++, lpDest += 8)
        std::memcpy(lpDest, WideBytes.Pixels[lpSource[i]], 8);
    if (nCount % 8)
        std::memcpy(lpDest, WideBytes.Pixels[lpSource[nWhole]], (size_t)(nCount % 8));
}
