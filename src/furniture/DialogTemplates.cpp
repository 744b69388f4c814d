// The dialogs' tables and the in-memory templates built from them.
#include "furniture/DialogTemplates.h"

#include <cstring>

#include "state/Instance.h"
#include "state/ProgramState.h"
#include "state/Texts.h"

// WS_CHILD is left out of these styles because WriteDialogItem adds it to each control.
#define OWNER_DRAWN (WS_VISIBLE | BS_OWNERDRAW)
#define RADIO_BUTTON (WS_VISIBLE | BS_RADIOBUTTON)
#define ICON (WS_VISIBLE | SS_ICON)
#define CENTRED_TEXT (WS_VISIBLE | SS_CENTER)

static const WCHAR szButton[] = u"BUTTON";
static const WCHAR szStatic[] = u"STATIC";

// Indexed by the DLG_ numbers, so the order here must agree with them. Sizes are in steps of two
// pixels; the writers turn them into dialog units.
const DIALOG_RECORD DialogRecords[DLG_COUNT] = {
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 180, 180, u"", u"", u"", 0, u""},
    {WS_POPUP, 0, 0, 0, 400, 300, u"", u"", u"", 0, u""},
};

// The record with a null class ends each control table: BuildDialogTemplate stops there, so it
// must stay last.
static const CONTROL_RECORD InfoControls[] = {
    {39, 124, 104, 23, 1, OWNER_DRAWN, szButton, u"&Done", 0, {0}},
    {39, 35, 104, 23, 110, OWNER_DRAWN, szButton, u"&About", 0, {0}},
    {39, 68, 104, 23, 111, OWNER_DRAWN, szButton, u"&Printing Options", 0, {0}},
    {0, 0, 0, 0, 0, 0, NULL, NULL, 0, {0}},
};

// The labels of the three modes are part of the bitmap behind the buttons.
static const CONTROL_RECORD PrintOptionsControls[] = {
    {39, 53, 105, 12, 112, RADIO_BUTTON, szButton, u"", 0, {0}},
    {39, 70, 105, 12, 113, RADIO_BUTTON, szButton, u"", 0, {0}},
    {39, 87, 105, 12, 114, RADIO_BUTTON, szButton, u"", 0, {0}},
    {64, 150, 48, 23, 1, OWNER_DRAWN, szButton, u"&OK", 0, {0}},
    {0, 0, 0, 0, 0, 0, NULL, NULL, 0, {0}},
};

// For an SS_ICON control the text names an icon resource and is not shown as words.
static const CONTROL_RECORD AboutControls[] = {
    {82, 22, 16, 16, 2500, ICON, szStatic, u"TWKIcon", 0, {0}},
    {0, 48, 180, 9, 2501, CENTRED_TEXT, szStatic, u"Tintwell 4: Florameda", 0, {0}},
    {0, 58, 180, 9, 2502, CENTRED_TEXT, szStatic, u"Version " TW_VERSION, 0, {0}},
    {0, 80, 180, 9, 2503, CENTRED_TEXT, szStatic, u"Copyright \u00A9 2026 The Tintwell team", 0, {0}},
    {0, 89, 180, 9, 2506, CENTRED_TEXT, szStatic, u"Pictures and artwork drawn for this edition", 0, {0}},
    {0, 97, 180, 9, 2507, CENTRED_TEXT, szStatic, u"Music played by the FluidSynth synthesizer", 0, {0}},
    {0, 111, 180, 9, 2510, CENTRED_TEXT, szStatic, u"Free software, made with SDL, FreeType and cairo", 0, {0}},
    {0, 125, 180, 9, 2509, CENTRED_TEXT, szStatic, u"Have fun colouring!", 0, {0}},
    {64, 150, 48, 23, 1, OWNER_DRAWN, szButton, u"&OK", 0, {0}},
    {0, 0, 0, 0, 0, 0, NULL, NULL, 0, {0}},
};

static const CONTROL_RECORD EndingControls[] = {
    {177, 272, 48, 23, 1, OWNER_DRAWN, szButton, u"&OK", 0, {0}},
    {0, 0, 0, 0, 0, 0, NULL, NULL, 0, {0}},
};

// Null until FillControlTables has run, and null again after a state reset; BuildDialogTemplate
// refuses a dialog whose entry is null.
const CONTROL_RECORD* ControlTables[DLG_COUNT];

static void ResetDialogTemplatesState(void) { std::memset(ControlTables, 0, sizeof ControlTables); }
static const int bDialogTemplatesResetKept = KeepStateReset(ResetDialogTemplatesState);

void FillControlTables(void) {
    ControlTables[DLG_INFO] = InfoControls;
    ControlTables[DLG_PRINT_OPTIONS] = PrintOptionsControls;
    ControlTables[DLG_ABOUT] = AboutControls;
    ControlTables[DLG_ENDING] = EndingControls;
}

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8. A failed position of -1 would give 0, so
// WriteDialogItem tests for failure before it aligns.
int AlignDword(int iPos) {
    return (iPos + 3) & ~3;
}

// The writers below pass a position of -1 on once something did not fit.
static int PutWord(LPBYTE lpBlock, int iPos, WORD w) {
    if (iPos < 0 || iPos + 2 > TEMPLATE_BLOCK_SIZE)
        return -1;
    std::memcpy(lpBlock + iPos, &w, 2);
    return iPos + 2;
}

static int PutDword(LPBYTE lpBlock, int iPos, DWORD dw) {
    // The low word goes first, as Windows stores a DWORD. If it does not fit, its -1 reaches the
    // outer call, which passes it on.
    return PutWord(lpBlock, PutWord(lpBlock, iPos, LOWORD(dw)), HIWORD(dw));
}

static int PutString(LPBYTE lpBlock, int iPos, LPCWSTR lpsz) {
    // A null string is written like an empty one, as the closing zero alone.
    if (lpsz)
        for (; iPos >= 0 && *lpsz; lpsz++)
            iPos = PutWord(lpBlock, iPos, WORD(*lpsz));
    return PutWord(lpBlock, iPos, 0);
}

// Writes the fields in DLGTEMPLATE order and returns the position after them, or 0 on failure. The
// item count starts at 0 and WriteDialogItem raises it. The header must begin at the start of the
// block, where that count is looked for.
int WriteDialogHeader(LPBYTE lpBlock, int iPos, const DIALOG_RECORD* lpRecord, int baseX, int baseY) {
    iPos = PutDword(lpBlock, iPos, lpRecord->dwStyle);
    iPos = PutDword(lpBlock, iPos, 0);
    iPos = PutWord(lpBlock, iPos, 0);
    iPos = PutWord(lpBlock, iPos, lpRecord->x);
    iPos = PutWord(lpBlock, iPos, lpRecord->y);
    // A dialog unit is a quarter of baseX wide and an eighth of baseY high, so these factors give
    // two pixels for each step of the record. With base units 8 and 16, a width of 180 stays 180
    // units, which is 360 pixels.
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->cx * 8 / baseX));
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->cy * 16 / baseY));
    iPos = PutString(lpBlock, iPos, lpRecord->lpszMenu);
    iPos = PutString(lpBlock, iPos, lpRecord->lpszClass);
    iPos = PutString(lpBlock, iPos, lpRecord->lpszTitle);
    // The template has a font size and face only when DS_SETFONT is set; written without it, they
    // would be read as the start of the first control.
    if (lpRecord->dwStyle & DS_SETFONT) {
        iPos = PutWord(lpBlock, iPos, lpRecord->wPointSize);
        iPos = PutString(lpBlock, iPos, lpRecord->lpszFace);
    }
    return iPos < 0 ? 0 : iPos;
}

int WriteDialogItem(LPBYTE lpBlock, int iPos, const CONTROL_RECORD* lpRecord, int baseX, int baseY) {
    // Each item must start on a DWORD boundary. A position of 0 means an earlier write failed, and
    // it becomes -1 so that nothing more is written.
    iPos = iPos > 0 ? AlignDword(iPos) : -1;
    iPos = PutDword(lpBlock, iPos, lpRecord->dwStyle | WS_CHILD);
    iPos = PutDword(lpBlock, iPos, 0);
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->x * 8 / baseX));
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->y * 16 / baseY));
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->cx * 8 / baseX));
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->cy * 16 / baseY));
    iPos = PutWord(lpBlock, iPos, WORD(lpRecord->id));
    iPos = PutString(lpBlock, iPos, lpRecord->lpszClass);
    iPos = PutString(lpBlock, iPos, lpRecord->lpszText);
    // A zero count: no creation data follows the control.
    iPos = PutWord(lpBlock, iPos, 0);
    // Leaving here keeps a half-written control out of the header's item count.
    if (iPos < 0)
        return 0;
    ((DLGTEMPLATE*)lpBlock)->cdit++;
    return iPos;
}

// Returns a block the caller must free, or NULL when the number, the table, the base units, the
// memory or the space in the block fails.
HGLOBAL BuildDialogTemplate(int iDialog) {
    if (iDialog < 0 || iDialog >= DLG_COUNT || !ControlTables[iDialog])
        return NULL;
    LONG lUnits = GetDialogBaseUnits();
    int baseX = LOWORD(lUnits), baseY = HIWORD(lUnits);
    // The writers divide by both units, so neither may be zero.
    if (!baseX || !baseY)
        return NULL;
    // Zeroed memory also leaves the padding between aligned items as zeros.
    HGLOBAL hBlock = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, TEMPLATE_BLOCK_SIZE);
    if (!hBlock)
        return NULL;
    LPBYTE lpBlock = (LPBYTE)GlobalLock(hBlock);
    int iPos = lpBlock ? WriteDialogHeader(lpBlock, 0, &DialogRecords[iDialog], baseX, baseY) : 0;
    for (const CONTROL_RECORD* lpControl = ControlTables[iDialog]; iPos && lpControl->lpszClass; lpControl++)
        iPos = WriteDialogItem(lpBlock, iPos, lpControl, baseX, baseY);
    GlobalUnlock(hBlock);
    // A list too long for the block is refused, never written past its end.
    if (!iPos) {
        GlobalFree(hBlock);
        return NULL;
    }
    return hBlock;
}

// Runs the dialog modally and returns what DialogBoxIndirectParamA gives, or 0 when the template
// could not be built.
INT_PTR RunDialog(HWND hWndOwner, int iDialog, DLGPROC lpDialogProc, LPARAM lParam) {
    HGLOBAL hTemplate = BuildDialogTemplate(iDialog);
    if (!hTemplate) {
        MessageBoxA(hWndOwner, "Insufficient memory.", LoadText(5, 1), MB_OK);
        return 0;
    }
    LPCDLGTEMPLATEA lpTemplate = (LPCDLGTEMPLATEA)GlobalLock(hTemplate);
    INT_PTR iResult = DialogBoxIndirectParamA(hInst, lpTemplate, hWndOwner, lpDialogProc, lParam);
    // The call above returns only once the dialog has closed, so the template can go now.
    GlobalUnlock(hTemplate);
    GlobalFree(hTemplate);
    return iResult;
}
