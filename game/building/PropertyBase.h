// A build site: the placeholder of an establishment the player has not bought yet. The player
// pays cash into it; at zero it records itself as built and turns into its establishment.
#pragma once

#include "engine/core/GameObject.h"
#include "game/core/GameTypes.h"

namespace engine {
class Text;
}

namespace fairground {

class PropertyBase : public engine::Component {
 public:
  PropertyType propertyType = PropertyType::JoystickArcade;
  engine::Ref<engine::GameObject> completeProperty;
  // Where the player stands to pay; content names it (a site without one uses its last child).
  engine::Ref<engine::GameObject> payPoint;
  float buildCost = 0;
  float buildCostTemp = 0;
  engine::Ref<engine::GameObject> instantiatedCanvasObj;
  engine::Ref<engine::Text> costRemainingText;
  int enumNumber = 0;
  bool unlockThis = false;
  engine::RoutineId statusCanvasRoutine = 0;
  float scaleX = 1, scaleY = 1, scaleZ = 1;

  void OnEnable() override;
  void PropertybaseMainFunc();
  void CheckBuildStatus();
  engine::Routine DecidingCanvasProperties();
  void InstantiatingCanvas();
  // The pay point the avatar's distance is measured to; null for a site with no children.
  engine::GameObject* PayPoint() const;
};

}  // namespace fairground
