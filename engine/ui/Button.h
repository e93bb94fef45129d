// A button: HUD and panel buttons (refill, upgrade, claim, close, watch-an-advert). A tap that goes
// down and comes up on it calls its onClick listeners, unless it does not take taps right now.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable {
 public:
  // Listeners are copied with the button. A listener capturing a raw pointer still points at the
  // original after Instantiate; capture a Ref (remapped into the copy) or use
  // AddOperationListener.
  UiEvent<> onClick;

  // Calls `operation` by name on `target` (CallOperation) when clicked, while the target lives.
  // The target is held by Ref, so a copied template calls its own copy of the target. Returns
  // the listener id.
  int AddOperationListener(Component& target, std::string operation);

  // A tap: runs onClick if the button takes taps now (IsInteractable). Returns whether it ran.
  // onClick.Invoke() itself runs the listeners unconditionally.
  bool Click();

  void OnPointerClick(const PointerEvent&) override { Click(); }
};

}  // namespace engine
