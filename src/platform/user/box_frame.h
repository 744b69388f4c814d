// The look shared by the boxes the platform draws inside the screen (message boxes, the print
// dialog): a wooden edge, a cream face and an orange caption bar.
#pragma once
#include "platform/win32.h"

namespace platform::box {

constexpr int kCaptionHeight = 28;
constexpr COLORREF kFace = RGB(252, 248, 236);
constexpr COLORREF kText = RGB(40, 30, 20);

// The text font (bold = false) or the caption font of these boxes.
HFONT makeFont(bool bold);

// Paints the whole box: edge, face, caption bar and caption.
void drawFrame(HDC hdc, const RECT& client, const char* caption, HFONT captionFont);
// The same box without a caption: edge and face.
void drawPlain(HDC hdc, const RECT& client);

}  // namespace platform::box
