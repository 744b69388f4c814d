// The user's special folders.
#pragma once
#include "platform/win32/types.h"

#define CSIDL_LOCAL_APPDATA 0x001C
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
// CSIDL_FLAG_CREATE a missing folder is made. CSIDL_LOCAL_APPDATA is where programs keep the
// user's data: $XDG_DATA_HOME, else ~/.local/share. A part of the path that the code page
// cannot spell is given by its short name, which the A file functions open.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);
// The same path as the desktop spells it, in UTF-16, for showing to the person.
HRESULT SHGetFolderPathW(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPWSTR pszPath);

// Files dropped on a window from the desktop. A top-level window that called DragAcceptFiles
// gets WM_DROPFILES with an HDROP in wParam, whatever its enabled state (the drop has already
// happened); the window reads the names and frees the drop with DragFinish.
struct HDROP__ {
    int unused;
};
typedef struct HDROP__* HDROP;
void DragAcceptFiles(HWND hWnd, BOOL fAccept);
// iFile 0xFFFFFFFF: the number of files. lpszFile null: the length of name iFile without its
// terminator. Else copies at most cch - 1 characters and a terminator; returns the count copied.
// The names are the desktop's own bytes (not the code page), to be handed on as they are.
UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
void DragFinish(HDROP hDrop);
