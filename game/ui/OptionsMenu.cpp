/*
 * Connects the two option controls with the stored settings. Awake first loads each control from
 * the settings and draws its state, then adds a listener that stores changes and redraws. Either
 * control may be absent without affecting the other.
 */
#include "game/ui/OptionsMenu.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameSettings.h"

namespace fairground {

void OptionsMenu::Awake() {
  engine::Ref<OptionsMenu> self(this);
  if (volume) {
    // Set without notifying, so that showing the stored value does not count as a change by the
    // player.
    volume->SetValueWithoutNotify(settings::Volume(engine()));
    ShowVolume(volume->normalizedValue());
    volume->onValueChanged.AddListener([self](float v) {
      if (!self) return;
      settings::SetVolume(self->engine(), v);
      // The raw slider value is stored, but the bar needs a 0 to 1 fraction: on a slider from 0 to
      // 10, a value of 5 fills half.
      if (self->volume) self->ShowVolume(self->volume->normalizedValue());
    });
  }
  if (vibration) {
    vibration->SetIsOnWithoutNotify(settings::Vibration(engine()));
    ShowVibration(vibration->isOn());
    vibration->onValueChanged.AddListener([self](bool on) {
      if (!self) return;
      settings::SetVibration(self->engine(), on);
      self->ShowVibration(on);
    });
  }
}

void OptionsMenu::ShowVolume(float t) {
  if (volumeFill) volumeFill->SetFillAmount(t);
  if (volumeKnob)
    if (auto* rect = volumeKnob->GetComponent<engine::RectTransform>()) {
      // Equal left and right anchors pin the knob to a fraction of its parent's width, so 0.25
      // puts it a quarter along at any track size.
      rect->anchorMin.x = t;
      rect->anchorMax.x = t;
    }
}

void OptionsMenu::ShowVibration(bool on) {
  if (vibrationMark) vibrationMark->SetActive(on);
}

}  // namespace fairground
