// The dialog procedures of the four skinned dialogs, and the print mode the options dialog keeps.
#include "furniture/SkinnedDialogs.h"

#include "furniture/BitmapHelpers.h"
#include "furniture/DialogTemplates.h"
#include "furniture/Fonts.h"
#include "print/PrintModeFile.h"
#include "print/PrintModes.h"
#include "state/Resources.h"
#include "state/Screen.h"
#include "state/Settings.h"

// Runs the four skinned dialogs, with the look kept apart from the behaviour. Each procedure
// handles its own buttons and start-up work, then passes what it has not answered to
// SkinnedDefDlgProc with a constant DIALOG_SKIN, which supplies placement, text colours and
// background. The Info dialog opens About and Print Options on top of itself. State outlives a
// dialog in two shared variables: bBusy, held at 1 while Info or Ending is up, and PrintMode,
// changed and saved when OK is pressed.
void PlaceDialog(HWND hDlg, int iDialog) {
    RECT rc;
    GetWindowRect(hDlg, &rc);
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    MoveWindow(hDlg, (800 - cx) / 2, (600 - cy) / 2, cx, cy, FALSE);
    // DLG_NONE (-1) stops here: such a dialog is centred, but its fonts are left to its own
    // procedure.
    if (iDialog < 0 || iDialog >= DLG_COUNT || !ControlTables[iDialog])
        return;
    HFONT hFont = ArialBoldFonts.GetFont(10);
    if (!hFont)
        return;
    for (const CONTROL_RECORD* lpControl = ControlTables[iDialog]; lpControl->lpszClass; lpControl++)
        SendDlgItemMessageA(hDlg, lpControl->id, WM_SETFONT, (WPARAM)hFont, 0);
}

// The returned brush is what the system paints the control's background with; transparent mode
// keeps the text from filling its own box.
HBRUSH SetDialogTextColors(HDC hdc) {
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    return hNullBrush;
}

// A null font is skipped, because WM_SETFONT with null would switch the control to the system
// font.
static void SetControlFont(HWND hDlg, int id, HFONT hFont) {
    if (hFont)
        SendDlgItemMessageA(hDlg, id, WM_SETFONT, (WPARAM)hFont, 0);
}

// What a dialog is drawn from: where it is placed (with its font table) and the bitmaps laid
// over its background, first to last. A null name ends the list.
typedef struct tagSKIN_LAYER {
    LPCSTR lpszBitmap;
    int x, y;
} SKIN_LAYER;

typedef struct tagDIALOG_SKIN {
    // Index into ControlTables for the fonts, or DLG_NONE for centring only.
    int iDialog;
    // Room for three pictures and the null name that stops the drawing loop; entries left out of
    // an initializer are zeroed. A fourth picture needs a larger array.
    SKIN_LAYER Layers[4];
} DIALOG_SKIN;

static const DIALOG_SKIN InfoSkin = {DLG_INFO, {{"IntroBackGrd", 0, 0}}};
// DLG_NONE although the dialog runs as DLG_ABOUT: PlaceDialog comes after AboutDlgProc has set its
// fonts and would otherwise replace them with the 10-point bold one.
static const DIALOG_SKIN AboutSkin = {DLG_NONE, {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}}};
static const DIALOG_SKIN PrintOptionsSkin = {
    DLG_PRINT_OPTIONS, {{"IntroBackGrd", 0, 0}, {"AboutTextFrame", 18, 20}, {"PrintOptions", 54, 82}}};
static const DIALOG_SKIN EndingSkin = {DLG_ENDING, {{"EndingScrn", 0, 0}}};

// What every skinned dialog does with these messages: centred on the screen in its fonts, black
// text straight on the artwork, the background drawn from its bitmaps. A procedure does its own
// part of WM_INITDIALOG first and falls back here for the rest.
static INT_PTR SkinnedDefDlgProc(HWND hDlg, UINT message, WPARAM wParam, const DIALOG_SKIN* lpSkin) {
    switch (message) {
    case WM_INITDIALOG:
        PlaceDialog(hDlg, lpSkin->iDialog);
        return 1;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        // For the colour messages the dialog procedure's return value is itself the brush, not a
        // handled flag.
        return (INT_PTR)SetDialogTextColors((HDC)wParam);
    case WM_ERASEBKGND:
        for (const SKIN_LAYER* lpLayer = lpSkin->Layers; lpLayer->lpszBitmap; lpLayer++)
            DrawBitmapAt((HDC)wParam, lpLayer->lpszBitmap, lpLayer->x, lpLayer->y);
        // Nonzero reports the erase as done, so the default background is not painted over the
        // layers.
        return 1;
    }
    return 0;
}

INT_PTR CALLBACK InfoDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        bBusy = 1;
        // Where printing is not offered, neither are its options.
        if (!bPrintOn) EnableWindow(GetDlgItem(hDlg, IDC_PRINT_OPTIONS), FALSE);
        break;
    case WM_DRAWITEM: {
        LPDRAWITEMSTRUCT lpdis = (LPDRAWITEMSTRUCT)lParam;
        if (lpdis->CtlID == IDC_ABOUT)
            DrawBitmapButton(lpdis, "AboutDown", "AboutUp");
        else if (lpdis->CtlID == IDC_PRINT_OPTIONS) {
            DrawBitmapButton(lpdis, "PrintOptDown", "PrintOptUp");
            if (!bPrintOn) DrawNotAvailable(lpdis->hDC, &lpdis->rcItem);
        }
        else if (lpdis->CtlID == IDOK)
            DrawBitmapButton(lpdis, "DoneBtnDown", "DoneBtnUp");
        return 1;
    }
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
        case IDCANCEL:
            EndDialog(hDlg, (INT_PTR)wParam);
            bBusy = 0;
            return 1;
        case IDC_ABOUT:
            RunDialog(hDlg, DLG_ABOUT, AboutDlgProc, 0);
            return 1;
        case IDC_PRINT_OPTIONS:
            if (bPrintOn) RunDialog(hDlg, DLG_PRINT_OPTIONS, PrintOptionsDlgProc, 0);
            return 1;
        }
        return 0;
    }
    return SkinnedDefDlgProc(hDlg, message, wParam, &InfoSkin);
}

INT_PTR CALLBACK AboutDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        SetControlFont(hDlg, 2501, ArialBoldFonts.GetFont(10));
        SetControlFont(hDlg, 2509, ArialBoldFonts.GetFont(12));
        SetControlFont(hDlg, 2502, ArialFonts.GetFont(8));
        SetControlFont(hDlg, 2503, ArialFonts.GetFont(8));
        SetControlFont(hDlg, 2510, ArialFonts.GetFont(8));
        SetControlFont(hDlg, 2506, ArialFonts.GetFont(10));
        SetControlFont(hDlg, 2507, ArialFonts.GetFont(10));
        break;
    case WM_DRAWITEM:
        // CtlID is not looked at: an owner-drawn item here is painted as the OK button.
        DrawBitmapButton((LPDRAWITEMSTRUCT)lParam, "OKButtonDown", "OKButtonUp");
        return 1;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, (INT_PTR)wParam);
            return 1;
        }
        return 0;
    }
    return SkinnedDefDlgProc(hDlg, message, wParam, &AboutSkin);
}

INT_PTR CALLBACK PrintOptionsDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // The three ids are consecutive, so mode 2 gives 112 + 2 = 114. A mode outside 0 to 2
        // leaves no button checked.
        if (PrintMode >= 0 && PrintMode <= 2)
            CheckRadioButton(hDlg, IDC_MODE_DEFAULT, IDC_MODE_ALTERNATE2, IDC_MODE_DEFAULT + (int)PrintMode);
        break;
    case WM_DRAWITEM:
        if (((LPDRAWITEMSTRUCT)lParam)->CtlID == IDOK)
            DrawBitmapButton((LPDRAWITEMSTRUCT)lParam, "OKButtonDown", "OKButtonUp");
        return 1;
    case WM_COMMAND:
        switch (wParam) {
        case IDC_MODE_DEFAULT:
        case IDC_MODE_ALTERNATE1:
        case IDC_MODE_ALTERNATE2:
            // Moves the mark only; PrintMode waits for OK, so Cancel keeps the old mode.
            CheckRadioButton(hDlg, IDC_MODE_DEFAULT, IDC_MODE_ALTERNATE2, (int)wParam);
            return 1;
        case IDOK:
            if (IsDlgButtonChecked(hDlg, IDC_MODE_DEFAULT))
                PrintMode = 0;
            else if (IsDlgButtonChecked(hDlg, IDC_MODE_ALTERNATE1))
                PrintMode = 1;
            else if (IsDlgButtonChecked(hDlg, IDC_MODE_ALTERNATE2))
                PrintMode = 2;
            // With no button checked, PrintMode keeps its value and is saved as it was.
            SavePrintMode();
            EndDialog(hDlg, 1);
            return 1;
        case IDCANCEL:
            EndDialog(hDlg, 2);
            return 1;
        }
        return 0;
    }
    return SkinnedDefDlgProc(hDlg, message, wParam, &PrintOptionsSkin);
}

INT_PTR CALLBACK EndingDlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        bBusy = 1;
        SkinnedDefDlgProc(hDlg, message, wParam, &EndingSkin);
        // Its one button has the keyboard, so that Space presses it as on the first screen.
        SetFocus(GetDlgItem(hDlg, IDOK));
        return 0;
    case WM_DRAWITEM:
        DrawBitmapButton((LPDRAWITEMSTRUCT)lParam, "QuitBtnDnEnd", "QuitBtnUpEnd");
        return 1;
    case WM_COMMAND:
        // Escape is left out on purpose: only Quit or Enter end the program.
        if (wParam == IDOK) {
            EndDialog(hDlg, 1);
            bBusy = 0;
            return 1;
        }
        return 0;
    }
    return SkinnedDefDlgProc(hDlg, message, wParam, &EndingSkin);
}
