// OffsetRect with the classic edge rule (right and bottom are outside); a null rectangle is
// refused, never dereferenced.
#include "platform/win32.h"

BOOL OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}
