// Placeholder until this part of the artwork is drawn.
#include "artwork.h"

namespace artwork {
void generateSounds(const Output&) {}
}  // namespace artwork
