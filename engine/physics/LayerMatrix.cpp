/*
 * Keeps a 32-bit row of ignored layers per layer and writes both mirrored bits, so a lookup reads
 * one row.
 */
#include "engine/physics/LayerMatrix.h"

namespace engine {

bool LayerMatrix::Ignores(int layer1, int layer2) const {
  if (!Valid(layer1) || !Valid(layer2)) return false;
  return (ignored_[layer1] >> layer2) & 1u;
}

void LayerMatrix::Ignore(int layer1, int layer2, bool ignore) {
  if (!Valid(layer1) || !Valid(layer2)) return;
  if (ignore) {
    // Layers 3 and 5 set bit 5 of row 3 and bit 3 of row 5.
    ignored_[layer1] |= 1u << layer2;
    ignored_[layer2] |= 1u << layer1;
  } else {
    ignored_[layer1] &= ~(1u << layer2);
    ignored_[layer2] &= ~(1u << layer1);
  }
}

}  // namespace engine
