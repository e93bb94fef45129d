// A flying cash brick: it lifts along an arc from where it was made to its target (a pile slot,
// or a point in front of the camera under the HUD cash box) in a set time, then disappears.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}

namespace fairground {

// Height offset along the flight, by progress 0..1: keys joined by smooth steps.
struct CashCurve {
  std::vector<std::pair<float, float>> keys{{0, 0}, {0.5f, 1}, {1, 0}};
  float Evaluate(float t) const;
};

class CashObjMover : public engine::Component {
 public:
  // A brick is gone this long after it was sent, whether or not it arrived.
  static constexpr float kLifetime = 3;

  bool collect = true;
  engine::Ref<engine::GameObject> endPos;  // when set, the brick also turns to its rotation
  engine::Vec3 endPosVector{};
  CashCurve newCurve;
  float val = 0;
  float Max_Amplitude = 1;
  float timeToLerp = 0.45f;
  bool OneTime = false;
  engine::Vec3 Ini_Pos{};
  engine::Quat Ini_Rot{};
  float waitToStartTime = 0;
  engine::Ref<engine::AudioSource> cashAudioSource;

  void OnEnable() override;
  void Update() override;

  engine::Routine WaitToStart();
  void DestroyAutoRoutine();
  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  bool arrived_ = false;
  bool destroyed_ = false;
};

}  // namespace fairground
