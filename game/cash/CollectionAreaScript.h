// The cash pile of a built establishment: the bricks its takings are laid out as, and the
// collection that moves the takings into the balance when the player walks onto it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace fairground {

class CollectionAreaScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> cashObjectsFromPile;

  void GetAndUpdateCashProduced();
};

}  // namespace fairground
