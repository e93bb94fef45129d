/*
 * On activation, gathers the movers of the shared cash burst and gives them one end position;
 * EnableScripts, which CallOperation can run by name, then switches them on.
 */
#include "game/cash/CashAnimScript.h"

#include "game/core/ReferenceManager.h"
#include "game/ui/MoveSimpleUIElement.h"

namespace fairground {

void CashAnimScript::OnEnable() {
  ReferenceManager* refs = ReferenceManager::Instance();
  // Without the manager or its burst template, nothing is added to the list.
  if (!refs || !refs->CashAnimObject) return;
  for (engine::GameObject* note : refs->CashAnimObject->children())
    if (auto* mover = note->GetComponent<MoveSimpleUIElement>()) {
      scripts.emplace_back(mover);
      mover->endPos = refs->cashEndPos;
    }
}

void CashAnimScript::EnableScripts() {
  for (const auto& mover : scripts)
    if (mover) mover->SetEnabled(true);
}

bool CashAnimScript::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<CashAnimScript> ops[] = {
      {"EnableScripts", &CashAnimScript::EnableScripts}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
