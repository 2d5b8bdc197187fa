/*
 * Drives the ad service through a test engine one frame at a time and compares what its callbacks
 * report with the lines expected. A recorder turns the callbacks into text lines, so one
 * comparison checks content, order and absence of extras together. The shared fixture installs the
 * recorder, starts the service, creates three units and runs a frame; tests then load a unit, run
 * a frame for the result, and show it. Tests that need other settings or authored ads build an
 * engine of their own, since those options go in when the engine is constructed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/ads/AdMediation.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Everything the service reported, in order, one line each.
class Reports {
 public:
  // Load lines carry the ad unit id, while display, hide and reward lines carry the placement:
  // "loaded inter" and "displayed between" can be about the same ad. The lambdas hold this
  // object's address, so a copy of a Reports would receive nothing.
  AdMediationCallbacks Callbacks() {
    return {
        .onAdLoaded = [this](const AdInfo& info) { Add("loaded " + info.adUnitId); },
        .onAdLoadFailed =
            [this](const std::string& unit, const AdFailure& failure) {
              // A failed load is told by its message, which a test can script; a failed display
              // further down is told by the text of its code instead.
              Add("load failed " + unit + ": " + failure.message);
            },
        .onAdDisplayed = [this](const AdInfo& info) { Add("displayed " + info.placement); },
        .onAdDisplayFailed =
            [this](const AdInfo& info, const AdFailure& failure) {
              Add("display failed " + info.placement + ": " + ToString(failure.code));
            },
        .onAdHidden = [this](const AdInfo& info) { Add("hidden " + info.placement); },
        .onUserRewarded = [this](const AdInfo& info) { Add("rewarded " + info.placement); },
    };
  }
  void Add(std::string line) { lines.push_back(std::move(line)); }
  // Tests clear this between steps, so that a comparison covers just what came after the last
  // clear.
  std::vector<std::string> lines;
};

// The service on the game's own house ads, started, with one unit of each format.
class AdMediationTest : public ::testing::Test {
 protected:
  // The callbacks go in before the start so that no report can be missed. The closing frame
  // delivers the start's result, which is why tests find `initError` already settled.
  explicit AdMediationTest(testing::TestEngineOptions options = {}) : game(std::move(options)) {
    mediation().SetCallbacks(reports.Callbacks());
    mediation().Initialize([this](const std::string& error) { initError = error; });
    mediation().CreateUnit("inter", AdFormat::Interstitial);
    mediation().CreateUnit("reward", AdFormat::Rewarded);
    mediation().CreateUnit("banner", AdFormat::Banner);
    game.Frame();
  }
  static AdMediation& mediation() { return AdMediation::Instance(); }
  // Brings a unit to Ready and forgets the lines that took, so tests compare from the show
  // onwards. A failed ASSERT leaves this helper but not the calling test, which runs on with the
  // lines uncleared.
  void LoadReady(const std::string& unit) {
    mediation().LoadAd(unit);
    game.Frame();
    ASSERT_TRUE(mediation().IsReady(unit)) << ::testing::PrintToString(reports.lines);
    reports.lines.clear();
  }

  testing::TestEngine game;
  Reports reports;
  // Success is reported as an empty string, so the starting value has to be something else to tell
  // "started" from "no answer yet".
  std::string initError = "not reported";
};

// The call itself moves the unit to Loading and reports nothing; the next frame delivers the line
// and makes the unit ready. Callers can therefore set up their own state after LoadAd without a
// callback cutting in.
TEST_F(AdMediationTest, ALoadIsReportedOnALaterFrameNeverInsideTheCall) {
  EXPECT_EQ(initError, "");
  mediation().LoadAd("inter");
  EXPECT_TRUE(reports.lines.empty());
  EXPECT_EQ(mediation().StateOf("inter"), AdMediation::UnitState::Loading);
  game.Frame();
  EXPECT_EQ(reports.lines, std::vector<std::string>{"loaded inter"});
  EXPECT_TRUE(mediation().IsReady("inter"));
}

TEST_F(AdMediationTest, ASecondStartKeepsTheLoadedAds) {
  LoadReady("inter");
  mediation().Initialize([this](const std::string& error) { initError = error; });
  game.Frame();
  EXPECT_EQ(initError, "");
  EXPECT_TRUE(mediation().IsReady("inter"));
  mediation().ShowAd("inter", "again");
  // Five seconds outlast the interstitial, so it hides without a tap. The two lines show that the
  // ad loaded before the second start could still be shown, with no new load.
  game.RunFor(5.0);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"displayed again", "hidden again"}));
}

TEST_F(AdMediationTest, EveryFailedLoadSaysWhy) {
  // The one scripted failure is taken by the load of "inter"; "nowhere" fails for a reason of its
  // own, that no such unit was created. Both lines arrive in one frame, in the order of the calls.
  mediation().FailNextLoads(1, {AdFailureCode::NetworkError, "the line is down"});
  mediation().LoadAd("inter");
  mediation().LoadAd("nowhere");
  game.Frame();
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"load failed inter: the line is down",
                                                     "load failed nowhere: no unit nowhere"}));
  EXPECT_EQ(mediation().StateOf("inter"), AdMediation::UnitState::Failed);
  reports.lines.clear();
  // Failed is not final: the same unit can be asked to load again and succeeds.
  mediation().LoadAd("inter");
  game.Frame();
  EXPECT_EQ(reports.lines, std::vector<std::string>{"loaded inter"}) << "only one was scripted";
}

TEST_F(AdMediationTest, AnInterstitialClosesByItselfAfterItsLengthInRealTime) {
  LoadReady("inter");
  Time::timeScale(0.0f);  // the game stops its clock behind an ad
  mediation().ShowAd("inter", "between");
  // The ad takes the screen inside the call, while its "displayed" line waits for the next frame.
  ASSERT_NE(mediation().showing(), nullptr);
  EXPECT_TRUE(reports.lines.empty());
  game.Frame();
  EXPECT_EQ(reports.lines, std::vector<std::string>{"displayed between"});
  // Half a second is still inside the skip delay. The card test below taps at 1.2 seconds and
  // closes its ad, so the delay ends somewhere between the two.
  game.RunFor(0.5);
  mediation().TapShowingAd();
  EXPECT_NE(mediation().showing(), nullptr) << "a tap before the skip delay is ignored";
  // Together with the half second before, about 3.5 seconds have passed with the game's clock
  // stopped, and the ad has ended on real time alone.
  game.RunFor(3.0);
  EXPECT_EQ(mediation().showing(), nullptr);
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"displayed between", "hidden between"}));
  EXPECT_EQ(mediation().StateOf("inter"), AdMediation::UnitState::NotLoaded)
      << "an ad is shown once";
}

// The same unit is shown twice. A tap at 1.5 seconds closes the ad with no "rewarded" line; left
// alone for ten seconds it pays, and the reward is reported before the ad is hidden.
TEST_F(AdMediationTest, ARewardedAdPaysOnlyWhenWatchedToItsEnd) {
  LoadReady("reward");
  mediation().ShowAd("reward", "early");
  game.RunFor(1.5);
  mediation().TapShowingAd();
  game.Frame();
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"displayed early", "hidden early"}));

  reports.lines.clear();
  // Showing used up the loaded ad, so the unit must be loaded again before the second show.
  LoadReady("reward");
  mediation().ShowAd("reward", "full");
  game.RunFor(10.0);
  EXPECT_EQ(reports.lines,
            (std::vector<std::string>{"displayed full", "rewarded full", "hidden full"}));
}

TEST_F(AdMediationTest, ShowingWhatIsNotReadyFailsWithItsReason) {
  // Two different refusals: "inter" exists but was not loaded, while "nowhere" was never created.
  mediation().ShowAd("inter", "cold");
  mediation().ShowAd("nowhere", "void");
  game.Frame();
  EXPECT_EQ(reports.lines, (std::vector<std::string>{"display failed cold: not ready",
                                                     "display failed void: unknown ad unit"}));
  LoadReady("inter");
  LoadReady("reward");
  // Both units are ready here, so the second show can fail only because the first ad has the
  // screen.
  mediation().ShowAd("inter", "first");
  mediation().ShowAd("reward", "second");
  game.Frame();
  EXPECT_EQ(reports.lines, (std::vector<std::string>{
                               "displayed first", "display failed second: another ad is showing"}));
}

TEST_F(AdMediationTest, TheAdCardIsOneFullScreenButtonThatClosesItPastTheSkipDelay) {
  LoadReady("inter");
  mediation().ShowAd("inter", "between");
  // Looks through all live buttons, so the count of one also relies on the test engine's scene
  // having none of its own.
  const std::vector<Button*> buttons = FindObjectsOfType<Button>();
  ASSERT_EQ(buttons.size(), 1u) << "the card's backdrop";
  game.RunFor(1.2);
  // Goes through the button's own click event, not TapShowingAd, and so covers the wiring of the
  // card. The ad is gone as soon as the click returns, with no frame in between.
  buttons.front()->onClick().Invoke();
  EXPECT_EQ(mediation().showing(), nullptr) << "past its skip delay a tap closes it";
}

TEST_F(AdMediationTest, TheBannerStaysUntilHiddenAndKeepsItsAd) {
  LoadReady("banner");
  mediation().ShowAd("banner", "menu");
  // Thirty seconds are far beyond what ends an interstitial or rewarded ad in the tests above.
  game.RunFor(30.0);
  EXPECT_EQ(mediation().StateOf("banner"), AdMediation::UnitState::Showing);
  EXPECT_EQ(mediation().showing(), nullptr) << "a banner does not take the screen";
  mediation().HideBanner("banner");
  // Unlike a full-screen ad, which goes back to NotLoaded, a hidden banner is ready again with no
  // new load.
  EXPECT_TRUE(mediation().IsReady("banner"));
}

TEST_F(AdMediationTest, TheDebuggerListsTheUnitsAndClosesWithATap) {
  // A scripted failure gives the list a unit with a reason to print under its state; "reward" is
  // left unloaded for contrast.
  mediation().FailNextLoads(1, {AdFailureCode::NoFill, "nothing to serve"});
  mediation().LoadAd("inter");
  game.Frame();
  mediation().ShowMediationDebugger();
  ASSERT_TRUE(mediation().debuggerShown());
  game.Frame();
  const Text* text = nullptr;
  // The panel is recognised by its heading, since other texts may be alive too.
  for (Text* label : FindObjectsOfType<Text>())
    if (label->text().find("MEDIATION DEBUGGER") != std::string::npos) text = label;
  ASSERT_NE(text, nullptr);
  EXPECT_NE(text->text().find("inter (interstitial): failed\n  nothing to serve"),
            std::string::npos)
      << text->text();
  EXPECT_NE(text->text().find("reward (rewarded): not loaded"), std::string::npos);
  game.RunFor(1.0);
  EXPECT_TRUE(mediation().debuggerShown()) << "it waits for the tester, frames keep running";
  FindObjectsOfType<Button>().front()->onClick().Invoke();
  EXPECT_FALSE(mediation().debuggerShown());
}

// Settings of the player program and authored files that keep the service from serving.
struct StartCase {
  // Becomes the suffix of the generated test's name, so it may hold only characters that a test
  // name allows.
  const char* name;
  std::map<std::string, std::string> settings;
  const char* houseAds;  // content/ads/house_ads.json of a content folder of its own; null: ours
  // The whole text, compared exactly. For a bad file it includes the path to the value at fault,
  // such as /ads/0/skipDelay.
  const char* error;
};

class AdMediationStartTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(AdMediationStartTest, ReportsWhyItCannotServe) {
  // Declared before the engine, so the folder is removed after the engine that reads from it is
  // gone.
  testing::TempDir content;
  testing::TestEngineOptions options;
  options.settings.insert(GetParam().settings.begin(), GetParam().settings.end());
  // Without a file of its own a case keeps the default content root, so only its settings can stop
  // the service.
  if (GetParam().houseAds) {
    std::filesystem::create_directories(content.path() / "ads");
    std::ofstream(content.path() / "ads/house_ads.json") << GetParam().houseAds;
    options.contentRoot = content.path();
  }
  testing::TestEngine game(options);
  std::string error = "not reported";
  AdMediation::Instance().Initialize([&](const std::string& text) { error = text; });
  EXPECT_EQ(error, "not reported") << "reported on a later frame";
  game.Frame();
  EXPECT_EQ(error, GetParam().error);
}

// SkipAfterEnd shows a rule between two fields: a delay of 3 with a length of 2 could never be
// reached, and the delay is the one reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdMediationStartTest,
    ::testing::Values(
        StartCase{"NoAds", {{"no_ads", "1"}}, nullptr, "ads are switched off for this run"},
        StartCase{"NotAList",
                  {},
                  R"({ "ads": 3 })",
                  "CONTENT ERROR -> ads/house_ads.json /ads: expected a list of house ads"},
        StartCase{"BadFormat",
                  {},
                  R"({ "ads": [{ "id": "a", "formats": ["popup"], "text": "" }] })",
                  "CONTENT ERROR -> ads/house_ads.json /ads/0/formats/0: expected "
                  "\"interstitial\", \"rewarded\" or \"banner\""},
        StartCase{"SkipAfterEnd",
                  {},
                  R"({ "ads": [{ "id": "a", "formats": ["rewarded"], "text": "",
                                 "seconds": 2, "skipDelay": 3 }] })",
                  "CONTENT ERROR -> ads/house_ads.json /ads/0/skipDelay: expected a delay no "
                  "longer than the ad's seconds"},
        StartCase{"NegativeLength",
                  {},
                  R"({ "ads": [{ "id": "a", "formats": ["banner"], "text": "", "seconds": -1 }] })",
                  "CONTENT ERROR -> ads/house_ads.json /ads/0/seconds: expected a number of "
                  "seconds, 0 or more"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdMediationNoFillTest, AFormatWithoutAHouseAdFailsToLoadSayingSo) {
  testing::TempDir content;
  std::filesystem::create_directories(content.path() / "ads");
  // A valid file, so the service starts; its one ad serves banners, which leaves the rewarded
  // format with nothing.
  std::ofstream(content.path() / "ads/house_ads.json")
      << R"({ "ads": [{ "id": "a", "formats": ["banner"], "text": "ours" }] })";
  testing::TestEngineOptions options;
  options.contentRoot = content.path();
  testing::TestEngine game(options);
  Reports reports;
  AdMediation& mediation = AdMediation::Instance();
  mediation.SetCallbacks(reports.Callbacks());
  mediation.Initialize(nullptr);
  mediation.CreateUnit("reward", AdFormat::Rewarded);
  game.Frame();
  mediation.LoadAd("reward");
  game.Frame();
  EXPECT_EQ(reports.lines, std::vector<std::string>{"load failed reward: no house ad serves the "
                                                    "format rewarded in ads/house_ads.json"});
}

TEST(AdMediationFailureRateTest, EveryLoadFailsAtARateOfOne) {
  testing::TestEngineOptions options;
  options.settings["ads_failure_rate"] = "1";
  testing::TestEngine game(options);
  Reports reports;
  AdMediation& mediation = AdMediation::Instance();
  mediation.SetCallbacks(reports.Callbacks());
  mediation.Initialize(nullptr);
  mediation.CreateUnit("inter", AdFormat::Interstitial);
  game.Frame();
  // The frame after each load lets it fail before the next is asked for, so three requests give
  // three separate lines.
  for (int i = 0; i < 3; ++i) {
    mediation.LoadAd("inter");
    game.Frame();
  }
  EXPECT_EQ(reports.lines,
            std::vector<std::string>(3, "load failed inter: the request failed (failure rate)"));
}

}  // namespace
}  // namespace engine
