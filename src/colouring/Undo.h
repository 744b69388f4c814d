// Undo and redo of the changes the child makes to a page: fills and clears. Each page keeps its
// own history, known by the page's file, for as long as the program runs (never on disk: each
// run starts afresh). A step holds only the pixels it
// changed, as runs of neighbouring bytes that had the same value before, and the one value they
// all got; all pages together keep at most dwUndoLimit bytes, and the oldest steps go first.
#pragma once
#include "platform/win32.h"

#define UNDO_FILL 1
#define UNDO_CLEAR 2

#define UNDO_MEMORY_LIMIT (4 * 1024 * 1024)

// The bound on the bytes all histories hold together, and the bytes they hold now.
extern SIZE_T dwUndoLimit;
extern SIZE_T dwUndoBytes;

// Around a fill or a clear of the page on screen: BeginPageChange keeps a copy of the page as it was,
// EndPageChange records what changed as the newest step and drops the steps that were undone.
void BeginPageChange(void);
void EndPageChange(int iKind);

// Put the page on screen back one step, or forward again. They return the kind of the step
// (UNDO_FILL or UNDO_CLEAR), or 0 when there was nothing to undo or redo. The page image is
// changed; drawing it is the caller's.
int UndoPageChange(void);
int RedoPageChange(void);

// Forgets every page's history (also frees the copy of the page).
void ForgetPageChanges(void);
