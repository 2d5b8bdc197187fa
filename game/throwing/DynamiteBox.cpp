/*
 * Keeps the count of sticks for a level and makes each stick that is thrown. ResetDynamiteBox
 * takes the limit from the level, GenerateDynamite puts a stick in the hand and takes it off the
 * count, and ThrowDynamite lets it go and refreshes the text. The stored count is one less than
 * the sticks left, so it doubles as the index of the next icon to put out, and -1 means none. An
 * exploding stick asks DynamiteIsDone whether the level is lost.
 */
#include "game/throwing/DynamiteBox.h"

#include <algorithm>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/math/Color.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelConfiguration.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Dynamite.h"

namespace game {
namespace {

// With this many sticks left or fewer, the warning shows.
constexpr int kWarningCount = 3;
// Each refresh moves the number's colour this far towards red.
constexpr float kRedStepPerRefresh = 0.07f;

}  // namespace

void DynamiteBox::Start() {
  ResetDynamiteBox();
}

void DynamiteBox::ResetDynamiteBox() {
  _levelConfiguration = &Singleton<LevelManager>::Instance().GetLastLevelConfiguration();
  // Replaces whatever the field held before, so the level decides the limit.
  _maxDynamitsCount = _levelConfiguration->maxDynamitsCount;
  if (_maxDynamitsCount > static_cast<int>(_dynamits.size()))
    engine::Log::Error("DYNAMITE BOX ERROR -> THE LEVEL GIVES " +
                       std::to_string(_maxDynamitsCount) + " DYNAMITES BUT THE BOX SHOWS ONLY " +
                       std::to_string(_dynamits.size()) + " ICONS");
  // For a level of 7 sticks, icons 0 to 5 light up, the count starts at 6 and the text reads 7.
  for (int i = 0; i < static_cast<int>(_dynamits.size()); ++i)
    ShowIcon(i, i < _maxDynamitsCount - 1);
  _currentDynamitsCount = _maxDynamitsCount - 1;
  ChangeText();
}

void DynamiteBox::ShowIcon(int index, bool shown) {
  // A level with more sticks than icons has been reported; its extra sticks have no icon.
  if (index < 0 || index >= static_cast<int>(_dynamits.size())) return;
  if (engine::GameObject* icon = _dynamits[index].Get()) icon->SetActive(shown);
}

// The count drops when the stick is made, but the number on screen follows only at the throw,
// through ChangeText.
void DynamiteBox::GenerateDynamite() {
  engine::GameObject* stick =
      engine::Instantiate(_dynamiteTemplate, _placeToGenerateDynamite.Get());
  _tmpDynamite = stick ? stick->GetComponent<Dynamite>() : nullptr;
  // The stick needs the box to ask about a loss, and its rigid body before it can be thrown.
  if (Dynamite* dynamite = _tmpDynamite.Get()) dynamite->Initialize(*this);
  RemoveDynamite();
}

void DynamiteBox::RemoveDynamite() {
  // The upper limit is applied last on purpose: with no sticks it is -1, below the lower limit of
  // 0, a case std::clamp does not allow. The result is then -1, which ShowIcon ignores.
  _currentDynamitsCount = std::min(std::max(_currentDynamitsCount, 0), _maxDynamitsCount - 1);
  ShowIcon(_currentDynamitsCount, false);
  // An empty box stays empty: a level of no sticks starts at -1, and the count shown is one more.
  _currentDynamitsCount = std::max(_currentDynamitsCount - 1, -1);
}

void DynamiteBox::ThrowDynamite(const engine::Vector3& direction,
                                const engine::Vector3& obstaclePosition, bool throwToObstacle) {
  if (Dynamite* stick = _tmpDynamite.Get()) {
    // Frees the stick from the hand without shifting it, so it no longer moves with the character.
    // The reference to it stays, which lets KillPLayer still find a stick in flight.
    stick->transform().SetParent(nullptr, /*worldPositionStays=*/true);
    if (throwToObstacle)
      stick->ThrowToObject(obstaclePosition);
    else
      stick->Throw(direction);
  }
  ChangeText();
}

bool DynamiteBox::DynamiteIsDone() const {
  // True once the last stick has been made, even while it is still in the hand. With the flag off
  // the box never counts as empty.
  return needToControllDynamiteCount && _currentDynamitsCount < 0;
}

void DynamiteBox::ChangeText() {
  const std::string left = std::to_string(_currentDynamitsCount + 1);
  if (_dynamitCount) {
    _dynamitCount->text(left);
    // The step is a share of what remains, as it starts from the present colour: two refreshes
    // cover about 13.5% of the way, and red is approached but not reached.
    _dynamitCount->color(
        engine::LerpColor(_dynamitCount->color(), engine::Colors::red, kRedStepPerRefresh));
  }
  if (_showTextFeedback) _showTextFeedback->PlayFeedbacks();
  // A level that starts with 3 sticks or fewer warns at once, because the reset refreshes the text
  // too.
  if (_currentDynamitsCount + 1 > kWarningCount) return;
  if (_dynamiteWarningText) _dynamiteWarningText->text(left + " DYNAMITES LEFT!");
  if (_dynamitCountWarning) engine::Tweens::Fade(*_dynamitCountWarning, 1.0f, 0.5f);
}

void DynamiteBox::Reflect(engine::TypeBuilder<DynamiteBox>& type) {
  type.Field("_placeToGenerateDynamite", &DynamiteBox::_placeToGenerateDynamite)
      .Field("_maxDynamitsCount", &DynamiteBox::_maxDynamitsCount)
      .Field("_dynamits", &DynamiteBox::_dynamits)
      .Field("_dynamiteTemplate", &DynamiteBox::_dynamiteTemplate)
      .Field("needToControllDynamiteCount", &DynamiteBox::needToControllDynamiteCount)
      .Field("_dynamitCount", &DynamiteBox::_dynamitCount)
      .Field("_dynamiteWarningText", &DynamiteBox::_dynamiteWarningText)
      .Field("_dynamitCountWarning", &DynamiteBox::_dynamitCountWarning)
      .Field("_showTextFeedback", &DynamiteBox::_showTextFeedback);
}

namespace {
const engine::ComponentRegistration<DynamiteBox> registration{"DynamiteBox"};
}

}  // namespace game
