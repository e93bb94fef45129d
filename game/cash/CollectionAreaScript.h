// The cash pile of a built establishment: the bricks its takings are laid out as, and the
// collection that moves the takings into the balance when the player walks onto it.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace fairground {

class DonePropertyHandler;

class CollectionAreaScript : public engine::Component {
 public:
  static constexpr float kRearmSeconds = 3;

  engine::Ref<engine::GameObject> glowParticles;
  engine::Ref<engine::GameObject> cashPileParent;
  std::vector<engine::Ref<engine::GameObject>> cashObjectsFromPile;
  // Screen-space offset from the HUD cash box; z is how far in front of the camera bricks end.
  engine::Vec3 cashBoxOffSet{0, 0, 4};
  engine::Ref<engine::GameObject> cash3DObjectforUI;
  engine::Ref<DonePropertyHandler> parentHandler;
  int activeCashObjectsCount = 0;
  bool once = true;
  float cashHolding = 0;
  std::vector<engine::Ref<engine::GameObject>> activeObjects;
  int instantitateObjCount = 0;  // not read
  int a = 0;

  void Awake() override;

  void GetAndUpdateCashProduced();
  // Bricks lying on the pile now; changes nothing.
  int ActiveBrickCount() const;
  // The same count, kept in `a`, and the glow switched on while any brick lies there.
  int GetActiveObjectsCount();
  void SpawnCashObjects();
  engine::Routine UpdateCurrnecy(engine::Ref<engine::Text> textElement, int startReward,
                                 int endReward, bool addPlus, bool addDollarSign);
  static void setAnimatiionText(engine::Text* textElement, int amount, bool addplus,
                                bool addDollarSign);
  engine::Routine TurnOnFunctionalityBack();

  // Where bricks flying to the HUD end: the cash box seen through the player camera.
  engine::Vec3 HudCashTarget() const;
};

}  // namespace fairground
