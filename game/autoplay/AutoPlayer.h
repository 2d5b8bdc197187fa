#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/autoplay/ThrowSolver.h"

namespace game {

class Dynamite;
class DynamiteBox;
class PlayerAnimatorController;
class StartGame;

enum class AutoPlayStyle {
  Careful,   // aims at obstacles and at chasers it can reach, stands up only when no bullet is near
  Careless,  // throws anywhere and holds the wind-up, so bullets and an empty box both happen
};

// The built-in player: it plays through the same touches a finger makes, reading the screen as
// a player would (the play button, the aiming area, the cars, the obstacles, the result
// screens) and never calling the game. Each attempt ends in one log line: level, throws, kills,
// result and game time.
class AutoPlayer final : public engine::EngineService {
 public:
  // The careless player's whims come from its own generator, seeded here, so that a replay of
  // its touches (which runs no player) sees the game's generator exactly as the recording did.
  explicit AutoPlayer(AutoPlayStyle style = AutoPlayStyle::Careful, std::uint32_t seed = 1);

  void OnPhase(engine::FramePhase phase) override;

  int attemptsFinished() const { return attemptsFinished_; }
  int levelsWon() const { return levelsWon_; }

 private:
  struct Attempt {
    std::string level;
    float startTime = 0.0f;
    int throws = 0;  // sticks that left the hand, not presses
    bool reported = false;
    float resultShownAt = 0.0f;
  };
  // A press on the screen in progress: where it went down and when it lets go.
  struct Press {
    int framesHeld = 0;
    int releaseAfter = 0;
    bool aims = false;  // a throw: the finger drags to the aim point before it lets go
    engine::Vector2 at{0.0f};
  };

  void BeginAttemptIfNew();
  void ReportResult();
  void ContinuePress();
  void ChooseAction();
  void Tap(const engine::Vector2& at);
  void StartThrow(const engine::Vector2& at, int holdFrames);
  // Where the next throw should go, in screen pixels inside the aiming area; none when the
  // careful player sees nothing worth a stick.
  std::optional<engine::Vector2> ObstacleAim() const;
  std::optional<engine::Vector2> ChaserAim() const;
  std::optional<engine::Vector2> NearestChaserOnScreen() const;
  engine::Vector2 CarelessAim() const;
  bool BulletClose() const;
  bool StickInFlight() const;
  void CountSticksThrown();
  void LearnThrowFromHeldStick();

  float Whim(float min, float max) const;

  AutoPlayStyle style_;
  mutable std::mt19937 whims_;
  engine::Ref<StartGame> run_;  // the main scene of the attempt being played
  engine::Ref<PlayerAnimatorController> player_;
  engine::Ref<DynamiteBox> box_;
  // What the player knows of a throw once it has held a stick; none before its first press.
  std::optional<ThrowModel> throwModel_;
  int framesSinceLook_ = 0;
  Attempt attempt_;
  std::vector<engine::Ref<Dynamite>> sticksThrown_;  // of this attempt, while they last
  std::optional<Press> press_;
  float nextActionAt_ = 0.0f;
  float lastAimAt_ = 0.0f;  // real time of the careful player's last throw
  int attemptsFinished_ = 0;
  int levelsWon_ = 0;
};

}  // namespace game
