/*
 * Drives AdsManager inside the real main scene, from a request for an ad to its closing, and
 * checks the payouts, the analytics queues, the time scale and the sound. Interstitials are
 * requested directly, while rewarded ads are mostly started by tapping their buttons. The manager
 * counts every finished attempt and shows nothing on the session's first, so tests that need an
 * interstitial ask twice in a row. The last tests replace the ready scene with their own start-up,
 * to script failing loads or switch ads off.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/feedback/TimeScaleEvent.h"
#include "engine/store/StoreService.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/AdsManagerButton.h"
#include "game/ui/UIController.h"
#include "game/ui/WinUI.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/game/MainSceneRun.h"
#include "tests/support/LogCapture.h"

namespace game {
namespace {

using engine::AdMediation;

// The game in its main menu with its ads loaded, and what it has told analytics about them.
class AdsManagerTest : public testing::MainSceneRun {
 protected:
  // Looked up on each call and not cached, because a scene reload can bring another copy of the
  // manager.
  AdsManager& ads() { return *engine::FindObjectOfType<AdsManager>(); }
  static AdMediation& mediation() { return AdMediation::Instance(); }

  // The ad events in the product-analytics queue: name, then its placement if it has one.
  std::vector<std::string> AdEvents() const {
    // Reads the queue file afresh each time and keeps its order, so the last line is the latest ad
    // event. Events whose name mentions no kind of ad are dropped.
    std::vector<std::string> lines;
    for (const nlohmann::json& event :
         engine::testing::QueuedEvents(game.dataDir() / engine::kProductAnalyticsQueueFile)) {
      const std::string name = event.value("event_type", "");
      if (name.find("interstitial") == std::string::npos &&
          name.find("rewarded") == std::string::npos && name.find("banner") == std::string::npos)
        continue;
      const nlohmann::json properties = event.value("event_properties", nlohmann::json::object());
      lines.push_back(properties.contains("placement")
                          ? name + " " + properties["placement"].get<std::string>()
                          : name);
    }
    return lines;
  }
  // The game-analytics ad events: action, type and placement.
  std::vector<std::string> GameAnalyticsAdEvents() const {
    std::vector<std::string> lines;
    for (const nlohmann::json& event :
         engine::testing::QueuedEvents(game.dataDir() / engine::kGameAnalyticsQueueFile))
      if (event.value("category", "") == "ads")
        lines.push_back(event.value("ad_action", "") + " " + event.value("ad_type", "") + " " +
                        event.value("ad_placement", ""));
    return lines;
  }
  // Reads the save store, so a payout counts here only once it is saved.
  static float Money() { return engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f); }
  // Runs frames while the ad is on the screen, at most `seconds`.
  void RunWhileAdShows(double seconds = 20.0) {
    // Counts nominal frames of 1/60 s, about 1200 for the default limit, so an ad that never
    // closes fails the test instead of hanging it. Game time would not do, as it stands still
    // behind an ad.
    for (double waited = 0.0; ads().adShowing() && waited < seconds; waited += 1.0 / 60.0)
      game.Frame();
  }
};

TEST_F(AdsManagerTest, TheMainMenuShowsTheBannerUntilPlayStarts) {
  ASSERT_TRUE(ads().bannerShown());
  Tap("PlayButton");
  game.Frame();
  EXPECT_FALSE(ads().bannerShown());
  EXPECT_EQ(AdEvents(), (std::vector<std::string>{"banner_started", "banner_completed"}));
}

TEST_F(AdsManagerTest, InterstitialsSkipTheFirstAttemptAndKeepTheirMinimumInterval) {
  // The menu's banner has already been reported, so the check compares with this count and not
  // with zero.
  const std::size_t before = AdEvents().size();
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  EXPECT_FALSE(ads().adShowing()) << "the session's first attempt shows none";
  EXPECT_EQ(AdEvents().size(), before);

  ads().ShowInterstitial(AdsManager::kLevelCompleteInterstitial);
  ASSERT_TRUE(ads().adShowing());
  EXPECT_EQ(AdEvents().back(), "interstitial_started level_complete_interstitial")
      << "sent as the ad is shown";
  game.Frame();
  EXPECT_EQ(AdEvents().back(), "interstitial_complete level_complete_interstitial")
      << "sent when the service reports it displayed";
  RunWhileAdShows();
  EXPECT_FALSE(ads().adShowing()) << "it closes by itself";

  // This is the third attempt. It is refused for coming too soon, yet it still counts, which is
  // why the total at the end is 4 with only two ads shown.
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  EXPECT_FALSE(ads().adShowing()) << "too soon after the last one";
  game.RunFor(ads().minimumInterstitialInterval);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  EXPECT_TRUE(ads().adShowing());
  EXPECT_EQ(ads().finishedAttempts(), 4);
}

TEST_F(AdsManagerTest, TheFreeMoneyAdPaysTheAuthoredRewardOnlyWhenWatchedToItsEnd) {
  // The amount comes from the button in the scene, so retuning it there does not break the test.
  const float reward =
      engine::testing::Named("FreeMoneyButton").GetComponent<AdsManagerButton>()->freeMoney;
  const float before = Money();
  Tap("FreeMoneyButton");
  ASSERT_TRUE(ads().adShowing());
  game.RunFor(1.5);
  Tap("[AD rewarded]Backdrop");  // closed early, past its skip delay
  game.RunFor(1.0);
  EXPECT_FALSE(ads().adShowing());
  EXPECT_FLOAT_EQ(Money(), before) << "closed early, nothing is paid";

  Tap("FreeMoneyButton");
  ASSERT_TRUE(ads().adShowing()) << "the next rewarded ad was loaded after the first";
  RunWhileAdShows();
  // Runs well past the ad's end so that a second, late payment would show up in the balance.
  game.RunFor(10.0);
  EXPECT_FLOAT_EQ(Money(), before + reward) << "paid once";
  // Both ads were shown but only one was watched to its end, so two shows go with a single reward.
  const std::vector<std::string> reported = GameAnalyticsAdEvents();
  EXPECT_EQ(std::count(reported.begin(), reported.end(), "show rewarded_video free_money_reward"),
            2);
  EXPECT_EQ(std::count(reported.begin(), reported.end(),
                       "reward_received rewarded_video free_money_reward"),
            1);
  const std::vector<std::string> events = AdEvents();
  // Skips the menu's banner_started. A rewarded_complete follows the ad closed early as well, so
  // this event alone does not mean that the reward was paid.
  EXPECT_EQ(std::vector<std::string>(events.begin() + 1, events.end()),
            (std::vector<std::string>{
                "rewarded_started free_money_reward", "rewarded_complete free_money_reward",
                "rewarded_started free_money_reward", "rewarded_complete free_money_reward"}));
}

TEST_F(AdsManagerTest, TimeAndSoundStopBehindAnAdAndComeBackAfter) {
  // A value other than 1 tells restoring the earlier speed apart from resetting to normal speed.
  engine::Time::timeScale(0.5f);
  AudioManager& sounds = *engine::FindObjectOfType<AudioManager>();
  sounds.PlayAudioByKey("explosion_sound");
  // Looped so that the clip cannot run out by itself; otherwise silence behind the ad, or after
  // it, would prove nothing.
  sounds.audioSource->loop(true);
  // The first call uses up the attempt that shows no ad; the second one opens it.
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ASSERT_TRUE(ads().adShowing());
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FALSE(sounds.audioSource->isPlaying());
  RunWhileAdShows();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_TRUE(sounds.audioSource->isPlaying());
}

TEST_F(AdsManagerTest, ASlowMotionThatEndsBehindTheAdDoesNotOutlastIt) {
  // The slow motion sets 0.3 for one second and so runs out during the 1.5 s spent behind the ad.
  // Putting back the 0.3 that was in force when the ad opened would leave the game slow for good.
  engine::TimeScaleEvent::Trigger(engine::TimeScaleMethods::For, 0.3f, 1.0f, false, 1.0f, false);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ASSERT_TRUE(ads().adShowing());
  game.RunFor(1.5);
  // The end of the slow motion must not set time going while the ad is still up.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "still behind the ad";
  RunWhileAdShows();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "normal speed, not the slow motion";
}

TEST_F(AdsManagerTest, ASceneReloadBehindTheAdKeepsOneManagerAndStillRestoresTime) {
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ASSERT_TRUE(ads().adShowing());
  // Replaces the scene while the ad is up, which brings in a second AdsManager. The half second
  // that follows lets the load finish and the extra copy go.
  ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
  game.RunFor(0.5);
  EXPECT_NE(mediation().showing(), nullptr) << "the ad stays on the screen";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(engine::FindObjectsOfType<AdsManager>().size(), 1u);
  RunWhileAdShows();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // Both requests were made before the reload, so a fresh copy would report 0 here.
  EXPECT_EQ(ads().finishedAttempts(), 2) << "the session's manager, not the scene's new copy";
}

TEST_F(AdsManagerTest, TheDoubleRewardPaysTheWinScreensRewardOnceMore) {
  Tap("PlayButton");
  game.RunFor(1.0);
  engine::FindObjectOfType<UIController>()->EnableWinUI();
  game.RunFor(2.0);
  // Taken after the win screen has opened, so the win's own reward is already in the balance and
  // the ad has to add exactly one more.
  const float paid = Money();
  const float reward = engine::FindObjectOfType<WinUI>()->rewardForMission;
  Tap("DoubleRewardButton");
  ASSERT_TRUE(ads().adShowing());
  RunWhileAdShows();
  game.Frame();
  EXPECT_FLOAT_EQ(Money(), paid + reward);
  game.RunFor(1.0);
  // The button is tapped again after the payout. The last event still being the first ad's
  // completion shows that no other rewarded ad was started.
  Tap("DoubleRewardButton");
  EXPECT_FALSE(ads().adShowing()) << "one doubling per win";
  EXPECT_EQ(AdEvents().back(), "rewarded_complete double_reward");
}

TEST_F(AdsManagerTest, SkippingALostLevelMovesOnAsAWinWould) {
  const int level = Singleton<LevelManager>::Instance().currentLevelIndex;
  Tap("PlayButton");
  game.RunFor(1.0);
  engine::FindObjectOfType<UIController>()->EnableRestartUI();
  game.RunFor(2.0);
  Tap("SkipLevelButton");
  ASSERT_TRUE(ads().adShowing());
  RunWhileAdShows();
  // Gives the reload time to bring up the next level's menu before its index and banner are
  // checked.
  game.RunFor(0.5);
  EXPECT_EQ(Singleton<LevelManager>::Instance().currentLevelIndex, level + 1)
      << "the next level, saved and loaded";
  EXPECT_EQ(engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, 0), level + 1);
  const std::vector<std::string> events = AdEvents();
  EXPECT_NE(std::find(events.begin(), events.end(), "rewarded_complete level_skip_reward"),
            events.end());
  // Play has already ended the first banner, so a banner_started in last place can only come from
  // the new menu.
  EXPECT_EQ(events.back(), "banner_started") << "the next level's menu";
}

// Every load fails until the script runs out: three units, four failures each.
class AdsManagerRetryTest : public ::testing::Test {
 protected:
  // The engine member is built before this body runs, so the mediation can be scripted here. The
  // failures must be queued before the scene loads, because the manager starts loading its ads
  // with the scene. The load is checked with EXPECT since GoogleTest's fatal assertions cannot be
  // used in a constructor.
  AdsManagerRetryTest() {
    AdMediation::Instance().FailNextLoads(
        12, {engine::AdFailureCode::NetworkError, "the line is down"});
    EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
    game.RunFor(0.3);
  }
  AdsManager& ads() { return *engine::FindObjectOfType<AdsManager>(); }
  // Delay before the interstitial's next load attempt; it is 0 once a load has succeeded.
  float Delay() { return ads().RetryDelay(ads().interstitialAdUnitId); }

  engine::testing::TestEngine game;
};

TEST_F(AdsManagerRetryTest, AFailedLoadIsRetriedWithAGrowingCappedDelayThatASuccessResets) {
  engine::testing::LogCapture log;
  ASSERT_FLOAT_EQ(Delay(), ads().firstRetryDelay);
  // Lowered after the first failure has set its delay, so the cap is reached within a few retries:
  // the delay grows to 4, and the next step is held at 5.
  ads().maximumRetryDelay = 5.0f;
  std::vector<float> delays;
  for (int i = 0; i < 3; ++i) {
    // Waits out the current delay plus a small margin for the failed load to be reported. With the
    // failure at start-up, these three retries use up the unit's four scripted failures.
    game.RunFor(Delay() + 0.05);
    delays.push_back(Delay());
  }
  EXPECT_EQ(delays, (std::vector<float>{4.0f, 5.0f, 5.0f}));
  EXPECT_FALSE(AdMediation::Instance().IsReady(ads().interstitialAdUnitId));
  // The fifth load has no failure left to meet, so it succeeds and clears the delay.
  game.RunFor(5.05);
  EXPECT_TRUE(AdMediation::Instance().IsReady(ads().interstitialAdUnitId));
  EXPECT_FLOAT_EQ(Delay(), 0.0f);
  EXPECT_NE(std::find(log.errors().begin(), log.errors().end(),
                      "ADS ERROR -> LoadAd -> interstitial: the line is down; next try in 4 s"),
            log.errors().end());

  // Shown once, then its next load fails: the count starts over.
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ads().ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  // Scripted while the ad is on the screen, so it hits the load that replaces this ad. The delay
  // must then be the first one again, not the capped 5 reached before.
  AdMediation::Instance().FailNextLoads(1, {engine::AdFailureCode::NoFill, "nothing to serve"});
  for (int frame = 0; ads().adShowing() && frame < 600; ++frame) game.Frame();
  game.Frame();
  EXPECT_FLOAT_EQ(Delay(), ads().firstRetryDelay);
}

TEST(AdsManagerOffTest, WithAdsSwitchedOffNothingLoadsAndNothingShows) {
  engine::testing::TestEngineOptions options;
  // Settings are handed to the engine when it is built, so this has to come before the engine is
  // created.
  options.settings["no_ads"] = "1";
  engine::testing::TestEngine game(options);
  // Capturing starts before the scene loads, so that the manager's start-up message is caught.
  engine::testing::LogCapture log;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
  game.RunFor(0.3);
  AdsManager& ads = *engine::FindObjectOfType<AdsManager>();
  // Two requests, because the first would show nothing even with ads on; only the second proves
  // that they are off.
  ads.ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  ads.ShowInterstitial(AdsManager::kLevelFailedInterstitial);
  EXPECT_FALSE(ads.adShowing());
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_NE(std::find(log.infos().begin(), log.infos().end(), "ADS -> switched off for this run"),
            log.infos().end());
}

}  // namespace
}  // namespace game
