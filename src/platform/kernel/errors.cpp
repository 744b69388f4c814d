// GetLastError and SetLastError, kept per thread because callers read the error right after the
// call that failed; errno values map onto the few classic codes the program tells apart.
#include "platform/kernel/errors.h"

#include <cerrno>

#include "platform/win32.h"

namespace platform::errors {
namespace {
thread_local DWORD tLastError = ERROR_SUCCESS;
}

DWORD fromErrno(int err) {
    switch (err) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:   // a link where the file was to be written
    case ENXIO: return ERROR_ACCESS_DENIED;  // a pipe no one reads
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EWOULDBLOCK: return ERROR_SHARING_VIOLATION;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    default: return ERROR_GEN_FAILURE;
    }
}

void setFromErrno(int err) { tLastError = fromErrno(err); }

}  // namespace platform::errors

DWORD GetLastError(void) { return platform::errors::tLastError; }

void SetLastError(DWORD dwErrCode) { platform::errors::tLastError = dwErrCode; }
