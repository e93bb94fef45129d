// The cash burst of a cut: a handful of notes pop out of the tree's foot to spots around it,
// then swirl into the avatar. Purely visual; the tree pays the cash itself.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class CashSpawnerForTree : public engine::Component {
 public:
  static constexpr int kFewestNotes = 8;
  static constexpr int kMostNotes = 13;
  static constexpr float kLifetime = 3.5f;

  // Landing spots: markers around the spawner, taken while active.
  std::vector<engine::Ref<engine::GameObject>> emptyPositions;
  std::vector<int> tempCountList;
  int itemsToShow = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void SpawnNow();
  void DestroyAfter();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void MarkersOff();
};

}  // namespace fairground
