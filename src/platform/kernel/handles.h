// One table of kernel objects (open files, mutexes, file mappings) behind the classic handles.
// An HFILE and a HANDLE of the same object have the same value, so _lclose and CloseHandle both
// close a file. Values are small multiples of 4 that fit an HFILE and are never 0 or -1.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/win32/types.h"

namespace platform::kernel {

class Object {
public:
    virtual ~Object() = default;
};

uintptr_t addObject(std::shared_ptr<Object> object);

// The object behind handle, or null. The caller's reference keeps it alive while it works, even
// if another thread closes the handle meanwhile.
std::shared_ptr<Object> findObject(uintptr_t handle);

template <class T>
std::shared_ptr<T> find(uintptr_t handle) {
    return std::dynamic_pointer_cast<T>(findObject(handle));
}
template <class T>
std::shared_ptr<T> find(HANDLE handle) {
    return find<T>(reinterpret_cast<uintptr_t>(handle));
}

// Forgets the handle; the object goes when its last user lets go. False for an unknown handle.
bool removeObject(uintptr_t handle);

inline HANDLE toHandle(uintptr_t value) { return reinterpret_cast<HANDLE>(value); }
inline uintptr_t fromHandle(HANDLE handle) { return reinterpret_cast<uintptr_t>(handle); }

}  // namespace platform::kernel
