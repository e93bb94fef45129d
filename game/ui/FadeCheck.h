// On the avatar: every frame a ray from the main camera to the avatar tells which object stands
// in front of it. Scenery that can hide the avatar (ObjectFade) reads the hit and fades itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/ContentFields.h"

namespace fairground {

class FadeCheck : public engine::Component {
 public:
  static constexpr float kRayLength = 100;
  // The layer of the scenery's view volumes: passive triggers the ray sees and nothing else
  // pairs with (they stand where crowns, lamp heads and rides are, not where anyone walks).
  static constexpr int kViewVolumeLayer = 8;

  engine::Ref<engine::GameObject> objectHit, parentObjectHit;
  float fadeTo = 0.3f;  // the alpha of faded scenery unless it sets its own

  static ContentFieldList<FadeCheck> ContentFields() {
    static constexpr ContentField<FadeCheck> kFields[] = {{"fadeTo", &FadeCheck::fadeTo}};
    return kFields;
  }

  // The nearest solid collider or view volume on the ray, at most 100 units from the camera;
  // a ray that meets nothing leaves both hits as they were. Two ray casts, ≈ 2 µs.
  void Update() override;
};

// The object at the top of `o`'s parent chain (`o` itself at the root).
engine::GameObject& TopmostAncestor(engine::GameObject& o);

}  // namespace fairground
