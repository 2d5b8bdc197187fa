#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {

// What the ad service draws over the game: a full-screen card that takes every touch (an ad or
// the debugger), or a strip along the bottom edge that takes none (the banner). Overlays are
// kept across scene loads, so an ad that shows while the level reloads stays on screen.
class AdOverlay {
 public:
  // `onTap` runs for each touch on the card.
  static AdOverlay FullScreen(const std::string& name, const std::string& image,
                              const std::string& text, std::function<void()> onTap);
  static AdOverlay Banner(const std::string& name, const std::string& text);

  bool shown() const { return root_.Get() != nullptr; }
  GameObject* root() const { return root_.Get(); }
  // The small line under the card (countdown, close hint).
  void Caption(const std::string& text);
  void Text(const std::string& text);
  void Close();

 private:
  Ref<GameObject> root_;
  Ref<engine::Text> text_;
  Ref<engine::Text> caption_;
};

}  // namespace engine
