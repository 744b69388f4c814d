// The page the child colours: one 8-bit image, bottom-up rows of exactly the page width, one
// palette index per pixel, drawn 1:1 inside the border. Also the two scratch buffers of the
// wipe and of printing, and the built-in palette.
#pragma once
#include "platform/win32.h"

#define PIXEL_LINE 0
#define PIXEL_BLANK 225

#define PAGE_WIDTH 660
#define PAGE_HEIGHT 460
#define PAGE_LEFT 70
#define PAGE_TOP 70
// Every buffer is allocated once at this fixed size; a page file must fit it.
#define PAGE_IMAGE_BYTES (PAGE_WIDTH * PAGE_HEIGHT)
// Printing works on the page turned and framed by 4 pixels on every side.
#define PRINT_IMAGE_BYTES ((PAGE_WIDTH + 8) * (PAGE_HEIGHT + 8))

#define PALETTE_SIZE 256

extern LPBYTE lpDib;
extern LPBYTE lpDibClear;
extern LPBYTE lpDibPrint;

// 0 outline black, 1-224 the swatch colours, 225 paper grey, 226-254 black, 255 white.
extern PALETTEENTRY LogPalette[PALETTE_SIZE];

void BuildPalette(void);
void CopyPaletteToPage(void);
int DrawPage(HDC hdc);
