// The process's environment as the program reads it, and the language the program chooses for
// itself over the environment's (its resources, its texts and the code page of its A functions).
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/errors.h"
#include "platform/kernel/language.h"
#include "platform/win32.h"

DWORD GetEnvironmentVariableA(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize) {
    const char* value = lpName ? std::getenv(lpName) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    const DWORD length = DWORD(std::strlen(value));
    // As the classic call: the size needed, terminator included, when it does not fit.
    if (!lpBuffer || length >= nSize) return length + 1;
    std::memcpy(lpBuffer, value, length + 1);
    return length;
}

BOOL SetThreadPreferredUILanguages(DWORD dwFlags, PCZZWSTR pwszLanguagesBuffer, PULONG pulNumLanguages) {
    if (!(dwFlags & MUI_LANGUAGE_NAME)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Only the first language of the list counts; its names are ASCII ("de-DE").
    std::string tag;
    for (const WCHAR* p = pwszLanguagesBuffer; p && *p; ++p) {
        if (*p > 0x7F) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        tag += char(*p);
    }
    if (!platform::language::choose(tag)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (pulNumLanguages) *pulNumLanguages = tag.empty() ? 0 : 1;
    return TRUE;
}
