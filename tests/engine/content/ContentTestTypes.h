#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

// Component and record types the content tests author in their fixture files.
namespace engine::content_test {

// Every test component counts itself, so a test can see that a bad file left none behind.
class Counted : public Behaviour {
 public:
  Counted() { ++alive; }
  ~Counted() override { --alive; }
  static inline int alive = 0;
};

enum class Mood { Calm, Angry };

// A data asset.
struct Tuning {
  int level = 0;
  float difficulty = 1.0f;
  std::vector<int> waves;
  static void Reflect(TypeBuilder<Tuning>& type);
};

// A nested record holding assets.
struct Stage {
  std::vector<std::shared_ptr<Tuning>> levels;
  bool passed = false;
  static void Reflect(TypeBuilder<Stage>& type);
};

// Registered so content can name it, but never added.
class Steering : public Counted {
 public:
  virtual void Steer() = 0;
};

class Mover : public Counted {
 public:
  float speed = 1.0f;
  static void Reflect(TypeBuilder<Mover>& type);
};

class FastMover : public Mover {
 public:
  float boost = 2.0f;
  static void Reflect(TypeBuilder<FastMover>& type);
};

// Writes down every authored call it receives, with its argument, and its own Awake.
class Receiver : public Counted {
 public:
  void Awake() override;
  void Ping() { Note("Ping"); }
  void SetFlag(bool value) { Note("SetFlag " + std::string(value ? "true" : "false")); }
  void Add(int value) { Note("Add " + std::to_string(value)); }
  void Scale(float value) { Note("Scale " + std::to_string(value)); }
  void Say(const std::string& text) { Note("Say " + text); }

  static void Reflect(TypeBuilder<Receiver>& type);
  static inline std::vector<std::string> calls;

 private:
  void Note(const std::string& call) { calls.push_back(gameObject().name() + "." + call); }
};

// Holds a field of every reference kind and a few values.
class Holder : public Counted {
 public:
  int count = 7;
  float speed = 0.5f;
  std::string label = "default";
  Mood mood = Mood::Calm;
  Color tint = Colors::white;
  Ref<GameObject> other;
  Ref<Transform> anchor;
  Ref<Mover> mover;
  std::shared_ptr<Tuning> tuning;
  std::vector<Stage> stages;
  TemplateRef spawn;
  AuthoredEvent onFire;

  static void Reflect(TypeBuilder<Holder>& type);
};

}  // namespace engine::content_test
