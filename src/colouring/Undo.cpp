// The undo histories of the pages: steps as runs of changed pixels, within one memory bound.
#include "colouring/Undo.h"

#include <cstdlib>
#include <cstring>

#include "page/PageFile.h"
#include "page/PageImage.h"
#include "page/PageList.h"
#include "state/ProgramState.h"

SIZE_T dwUndoLimit = UNDO_MEMORY_LIMIT;
SIZE_T dwUndoBytes = 0;

// Neighbouring page bytes that held the same value before the step, and all changed by it.
typedef struct tagUNDO_RUN {
    DWORD dwOffset;
    WORD wCount;
    BYTE bOld;
    BYTE bReserved;
} UNDO_RUN;

// One fill or clear. The runs follow the step in the same allocation.
typedef struct tagUNDO_STEP {
    struct tagUNDO_STEP* pOlder;
    struct tagUNDO_STEP* pNewer;
    DWORD dwSerial;  // counts steps across all pages: the smallest is the oldest
    int iKind;
    BYTE bNew;       // what every changed pixel became
    DWORD nRuns;
    SIZE_T dwBytes;  // the whole allocation
} UNDO_STEP;

// A page's steps from the oldest to the newest; pDone is the newest one not undone (null when
// all are undone). The page image is checked against qwHash before a step is applied, so a
// history that no longer matches the page (a save that failed, a file changed meanwhile) is
// dropped instead of painting old colours into another picture.
typedef struct tagPAGE_HISTORY {
    char szPage[MAX_PATH + 16];  // the page's file: a page keeps its history when the ring grows
    UNDO_STEP* pOldest;
    UNDO_STEP* pNewest;
    UNDO_STEP* pDone;
    DWORD dwPixels;
    unsigned long long qwHash;
} PAGE_HISTORY;

static PAGE_HISTORY History[MAX_PAGES];
static DWORD dwNextSerial = 1;
static LPBYTE lpDibBefore = NULL;
static DWORD dwBeforePixels = 0;
static PAGE_HISTORY* lpBeforeHistory = NULL;

static void ResetUndoState(void) {
    ForgetPageChanges();
    std::memset(History, 0, sizeof History);
    dwUndoLimit = UNDO_MEMORY_LIMIT;
    dwUndoBytes = 0;
    dwNextSerial = 1;
    dwBeforePixels = 0;
}
static const int bUndoResetKept = KeepStateReset(ResetUndoState);

static UNDO_RUN* StepRuns(UNDO_STEP* lpStep) { return (UNDO_RUN*)(lpStep + 1); }

static DWORD PagePixels(void) {
    const BITMAPINFOHEADER* lpbi = &bmiPage.bmiHeader;
    if (!lpDib || !IsDrawablePage(lpbi)) return 0;
    return (DWORD)(lpbi->biWidth * lpbi->biHeight);
}

static unsigned long long HashPage(DWORD dwPixels) {
    unsigned long long qw = 1469598103934665603ULL;
    DWORD nWords = dwPixels / 8;
    for (DWORD i = 0; i < nWords; i++) {
        unsigned long long qwWord;
        std::memcpy(&qwWord, lpDib + (SIZE_T)i * 8, 8);
        qw = (qw ^ qwWord) * 1099511628211ULL;
    }
    for (DWORD i = nWords * 8; i < dwPixels; i++) qw = (qw ^ lpDib[i]) * 1099511628211ULL;
    return qw;
}

static void FreeStep(UNDO_STEP* lpStep) {
    dwUndoBytes -= lpStep->dwBytes;
    std::free(lpStep);
}

// Drops the steps newer than pDone: they can no longer be redone.
static void DropRedoSteps(PAGE_HISTORY* lpHistory) {
    UNDO_STEP* lpStep = lpHistory->pDone ? lpHistory->pDone->pNewer : lpHistory->pOldest;
    while (lpStep) {
        UNDO_STEP* lpNext = lpStep->pNewer;
        FreeStep(lpStep);
        lpStep = lpNext;
    }
    if (lpHistory->pDone) {
        lpHistory->pDone->pNewer = NULL;
        lpHistory->pNewest = lpHistory->pDone;
    } else {
        lpHistory->pOldest = lpHistory->pNewest = NULL;
    }
}

static void ForgetPage(PAGE_HISTORY* lpHistory) {
    lpHistory->pDone = NULL;
    DropRedoSteps(lpHistory);
}

// The oldest step of all pages goes. A page whose oldest step is undone has only steps waiting
// to be redone, and those make sense only together: they all go.
static void DropOldestStep(void) {
    PAGE_HISTORY* lpOldest = NULL;
    for (int i = 0; i < MAX_PAGES; i++)
        if (History[i].pOldest && (!lpOldest || History[i].pOldest->dwSerial < lpOldest->pOldest->dwSerial))
            lpOldest = &History[i];
    if (!lpOldest) return;
    if (!lpOldest->pDone) {
        ForgetPage(lpOldest);
        return;
    }
    UNDO_STEP* lpStep = lpOldest->pOldest;
    lpOldest->pOldest = lpStep->pNewer;
    if (lpOldest->pOldest) lpOldest->pOldest->pOlder = NULL;
    else lpOldest->pNewest = NULL;
    if (lpOldest->pDone == lpStep) lpOldest->pDone = NULL;
    FreeStep(lpStep);
}

// The history kept for page file lpszPage; when there is none, a slot that holds no steps is
// given to it, or, with every slot in use, the one whose newest step is the oldest.
static PAGE_HISTORY* HistoryOf(LPCSTR lpszPage) {
    if (!lpszPage[0] || std::strlen(lpszPage) >= sizeof History[0].szPage) return NULL;
    PAGE_HISTORY* lpFree = NULL;
    for (int i = 0; i < MAX_PAGES; i++) {
        if (History[i].szPage[0] && lstrcmpiA(History[i].szPage, lpszPage) == 0) return &History[i];
        if (!History[i].pOldest && !lpFree) lpFree = &History[i];
    }
    if (!lpFree) {
        lpFree = &History[0];
        for (int i = 1; i < MAX_PAGES; i++)
            if (History[i].pNewest->dwSerial < lpFree->pNewest->dwSerial) lpFree = &History[i];
        ForgetPage(lpFree);
    }
    std::strcpy(lpFree->szPage, lpszPage);
    return lpFree;
}

// The history of the page on screen, or null when it cannot have one. A history that does not
// match the page image any more is forgotten first.
static PAGE_HISTORY* CurrentHistory(void) {
    DWORD dwPixels = PagePixels();
    if (dwPixels == 0) return NULL;
    PAGE_HISTORY* lpHistory = HistoryOf(PageFileName(iPage));
    if (!lpHistory) return NULL;
    if (lpHistory->pOldest && (lpHistory->dwPixels != dwPixels || lpHistory->qwHash != HashPage(dwPixels)))
        ForgetPage(lpHistory);
    return lpHistory;
}

void BeginPageChange(void) {
    lpBeforeHistory = NULL;
    DWORD dwPixels = PagePixels();
    // The history must match the page as it is before the change.
    PAGE_HISTORY* lpHistory = dwPixels ? CurrentHistory() : NULL;
    if (!lpHistory) return;
    if (!lpDibBefore) lpDibBefore = (LPBYTE)std::malloc(PAGE_IMAGE_BYTES);
    if (!lpDibBefore) return;
    std::memcpy(lpDibBefore, lpDib, dwPixels);
    dwBeforePixels = dwPixels;
    lpBeforeHistory = lpHistory;
}

// Calls Sink for each run of changed bytes that had one value before; returns the count.
template <typename RUN_SINK>
static DWORD ForEachRun(DWORD dwPixels, RUN_SINK Sink) {
    DWORD nRuns = 0;
    DWORD i = 0;
    while (i < dwPixels) {
        if (lpDibBefore[i] == lpDib[i]) {
            i++;
            continue;
        }
        DWORD dwStart = i;
        BYTE bOld = lpDibBefore[i];
        while (i < dwPixels && i - dwStart < 0xFFFF && lpDibBefore[i] == bOld && lpDib[i] != bOld) i++;
        Sink(nRuns, dwStart, (WORD)(i - dwStart), bOld);
        nRuns++;
    }
    return nRuns;
}

void EndPageChange(int iKind) {
    DWORD dwPixels = PagePixels();
    PAGE_HISTORY* lpHistory = lpBeforeHistory;
    lpBeforeHistory = NULL;
    if (!lpHistory || lstrcmpiA(lpHistory->szPage, PageFileName(iPage)) != 0 || dwPixels != dwBeforePixels) return;

    // Everything a fill or a clear changes gets the same value; find it, and stop at once if
    // nothing changed (a clear of a blank page).
    DWORD dwFirst = 0;
    while (dwFirst < dwPixels && lpDibBefore[dwFirst] == lpDib[dwFirst]) dwFirst++;
    if (dwFirst == dwPixels) return;
    BYTE bNew = lpDib[dwFirst];

    DWORD nRuns = ForEachRun(dwPixels, [](DWORD, DWORD, WORD, BYTE) {});
    SIZE_T dwBytes = sizeof(UNDO_STEP) + (SIZE_T)nRuns * sizeof(UNDO_RUN);
    UNDO_STEP* lpStep = (UNDO_STEP*)std::malloc(dwBytes);
    if (!lpStep) {
        // Without room for the step, older steps cannot be undone correctly either.
        ForgetPage(lpHistory);
        return;
    }
    UNDO_RUN* lpRuns = StepRuns(lpStep);
    ForEachRun(dwPixels, [lpRuns](DWORD n, DWORD dwStart, WORD wCount, BYTE bOld) {
        lpRuns[n].dwOffset = dwStart;
        lpRuns[n].wCount = wCount;
        lpRuns[n].bOld = bOld;
        lpRuns[n].bReserved = 0;
    });
    lpStep->dwSerial = dwNextSerial++;
    lpStep->iKind = iKind;
    lpStep->bNew = bNew;
    lpStep->nRuns = nRuns;
    lpStep->dwBytes = dwBytes;

    DropRedoSteps(lpHistory);
    lpStep->pOlder = lpHistory->pNewest;
    lpStep->pNewer = NULL;
    if (lpHistory->pNewest) lpHistory->pNewest->pNewer = lpStep;
    else lpHistory->pOldest = lpStep;
    lpHistory->pNewest = lpHistory->pDone = lpStep;
    lpHistory->dwPixels = dwPixels;
    lpHistory->qwHash = HashPage(dwPixels);
    dwUndoBytes += dwBytes;
    while (dwUndoBytes > dwUndoLimit) DropOldestStep();
}

static void ApplyStep(PAGE_HISTORY* lpHistory, UNDO_STEP* lpStep, int bUndo) {
    UNDO_RUN* lpRuns = StepRuns(lpStep);
    for (DWORD n = 0; n < lpStep->nRuns; n++) {
        if (lpRuns[n].dwOffset + lpRuns[n].wCount > lpHistory->dwPixels) continue;
        std::memset(lpDib + lpRuns[n].dwOffset, bUndo ? lpRuns[n].bOld : lpStep->bNew, lpRuns[n].wCount);
    }
    lpHistory->qwHash = HashPage(lpHistory->dwPixels);
}

int UndoPageChange(void) {
    PAGE_HISTORY* lpHistory = CurrentHistory();
    if (!lpHistory || !lpHistory->pDone) return 0;
    UNDO_STEP* lpStep = lpHistory->pDone;
    ApplyStep(lpHistory, lpStep, 1);
    lpHistory->pDone = lpStep->pOlder;
    return lpStep->iKind;
}

int RedoPageChange(void) {
    PAGE_HISTORY* lpHistory = CurrentHistory();
    if (!lpHistory) return 0;
    UNDO_STEP* lpStep = lpHistory->pDone ? lpHistory->pDone->pNewer : lpHistory->pOldest;
    if (!lpStep) return 0;
    ApplyStep(lpHistory, lpStep, 0);
    lpHistory->pDone = lpStep;
    return lpStep->iKind;
}

void ForgetPageChanges(void) {
    for (int i = 0; i < MAX_PAGES; i++) ForgetPage(&History[i]);
    std::free(lpDibBefore);
    lpDibBefore = NULL;
    lpBeforeHistory = NULL;
}
