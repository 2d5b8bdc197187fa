#include "engine/render/TrailRenderer.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void TrailRenderer::Clear() {
  points_.clear();
  Record();
}

void TrailRenderer::OnEnable() {
  Clear();
}

void TrailRenderer::LateUpdate() {
  clock_ += Time::deltaTime();
  Record();
  // One point older than the trail's time stays, for the tail to end between it and the next.
  while (points_.size() >= 2 && clock_ - points_[1].birth >= time_) points_.pop_front();
}

void TrailRenderer::Record() {
  const Vector3 at = transform().position();
  // Standing still adds nothing: the streak shrinks into the object as its points age.
  if (!points_.empty() && points_.back().position == at) return;
  points_.push_back({at, clock_});
}

void TrailRenderer::Reflect(TypeBuilder<TrailRenderer>& type) {
  type.Field("time", &TrailRenderer::time_)
      .Field("startWidth", &TrailRenderer::startWidth_)
      .Field("endWidth", &TrailRenderer::endWidth_)
      .Field("startColor", &TrailRenderer::startColor_)
      .Field("endColor", &TrailRenderer::endColor_)
      .Field("additive", &TrailRenderer::additive_)
      .Method("Clear", &TrailRenderer::Clear);
}

namespace {
const ComponentRegistration<TrailRenderer> registration{"TrailRenderer"};
}  // namespace

}  // namespace engine
