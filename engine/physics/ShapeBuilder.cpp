/*
 * Turns collider dimensions and transforms into Bullet shapes, with world scale worked into the
 * dimensions so that the shapes themselves carry none. BuildOwn makes the shape of one collider;
 * BuildBody joins a body's solids around their common centre of mass, then sets mass and inertia
 * from the result. Both get their solids from MakeSolid, leave them in the record and clear its
 * dirty flag. BuildBody also notes where each solid sat in the body, which MovedInBody later
 * compares with the present placement.
 */
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::shapes {
namespace {

// Floor for box half extents and for radii, so a size or scale of zero still leaves some
// thickness.
constexpr float kMinimumExtent = 0.001f;
constexpr float kDefaultMargin = 0.04f;

float Largest(float a, float b) {
  return std::max(std::abs(a), std::abs(b));
}

// World-space volume, used as a solid's weight in the centre of mass. A capsule of radius 0.5 and
// height 2 has a cylinder of length 1 between its caps, so about 0.785 + 0.524 = 1.309 at scale 1.
float Volume(const ColliderShape& shape, const Vector3& scale) {
  const float pi = std::numbers::pi_v<float>;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const Vector3 size = glm::abs(shape.size * scale);
      return size.x * size.y * size.z;
    }
    case ColliderShape::Kind::Sphere: {
      const float r =
          shape.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      return 4.0f / 3.0f * pi * r * r * r;
    }
    case ColliderShape::Kind::Capsule: {
      const float r = shape.radius;
      const float cylinder = std::max(shape.height - 2.0f * r, 0.0f);
      return (pi * r * r * cylinder + 4.0f / 3.0f * pi * r * r * r) *
             std::abs(scale.x * scale.y * scale.z);
    }
  }
  return 0.0f;
}

struct Placed {
  Vector3 position;  // relative to the body's object, in its rotated frame
  Quaternion rotation;
  float volume;
};

// The body's scale is not divided out: offsets stay in world units, as the solids are built at
// world size.
Placed PlaceInBody(const ColliderRecord& collider, const Transform& bodyTransform) {
  const Collider& component = *collider.component;
  const Transform& own = component.transform();
  const Vector3 scale = own.lossyScale();
  const Quaternion inverse = glm::inverse(bodyTransform.rotation());
  const Vector3 centre = own.position() + own.rotation() * (component.center() * scale);
  return {inverse * (centre - bodyTransform.position()), inverse * own.rotation(),
          Volume(component.shape(), scale)};
}

// Unlike Placed, the matrix keeps scale, so a child that is only resized also counts as moved.
glm::mat4 PlaceInBodyMatrix(const ColliderRecord& solid, const BodyRecord& body) {
  return glm::inverse(body.component->transform().localToWorldMatrix()) *
         solid.component->transform().localToWorldMatrix();
}

btTransform Pose(const Vector3& position, const Quaternion& rotation) {
  return btTransform(ToBullet(rotation), ToBullet(position));
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeSolid(const ColliderShape& shape, const Vector3& scale) {
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      // The absolute value keeps mirrored objects positive. A size of (2, 0, 2) at scale 1 gives
      // half extents (1, 0.001, 1) and a margin of 0.0005.
      const Vector3 half = glm::max(glm::abs(shape.size * scale) * 0.5f, Vector3(kMinimumExtent));
      auto box = std::make_unique<btBoxShape>(ToBullet(half));
      // The margin lies inside the box; a thin box needs a thinner one.
      box->setMargin(std::min(kDefaultMargin, 0.5f * std::min({half.x, half.y, half.z})));
      return box;
    }
    case ColliderShape::Kind::Sphere: {
      const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
      return std::make_unique<btSphereShape>(std::max(shape.radius * largest, kMinimumExtent));
    }
    case ColliderShape::Kind::Capsule: {
      // The axis indexes the scale below, so it must stay within 0 to 2.
      const int axis = std::clamp(shape.direction, 0, 2);
      const float across = axis == 0   ? Largest(scale.y, scale.z)
                           : axis == 1 ? Largest(scale.x, scale.z)
                                       : Largest(scale.x, scale.y);
      const float radius = std::max(shape.radius * across, kMinimumExtent);
      // Bullet wants the length between the cap centres. Height 2 and radius 0.5 at scale 1 give
      // 1; a height under two radii gives 0, which is a ball.
      const float cylinder = std::max(shape.height * std::abs(scale[axis]) - 2.0f * radius, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
      return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
  }
  return nullptr;
}

void BuildOwn(ColliderRecord& collider) {
  const Collider& component = *collider.component;
  collider.scale = component.transform().lossyScale();
  collider.childShape = MakeSolid(component.shape(), collider.scale);
  // A centred collider needs no offset, so its solid becomes the shape itself and childShape is
  // left null.
  if (component.center() == Vector3(0.0f)) {
    collider.shape = std::move(collider.childShape);
  } else {
    // The compound keeps a bare pointer to its child, so childShape must stay in the record as
    // long as the compound is used.
    auto compound = std::make_unique<btCompoundShape>(false, 1);
    compound->addChildShape(Pose(component.center() * collider.scale, Quaternions::identity),
                            collider.childShape.get());
    collider.shape = std::move(compound);
  }
  collider.shapeDirty = false;
}

void BuildBody(BodyRecord& body) {
  const Transform& transform = body.component->transform();
  body.scale = transform.lossyScale();
  body.childShapes.clear();
  std::vector<Placed> placed;
  Vector3 weighted(0.0f);
  float volume = 0.0f;
  for (ColliderRecord* solid : body.solids) {
    placed.push_back(PlaceInBody(*solid, transform));
    solid->placeInBody = PlaceInBodyMatrix(*solid, body);
    // The floor lets flat solids count and keeps the divisor above zero. Volumes 1 at x = 0 and 3
    // at x = 4 put the centre at x = 3.
    const float weight = std::max(placed.back().volume, 1e-9f);
    weighted += placed.back().position * weight;
    volume += weight;
    body.childShapes.push_back(
        MakeSolid(solid->component->shape(), solid->component->transform().lossyScale()));
  }
  body.centerOfMass = volume > 0.0f ? weighted / volume : Vector3(0.0f);
  // Bullet puts a body's origin at its centre of mass. A lone solid is already centred there, so
  // without a rotation it needs no compound.
  const bool single = placed.size() == 1 && placed[0].rotation == Quaternions::identity;
  if (single) {
    body.shape = std::move(body.childShapes[0]);
    body.childShapes.clear();
  } else {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(placed.size()));
    // Children are shifted so that the centre of mass becomes the origin: the solids at x = 0 and
    // 4 go to -3 and 1. Both vectors were filled in the same order, so one index pairs them.
    for (std::size_t i = 0; i < placed.size(); ++i)
      compound->addChildShape(Pose(placed[i].position - body.centerOfMass, placed[i].rotation),
                              body.childShapes[i].get());
    body.shape = std::move(compound);
  }
  const Rigidbody& rigidbody = *body.component;
  // Bullet takes zero mass as immovable, so a dynamic body is held just above it.
  const float mass = rigidbody.isKinematic() ? 0.0f : std::max(rigidbody.mass(), 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (mass > 0.0f) {
    // Two fifths of mass times radius squared, with radius 0.5: mass 1 gives 0.1 about each axis.
    if (placed.empty()) {
      // A body with no solid collider (a bullet with a trigger, say) turns like a small ball.
      const float ball = 0.4f * mass * 0.25f;
      inertia = btVector3(ball, ball, ball);
    } else {
      body.shape->calculateLocalInertia(mass, inertia);
    }
  }
  body.body->setCollisionShape(body.shape.get());
  body.body->setMassProps(mass, inertia);
  // setMassProps stores only the local inertia; the world-space tensor has to be derived again
  // from it and the body's rotation.
  body.body->updateInertiaTensor();
  body.shapeDirty = false;
}

bool MovedInBody(const ColliderRecord& solid, const BodyRecord& body) {
  // On the body's own object the relative matrix is the identity wherever the object goes.
  if (&solid.component->gameObject() == &body.component->gameObject()) return false;
  // Loose: the same place read through a moved body differs in the last bits.
  constexpr float kTolerance = 1e-4f;
  const glm::mat4 now = PlaceInBodyMatrix(solid, body);
  for (int column = 0; column < 4; ++column) {
    for (int row = 0; row < 4; ++row) {
      if (std::abs(now[column][row] - solid.placeInBody[column][row]) > kTolerance) return true;
    }
  }
  return false;
}

}  // namespace engine::shapes
