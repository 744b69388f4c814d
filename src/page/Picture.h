// Saving the page as a picture: a PNG of the page as it is now, in the user's pictures folder
// under Tintwell, named by the page's title and the date and time. An existing file is never
// replaced and the page is never changed.
#pragma once
#include "platform/win32.h"

#define PICTURE_FOLDER "Tintwell"

// The page's title and the time now as a file's name, without an extension: "Dogwood Tree
// 2027-01-03 10.02.05". A printout saved as a file is named so too.
void PictureName(LPSTR lpszName, int cchName);
// Writes the picture; 1 with its full name in lpszSaved, 0 when it could not be written
// (GetLastError says why).
int SavePicture(LPSTR lpszSaved, int cchSaved);
// Ctrl+S: saves the picture with the camera's sound and a flash over the page (on screen
// only), or says in one message box why not.
LRESULT SavePictureCommand(HWND hWnd);
