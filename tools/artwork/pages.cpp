// Placeholder until this part of the artwork is drawn.
#include "artwork.h"

namespace artwork {
void generatePages(const Output&) {}
}  // namespace artwork
