/*
 * Finds a component by type name at play time and calls one of its methods. CheckRules and Play
 * share CallableMethod, so what passes when the effect is read is what Play accepts later. Play
 * itself stays silent when a name or a live component is not found.
 */
#include "engine/feedback/SceneCallFeedback.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifetime.h"
#include "engine/feedback/FeedbackKinds.h"

namespace engine {
namespace {

const MethodInfo* CallableMethod(const TypeInfo* type, const std::string& call) {
  const MethodInfo* method = type ? type->FindMethod(call) : nullptr;
  // An argument kind of 0 marks a method without an argument, which is why Play can pass an empty
  // MethodArgument.
  return method && method->argumentKind == 0 ? method : nullptr;
}

}  // namespace

void SceneCallFeedback::Play(bool) {
  const TypeInfo* type = TypeRegistry::Instance().Find(component);
  const MethodInfo* method = CallableMethod(type, call);
  if (!method) return;
  for (GameObject* object : ActiveObjects()) {
    for (Component* candidate : object->GetComponents<Component>()) {
      // IsA also lets types derived from the named one match.
      if (!candidate->type() || !candidate->type()->IsA(*type)) continue;
      // Only a Behaviour has an enabled flag to test here; other components qualify as they are.
      if (auto* behaviour = dynamic_cast<Behaviour*>(candidate); behaviour && !behaviour->enabled())
        continue;
      method->call(*candidate, MethodArgument{});
      // One call per play: further matches are left alone.
      return;
    }
  }
}

void SceneCallFeedback::CheckRules(const SceneCallFeedback& effect, ReadContext& context) {
  const TypeInfo* type = TypeRegistry::Instance().Find(effect.component);
  if (!type || type->kind != TypeKind::Component) {
    ReadScope scope(context, "component");
    context.Fail("the name of a component type");
  }
  if (!CallableMethod(type, effect.call)) {
    ReadScope scope(context, "call");
    context.Fail("a method of " + effect.component + " that takes no argument");
  }
}

void SceneCallFeedback::Reflect(TypeBuilder<SceneCallFeedback>& type) {
  ReflectTiming(type);
  type.Field("component", &SceneCallFeedback::component)
      .Field("call", &SceneCallFeedback::call)
      .Check(&SceneCallFeedback::CheckRules);
}

namespace {
const FeedbackRegistration<SceneCallFeedback> registration{"SceneCall"};
}  // namespace

}  // namespace engine
