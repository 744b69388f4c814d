// The three page buffers live from start-up to ShutDown; they are allocated once, locked for
// their whole life, and every page is loaded into them in place.
#include "page/Gmem.h"

#include "page/PageImage.h"
#include "state/Diagnostics.h"
#include "state/Instance.h"
#include "state/ProgramState.h"

int bInMemoryHandler = 0;

static void ResetGmemState(void) { bInMemoryHandler = 0; }
static const int bGmemResetKept = KeepStateReset(ResetGmemState);


int AllocPageBuffers(void)
{
    // The assertion box has always named these lines of Gmem; the numbers are kept with them.
    lpDib = (LPBYTE)GmemAlloc(PAGE_IMAGE_BYTES);
    if (!lpDib) {
        AssertFailed("lpDib", "Gmem", 20);
        FreePageBuffers();
        return 0;
    }
    lpDibClear = (LPBYTE)GmemAlloc(PAGE_IMAGE_BYTES);
    if (!lpDibClear) {
        AssertFailed("lpDibClear", "Gmem", 26);
        FreePageBuffers();
        return 0;
    }
    lpDibPrint = (LPBYTE)GmemAlloc(PRINT_IMAGE_BYTES);
    if (!lpDibPrint) {
        AssertFailed("lpDibPrint", "Gmem", 31);
        FreePageBuffers();
        return 0;
    }
    return 1;
}

void FreePageBuffers(void)
{
    GmemFree(lpDib);
    lpDib = NULL;
    GmemFree(lpDibClear);
    lpDibClear = NULL;
    GmemFree(lpDibPrint);
    lpDibPrint = NULL;
}

LPVOID GmemAlloc(SIZE_T bytes)
{
    for (;;) {
        HGLOBAL hMem = GlobalAlloc(GHND, bytes);
        if (hMem) {
            LPVOID lpMem = GlobalLock(hMem);
            if (lpMem)
                return lpMem;
            GlobalFree(hMem);
        }
        if (!CallMemoryHandler(bytes))
            return NULL;
    }
}

void GmemFree(LPVOID lpMem)
{
    if (!lpMem)
        return;
    HGLOBAL hMem = GlobalHandle(lpMem);
    if (!hMem)
        return;
    GlobalUnlock(hMem);
    GlobalFree(hMem);
}

int CallMemoryHandler(SIZE_T bytes)
{
    // The handler shows a message box, which may itself need memory; an allocation failing in
    // there must fail rather than ask again.
    if (!lpfnMemoryHandler || bInMemoryHandler)
        return 0;
    bInMemoryHandler++;
    int bRetry = lpfnMemoryHandler(bytes);
    bInMemoryHandler--;
    return bRetry;
}
