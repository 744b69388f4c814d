// Why the converter made no page of a picture, as the exit status it ends with, and the words
// of the box that tells the family: the same reason as the converter's own, in their language.
#pragma once
#include "platform/win32.h"

// The converter's exit statuses for a picture that makes no page.
#define TOOL_UNREADABLE 3
#define TOOL_TOO_LARGE 4
#define TOOL_TOO_BUSY 5
#define TOOL_NOT_WRITTEN 6
// It gives up a picture that takes too long itself, and the program ends it with the same
// answer when it does not.
#define TOOL_TOOK_TOO_LONG 7
#define TOOL_OPEN 10
#define TOOL_TOO_DARK 11
#define TOOL_NO_SHAPES 12

// The string table's words for each; %s is the picture's name.
#define IDS_PICTURE_UNREADABLE 70
#define IDS_PICTURE_TOO_LARGE 71
#define IDS_PICTURE_TOO_BUSY 72
#define IDS_PICTURE_NOT_WRITTEN 73
#define IDS_PICTURE_FAILED 74
#define IDS_PICTURE_OPEN 80
#define IDS_PICTURE_TOO_DARK 81
#define IDS_PICTURE_NO_SHAPES 82
#define IDS_PICTURE_TOOK_TOO_LONG 90

// The text id for a converter that ended with iStatus (-1: it could not be run); any status it
// does not know is "no page could be made".
UINT PictureRefusalText(int iStatus);
