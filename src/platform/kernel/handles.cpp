// The kernel handle table shared by the file, mutex and file-mapping services. Safe from any
// thread; a closed handle is not handed out again soon, so a stale one finds nothing.
#include "platform/kernel/handles.h"

#include <climits>
#include <mutex>
#include <unordered_map>

namespace platform::kernel {
namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects;
    uintptr_t next = 0x100;
};

// Never destroyed: global objects of the program close their handles from their destructors,
// after WinMain has returned.
Table& table() {
    static Table& t = *new Table;
    return t;
}

}  // namespace

uintptr_t addObject(std::shared_ptr<Object> object) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    // Handles are not reused soon, so a stale handle closed twice does not hit a newer object.
    do {
        t.next += 4;
        if (t.next > uintptr_t(INT_MAX - 4)) t.next = 0x104;
    } while (t.objects.count(t.next));
    t.objects.emplace(t.next, std::move(object));
    return t.next;
}

std::shared_ptr<Object> findObject(uintptr_t handle) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(handle);
    return it == t.objects.end() ? nullptr : it->second;
}

bool removeObject(uintptr_t handle) {
    std::shared_ptr<Object> dying;
    Table& t = table();
    {
        std::lock_guard lock(t.mutex);
        auto it = t.objects.find(handle);
        if (it == t.objects.end()) return false;
        dying = std::move(it->second);
        t.objects.erase(it);
    }
    // The object's destructor (closing a descriptor, joining a thread) runs outside the lock.
    return true;
}

}  // namespace platform::kernel
