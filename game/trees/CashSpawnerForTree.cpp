/*
 * Enabling the spawner draws a number of notes, gives each a random free marker as its landing
 * spot and creates it from the template held by ReferenceManager. A marker's active flag is the
 * only record that it is taken, so the markers are switched off before a burst and again when the
 * spawner is disabled or destroyed. The spawner lives 3.5 s, longer than the 2 s of its notes.
 */
#include "game/trees/CashSpawnerForTree.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/ReferenceManager.h"
#include "game/trees/CashObjTreeEffect.h"

namespace fairground {

void CashSpawnerForTree::OnEnable() {
  SpawnNow();
  Invoke(&CashSpawnerForTree::DestroyAfter, kLifetime);
}

void CashSpawnerForTree::OnDisable() { MarkersOff(); }

void CashSpawnerForTree::OnDestroy() { MarkersOff(); }

void CashSpawnerForTree::MarkersOff() {
  for (const auto& marker : emptyPositions)
    if (marker) marker->SetActive(false);
}

void CashSpawnerForTree::SpawnNow() {
  MarkersOff();
  tempCountList.clear();
  itemsToShow = 0;
  auto& rng = engine().random();
  int notes = rng.Range(kFewestNotes, kMostNotes + 1);
  // Each note needs a spot of its own: a template with fewer spots gets fewer notes.
  std::vector<std::size_t> spots;
  for (std::size_t i = 0; i < emptyPositions.size(); ++i)
    if (emptyPositions[i]) spots.push_back(i);
  // This limit also lets the loop below end, since it draws again whenever it hits a taken marker:
  // 13 notes drawn with 10 spots become 10.
  notes = std::min(notes, static_cast<int>(spots.size()));

  auto* refs = ReferenceManager::Instance();
  const engine::GameObject* noteTemplate = refs ? refs->cashSpawnForTree.get() : nullptr;
  while (itemsToShow < notes) {
    const auto pick = static_cast<std::size_t>(rng.Range(0, static_cast<int>(spots.size())));
    engine::GameObject& marker = *emptyPositions[spots[pick]];
    if (marker.activeSelf()) continue;
    marker.SetActive(true);
    marker.transform().Rotate({0, static_cast<float>(rng.Range(0, 360)), 0});
    if (noteTemplate) {
      engine::GameObject& note = engine().Instantiate(*noteTemplate, transform().position(),
                                                      noteTemplate->transform().localRotation());
      // Set after the note is created, which is early enough because the note first reads endPos1
      // in its Update.
      if (auto* effect = note.GetComponent<CashObjTreeEffect>()) effect->endPos1 = &marker;
    }
    ++itemsToShow;
  }
}

void CashSpawnerForTree::DestroyAfter() { engine().Destroy(gameObject()); }

bool CashSpawnerForTree::CallOperation(std::string_view name, bool probeOnly) {
  static constexpr engine::NamedOperation<CashSpawnerForTree> kOps[] = {
      {"SpawnNow", &CashSpawnerForTree::SpawnNow},
      {"DestroyAfter", &CashSpawnerForTree::DestroyAfter},
  };
  return engine::DispatchOperation(this, name, kOps, probeOnly);
}

}  // namespace fairground
