// Choosing a colour: a family tab or a swatch.
#pragma once
#include "platform/win32.h"

LRESULT SelectFamily(int iId);
LRESULT SelectSwatch(int iId);
// The previous or next colour (iDelta -1 or 1) across the families in their order, going
// round: its tab and swatch chosen as clicks on them would, with one click heard.
void StepColour(int iDelta);
