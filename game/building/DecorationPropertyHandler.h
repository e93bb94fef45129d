// A decoration's build site (a lamp, a flower pot, a bench, a wall piece or the park gate). The
// player pays into it like a build site; once it is paid in full it records itself as built,
// shows its decoration at once and goes away 1.2 s later. A decoration does nothing once built.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "game/core/GameTypes.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace fairground {

class DecorationPropertyHandler : public engine::Component {
 public:
  static constexpr float kCloseDelay = 1.2f;  // from the last payment to the site going away
  static constexpr float kPanelDelay = 0.1f;  // from activation to the cost panel

  engine::Ref<engine::AudioSource> decorationCreation;
  engine::AudioClipPtr decortionSound;
  engine::Ref<engine::GameObject> specificObject;  // the decoration, shown once built
  DecorType decorType = DecorType::Lamp;
  float buildCost = 0;      // cash still to pay; lowered by the interaction detector
  float buildCostTemp = 0;  // the full cost
  engine::Ref<engine::GameObject> instantiatedCanvasObj;
  engine::Ref<engine::Text> costRemainingText;
  int enumNumber = 0;
  int levelNo = 0;  // kept for the scene's authors; nothing reads it
  engine::RoutineId statusCanvasRoutine = 0;

  // Built or not, from the entry under the site's name.
  void OnEnable() override;
  // After every payment: completes the site at 0 or below, else refreshes its cost text.
  void CheckBuildStatus();
  engine::Routine DecidingCanvasProperties();
  void InstantiatingCanvas();
  engine::Routine CloseAfterDelay();

  bool Built() const;
  // The analytics event of a built decoration of this kind; null for a kind outside the five.
  static const char* CreatedEvent(DecorType type);
};

}  // namespace fairground
