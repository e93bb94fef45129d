// Keeps a build site locked while trees stand on it, and releases it once they are cut.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class TreeClass;

class TreeExistenceChecker : public engine::Component {
 public:
  // Set by the player's detector once the avatar has stood on the site.
  bool checkTreeNow = false;
  bool treeExists = false;
  // The site has been released.
  bool once = false;
  // The trees that have touched the site's volume, each once.
  std::vector<engine::Ref<TreeClass>> treesPresent;
  bool stillTrees = false;

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace fairground
