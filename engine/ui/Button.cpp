/*
 * Runs a button's click listeners when it is interactable, and adds listeners that call a
 * component's operation by name.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

int Button::AddOperationListener(Component& target, std::string operation) {
  // The probe only warns: the listener is added anyway, and the name is looked up again at each
  // click.
  if (!target.CallOperation(operation, /*probeOnly=*/true))
    Log::Warning("Button '" + gameObject().name() + "': '" + target.gameObject().name() +
                 "' has no operation '" + operation + "'");
  return onClick.AddListener([target = Ref<Component>(&target), op = std::move(operation)] {
    if (target) target->CallOperation(op);
  });
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

}  // namespace engine
