// A region of the park's trees: every 10 s it brings felled trees back at full stage when few
// are left standing, but never while the avatar is inside the region.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class TreeRegionChecker : public engine::Component {
 public:
  static constexpr float kCheckInterval = 10;
  static constexpr int kMostStandingForRegrowth = 3;
  static constexpr float kRegrowthShare = 0.6f;

  // Filled by the trees themselves when they activate.
  std::vector<engine::Ref<engine::GameObject>> treeList;
  engine::Ref<engine::GameObject> tempPlayer;
  std::vector<int> nonActiveTreesIndex;
  int rand = 0;

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Regrowth: up to ceil(0.6 × trees) felled trees, picked at random.
  void activeTrees();
  // A random index into treeList of a felled tree, or -1 when none is felled.
  int selectRandomNumbers();
  // How many regrowth picks a region of `trees` trees makes.
  static int RegrowthPicks(std::size_t trees);
  // The avatar is inside the region.
  bool PlayerInside() const;
  // Trees of the region standing in the park now: what the regrowth check weighs.
  int StandingCount() const;

 private:
  engine::Routine RegionCheck();
};

}  // namespace fairground
