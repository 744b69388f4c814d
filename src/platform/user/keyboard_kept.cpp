// The one system setting the program asks for: keeping the desktop's keys while it has the
// focus, for a program a child must not leave by a shortcut. The backend does the keeping.
#include "platform/backend/backend.h"
#include "platform/kernel/service_reset.h"
#include "platform/win32.h"

namespace {
bool kept = false;
platform::ServiceReset resetHook([] { kept = false; });
}  // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, PVOID pvParam, UINT) {
    if (uiAction != SPI_SETSCREENSAVERRUNNING) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pvParam) *static_cast<BOOL*>(pvParam) = kept ? TRUE : FALSE;
    kept = uiParam != 0;
    platform::backend().keepKeyboard(kept);
    return TRUE;
}
