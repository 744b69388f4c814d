// The clear-page wipe: a diamond of blank paper grows from the page's centre.
#pragma once

void ClearPage(void);
// Called from inside a running wipe (a message it pumped): the page is clear at once, with no
// frame and no sound, and the wipe ends at its next frame. Does nothing when no wipe runs.
void FinishClearAtOnce(void);
