#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// Where a label's text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// A text label in its element's rectangle.
class Text final : public Graphic {
 public:
  Text() : Graphic(Colors::black) {}

  const std::string& text() const { return text_; }
  void text(std::string value) { text_ = std::move(value); }
  int fontSize() const { return fontSize_; }
  void fontSize(int value) { fontSize_ = value; }
  TextAnchor alignment() const { return alignment_; }
  void alignment(TextAnchor value) { alignment_ = value; }

  static void Reflect(TypeBuilder<Text>& type);

 private:
  std::string text_;
  int fontSize_ = 14;  // layout units
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

}  // namespace engine
