// The calling thread's last error (GetLastError), and how system errors map onto it.
#pragma once
#include "platform/win32/types.h"

namespace platform::errors {

// The classic error code nearest to an errno value.
DWORD fromErrno(int err);

// SetLastError(fromErrno(err)).
void setFromErrno(int err);

}  // namespace platform::errors
