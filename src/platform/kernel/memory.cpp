// Global memory. A fixed block's handle is its address; a movable block gets a handle of its own
// that GlobalLock turns into the address. Nothing ever moves, so a locked pointer stays valid for
// the life of the block. Blocks may be made and freed on any thread (the music loader runs on
// the timer thread), so the table is locked.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/backend/backend.h"
#include "platform/kernel/service_reset.h"
#include "platform/win32.h"

namespace platform::memory {
namespace {

struct Block {
    void* data = nullptr;
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

struct Heap {
    std::mutex mutex;
    std::unordered_map<void*, std::unique_ptr<Block>> byHandle;
    std::unordered_map<void*, void*> handleOfData;
};

// Never destroyed, so global objects may still free their blocks from their destructors.
Heap& heap() {
    static Heap& h = *new Heap;
    return h;
}

Block* findLocked(Heap& h, HGLOBAL handle) {
    auto it = h.byHandle.find(handle);
    return it == h.byHandle.end() ? nullptr : it->second.get();
}

}  // namespace
}  // namespace platform::memory

using namespace platform::memory;

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    // A test backend rehearses a machine out of memory here; the real one never refuses.
    if (platform::hasBackend() && platform::backend().failsAllocation()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // One byte at least, so that every block has an address of its own.
    const SIZE_T bytes = dwBytes ? dwBytes : 1;
    void* data = (uFlags & GMEM_ZEROINIT) ? std::calloc(1, bytes) : std::malloc(bytes);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->data = data;
    block->size = dwBytes;
    block->moveable = (uFlags & GMEM_MOVEABLE) != 0;
    void* handle = block->moveable ? static_cast<void*>(block.get()) : data;
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    h.handleOfData[data] = handle;
    h.byHandle[handle] = std::move(block);
    return handle;
}

LPVOID GlobalLock(HGLOBAL hMem) {
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    Block* block = findLocked(h, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (block->moveable) ++block->locks;
    return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    Block* block = findLocked(h, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks > 0) --block->locks;
    if (block->locks == 0) SetLastError(ERROR_SUCCESS);
    return block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
    std::unique_ptr<Block> block;
    {
        Heap& h = heap();
        std::lock_guard lock(h.mutex);
        auto it = h.byHandle.find(hMem);
        if (it == h.byHandle.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
        block = std::move(it->second);
        h.byHandle.erase(it);
        h.handleOfData.erase(block->data);
    }
    std::free(block->data);
    return nullptr;
}

HGLOBAL GlobalHandle(LPCVOID pMem) {
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    auto it = h.handleOfData.find(const_cast<void*>(pMem));
    if (it == h.handleOfData.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

SIZE_T GlobalSize(HGLOBAL hMem) {
    Heap& h = heap();
    std::lock_guard lock(h.mutex);
    Block* block = findLocked(h, hMem);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return block->size;
}
