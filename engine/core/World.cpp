/*
 * Owns the objects of an active and a persistent scene and drives their behaviours through flags
 * that record which callbacks have been delivered. Adopt puts objects in a scene and registers
 * their behaviours, RefreshBehaviour brings Awake, OnEnable and OnDisable in line with the current
 * active state, and RunStarts opens the way to the update callbacks. Destroy only queues a handle;
 * ProcessDestroys later resolves it, runs the closing callbacks and frees the memory. Objects are
 * first marked as dying and released afterwards, so callbacks do not run on a half-freed
 * hierarchy.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TimerScheduler.h"

namespace engine {
namespace {

// Lists a parent before its children. Callers walk this snapshot, so re-parenting during a
// callback does not disturb their loop.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

World::World(TimeState& time, RoutineScheduler& routines, TimerScheduler& timers)
    : time_(time),
      routines_(routines),
      timers_(timers),
      active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {}

// Unloading here runs the closing callbacks while the lists and scenes still exist. The two
// schedulers are held by reference and are used too, so they must outlive the world.
World::~World() {
  UnloadAll();
}

GameObject& World::CreateObject(std::string name) {
  std::vector<std::unique_ptr<GameObject>> single;
  single.push_back(GameObject::CreateDetached(std::move(name)));
  // Taken before the move: ownership passes to the scene, but the object's address stays the same.
  GameObject& object = *single.front();
  Adopt(*active_, std::move(single));
  return object;
}

// Works in passes: every object is in the scene and every behaviour is registered before the first
// Awake runs, so an Awake can already find objects that come later in the batch. The raw pointers
// are kept because the owning ones are moved away.
void World::Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> objects) {
  std::vector<GameObject*> adopted;
  adopted.reserve(objects.size());
  for (auto& object : objects) {
    object->scene_ = &scene;
    adopted.push_back(object.get());
    scene.objects_.push_back(std::move(object));
  }
  for (GameObject* object : adopted) {
    for (const auto& component : object->components()) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) lists_.Register(*behaviour);
    }
  }
  for (GameObject* object : adopted) RefreshObject(*object);
}

void World::OnBehaviourAttached(Behaviour& behaviour) {
  lists_.Register(behaviour);
  RefreshBehaviour(behaviour);
}

// Compares the wanted state with what was delivered, so calling it again without a change delivers
// nothing twice. Awake needs only an active object: with enabled_ false, Awake still runs and
// OnEnable waits.
void World::RefreshBehaviour(Behaviour& behaviour) {
  GameObject& object = behaviour.gameObject();
  if (!object.isLive()) return;
  bool active = object.activeInHierarchy();
  if (active && !behaviour.awoken_) {
    // Set before the call, as are the enable flags below, so a nested refresh from inside the
    // callback does not deliver it a second time.
    behaviour.awoken_ = true;
    behaviour.Awake();
    active = object.isLive() && object.activeInHierarchy();  // Awake may deactivate
  }
  const bool shouldBeEnabled = active && behaviour.enabled_;
  if (shouldBeEnabled && !behaviour.enableDelivered_) {
    behaviour.enableDelivered_ = true;
    behaviour.OnEnable();
  } else if (!shouldBeEnabled && behaviour.enableDelivered_) {
    behaviour.enableDelivered_ = false;
    behaviour.OnDisable();
  }
  // Routines belong to an active object; disabling only the behaviour keeps them.
  if (!active) routines_.StopAll(behaviour);
}

void World::RefreshObject(GameObject& object) {
  // By index: a callback may add components to this object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    if (auto* behaviour = dynamic_cast<Behaviour*>(object.components()[i].get()))
      RefreshBehaviour(*behaviour);
  }
}

void World::RefreshSubtree(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* member : subtree) RefreshObject(*member);
}

// With no parent, or a parent outside any scene, the object stays in its present scene. The
// refresh runs in either case, because a new parent can change whether the subtree is active.
void World::OnParentChanged(GameObject& object) {
  Transform* parent = object.transform().parent();
  if (parent && parent->gameObject().scene_ && parent->gameObject().scene_ != object.scene_)
    MoveToScene(object, *parent->gameObject().scene_);
  RefreshSubtree(object);
}

void World::MoveToScene(GameObject& object, Scene& scene) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  for (GameObject* member : subtree) {
    auto& from = member->scene_->objects_;
    auto found = std::find_if(from.begin(), from.end(),
                              [member](const auto& owned) { return owned.get() == member; });
    // Ownership is taken out first, so the erase removes an empty pointer and not the object.
    std::unique_ptr<GameObject> owned = std::move(*found);
    from.erase(found);
    member->scene_ = &scene;
    // Keep creation order, which finds rely on.
    auto at = std::upper_bound(
        scene.objects_.begin(), scene.objects_.end(), owned,
        [](const auto& a, const auto& b) { return a->creationSerial() < b->creationSerial(); });
    // With serials 3 and 8 in the target, an object with serial 5 goes in before 8.
    scene.objects_.insert(at, std::move(owned));
  }
}

void World::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = object.transform().root().gameObject();
  if (&root != &object) {
    Log::Error("DontDestroyOnLoad only works for root objects; keeping " + root.name() +
               " instead of " + object.name());
  }
  // The root moves with its whole subtree; one already in the persistent scene is left alone.
  if (root.scene_ && root.scene_ != persistent_.get()) MoveToScene(root, *persistent_);
}

// Callbacks run and objects are freed before the old scene goes. References to the previous active
// scene are invalid afterwards.
Scene& World::ReplaceActiveScene(std::string name, int buildIndex) {
  for (GameObject* root : active_->GetRootGameObjects()) TearDown(*root);
  ReleaseDying();
  active_ = std::make_unique<Scene>(std::move(name), buildIndex);
  return *active_;
}

GameObject* World::FindNamed(std::string_view name) const {
  for (GameObject* object : LiveObjects())
    if (object->name() == name) return object;
  return nullptr;
}

std::vector<GameObject*> World::LiveObjects() const {
  const auto live = [](const Scene& scene) {
    std::vector<GameObject*> objects;
    objects.reserve(scene.objects_.size());
    for (const auto& object : scene.objects_)
      if (!object->dying_) objects.push_back(object.get());
    return objects;
  };
  const auto older = [](const GameObject* a, const GameObject* b) {
    return a->creationSerial() < b->creationSerial();
  };
  // Each scene keeps its objects in the order they joined it, which is creation order but for
  // objects moved in later; the two lists are merged rather than sorted whole, every call.
  std::vector<GameObject*> loaded = live(*active_);
  std::vector<GameObject*> kept = live(*persistent_);
  // std::merge needs both inputs sorted. The check is linear, so the cost of sorting is paid only
  // when a list is out of order.
  for (std::vector<GameObject*>* list : {&loaded, &kept})
    if (!std::is_sorted(list->begin(), list->end(), older))
      std::sort(list->begin(), list->end(), older);
  std::vector<GameObject*> objects;
  objects.reserve(loaded.size() + kept.size());
  // Serials 2, 5 and 1, 4 come out as 1, 2, 4, 5.
  std::merge(loaded.begin(), loaded.end(), kept.begin(), kept.end(), std::back_inserter(objects),
             older);
  return objects;
}

// A delayed destroy does not count until ProcessDestroys finds it due and moves it to the pending
// list. The walk starts at the component's own object and goes up to the root.
bool World::IsDestroyPending(const Component& component) const {
  const auto due = [this](const Object& object) {
    return std::find(pendingDestroys_.begin(), pendingDestroys_.end(), object.handle()) !=
           pendingDestroys_.end();
  };
  if (pendingDestroys_.empty()) return false;
  if (due(component)) return true;
  for (const Transform* t = &component.transform(); t; t = t->parent()) {
    if (due(t->gameObject())) return true;
  }
  return false;
}

void World::RunStarts() {
  lists_.ForEach(BehaviourLists::kPendingStart, [this](Behaviour& behaviour) {
    if (!behaviour.enableDelivered_) return;  // waits until its object and itself are enabled
    // Marked and taken off the list before the call, so Start runs once. A behaviour skipped above
    // stays listed and is tried again on the next run.
    behaviour.started_ = true;
    lists_.Remove(behaviour, BehaviourLists::kPendingStart);
    behaviour.Start();
  });
}

void World::RunFixedUpdate() {
  lists_.ForEach(BehaviourLists::kFixedUpdate, [](Behaviour& behaviour) {
    // Both flags are needed: started_ holds updates back until Start was reached, and
    // enableDelivered_ pauses them while disabled.
    if (behaviour.started_ && behaviour.enableDelivered_) behaviour.FixedUpdate();
  });
}

void World::RunUpdate() {
  lists_.ForEach(BehaviourLists::kUpdate, [](Behaviour& behaviour) {
    if (behaviour.started_ && behaviour.enableDelivered_) behaviour.Update();
  });
}

void World::RunLateUpdate() {
  lists_.ForEach(BehaviourLists::kLateUpdate, [](Behaviour& behaviour) {
    if (behaviour.started_ && behaviour.enableDelivered_) behaviour.LateUpdate();
  });
}

void World::BroadcastPause(bool paused) {
  lists_.ForEach(BehaviourLists::kPause, [paused](Behaviour& behaviour) {
    // Does not ask for started_, so an enabled behaviour can hear of a pause before its Start.
    if (behaviour.enableDelivered_) behaviour.OnApplicationPause(paused);
  });
}

// Unlike the pause, this also reaches disabled behaviours on the list.
void World::BroadcastQuit() {
  lists_.ForEach(BehaviourLists::kQuit,
                 [](Behaviour& behaviour) { behaviour.OnApplicationQuit(); });
}

// At time 10 a delay of 2.5 falls due at 12.5; zero or a negative delay is queued at once. Handles
// are stored rather than pointers because the target may be gone by then.
void World::Destroy(Object& object, double delaySeconds) {
  if (delaySeconds > 0.0)
    delayedDestroys_.push_back({object.handle(), time_.time + delaySeconds});
  else
    pendingDestroys_.push_back(object.handle());
}

void World::ProcessDestroys() {
  for (const DelayedDestroy& delayed : delayedDestroys_) {
    if (Reached(time_.time, delayed.due)) pendingDestroys_.push_back(delayed.target);
  }
  // Uses the same due test as the loop above, so an entry just moved to the pending list is
  // dropped here, along with those whose target no longer exists.
  std::erase_if(delayedDestroys_, [this](const DelayedDestroy& delayed) {
    return Reached(time_.time, delayed.due) || !Object::Resolve(delayed.target);
  });
  // OnDestroy callbacks may destroy more; those go in the same frame.
  while (!pendingDestroys_.empty()) {
    std::vector<HandleId> batch;
    // Swapped out because callbacks may push to pendingDestroys_ while the batch is walked.
    batch.swap(pendingDestroys_);
    for (HandleId id : batch) {
      // Resolved one by one, since an earlier entry may already have freed a component listed
      // later.
      if (Object* object = Object::Resolve(id)) DestroyNow(*object);
    }
    ReleaseDying();
  }
}

void World::DestroyNow(Object& object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(&object)) {
    // An object that is in no scene is left alone.
    if (gameObject->scene_) TearDown(*gameObject);
  } else if (auto* component = dynamic_cast<Component*>(&object)) {
    DestroyComponentNow(*component);
  }
}

void World::DestroyComponentNow(Component& component) {
  GameObject& owner = component.gameObject();
  if (&component == &owner.transform()) {
    Log::Error("A Transform cannot be destroyed; destroy its GameObject (" + owner.name() +
               ") instead");
    return;
  }
  if (owner.dying_) return;  // goes with its object
  // The callbacks and the unregistering must come before the erase below, which frees the
  // component.
  if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) TearDown(*behaviour);
  std::erase_if(owner.components_, [&](const auto& owned) { return owned.get() == &component; });
}

// OnDestroy is owed only to a behaviour that had its Awake. Routines and timers are stopped after
// the callbacks, so those started by a callback are stopped too.
void World::TearDown(Behaviour& behaviour) {
  if (behaviour.enableDelivered_) {
    behaviour.enableDelivered_ = false;
    behaviour.OnDisable();
  }
  if (behaviour.awoken_) behaviour.OnDestroy();
  routines_.StopAll(behaviour);
  timers_.CancelAll(behaviour);
  lists_.RemoveFromAll(behaviour);
}

// For a parent P with child C the order is C's OnDisable and OnDestroy, then P's. Within one
// object, each enabled behaviour gets OnDisable before the first OnDestroy.
void World::TearDown(GameObject& object) {
  if (object.dying_) return;
  // Children go first; the copy survives a callback that re-parents.
  const std::vector<Transform*> children = object.transform().children();
  for (Transform* child : children) TearDown(child->gameObject());
  std::vector<Behaviour*> behaviours = object.GetComponents<Behaviour>();
  for (Behaviour* behaviour : behaviours) {
    if (behaviour->enableDelivered_) {
      behaviour->enableDelivered_ = false;
      behaviour->OnDisable();
    }
  }
  // From here LiveObjects leaves the object out, a repeated TearDown returns at once, and its
  // components are no longer destroyed singly.
  object.dying_ = true;
  for (Behaviour* behaviour : behaviours) {
    if (behaviour->awoken_) behaviour->OnDestroy();
  }
  for (Behaviour* behaviour : behaviours) {
    routines_.StopAll(*behaviour);
    timers_.CancelAll(*behaviour);
    lists_.RemoveFromAll(*behaviour);
  }
}

void World::ReleaseDying() {
  for (Scene* scene : {active_.get(), persistent_.get()}) {
    // Unlink the hierarchy first so no transform reaches a freed neighbour while freeing.
    for (const auto& object : scene->objects_) {
      if (!object->dying_) continue;
      Transform& transform = object->transform();
      // Only a surviving parent needs its child list edited; a dying one has its own list cleared
      // in this loop.
      if (transform.parent_ && !transform.parent_->gameObject().dying_)
        std::erase(transform.parent_->children_, &transform);
      // With both links emptied, the Transform destructor finds no neighbour to touch.
      transform.parent_ = nullptr;
      transform.children_.clear();
    }
    std::erase_if(scene->objects_, [](const auto& object) { return object->dying_; });
  }
}

// Persistent objects go last, and a new empty active scene is left in place.
void World::UnloadAll() {
  ReplaceActiveScene("Untitled", -1);
  for (GameObject* root : persistent_->GetRootGameObjects()) TearDown(*root);
  ReleaseDying();
}

}  // namespace engine
