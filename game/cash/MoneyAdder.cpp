/*
 * Pointer events only set ClickBool; Update turns it into one onClick call per frame.
 */
#include "game/cash/MoneyAdder.h"

#include "engine/ui/Button.h"

namespace fairground {

void MoneyAdder::Awake() {
  if (!Button) Button = gameObject().GetComponent<engine::Button>();
}

void MoneyAdder::Update() {
  if (ClickBool && Button) Button->onClick.Invoke();
}

}  // namespace fairground
