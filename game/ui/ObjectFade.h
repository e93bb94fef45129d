// Scenery that turns see-through while it hides the avatar from the camera: trees, lamps and
// tall establishments. It compares what the avatar's FadeCheck ray hit with itself (or its
// hierarchy) every frame and fades or restores its materials; `fadeType` says which renderers
// go with it.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/ContentFields.h"

namespace engine {
class MeshRenderer;
}

namespace fairground {

class FadeCheck;

enum class FadeType {
  Single = 0,    // this object's renderer, when the ray hits this object
  Whole = 1,     // the renderers up the parent chain, when the ray hits anything of the tree
  Parent = 2,    // this one's and its parent's, when the ray hits anything of the tree
  Multiple = 3,  // this one's and those of `otherObjects`, set again every frame while hit
};

class ObjectFade : public engine::Component {
 public:
  FadeType fadeType = FadeType::Single;
  bool customFade = false;
  float fadeTo = 0.3f;  // the alpha when customFade is set; FadeCheck's otherwise
  std::vector<engine::Ref<engine::GameObject>> otherObjects;
  bool checkParentObject = false;
  bool faded = false;
  engine::Ref<FadeCheck> fadeCheck;
  engine::Ref<engine::MeshRenderer> objectRenderer;
  engine::Ref<engine::GameObject> highestParent;

  static ContentFieldList<ObjectFade> ContentFields() {
    static constexpr ContentField<ObjectFade> kFields[] = {
        {"customFade", &ObjectFade::customFade},
        {"fadeTo", &ObjectFade::fadeTo},
        {"checkParentObject", &ObjectFade::checkParentObject}};
    return kFields;
  }

  void Start() override;
  void Update() override;

  // Every material of the renderer made see-through at the fade alpha, or solid at alpha 1.
  // A missing renderer is skipped.
  void FadeRenderer(engine::MeshRenderer* renderer) const;
  void RestoreRenderer(engine::MeshRenderer* renderer) const;
  // Whether `object`'s renderer is one this fader fades.
  bool Covers(const engine::GameObject& object) const;
  // A renderer of this fader's whose material was swapped behind its back (an establishment's
  // tank ran dry or was refilled) takes the fader's state now: see-through while faded, else solid.
  void MatchState(engine::MeshRenderer& renderer) const;

 private:
  // The avatar's FadeCheck; the avatar is chosen a while after the park opens, so it is looked
  // for again until it is there.
  FadeCheck* FindFadeCheck();
  void UpdateSingle(bool hit);
  void UpdateParent(bool hit);
  void UpdateWhole(bool hit);
  void UpdateMultiple(bool hit);
  // Walks up from the parent while the next ancestor has a renderer, applying `apply` to each
  // visited object's renderer and to its direct children's.
  template <class Apply>
  void WalkWhole(Apply apply) const;
};

// "Single", "Whole", "Parent", "Multiple"; false for anything else.
bool FadeTypeFromName(std::string_view name, FadeType& out);

}  // namespace fairground
