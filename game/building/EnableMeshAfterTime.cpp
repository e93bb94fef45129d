/*
 * Each activation switches the mesh renderer off and starts a routine that switches it back on
 * after kHiddenFor seconds; with no renderer, no routine starts.
 */
#include "game/building/EnableMeshAfterTime.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace fairground {

void EnableMeshAfterTime::OnEnable() {
  auto* mesh = gameObject().GetComponent<engine::MeshRenderer>();
  if (!mesh) return;
  mesh->SetEnabled(false);
  StartCoroutine(ShowMeshLater());
}

engine::Routine EnableMeshAfterTime::ShowMeshLater() {
  co_await engine::Wait(kHiddenFor);
  if (auto* mesh = gameObject().GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(true);
}

}  // namespace fairground
