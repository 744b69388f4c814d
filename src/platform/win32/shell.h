// The user's special folders.
#pragma once
#include "platform/win32/types.h"

#define CSIDL_MYPICTURES 0x0027
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#ifndef S_OK
#define S_OK ((HRESULT)0L)
#endif
#ifndef E_FAIL
#define E_FAIL ((HRESULT)0x80004005L)
#endif
#ifndef E_INVALIDARG
#define E_INVALIDARG ((HRESULT)0x80070057L)
#endif

// The folder's path into pszPath (MAX_PATH characters). CSIDL_MYPICTURES is the user's
// pictures folder: XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures. With
// CSIDL_FLAG_CREATE a missing folder is made.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
