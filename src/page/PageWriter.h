// The page kept on disk while the child colours: after every change the page on screen is
// handed, as a copy, to one writer thread, which writes it the way a save does. The window's
// thread never waits for the disk, a hard end of the program costs at most the last second of
// colouring, and a run of quick fills is one write a second.
#pragma once
#include "platform/win32.h"

// The writer's pace, in milliseconds: a write starts this long after the one before it started,
// less the time that one took (a millisecond or two here). So a change that comes just after a
// write began is on disk a second later at the latest, and a run of quick changes is one write
// about every second. A change after a quiet spell is written at once.
#define PAGE_WRITE_INTERVAL 1000

// Hands a copy of the page on screen (bmfPage, bmiPage, lpDib) to the writer, to be written
// under lpszName; a copy still waiting is replaced. Returns at once. The first call starts the
// thread.
void QueuePageWrite(LPCSTR lpszName);
// Returns once the writer has nothing under way. A copy waiting for page lpszName is dropped
// (the caller saves that page itself); a copy of any other page, or of any page when lpszName
// is null, is written first, without waiting for the interval.
void FinishPageWrites(LPCSTR lpszName);
// The window's side: a write of the writer's that failed is told in a message box, once for
// each page until a save of it works again. Called where a box may open (nothing running).
void TellPageWriteFailures(void);
// How a save of the page went, whoever made it: a save that works ends the page's warning;
// a warning told keeps the writer from telling the same page again.
void NotePageWritten(LPCSTR lpszName, int bSaved);
void NotePageWarned(LPCSTR lpszName);
// The number of writes the writer has made since it started.
int PageWritesMade(void);
// Writes a waiting copy, then ends the thread; the next QueuePageWrite starts it again.
void StopPageWriter(void);
