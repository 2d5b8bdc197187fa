#pragma once

#include <string>

#include "engine/feedback/Feedback.h"

namespace engine {

class ReadContext;

// Calls a method of the first live component of a type in the loaded scenes: for effects
// authored on templates, which cannot name the scene's objects (a blast shaking the scene's
// camera, say). Both names are checked when the effect is read.
class SceneCallFeedback final : public Feedback {
 public:
  std::string component;  // a registered component type
  std::string call;       // one of its methods that takes no argument

  void Play(bool independentOfTimeScale) override;

  static void Reflect(TypeBuilder<SceneCallFeedback>& type);
  static void CheckRules(const SceneCallFeedback& effect, ReadContext& context);
};

}  // namespace engine
