// Kernel objects a thread can wait for with WaitForSingleObject: processes, threads and events.
// Each says for itself when it is signalled; the wait never spins.
#pragma once
#include <chrono>
#include <optional>

#include "platform/kernel/handles.h"

namespace platform::kernel {

class Waitable : public Object {
public:
    // True once the object is signalled (an auto-reset event is taken by the waiter that sees
    // it); false when 'timeout' passed first. Without a timeout it waits as long as it takes.
    virtual bool waitFor(std::optional<std::chrono::milliseconds> timeout) = 0;
};

}  // namespace platform::kernel
