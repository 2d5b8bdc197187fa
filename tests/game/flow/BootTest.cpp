/*
 * Boots the real content and follows the game from its first scene into the main scene, then
 * checks what lives through reloads and restarts. The boot tests watch the timed wait, the
 * singleton tests check which manager Instance() returns, and the saved state tests read the store
 * that the managers write. Most tests call Boot() and run for 0.2 seconds, which is longer than
 * the boot wait, before they use a manager of the main scene.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/store/StoreService.h"
#include "game/flow/DataContainer.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainLoader.h"
#include "game/flow/Saves.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::SceneManager;

// The test that uses this manager loads no scene, so Instance() finds none and has to create it.
class ProbeManager : public Singleton<ProbeManager> {};
const engine::ComponentRegistration<ProbeManager> registration{"ProbeManager"};

// Boots the real content the way the game starts: the first scene of the build list at once.
void Boot() {
  ASSERT_TRUE(SceneManager::LoadSceneImmediately(0));
}

TEST(BootTest, MainSceneLoadsATenthOfASecondAfterBoot) {
  engine::testing::TestEngine game;
  Boot();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  game.RunFor(0.08);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  // The total is now 0.08 + 0.05 = 0.13 seconds. The two checks therefore place the load between
  // 0.08 and 0.13 seconds after boot.
  game.RunFor(0.05);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainScene");
  EXPECT_NE(engine::FindObjectOfType<LevelManager>(), nullptr);
  EXPECT_NE(engine::FindObjectOfType<DataContainer>(), nullptr) << "kept across the load";
}

TEST(BootTest, TimeScaleZeroHoldsTheBootWait) {
  engine::testing::TestEngine game;
  Boot();
  engine::Time::timeScale(0.0f);
  // Two seconds would be far more than the wait needs, but at scale zero none of it counts. The
  // wait finishes only after the scale returns to one.
  game.RunFor(2.0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Boot");
  engine::Time::timeScale(1.0f);
  game.RunFor(0.15);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "MainScene");
}

TEST(BootTest, UnknownMainSceneIsReportedAndTheBootSceneStays) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  MainLoader& loader = engine::GameObject::Create("loader").AddComponent<MainLoader>();
  // Set after the component is added but before any frame runs, which is early enough for the
  // loader to use it.
  loader.mainSceneName = "Nowhere";
  bool initialised = false;
  loader.InitializeEvent.AddListener([&] { initialised = true; });
  game.RunFor(0.5);
  // The event fires even though the load that goes with it fails.
  EXPECT_TRUE(initialised);
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"Scene with name Nowhere is not set in Build Settings"});
  // This test never calls Boot(), so the active scene is the engine's initial one, which has no
  // place in the build list.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
}

TEST(SingletonTest, InstanceAfterAReloadIsTheNewScenesManager) {
  engine::testing::TestEngine game;
  Boot();
  game.RunFor(0.2);
  // The Ref turns false once its object is destroyed, where a plain reference would dangle. It is
  // asserted true first, so that the later false proves a change.
  engine::Ref<LevelManager> first(Singleton<LevelManager>::Instance());
  ASSERT_TRUE(first);
  Singleton<LevelManager>::Instance().ReloadScene();
  game.Frame();
  EXPECT_FALSE(first) << "the old scene's manager is gone";
  // Fetched again after the reload, because a reference obtained earlier would point to the
  // destroyed manager.
  LevelManager& second = Singleton<LevelManager>::Instance();
  EXPECT_EQ(&second, engine::FindObjectOfType<LevelManager>());
  EXPECT_EQ(second.gameObject().scene(), &SceneManager::GetActiveScene());
}

TEST(SingletonTest, MissingManagerIsCreatedOnANamedObjectOnce) {
  engine::testing::TestEngine game;
  ProbeManager& created = Singleton<ProbeManager>::Instance();
  EXPECT_EQ(created.gameObject().name(), "[SINGLETON ProbeManager]");
  EXPECT_EQ(&Singleton<ProbeManager>::Instance(), &created);
  EXPECT_EQ(engine::FindObjectsOfType<ProbeManager>().size(), 1u);
}

TEST(SavedStateTest, FreshInstallStartsAtTheFirstLevelAndWritesOnlyTheStage) {
  engine::testing::TestEngine game;
  Boot();
  game.RunFor(0.2);
  LevelManager& levels = Singleton<LevelManager>::Instance();
  EXPECT_EQ(levels.GetCurrentLevel(), "1_1");
  EXPECT_EQ(levels.GetLastLevelConfiguration().enemysCount, 3);
  engine::SaveStore& store = engine::CurrentSaveStore();
  EXPECT_EQ(store.Find(Saves::STAGE_SAVEKEY), engine::StoredValue(0));
  // Find tells a missing key from a stored zero. The Load calls below cannot, as they return the
  // given default for a missing key.
  EXPECT_EQ(store.Find(Saves::LEVEL_SAVEKEY), std::nullopt);
  EXPECT_EQ(store.LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 0.0f);
  EXPECT_EQ(store.LoadFloat(Saves::GEMS_SAVEKEY, 0.0f), 0.0f);
  EXPECT_TRUE(store.LoadBool(Saves::SOUND_CONTROLL_SAVEKEY, true));
  EXPECT_TRUE(store.LoadBool(Saves::VIBRATION_CONTROLL_SAVEKEY, true));
}

TEST(SavedStateTest, ProgressSurvivesARestartOnTheSameDataDirectory) {
  // Declared outside the inner scope so that the directory outlives both engines. The first engine
  // is destroyed at the end of that scope, before the second one opens the same data.
  engine::testing::TempDir data;
  {
    engine::testing::TestEngine first({.dataDir = data.path()});
    Boot();
    first.RunFor(0.2);
    Singleton<LevelManager>::Instance().LoadNextStageLevel(true);
    Singleton<Saves>::Instance().SaveMoney(58.0f);
    // Lets the reload caused by the transition take place, so the next check reads the new scene's
    // manager.
    first.RunFor(0.2);
    EXPECT_EQ(Singleton<LevelManager>::Instance().GetCurrentLevel(), "1_2") << "after the reload";
  }
  engine::testing::TestEngine second({.dataDir = data.path()});
  Boot();
  second.RunFor(0.2);
  EXPECT_EQ(Singleton<LevelManager>::Instance().GetCurrentLevel(), "1_2");
  EXPECT_EQ(engine::CurrentSaveStore().LoadFloat(Saves::MONEY_SAVEKEY, 0.0f), 58.0f);
}

TEST(SavedStateTest, WinningAStagesLastLevelShowsTheNextStageAfterTheReload) {
  engine::testing::TestEngine game;
  // Written before the boot, because the manager reads the store when it initialises. With no
  // stage saved, index 4 means the fifth level of the first stage, and a win there leads to stage
  // index 1, shown as "2_1".
  engine::CurrentSaveStore().SaveInt(Saves::LEVEL_SAVEKEY, 4);
  Boot();
  game.RunFor(0.2);
  Singleton<LevelManager>::Instance().LoadNextStageLevel(true);
  game.Frame();
  LevelManager& next = Singleton<LevelManager>::Instance();
  EXPECT_EQ(next.currentStageIndex, 1);
  EXPECT_EQ(next.GetCurrentLevel(), "2_1");
}

}  // namespace
}  // namespace game
