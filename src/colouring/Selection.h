// Choosing a colour: a family tab or a swatch.
#pragma once
#include "platform/win32.h"

LRESULT SelectFamily(int iId);
LRESULT SelectSwatch(int iId);
