// A level-design aid: puts a copy of each of two templates at every anchor, for dressing rows of
// decoration sites. Bound to a button of the level tools; nothing in the game calls it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class PlacingObjectsEditor : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> objTransforms;  // the anchors
  engine::Ref<engine::GameObject> obj1, obj2;                  // the templates

  // For each anchor: one copy of obj1 and one of obj2, named after their template, under the
  // anchor and at its position.
  void PlaceNow();

  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
