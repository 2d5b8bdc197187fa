/*
 * Draws the state of a level while it is played and opens the result screen that ends it. Awake
 * connects the run's signals to the methods here, Start takes the level's configuration and fills
 * the counters and the stage bar, and StartLevelUI, which needs Start to have run, brings in the
 * enemy icons. Kills then light icons by index, and the first win or loss goes through
 * OpenResultScreen, whose flag turns away later ones. Money and gems are read from the save store,
 * not kept here.
 */
#include "game/ui/UIController.h"

#include <string>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/store/StoreService.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "game/flow/RunEvents.h"
#include "game/flow/Saves.h"
#include "game/ui/TextParser.h"
#include "game/ui/UILevelPart.h"

namespace game {
namespace {

// Rounds for display only: a saved 99.6 shows as 100 and stays 99.6 in the store. A missing key
// shows 0.
std::string RoundedAmount(std::string_view saveKey) {
  return std::to_string(engine::RoundToInt(engine::CurrentSaveStore().LoadFloat(saveKey, 0.0f)));
}

}  // namespace

void UIController::Awake() {
  _runEvents.push_back(
      RunEvents::EnemyKilled().Connect([this](int index) { EnableEnemyUIPart(index); }));
  _runEvents.push_back(RunEvents::ShieldHit().Connect(
      [this](const engine::Vector3& place) { PositionateBulletMiscEffect(place); }));
  _runEvents.push_back(RunEvents::LevelWon().Connect([this] { EnableWinUI(); }));
  _runEvents.push_back(RunEvents::LevelLost().Connect([this] { EnableRestartUI(); }));
  _runEvents.push_back(RunEvents::InterfaceShown().Connect(
      [this](bool shown, float seconds) { CHANGE_UI_VISIBILITY(shown, seconds); }));
  _runEvents.push_back(RunEvents::MoneyChanged().Connect([this] { ShowMoney(); }));
}

void UIController::Start() {
  _levelManger = &Singleton<LevelManager>::Instance();
  // StartLevelUI and EnableEnemyUIPart count enemies by this copy, so it has to be taken before
  // either is called.
  _levelConfig = _levelManger->GetLastLevelConfiguration();
  _fadeOUT->PlayFeedbacks();
  ShowMoney();
  gemsCount->text(RoundedAmount(Saves::GEMS_SAVEKEY));
  _enemyParts.clear();
  CreateLevelStateUI();
}

void UIController::ShowMoney() {
  moneyCount->text(RoundedAmount(Saves::MONEY_SAVEKEY));
}

void UIController::CreateLevelStateUI() {
  const LevelManager::Stage* stage = _levelManger->currentStage;
  // A level manager without playable stages has reported it already.
  if (!stage) return;
  const int levelCount = static_cast<int>(stage->levelConfigs.size());
  // A stage ends with its boss: the last cell says so from the start, and pulses like any
  // other once the boss is the level being played.
  const int bossLevel = levelCount - 1;
  for (int i = 0; i < levelCount; ++i) {
    engine::GameObject* cell = engine::Instantiate(_levelPartTemplate, _levelPartParent.Get());
    if (!cell) continue;
    using Type = UILevelPart::PreparationType;
    // The boss test comes first, so the last cell takes no other type. With 5 levels and
    // currentLevel 2, cells 0 and 1 are passed, 2 is current, 3 unpassed and 4 the boss.
    const Type type = i == bossLevel             ? Type::boss
                      : i < stage->currentLevel  ? Type::passed
                      : i == stage->currentLevel ? Type::current
                                                 : Type::unpassed;
    UILevelPart& part = *cell->GetComponent<UILevelPart>();
    part.Init(type);
    if (i == bossLevel && i == stage->currentLevel) part.Highlight();
  }
  // Stage index 0 gives the labels 1 and 2. The placeholders are gone once filled, so a second
  // call would leave the old numbers.
  const int stageNumber = _levelManger->currentStageIndex + 1;
  levelCurrent->text(TextParser::ParseText("levelCurrent", levelCurrent->text(), stageNumber));
  levelMext->text(TextParser::ParseText("levelNext", levelMext->text(), stageNumber + 1));
}

// Makes one delayed call per enemy: with 3 enemies the icons come at 0.1, 0.2 and 0.3 seconds, and
// _enemyParts grows in that order.
void UIController::StartLevelUI() {
  // Real time, so the icons drop in at their pace even if the run starts in slow motion.
  for (int i = 0; i < _levelConfig.enemysCount; ++i)
    engine::Tweens::DelayedCall(*this, 0.1f * static_cast<float>(i + 1), [this] {
      AddEnemyIcon();
    }).SetUpdate(true);
  _startGameFeedback->PlayFeedbacks();
}

void UIController::AddEnemyIcon() {
  engine::GameObject* icon = engine::Instantiate(_enemyPart, _enemyPartParent.Get());
  if (!icon) return;
  UIenemyPart* part = icon->GetComponent<UIenemyPart>();
  part->Init();
  // The icon's place in this list is the index EnableEnemyUIPart finds it by.
  _enemyParts.emplace_back(part);
}

void UIController::EnableEnemyUIPart(int _index) {
  // With 4 enemies, index 6 becomes 3. The range test below catches icons still waiting for their
  // delay, and a level without enemies, where the list is empty.
  const int index = engine::Clamp(_index, 0, _levelConfig.enemysCount - 1);
  if (index < 0 || index >= static_cast<int>(_enemyParts.size())) return;
  if (UIenemyPart* part = _enemyParts[index].Get()) part->EnableIcon();
}

template <typename Screen>
void UIController::OpenResultScreen(const engine::Ref<Screen>& screen, void (Screen::*enable)()) {
  if (playerCompletedLevel) return;
  // Set before the rest, so a second result that arrives while this one is opening is turned away.
  playerCompletedLevel = true;
  for (const engine::Ref<engine::GameObject>& object : _hiddenWhenLevelEnds)
    if (object) object->SetActive(false);
  CarMovement& car = *_playerCar;
  // Brings the car from its present speed to 0 over 3 seconds; the tween belongs to the car, whose
  // field both lambdas use.
  engine::Tweens::To<float>(
      car, [&car] { return car._movementSpeed; },
      [&car](float speed) { car._movementSpeed = speed; }, 0.0f, 3.0f);
  // The object is switched on before its enable method runs, and ResultOpened is raised last, when
  // the screen is already open.
  screen->gameObject().SetActive(true);
  ((*screen).*enable)();
  RunEvents::ResultOpened().Raise();
}

void UIController::EnableRestartUI() {
  OpenResultScreen(_restartUI, &RestartUI::EnableRespawnUI);
}

void UIController::EnableWinUI() {
  OpenResultScreen(_winUI, &WinUI::EnableWinUI);
}

// One particle system serves every hit, so it is moved first and then played.
void UIController::PositionateBulletMiscEffect(const engine::Vector3& _position) {
  _particleSystem->transform().position(_position);
  _particleSystem->Play();
}

void UIController::CHANGE_UI_VISIBILITY(bool state, float duration) {
  engine::Tweens::Fade(*UI, state ? 1.0f : 0.0f, duration);
}

void UIController::Reflect(engine::TypeBuilder<UIController>& type) {
  type.Field("_fadeOUT", &UIController::_fadeOUT)
      .Field("_startGameFeedback", &UIController::_startGameFeedback)
      .Field("_restartUI", &UIController::_restartUI)
      .Field("_winUI", &UIController::_winUI)
      .Field("_playerCar", &UIController::_playerCar)
      .Field("moneyCount", &UIController::moneyCount)
      .Field("gemsCount", &UIController::gemsCount)
      .Field("levelCurrent", &UIController::levelCurrent)
      .Field("levelMext", &UIController::levelMext)
      .Field("UI", &UIController::UI)
      .Field("_levelPartTemplate", &UIController::_levelPartTemplate)
      .Field("_levelPartParent", &UIController::_levelPartParent)
      .Field("_enemyPart", &UIController::_enemyPart)
      .Field("_enemyPartParent", &UIController::_enemyPartParent)
      .Field("_particleSystem", &UIController::_particleSystem)
      .Field("_hiddenWhenLevelEnds", &UIController::_hiddenWhenLevelEnds)
      .Method("ResetUIController", &UIController::ResetUIController)
      .Method("StartLevelUI", &UIController::StartLevelUI)
      .Method("EnableRestartUI", &UIController::EnableRestartUI)
      .Method("EnableWinUI", &UIController::EnableWinUI)
      .Method("EnableEnemyUIPart", &UIController::EnableEnemyUIPart);
}

namespace {
const engine::ComponentRegistration<UIController> registration{"UIController"};
}

}  // namespace game
