/*
 * Finds a controller's states and parameters by name, and describes the controller and its parts
 * to the type system that reads them from content. Each Reflect binds field names to members; the
 * controller's own also attaches CheckRules, which tests the references between the lists, because
 * a transition names states and parameters held elsewhere in the same controller. Failures go to
 * the ReadContext under nested ReadScopes that spell out where the bad name stands.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

template <typename Entry>
int IndexOf(const std::vector<Entry>& entries, std::string_view name) {
  // The search runs from the front and stops at the first match, so of two entries with the same
  // name only the earlier can be found: in idle, run, run the name run gives 1.
  auto found = std::find_if(entries.begin(), entries.end(),
                            [&](const Entry& entry) { return entry.name == name; });
  return found == entries.end() ? AnimatorController::kNone
                                : static_cast<int>(found - entries.begin());
}

void RequireState(const AnimatorController& controller, std::string_view name,
                  ReadContext& context) {
  if (controller.StateIndex(name) == AnimatorController::kNone)
    context.Fail("the name of a state of this controller");
}

}  // namespace

int AnimatorController::StateIndex(std::string_view name) const {
  return IndexOf(states, name);
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  return IndexOf(parameters, name);
}

void AnimatorController::CheckRules(const AnimatorController& controller, ReadContext& context) {
  // An empty list is reported under "states" itself; the braces end that scope before defaultState
  // is checked, so the two failures carry separate places.
  if (controller.states.empty()) {
    ReadScope scope(context, "states");
    context.Fail("at least one state");
  }
  {
    ReadScope scope(context, "defaultState");
    RequireState(controller, controller.defaultState, context);
  }
  ReadScope list(context, "transitions");
  for (std::size_t i = 0; i < controller.transitions.size(); ++i) {
    const AnimatorTransition& transition = controller.transitions[i];
    ReadScope entry(context, i);
    // Only `from` may be the wildcard, so it skips the lookup; `to` goes through it every time and
    // must match a state's name.
    if (transition.from != "*") {
      ReadScope scope(context, "from");
      RequireState(controller, transition.from, context);
    }
    {
      ReadScope scope(context, "to");
      RequireState(controller, transition.to, context);
    }
    for (std::size_t c = 0; c < transition.conditions.size(); ++c) {
      // The scopes open only for a parameter that is not found, outermost first: a bad name in the
      // first condition of the third transition is reported under transitions, 2, conditions, 0,
      // parameter.
      if (controller.ParameterIndex(transition.conditions[c].parameter) != kNone) continue;
      ReadScope conditions(context, "conditions");
      ReadScope condition(context, c);
      ReadScope scope(context, "parameter");
      context.Fail("the name of a parameter of this controller");
    }
  }
}

void AnimatorParameter::Reflect(TypeBuilder<AnimatorParameter>& type) {
  type.Field("name", &AnimatorParameter::name).Field("type", &AnimatorParameter::type);
}

void AnimatorCondition::Reflect(TypeBuilder<AnimatorCondition>& type) {
  type.Field("parameter", &AnimatorCondition::parameter).Field("value", &AnimatorCondition::value);
}

void AnimatorState::Reflect(TypeBuilder<AnimatorState>& type) {
  type.Field("name", &AnimatorState::name)
      .Field("clip", &AnimatorState::clip)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed);
}

void AnimatorTransition::Reflect(TypeBuilder<AnimatorTransition>& type) {
  type.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("onClipEnd", &AnimatorTransition::onClipEnd);
}

void AnimatorController::Reflect(TypeBuilder<AnimatorController>& type) {
  type.Field("parameters", &AnimatorController::parameters)
      .Field("defaultState", &AnimatorController::defaultState)
      .Field("states", &AnimatorController::states)
      .Field("transitions", &AnimatorController::transitions)
      .Check(&AnimatorController::CheckRules);
}

namespace {
// These two spellings are the ones registered for a parameter's type.
const EnumRegistration<AnimatorParameterType> parameterType{
    "AnimatorParameterType",
    {{"Trigger", AnimatorParameterType::Trigger}, {"Bool", AnimatorParameterType::Bool}}};
const RecordRegistration<AnimatorParameter> parameter{"AnimatorParameter"};
const RecordRegistration<AnimatorCondition> condition{"AnimatorCondition"};
const RecordRegistration<AnimatorState> state{"AnimatorState"};
const RecordRegistration<AnimatorTransition> transition{"AnimatorTransition"};
const RecordRegistration<AnimatorController> controller{"AnimatorController"};
}  // namespace

}  // namespace engine
