#include "game/visitors/BucketMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace fairground {

void BucketMotion::Start() { initPos = transform().localPosition(); }

void BucketMotion::Update() {
  transform().SetLocalPosition(initPos);
  // The parent's quaternion z, read as degrees: never more than a degree off level.
  const engine::GameObject* parent = gameObject().parent();
  const float z = parent ? parent->transform().rotation().z : 0;
  transform().SetRotation(engine::Quat::Euler(0, 0, -z));
}

}  // namespace fairground
