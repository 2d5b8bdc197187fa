#pragma once

#include "engine/core/ReadContext.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class Transform;

// Copies a template into the scene of `parent` (the active scene without one) and runs Awake
// and OnEnable on the copies in file order. The root keeps its authored local pose, under
// `parent` when given. Returns the new root; null, with one error line, for a null or bad
// template.
GameObject* Instantiate(const TemplateRef& source, Transform* parent = nullptr);
// The same in the active scene, with the root placed at a world position and rotation.
GameObject* Instantiate(const TemplateRef& source, const Vector3& position,
                        const Quaternion& rotation);

}  // namespace engine
