// Placeholder until this part of the artwork is drawn.
#include "artwork.h"

namespace artwork {
void generateFurniture(const Output&) {}
}  // namespace artwork
