// Moves a ride's part by the pass its animation controller is playing: the controller's clips
// carry only time and events (rideStart, RideEnd), and this turns the time of a pass into the
// swing of a boat, the drop of a tower's car or the spin of a gondola. Every pass starts and ends
// at rest, so a ride stopped at the end of a pass stands where it stood before the ride. It moves
// nothing while the controller is off (at rest, while the tank is empty).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/ContentFields.h"

namespace fairground {

class RideMotion : public engine::Component {
 public:
  std::string kind = "swing";  // "swing", "drop" or "spin"
  std::string axis = "x";      // the part's own axis it swings or spins about: "x", "y" or "z"
  float amplitude = 40;        // degrees for a swing, metres of rise for a drop
  int turns = 1;               // whole turns per pass of a spin

  static ContentFieldList<RideMotion> ContentFields() {
    static constexpr ContentField<RideMotion> kFields[] = {{"kind", &RideMotion::kind},
                                                           {"axis", &RideMotion::axis},
                                                           {"amplitude", &RideMotion::amplitude},
                                                           {"turns", &RideMotion::turns}};
    return kFields;
  }

  struct Pose {
    engine::Vec3 localPosition{};
    engine::Quat localRotation{};
  };
  // The pose at `phase` (0..1) of a pass; phase 0 and 1 are rest (local zero).
  Pose PoseAt(float phase) const;

  void LateUpdate() override;
};

}  // namespace fairground
