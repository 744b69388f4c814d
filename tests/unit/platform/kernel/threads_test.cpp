// Threads, events and critical sections: what the page writer relies on. A thread's handle is
// signalled when it ends and gives its exit code; an auto-reset event lets one wait through, a
// manual one all until it is reset; a wait with a timeout comes back when nothing happens.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/win32.h"

namespace {

struct Shared {
    HANDLE hGo;
    CRITICAL_SECTION cs;
    int nCounted = 0;
};

DWORD WINAPI CountAfterGo(LPVOID lpParameter) {
    auto* s = static_cast<Shared*>(lpParameter);
    if (WaitForSingleObject(s->hGo, INFINITE) != WAIT_OBJECT_0) return 1;
    for (int i = 0; i < 10000; i++) {
        EnterCriticalSection(&s->cs);
        EnterCriticalSection(&s->cs);  // the holder may take it again
        s->nCounted++;
        LeaveCriticalSection(&s->cs);
        LeaveCriticalSection(&s->cs);
    }
    return 42;
}

TEST(Threads, AThreadEndsSignalledWithItsCodeAndTheLockKeepsItsCountsWhole) {
    Shared s;
    s.hGo = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    InitializeCriticalSection(&s.cs);
    HANDLE h[2];
    for (HANDLE& t : h) t = CreateThread(nullptr, 0, CountAfterGo, &s, 0, nullptr);
    for (HANDLE t : h) ASSERT_NE(t, nullptr);
    EXPECT_EQ(WaitForSingleObject(h[0], 20), DWORD(WAIT_TIMEOUT)) << "waiting for the go";
    DWORD dwCode = 0;
    EXPECT_TRUE(GetExitCodeThread(h[0], &dwCode));
    EXPECT_EQ(dwCode, DWORD(STILL_ACTIVE));
    SetEvent(s.hGo);  // manual: both go
    for (HANDLE t : h) {
        EXPECT_EQ(WaitForSingleObject(t, INFINITE), DWORD(WAIT_OBJECT_0));
        EXPECT_TRUE(GetExitCodeThread(t, &dwCode));
        EXPECT_EQ(dwCode, 42u);
        CloseHandle(t);
    }
    EXPECT_EQ(s.nCounted, 20000);
    DeleteCriticalSection(&s.cs);
    CloseHandle(s.hGo);
}

TEST(Threads, EventsLetThroughAsTheirKindSays) {
    HANDLE hAuto = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(hAuto, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(hAuto, 0), DWORD(WAIT_TIMEOUT)) << "taken by the first wait";
    HANDLE hManual = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(hManual, 0), DWORD(WAIT_OBJECT_0));
    EXPECT_EQ(WaitForSingleObject(hManual, 0), DWORD(WAIT_OBJECT_0)) << "stays set";
    ResetEvent(hManual);
    EXPECT_EQ(WaitForSingleObject(hManual, 10), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(CreateEventA(nullptr, FALSE, FALSE, "named"), nullptr) << "only unnamed events";
    CloseHandle(hAuto);
    CloseHandle(hManual);
    EXPECT_EQ(WaitForSingleObject(hAuto, 0), DWORD(WAIT_FAILED)) << "a closed handle";
    EXPECT_FALSE(SetEvent(hAuto));
}

}  // namespace
