// Zero-filled global memory for the page buffers, with the out-of-memory handler's chance to
// free something and retry.
#pragma once
#include "platform/win32.h"

// Nonzero while the out-of-memory handler runs, so that it is never entered again from inside.
extern int bInMemoryHandler;

LPVOID GmemAlloc(SIZE_T bytes);
void GmemFree(LPVOID lpMem);
int CallMemoryHandler(SIZE_T bytes);
int AllocPageBuffers(void);
// Frees the three page buffers (those that exist) and forgets them.
void FreePageBuffers(void);
