// Global memory: zero-filled blocks, the handle/pointer round trip the page buffers rely on, and
// the failures a test can inject.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace {

TEST(GlobalMemory, BlocksAreZeroedAndFindTheirHandle) {
    for (UINT flags : {UINT(GHND), UINT(GPTR)}) {
        SCOPED_TRACE(flags);
        const SIZE_T size = 303600;
        // Dirty the heap first so a zero-filled block is not zero by luck.
        std::vector<HGLOBAL> dirty;
        for (int i = 0; i < 4; ++i) {
            HGLOBAL h = GlobalAlloc(GMEM_FIXED, size);
            std::memset(GlobalLock(h), 0xAB, size);
            GlobalFree(h);
        }
        HGLOBAL handle = GlobalAlloc(flags, size);
        ASSERT_NE(handle, nullptr);
        auto* bytes = static_cast<unsigned char*>(GlobalLock(handle));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(GlobalSize(handle), size);
        size_t nonZero = 0;
        for (SIZE_T i = 0; i < size; ++i) nonZero += bytes[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        bytes[size - 1] = 7;  // the whole block is ours
        EXPECT_EQ(GlobalHandle(bytes), handle);
        EXPECT_EQ(GlobalLock(handle), bytes);  // nothing moves
        GlobalUnlock(handle);
        GlobalUnlock(handle);
        EXPECT_EQ(GlobalFree(handle), nullptr);
        // Freed twice: refused, not a crash.
        EXPECT_EQ(GlobalFree(handle), handle);
        EXPECT_EQ(GlobalHandle(bytes), nullptr);
    }
}

TEST(GlobalMemory, InjectedFailuresFailExactlyThatManyAllocations) {
    platform::testing::failAllocations(2);
    EXPECT_EQ(GlobalAlloc(GHND, 16), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalAlloc(GPTR, 16), nullptr);
    HGLOBAL third = GlobalAlloc(GHND, 16);
    EXPECT_NE(third, nullptr);
    GlobalFree(third);

    platform::testing::failAllocations(5);
    platform::testing::resetPlatform();
    HGLOBAL afterReset = GlobalAlloc(GHND, 16);
    EXPECT_NE(afterReset, nullptr);
    GlobalFree(afterReset);
}

}  // namespace
