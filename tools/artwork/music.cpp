// Placeholder until this part of the artwork is drawn.
#include "artwork.h"

namespace artwork {
void generateMusic(const Output&) {}
}  // namespace artwork
