// Aims the notes of the HUD cash burst at the HUD cash box: on each activation it collects the
// movers of the burst template's notes and points them at the cash target; a button bound in
// the scene can then switch them all on.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace fairground {

class MoveSimpleUIElement;

class CashAnimScript : public engine::Component {
 public:
  // Not cleared between activations: each one appends the notes again.
  std::vector<engine::Ref<MoveSimpleUIElement>> scripts;

  void OnEnable() override;
  void EnableScripts();
  bool CallOperation(std::string_view name, bool probeOnly) override;
};

}  // namespace fairground
