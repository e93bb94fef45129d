// Turns a part about its own y at a steady speed.
#pragma once

#include "engine/core/Component.h"
#include "game/core/ContentFields.h"

namespace fairground {

class Rotator : public engine::Component {
 public:
  float RotationSpeed = 70;  // degrees per second

  static ContentFieldList<Rotator> ContentFields() {
    static constexpr ContentField<Rotator> kFields[] = {{"RotationSpeed", &Rotator::RotationSpeed}};
    return kFields;
  }

  void Update() override;
};

}  // namespace fairground
