// Tag tests of the tree components' trigger callbacks: a body counts by the tag (game/core/
// GameTags.h) of the collider's object or of the body that collider moves with (the avatar's
// colliders sit on its children).
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTags.h"

namespace fairground {

// The object tagged `tag` that `other` belongs to, or null.
inline engine::GameObject* TaggedBody(const engine::Collider& other, std::string_view tag) {
  engine::GameObject& self = other.gameObject();
  if (self.CompareTag(tag)) return &self;
  if (engine::Rigidbody* rb = other.attachedRigidbody(); rb && rb->gameObject().CompareTag(tag))
    return &rb->gameObject();
  return nullptr;
}

}  // namespace fairground
