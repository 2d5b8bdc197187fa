#include "engine/feedback/FeedbackPlayer.h"

#include "engine/core/TypeBuilder.h"
#include "engine/feedback/FeedbackKinds.h"
#include "engine/tween/Tweens.h"

namespace engine {

void FeedbackPlayer::PlayAt(std::size_t index) {
  // By index at the time it is due: the list may have changed during the delay.
  if (index < feedbacks_.size() && feedbacks_[index])
    feedbacks_[index]->Play(independentOfTimeScale_);
}

void FeedbackPlayer::PlayFeedbacks() {
  for (std::size_t i = 0; i < feedbacks_.size(); ++i) {
    if (!feedbacks_[i]) continue;
    if (feedbacks_[i]->delay <= 0.0f) {
      PlayAt(i);
    } else {
      // Bound to this player: a destroyed player plays nothing more.
      Tweens::DelayedCall(*this, feedbacks_[i]->delay, [this, i] {
        PlayAt(i);
      }).SetUpdate(independentOfTimeScale_);
    }
  }
}

void FeedbackPlayer::StopFeedbacks() {
  Tweens::Kill(*this);
  for (const auto& feedback : feedbacks_) {
    if (feedback) feedback->Stop();
  }
}

void FeedbackPlayer::Reflect(TypeBuilder<FeedbackPlayer>& type) {
  type.Field("feedbacks", &FeedbackPlayer::feedbacks_)
      .Field("independentOfTimeScale", &FeedbackPlayer::independentOfTimeScale_)
      .Method("PlayFeedbacks", &FeedbackPlayer::PlayFeedbacks)
      .Method("StopFeedbacks", &FeedbackPlayer::StopFeedbacks);
}

namespace {
const ComponentRegistration<FeedbackPlayer> registration{"FeedbackPlayer"};
}  // namespace

}  // namespace engine
