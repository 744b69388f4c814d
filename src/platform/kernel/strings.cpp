// lstrcmpiA: the classic comparison without regard to case (ASCII letters; other bytes compare
// by their value).
#include "platform/win32.h"

int lstrcmpiA(LPCSTR a, LPCSTR b) {
    if (!a || !b) return a ? 1 : b ? -1 : 0;
    for (;; ++a, ++b) {
        unsigned char ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'A' && ca <= 'Z') ca = (unsigned char)(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z') cb = (unsigned char)(cb - 'A' + 'a');
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}
