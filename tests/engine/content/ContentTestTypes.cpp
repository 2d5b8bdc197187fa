/*
 * Registers the test components, records and enum under names starting with "Content", which
 * fixture files use in place of the C++ names. A Reflect function lists the members of its type
 * that content can set or call, and the registrations at the end run during static initialization,
 * before any test starts. A field or method missing from its Reflect stays unknown to content even
 * though C++ code can use it.
 */
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/core/TypeBuilder.h"

namespace engine::content_test {

void Receiver::Awake() {
  // Goes into the same list as the authored calls, so a test can compare their order.
  calls.push_back(gameObject().name() + ".Awake");
}

void Receiver::Reflect(TypeBuilder<Receiver>& type) {
  type.Method("Ping", &Receiver::Ping)
      .Method("SetFlag", &Receiver::SetFlag)
      .Method("Add", &Receiver::Add)
      .Method("Scale", &Receiver::Scale)
      .Method("Say", &Receiver::Say);
}

void FastMover::Reflect(TypeBuilder<FastMover>& type) {
  // Naming the base lets content set speed on a fast mover too.
  type.Base<Mover>().Field("boost", &FastMover::boost);
}

void Holder::Reflect(TypeBuilder<Holder>& type) {
  type.Field("count", &Holder::count)
      .Field("speed", &Holder::speed)
      .Field("label", &Holder::label)
      .Field("mood", &Holder::mood)
      .Field("tint", &Holder::tint)
      .Field("other", &Holder::other)
      .Field("anchor", &Holder::anchor)
      .Field("mover", &Holder::mover)
      .Field("tuning", &Holder::tuning)
      .Field("stages", &Holder::stages)
      .Field("spawn", &Holder::spawn)
      .Field("onFire", &Holder::onFire);
}

void Tuning::Reflect(TypeBuilder<Tuning>& type) {
  type.Field("level", &Tuning::level)
      .Field("difficulty", &Tuning::difficulty)
      .Field("waves", &Tuning::waves);
}

void Stage::Reflect(TypeBuilder<Stage>& type) {
  type.Field("levels", &Stage::levels).Field("passed", &Stage::passed);
}

void Mover::Reflect(TypeBuilder<Mover>& type) {
  type.Field("speed", &Mover::speed);
}

namespace {

// FastMover goes before its base on purpose: registrations in different files run in no fixed
// order, so a base must be found when first needed, not when the derived type registers.
const ComponentRegistration<FastMover> fastMover{"ContentFastMover"};
const ComponentRegistration<Mover> mover{"ContentMover"};
// Steering is abstract and has no Reflect of its own, so it can be named but not created.
const ComponentRegistration<Steering> steering{"ContentSteering"};
const ComponentRegistration<Receiver> receiver{"ContentReceiver"};
const ComponentRegistration<Holder> holder{"ContentHolder"};
const RecordRegistration<Tuning> tuning{"ContentTuning"};
const RecordRegistration<Stage> stage{"ContentStage"};
// Failure messages list the names in this order: one of "Calm", "Angry".
const EnumRegistration<Mood> mood{"ContentMood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}};

}  // namespace

}  // namespace engine::content_test
