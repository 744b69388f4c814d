// Critical sections: a lock one thread may take again while it holds it, kept behind the
// structure's first field (the rest of the classic layout is not used here).
#include <mutex>

#include "platform/win32.h"

namespace {
std::recursive_mutex* lockOf(LPCRITICAL_SECTION cs) { return static_cast<std::recursive_mutex*>(cs->DebugInfo); }
}  // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    *lpCriticalSection = CRITICAL_SECTION{};
    lpCriticalSection->DebugInfo = new std::recursive_mutex;
}

void EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection) { lockOf(lpCriticalSection)->lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection) { lockOf(lpCriticalSection)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection) {
    delete lockOf(lpCriticalSection);
    lpCriticalSection->DebugInfo = nullptr;
}
