/*
 * Checks how the initialiser component starts the social SDK, activates the app once the SDK is
 * ready, and freezes game time while the game is hidden. Each test creates the component in a
 * fresh engine, steps frames to let the start finish, and reads the result from the shared SDK
 * instance, the log or the time scale.
 */
#include <gtest/gtest.h>

#include "engine/analytics/SocialSdk.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "game/services/FacebookInitializer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::SocialSdk;
using engine::testing::LogCapture;
using engine::testing::TestEngine;

FacebookInitializer& CreateInitializer() {
  return engine::GameObject::Create("FacebookInitializer").AddComponent<FacebookInitializer>();
}

TEST(FacebookInitializerTest, InitialisationCompletesOnALaterFrameAndActivatesTheApp) {
  TestEngine game;
  CreateInitializer();
  SocialSdk& sdk = SocialSdk::Instance();
  EXPECT_FALSE(sdk.IsInitialized());
  EXPECT_EQ(sdk.activations(), 0);
  game.Frame();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_EQ(sdk.activations(), 1);

  // The count goes from 1 to 2 with no frame in between, so a second initialiser skips the wait
  // for the start to complete.
  CreateInitializer();
  EXPECT_EQ(sdk.activations(), 2) << "an initialised SDK is activated at once";
}

TEST(FacebookInitializerTest, AnSdkThatFailsToStartIsReportedAndNotActivated) {
  TestEngine game({.settings = {{"headless", "1"}, {"social_app_id", ""}}});
  LogCapture log;
  CreateInitializer();
  game.Frame();
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"FACEBOOK ERROR -> InitCallback() -> Failed to Initialize the "
                                     "Facebook SDK"});
  EXPECT_EQ(SocialSdk::Instance().activations(), 0);
}

TEST(FacebookInitializerTest, ManualInitialisationWaitsForTheCall) {
  TestEngine game;
  engine::GameObject& holder = engine::GameObject::Create("FacebookInitializer");
  // A component begins its work as soon as it is added to an active object. Keeping the holder
  // inactive leaves time to set the flag first.
  holder.SetActive(false);
  FacebookInitializer& initializer = holder.AddComponent<FacebookInitializer>();
  initializer.manualInitialization = true;
  holder.SetActive(true);
  // An automatic start completes within one frame, so three without one show that nothing was
  // begun.
  game.RunFrames(3);
  EXPECT_FALSE(SocialSdk::Instance().IsInitialized());
  initializer.InitializeFacebook();
  game.Frame();
  EXPECT_TRUE(SocialSdk::Instance().IsInitialized());
}

TEST(FacebookInitializerTest, HidingFreezesTheGameAndShowingResumesAtNormalSpeed) {
  TestEngine game;
  engine::Destroy(CreateInitializer().gameObject());
  game.Frame();  // the SDK outlives the initialiser, as it does across a scene load
  // Starting from 0.3 tells a restored speed apart from a reset one: hiding gives 0 and showing
  // gives 1, not 0.3. The component is already destroyed, so the handlers must not depend on it.
  engine::Time::timeScale(0.3f);
  SocialSdk::Instance().ReportGameShown(false);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  SocialSdk::Instance().ReportGameShown(true);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "slow motion is not brought back";
}

}  // namespace
}  // namespace game
