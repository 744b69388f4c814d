// The global heap beyond GlobalAlloc and its kin: how a machine out of memory is rehearsed.
#pragma once

namespace platform::memory {

// The next 'count' global allocations fail (GlobalAlloc returns null).
void failNextAllocations(int count);

}  // namespace platform::memory
