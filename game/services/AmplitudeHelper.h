#pragma once

#include <string>

#include "engine/analytics/EventProperties.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ProductAnalytics;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// The wider analytics catalogue (tutorial, level, level-part, booster, advertising and purchase
// events), one operation per event, sent straight to the product-analytics client. It counts
// its own sessions with the counter "session_count" of the preference store, and reports each
// one unless another tracker has reported it to the client already. Until its start-up has
// run, every operation quietly sends nothing.
class AmplitudeHelper : public engine::Behaviour {
 public:
  // The first helper that was created, while it lives.
  static AmplitudeHelper* Inctance() { return inctance_.Get(); }

  void Awake() override;
  // Only the first enable starts the client and reports the session.
  void OnEnable() override;

  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const engine::EventProperties& eventProps);
  void TutorialStarted();
  void TutorialNStarted(int number);
  void TutorialNCompleted(int number);
  void TutorialCompleted();
  void LevelStarted(int level_id);
  void LevelCompleted(int level_id);
  void LevelFailed(int level_id);
  void LevelRestart(int level_id);
  void LevelPartNStarted(int level_id, int number);
  void LevelPartNFinished(int level_id, int number);
  void UsedBooster(int level_id);
  void InterstitialStarted(std::string placement);
  void InterstitialComplete(std::string placement);
  void RewardedStarted(std::string placement);
  void RewardedComplete(std::string placement);
  void BannerStarted();
  void BannerCompleted();
  void PurchaseSuccess();
  void PurchaseInappSuccess();
  void PurchaseSubscriptionSuccess();
  void SubscriptionShow();

  static void Reflect(engine::TypeBuilder<AmplitudeHelper>& type);

 private:
  static void Inctance(AmplitudeHelper* value) { inctance_ = value; }
  void Initialize();
  void SessionFirst();
  void SessionStart();
  // The counter before it is advanced; it counts every session, reported here or not.
  int CountSession();

  std::string apiKey;
  static inline engine::Ref<AmplitudeHelper> inctance_;
  engine::ProductAnalytics* _amplitude = nullptr;
  bool enabledBefore_ = false;
};

}  // namespace game
