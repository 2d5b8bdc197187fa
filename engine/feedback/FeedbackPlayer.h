#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/feedback/Feedback.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Plays an authored list of effects (particles, camera shakes, punches, slow motion, ...) on
// one call, each after its own delay. Delays and effect durations run on scaled time unless
// the player is independent of the time scale; slow motion's own duration is always real time.
class FeedbackPlayer : public Behaviour {
 public:
  void PlayFeedbacks();
  // Drops the effects still waiting for their delay and ends the ones running.
  void StopFeedbacks();

  std::vector<std::unique_ptr<Feedback>>& feedbacks() { return feedbacks_; }
  bool independentOfTimeScale() const { return independentOfTimeScale_; }
  void independentOfTimeScale(bool value) { independentOfTimeScale_ = value; }

  static void Reflect(TypeBuilder<FeedbackPlayer>& type);

 private:
  void PlayAt(std::size_t index);

  std::vector<std::unique_ptr<Feedback>> feedbacks_;
  bool independentOfTimeScale_ = false;
};

}  // namespace engine
