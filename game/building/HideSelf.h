// A hint or effect that shows for a while each time it is switched on, then switches itself off.
#pragma once

#include "engine/core/Component.h"
#include "game/core/ContentFields.h"

namespace fairground {

class HideSelf : public engine::Component {
 public:
  float waitingTimeToHide = 4;  // seconds shown

  static ContentFieldList<HideSelf> ContentFields() {
    static constexpr ContentField<HideSelf> kFields[] = {
        {"waitingTimeToHide", &HideSelf::waitingTimeToHide}};
    return kFields;
  }

  void OnEnable() override;

 private:
  engine::Routine HideAfterWait();
};

}  // namespace fairground
