/*
 * Puts copies of two templates under each anchor when PlaceNow is called, directly or by its name
 * through CallOperation. Null anchors and templates are skipped, so three anchors with both
 * templates set give six copies.
 */
#include "game/building/PlacingObjectsEditor.h"

#include "engine/core/Engine.h"

namespace fairground {

void PlacingObjectsEditor::PlaceNow() {
  for (const auto& anchor : objTransforms) {
    if (!anchor) continue;
    for (const auto& original : {obj1, obj2}) {
      if (!original) continue;
      engine::GameObject& copy = engine().Instantiate(*original, anchor.get());
      copy.SetName(original->name());
      // Only the position is set here; rotation and scale stay as Instantiate leaves them.
      copy.transform().SetPosition(anchor->transform().position());
    }
  }
}

bool PlacingObjectsEditor::CallOperation(std::string_view name, bool probeOnly) {
  static constexpr engine::NamedOperation<PlacingObjectsEditor> kOps[] = {
      {"PlaceNow", &PlacingObjectsEditor::PlaceNow}};
  return engine::DispatchOperation(this, name, kOps, probeOnly);
}

}  // namespace fairground
