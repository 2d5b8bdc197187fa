#pragma once

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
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
  // In scene units, across the line as the camera sees it.
  float width() const { return width_; }
  void width(float value) { width_ = value; }
  const Color& color() const { return color_; }
  void color(const Color& value) { color_ = value; }

  static void Reflect(TypeBuilder<LineRenderer>& type);

 private:
  bool InRange(int index, const char* operation) const;

  std::vector<Vector3> positions_;
  float width_ = 0.05f;
  Color color_ = Colors::white;
};

}  // namespace engine
