// What changed between two frames of the screen, as a few rectangles, so that a present
// redraws and sends only those parts. Found by comparing the frame with the last one shown:
// exact whatever drew (the program's DCs, composing, a dialog), at the cost of one pass over the
// screen's memory, which also brings the copy of the last frame up to date.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backend/sdl/letterbox_scaler.h"

namespace platform {

// Bands of `band` rows, each with the columns that changed in it; bands with no change are left
// out and touching bands with nearly the same columns are joined. What changed is copied from
// `now` into `last` on the way, so `last` equals `now` afterwards.
std::vector<PixelRect> takeChanges(uint32_t* last, const uint32_t* now, int w, int h, int band = 16);

}  // namespace platform
