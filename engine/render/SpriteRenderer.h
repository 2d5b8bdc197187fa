#pragma once

#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Draws a sprite in the world, tinted by a colour; the enabled flag shows or hides it.
class SpriteRenderer : public Behaviour {
 public:
  const std::string& sprite() const { return sprite_; }
  void sprite(std::string name) { sprite_ = std::move(name); }
  const Color& color() const { return color_; }
  void color(const Color& value) { color_ = value; }

  static void Reflect(TypeBuilder<SpriteRenderer>& type);

 private:
  std::string sprite_;
  Color color_ = Colors::white;
};

}  // namespace engine
