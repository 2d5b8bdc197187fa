#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A polyline through world-space points; with no points nothing is drawn.
class LineRenderer : public Behaviour {
 public:
  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Growing adds points at the origin; shrinking drops the last ones.
  void positionCount(int count);
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& positions() const { return positions_; }

  static void Reflect(TypeBuilder<LineRenderer>& type);

 private:
  bool InRange(int index, const char* operation) const;

  std::vector<Vector3> positions_;
};

}  // namespace engine
