// The two text slots, read from the string table of the instance's resources.
#include "state/Texts.h"

#include <cstring>

#include "state/Instance.h"
#include "state/ProgramState.h"

// Both slots start zero-filled and a state reset clears them again, so an unread slot is an empty
// string.
static char szLoadText[2][512];

static void ResetTextsState(void) { std::memset(szLoadText, 0, sizeof szLoadText); }
static const int bTextsResetKept = KeepStateReset(ResetTextsState);

LPSTR LoadText(UINT uId, int iSlot) {
    if (LoadStringA(hInst, uId, szLoadText[iSlot], 511) <= 0) szLoadText[iSlot][0] = 0;
    return szLoadText[iSlot];
}

std::u16string WideText(LPCSTR lpszText, UINT uCodePage) {
    int nWide = MultiByteToWideChar(uCodePage, 0, lpszText, -1, NULL, 0);
    // The -1 makes the count include the terminating null, which the resize drops: one letter
    // counts 2. A failed conversion ends empty.
    std::u16string Wide((size_t)(nWide > 0 ? nWide : 1), u'\0');
    if (nWide > 0) MultiByteToWideChar(uCodePage, 0, lpszText, -1, &Wide[0], nWide);
    Wide.resize(Wide.size() - 1);
    return Wide;
}
