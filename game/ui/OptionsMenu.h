// The options of the main menu: the volume slider sets the master volume and the vibration
// toggle switches haptics, both stored at once (GameSettings). It shows the stored options when
// the menu opens and keeps the slider's bar and the toggle's tick in step with them.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Slider;
class Toggle;
}  // namespace engine

namespace fairground {

class OptionsMenu : public engine::Component {
 public:
  engine::Ref<engine::Slider> volume;
  engine::Ref<engine::Image> volumeFill;       // a horizontal fill: the slider's value
  engine::Ref<engine::GameObject> volumeKnob;  // sits at the value along the track
  engine::Ref<engine::Toggle> vibration;
  engine::Ref<engine::GameObject> vibrationMark;  // shown while vibration is on

  void Awake() override;

 private:
  void ShowVolume(float value);
  void ShowVibration(bool on);
};

}  // namespace fairground
