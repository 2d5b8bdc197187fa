/*
 * Plays and stops the referenced audio source, looking the reference up on each call, so an empty
 * one does nothing; the time-base flag is ignored.
 */
#include "engine/feedback/SoundFeedback.h"

#include "engine/feedback/FeedbackKinds.h"

namespace engine {

void SoundFeedback::Play(bool) {
  if (AudioSource* audio = source.Get()) audio->Play();
}

void SoundFeedback::Stop() {
  if (AudioSource* audio = source.Get()) audio->Stop();
}

void SoundFeedback::Reflect(TypeBuilder<SoundFeedback>& type) {
  ReflectTiming(type);
  type.Field("source", &SoundFeedback::source);
}

namespace {
const FeedbackRegistration<SoundFeedback> registration{"Sound"};
}  // namespace

}  // namespace engine
