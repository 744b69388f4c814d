// Why the converter made no page of a picture, as the exit status it ends with, and the words
// of the box that tells the family: the same reason as the converter's own, in their language.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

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

// The same for several pictures at once; %s is their names.
#define IDS_PICTURES_UNREADABLE 100
#define IDS_PICTURES_TOO_LARGE 101
#define IDS_PICTURES_TOO_BUSY 102
#define IDS_PICTURES_NOT_WRITTEN 103
#define IDS_PICTURES_FAILED 104
#define IDS_PICTURES_OPEN 110
#define IDS_PICTURES_TOO_DARK 111
#define IDS_PICTURES_NO_SHAPES 112
#define IDS_PICTURES_TOOK_TOO_LONG 120

// The text id for nPictures pictures refused by a converter that ended with iStatus (-1: it
// could not be run); any status it does not know is "no page could be made".
UINT PictureRefusalText(int iStatus, size_t nPictures);

// After the names a refusal lists, the count of those it leaves out.
#define IDS_PICTURES_MORE 92
// The names listed, and the last one (or the count of the rest) after them.
#define IDS_PICTURES_AND 93

// A picture that made no page, and why.
struct REFUSAL {
    std::string Picture;
    int iStatus;
};

// The picture's name for the program's texts: its last part as the desktop spells it, in
// UTF-16 for the wide-character calls (bytes that are not UTF-8 become the replacement
// character), without control characters, at most 80 characters.
std::u16string PictureShownName(const std::string& Picture);
// One box for every refusal of a round: each reason once, with the names of its pictures (the
// first few, and how many more), in the plural where there are several.
void SayWhyNoPages(const std::vector<REFUSAL>& List);
