// The six pictures, each drawn onto a fresh canvas (the page frame is added afterwards).
#pragma once
#include "page_draw.h"

namespace artwork::page {

void drawDogwood(Canvas& c);
void drawHolly(Canvas& c);
void drawPansies(Canvas& c);
void drawPricklyPear(Canvas& c);
void drawWeepingWillow(Canvas& c);
void drawBuyMe(Canvas& c);

}  // namespace artwork::page
