#pragma once

#include <memory>
#include <vector>
#include "engine/content/TemplateOf.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class CanvasGroup;
class FeedbackPlayer;
class GameObject;
class Text;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class Dynamite;
struct LevelConfiguration;

// The player's dynamite for one level attempt: sized by the level, shown as icons and a number
// with a warning near the end, it makes the stick the character holds while aiming and lets it
// go on the release.
class DynamiteBox : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> _placeToGenerateDynamite;
  engine::Ref<Dynamite> _tmpDynamite;

  void Start() override;

  void ResetDynamiteBox();
  void GenerateDynamite();
  void ThrowDynamite(const engine::Vector3& direction, const engine::Vector3& obstaclePosition,
                     bool throwToObstacle);
  bool DynamiteIsDone() const;
  void ChangeText();

  static void Reflect(engine::TypeBuilder<DynamiteBox>& type);

 private:
  void RemoveDynamite();
  void ShowIcon(int index, bool shown);

  int _maxDynamitsCount = 7;
  std::vector<engine::Ref<engine::GameObject>> _dynamits;
  engine::TemplateOf<Dynamite> _dynamiteTemplate;
  bool needToControllDynamiteCount = true;
  engine::Ref<engine::Text> _dynamitCount;
  engine::Ref<engine::Text> _dynamiteWarningText;
  engine::Ref<engine::CanvasGroup> _dynamitCountWarning;
  engine::Ref<engine::FeedbackPlayer> _showTextFeedback;
  int _currentDynamitsCount = 0;
  const LevelConfiguration* _levelConfiguration = nullptr;
};

}  // namespace game
