/*
 * Checks the type-based finds against a slow reference: after each change to a world, the test
 * walks the active objects, casts their components with dynamic_cast, and expects the finds to
 * give the same pointers in the same order. The component types differ in how they can be looked
 * up: two registered ones, one derived from the other, one unregistered, and a plain class outside
 * the component hierarchy. The changes run in sequence on one world, so each starts from what the
 * earlier ones left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Has no engine base, so in the walk a SpottedMarker is matched as one only by a cast across from
// its component side.
class Spotted {
 public:
  virtual ~Spotted() = default;
};

class Marker : public Behaviour {
 public:
  static void Reflect(TypeBuilder<Marker>&) {}
};
const ComponentRegistration<Marker> markerRegistration{"ComponentIndexTestMarker"};

class SpottedMarker : public Marker, public Spotted {
 public:
  // Names to the engine the same base that the C++ inheritance has; a find for Marker is expected
  // to return SpottedMarkers too.
  static void Reflect(TypeBuilder<SpottedMarker>& type) { type.Base<Marker>(); }
};
const ComponentRegistration<SpottedMarker> spottedRegistration{"ComponentIndexTestSpotted"};

// Never registered: its components carry no type of their own.
class Stray : public Behaviour {};

// What a find returned before the world kept lists: every active object of the loaded and the
// kept scenes in creation order, and each object's components in its own order.
template <typename T>
std::vector<T*> WalkTheWorld() {
  std::vector<T*> found;
  for (GameObject* object : ActiveObjects()) {
    for (const auto& component : object->components())
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
  }
  return found;
}

void ExpectFindsAsAWalk(const std::string& after) {
  SCOPED_TRACE(after);
  EXPECT_EQ(FindObjectsOfType<Marker>(), WalkTheWorld<Marker>());
  EXPECT_EQ(FindObjectsOfType<SpottedMarker>(), WalkTheWorld<SpottedMarker>());
  EXPECT_EQ(FindObjectsOfType<Spotted>(), WalkTheWorld<Spotted>());
  EXPECT_EQ(FindObjectsOfType<Stray>(), WalkTheWorld<Stray>());
  EXPECT_EQ(FindObjectsOfType<Behaviour>(), WalkTheWorld<Behaviour>());
  EXPECT_EQ(FindObjectsOfType<Transform>(), WalkTheWorld<Transform>());
  // The single find must agree with the head of the walk, and give null when nothing matches, as
  // in the empty world.
  EXPECT_EQ(FindObjectOfType<Marker>(),
            WalkTheWorld<Marker>().empty() ? nullptr : WalkTheWorld<Marker>().front());
}

// A world changed every way a game changes it, the lists asked for before and after each
// change: each find gives what walking the world gives, in the same order.
TEST(ComponentIndexTest, FindsGiveWhatAWalkOfTheWorldGivesAfterEveryChange) {
  testing::TestEngine game;
  ExpectFindsAsAWalk("an empty world");
  GameObject& old = GameObject::Create("old");
  old.AddComponent<Marker>();
  GameObject& middle = GameObject::Create("middle");
  middle.AddComponent<SpottedMarker>();
  middle.AddComponent<Stray>();
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&middle.transform());
  child.AddComponent<Marker>();
  std::unique_ptr<GameObject> detached = GameObject::CreateDetached("detached");
  detached->AddComponent<Marker>();

  // The order matters, because the lambdas hold references: child dangles once its step has run,
  // detached is empty after its adoption, and middle is not touched again after the scene is
  // replaced.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"a component added to the oldest object", [&] { old.AddComponent<SpottedMarker>(); }},
      {"a parent deactivated", [&] { middle.SetActive(false); }},
      {"the parent active again", [&] { middle.SetActive(true); }},
      {"a component destroyed",
       [&] {
         // Destroy only takes effect at the end of a frame, so a frame has to run before the finds
         // are compared.
         Destroy(*middle.GetComponent<Stray>());
         game.Frame();
       }},
      {"an object kept across scenes", [&] { DontDestroyOnLoad(old); }},
      {"objects made after it",
       [&] {
         GameObject::Create("newer").AddComponent<Stray>();
         GameObject::Create("newest").AddComponent<SpottedMarker>();
       }},
      {"an object destroyed",
       [&] {
         Destroy(child);
         game.Frame();
       }},
      {"a detached object adopted",
       [&] {
         std::vector<std::unique_ptr<GameObject>> objects;
         objects.push_back(std::move(detached));
         game.engine().world().Adopt(game.engine().world().activeScene(), std::move(objects));
       }},
      {"the scene replaced", [&] { game.engine().world().ReplaceActiveScene("Next", 1); }},
      {"a new scene filled", [&] { GameObject::Create("next").AddComponent<Marker>(); }},
  };
  for (const auto& [change, apply] : changes) {
    apply();
    ExpectFindsAsAWalk(change);
  }
}

}  // namespace
}  // namespace engine
