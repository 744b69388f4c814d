// The page file's layout and its reader, on their own: the program reads pages through the
// platform's files, tintwell-page through the C library, and both refuse the same files.
#pragma once
#include "platform/win32.h"

#define PAGE_MAGIC ((WORD)('T' | ('4' << 8)))

// The info header and all 256 colours, as they lie in the file after the file header.
typedef struct tagPAGEINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
} PAGEINFO;
static_assert(sizeof(PAGEINFO) == 1064, "a page's info header and colour table are 1064 bytes in the file");

// Where the bytes of a page come from. lpfnRead returns the bytes read (fewer at the end of the
// file) or -1; lpfnSeek returns the new position from the start (FILE_END with 0: the length)
// or -1.
typedef struct tagPAGE_SOURCE {
    void* lpContext;
    LONG (*lpfnRead)(void* lpContext, LPVOID lpBuffer, LONG lBytes);
    LONG (*lpfnSeek)(void* lpContext, LONG lOffset, int iOrigin);
} PAGE_SOURCE;

// Checks everything the headers claim against the page image's size and the file's real length
// before a single pixel is read, then reads the pixels into lpPixels (room for
// PAGE_IMAGE_BYTES) as 8-bit rows, bottom row first; line art is widened, its colours left as
// read. Returns 1 for a page the program can show, 0 for a damaged one.
int ReadPageFrom(const PAGE_SOURCE* lpSource, BITMAPFILEHEADER* lpbmf, PAGEINFO* lpbmi, LPBYTE lpPixels);
void WidenRow(const BYTE* lpSource, LPBYTE lpDest, int nCount);
