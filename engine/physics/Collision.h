// What a solid contact report tells each side: the other collider, its object, and where and
// along which direction they touch.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;

struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<GameObject> gameObject;  // the other collider's object
  Vec3 point;                  // world-space contact point (the deepest one of the pair)
  Vec3 normal;                 // unit, pointing from the other collider towards this one
};

}  // namespace engine
