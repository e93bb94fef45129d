// Turns the Millenium Wheel while its ride runs and the tank has fuel; a wheel that becomes
// active stops two seconds later, so it never keeps turning from an earlier ride.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/ContentFields.h"

namespace fairground {

class EstablishmentCustomerHandler;
class RideProgress;

class FerrisWheel_Rotation : public engine::Component {
 public:
  float speed = 12;  // degrees per second about the wheel's local z
  engine::Ref<RideProgress> rpProgress;
  engine::Ref<EstablishmentCustomerHandler> ech;  // found among the parents on the first frame

  static ContentFieldList<FerrisWheel_Rotation> ContentFields() {
    static constexpr ContentField<FerrisWheel_Rotation> kFields[] = {
        {"speed", &FerrisWheel_Rotation::speed}};
    return kFields;
  }

  void OnEnable() override;
  void Start() override;
  void Update() override;

  void StopMiliniumAnimationForcefully();

  // Whether the wheel turns this frame.
  bool Turning() const;
};

}  // namespace fairground
