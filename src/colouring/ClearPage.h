// The clear-page wipe: a diamond of blank paper grows from the page's centre.
#pragma once

void ClearPage(void);
