#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Mathf.h"
#include "engine/store/StoreService.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/services/AdsManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WinUI.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Named;

// Seconds for a result screen to fade in far enough that its buttons can be read and tapped.
constexpr double kScreenOpens = 2.0;
// A player who thinks nothing happened taps again about this soon.
constexpr double kSecondTap = 0.1;

// How the player program was started for the case.
using Settings = std::map<std::string, std::string>;

engine::testing::TestEngineOptions OptionsWith(const Settings& settings) {
  engine::testing::TestEngineOptions options;
  for (const auto& [name, value] : settings) options.settings[name] = value;
  return options;
}

class AdTaps;

struct AdTapCase {
  const char* name;
  Settings settings;
  std::function<void(AdTaps&)> play;  // the player's taps, then whatever the case checks
};

void PrintTo(const AdTapCase& c, std::ostream* out) {
  *out << c.name;
}

// The real main scene played through a player's taps on the result screens, the menu and the
// ads, checked by what the player sees and gets and by what the game reports.
class AdTaps : public testing::MainSceneRun, public ::testing::WithParamInterface<AdTapCase> {
 public:
  AdTaps() : MainSceneRun(OptionsWith(GetParam().settings)) {}

  using MainSceneRun::game;
  using MainSceneRun::StartTheRun;
  using MainSceneRun::Tap;

  AdsManager& ads() { return *engine::FindObjectOfType<AdsManager>(); }
  static float Money() { return engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f); }
  static int Level() { return engine::CurrentSaveStore().LoadInt(Saves::LEVEL_SAVEKEY, 0); }
  static float WinReward() { return engine::FindObjectOfType<WinUI>()->rewardForMission; }
  static bool AdOnScreen() { return engine::AdMediation::Instance().showing() != nullptr; }

  void Win() { EndTheAttempt(&UIController::EnableWinUI); }
  void Lose() { EndTheAttempt(&UIController::EnableRestartUI); }
  void TapAgainSoon(std::string_view element) {
    Tap(element);
    game.RunFor(kSecondTap);
    Tap(element);
  }
  // Runs frames while a full-screen ad is on the screen, then one more for its reports.
  void WatchTheAd() {
    for (int frame = 0; AdOnScreen() && frame < 60 * 20; ++frame) game.Frame();
    game.Frame();
  }
  // Until the result screen's reload has brought the next menu.
  void WaitForTheMenu() { game.RunFor(2.5); }

  // Drawn (not faded out) and the first thing under a finger at its middle, taking the tap.
  bool Offered(std::string_view name) {
    engine::GameObject& button = Named(name);
    if (!button.activeInHierarchy() || engine::CanvasGroup::Inherited(button).alpha <= 0.0f)
      return false;
    const std::vector<engine::RaycastResult> hits = engine::EventSystem::current().RaycastAll(
        engine::RectTransform::Of(button).PixelAdjustedRect().center());
    if (hits.empty() || hits.front().gameObject.Get() == nullptr) return false;
    const engine::Transform* hit = &hits.front().gameObject->transform();
    while (hit && &hit->gameObject() != &button) hit = hit->parent();
    const engine::Button* taker = button.GetComponent<engine::Button>();
    return hit && taker && taker->IsInteractable();
  }

  // The game-analytics ad events with this action.
  std::size_t GameAnalyticsAds(std::string_view action) const {
    const std::vector<nlohmann::json> events =
        engine::testing::QueuedEvents(game.dataDir() / engine::kGameAnalyticsQueueFile);
    return static_cast<std::size_t>(std::count_if(events.begin(), events.end(), [&](auto& event) {
      return event.value("category", "") == "ads" && event.value("ad_action", "") == action;
    }));
  }

 private:
  void EndTheAttempt(void (UIController::*open)()) {
    StartTheRun();
    (Singleton<UIController>::Instance().*open)();
    game.RunFor(kScreenOpens);
  }
};

TEST_P(AdTaps, WhatThePlayerGets) {
  GetParam().play(*this);
}

INSTANTIATE_TEST_SUITE_P(
    ResultScreens, AdTaps,
    ::testing::Values(
        // One tap on a result screen's button is one attempt, with every listener of the button.
        AdTapCase{"ASecondTapOnContinueIsNoSecondAttempt",
                  {},
                  [](AdTaps& t) {
                    t.Win();
                    t.TapAgainSoon("ContinueButton");
                    EXPECT_EQ(t.ads().finishedAttempts(), 1);
                    EXPECT_FALSE(AdTaps::AdOnScreen()) << "none after the session's first";
                  }},
        AdTapCase{"ASecondTapOnRestartIsNoSecondAttempt",
                  {},
                  [](AdTaps& t) {
                    t.Lose();
                    t.TapAgainSoon("RestartButton");
                    EXPECT_EQ(t.ads().finishedAttempts(), 1);
                    EXPECT_FALSE(AdTaps::AdOnScreen()) << "none after the session's first";
                  }},
        // Once the screen has led on, its rewarded button is no longer on offer.
        AdTapCase{"NoDoublingAfterContinue",
                  {},
                  [](AdTaps& t) {
                    const float before = AdTaps::Money();
                    t.Win();
                    const float reward = AdTaps::WinReward();
                    t.Tap("ContinueButton");
                    t.game.RunFor(kSecondTap);
                    EXPECT_FALSE(t.Offered("DoubleRewardButton"));
                    t.Tap("DoubleRewardButton");
                    t.WatchTheAd();
                    t.WaitForTheMenu();
                    EXPECT_FLOAT_EQ(AdTaps::Money(), before + reward);
                    EXPECT_EQ(t.GameAnalyticsAds("reward_received"), 0u);
                  }},
        AdTapCase{"NoSkipAfterRestart",
                  {},
                  [](AdTaps& t) {
                    const int level = AdTaps::Level();
                    t.Lose();
                    t.Tap("RestartButton");
                    t.game.RunFor(kSecondTap);
                    EXPECT_FALSE(t.Offered("SkipLevelButton"));
                    t.Tap("SkipLevelButton");
                    t.WatchTheAd();
                    t.WaitForTheMenu();
                    EXPECT_EQ(AdTaps::Level(), level);
                    EXPECT_EQ(t.GameAnalyticsAds("reward_received"), 0u);
                  }},
        // The reward of an ad watched to its end is paid once, whatever scene is loaded then.
        AdTapCase{"ADoublingWatchedWhileTheLevelReloadsIsPaidOnce",
                  {},
                  [](AdTaps& t) {
                    const float before = AdTaps::Money();
                    t.Win();
                    const float reward = AdTaps::WinReward();
                    t.Tap("DoubleRewardButton");
                    ASSERT_TRUE(AdTaps::AdOnScreen());
                    ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
                    t.WatchTheAd();
                    t.game.RunFor(1.0);
                    EXPECT_FLOAT_EQ(AdTaps::Money(), before + 2 * reward);
                    EXPECT_EQ(t.GameAnalyticsAds("reward_received"), 1u);
                  }},
        AdTapCase{"ASkipWatchedWhileTheLevelReloadsMovesOnOnce",
                  {},
                  [](AdTaps& t) {
                    const int level = AdTaps::Level();
                    t.Lose();
                    t.Tap("SkipLevelButton");
                    ASSERT_TRUE(AdTaps::AdOnScreen());
                    ASSERT_TRUE(engine::SceneManager::LoadScene("MainScene"));
                    t.WatchTheAd();
                    t.WaitForTheMenu();
                    EXPECT_EQ(AdTaps::Level(), level + 1);
                    EXPECT_EQ(t.GameAnalyticsAds("reward_received"), 1u);
                  }},
        // A rewarded button is on offer only while its ad can be shown.
        AdTapCase{"ALoadedRewardedAdIsOffered",
                  {},
                  [](AdTaps& t) {
                    EXPECT_TRUE(t.Offered("FreeMoneyButton"));
                    t.Win();
                    EXPECT_TRUE(t.Offered("DoubleRewardButton"));
                  }},
        AdTapCase{"NoRewardedAdLoadedOffersNone",
                  {{"ads_failure_rate", "1"}},
                  [](AdTaps& t) {
                    EXPECT_FALSE(t.Offered("FreeMoneyButton"));
                    t.Win();
                    EXPECT_FALSE(t.Offered("DoubleRewardButton"));
                  }},
        AdTapCase{"NoAdsOffersNone",
                  {{"no_ads", "1"}},
                  [](AdTaps& t) {
                    EXPECT_FALSE(t.Offered("FreeMoneyButton"));
                    t.Lose();
                    EXPECT_FALSE(t.Offered("SkipLevelButton"));
                  }},
        // A rewarded ad is a full-screen ad like an interstitial, and the pacing counts it.
        AdTapCase{"NoInterstitialRightAfterARewardedAd",
                  {},
                  [](AdTaps& t) {
                    t.Lose();
                    t.Tap("RestartButton");
                    t.WaitForTheMenu();
                    t.Win();
                    t.Tap("DoubleRewardButton");
                    ASSERT_TRUE(AdTaps::AdOnScreen());
                    t.WatchTheAd();
                    t.game.RunFor(0.2);
                    t.Tap("ContinueButton");
                    EXPECT_EQ(t.ads().finishedAttempts(), 2);
                    EXPECT_FALSE(AdTaps::AdOnScreen());
                  }},
        // What a reward pays shows on the money counter at once.
        AdTapCase{"TheFreeMoneyShowsOnTheCounterAtOnce",
                  {},
                  [](AdTaps& t) {
                    t.Tap("FreeMoneyButton");
                    ASSERT_TRUE(AdTaps::AdOnScreen());
                    t.WatchTheAd();
                    const float money = AdTaps::Money();
                    EXPECT_GT(money, 0.0f);
                    EXPECT_EQ(engine::FindObjectOfType<UIController>()->moneyCount->text(),
                              std::to_string(engine::RoundToInt(money)));
                  }},
        AdTapCase{"TheWinsRewardShowsOnTheCounterAtOnce",
                  {},
                  [](AdTaps& t) {
                    t.Win();
                    EXPECT_EQ(engine::FindObjectOfType<UIController>()->moneyCount->text(),
                              std::to_string(engine::RoundToInt(AdTaps::Money())));
                    t.Tap("DoubleRewardButton");
                    t.WatchTheAd();
                    EXPECT_EQ(engine::FindObjectOfType<UIController>()->moneyCount->text(),
                              std::to_string(engine::RoundToInt(AdTaps::Money())));
                  }},
        AdTapCase{"TheDoublingShowsOnTheWinScreenAtOnce",
                  {},
                  [](AdTaps& t) {
                    t.Win();
                    const float reward = AdTaps::WinReward();
                    t.Tap("DoubleRewardButton");
                    t.WatchTheAd();
                    t.game.RunFor(kScreenOpens);
                    EXPECT_EQ(engine::testing::Get<engine::Text>("RewardText").text(),
                              "+" + std::to_string(engine::RoundToInt(2 * reward)));
                    EXPECT_FALSE(t.Offered("DoubleRewardButton")) << "one doubling per win";
                  }},
        // The settings menu's debugger gesture is for development only.
        AdTapCase{"ThePlayersSettingsMenuOpensNoDebugger",
                  {},
                  [](AdTaps& t) {
                    t.Tap("SettingsButton");
                    t.game.RunFor(6.0);
                    EXPECT_FALSE(engine::AdMediation::Instance().debuggerShown());
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
