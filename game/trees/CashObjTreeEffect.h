// One cash note of a tree's burst: it flies to its landing spot, circles up around the avatar
// for a moment and flies into it; gone after 2 s whatever it is doing.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/trees/FlightCurve.h"

namespace fairground {

class CashObjTreeEffect : public engine::Component {
 public:
  using Obj = engine::Ref<engine::GameObject>;

  static constexpr float kLifetime = 2;
  static constexpr float kCirclingTime = 0.3f;
  static constexpr float kCirclingRise = 4;  // units per second

  Obj target;
  float orbitDistance = 1;
  float orbitDegreesPerSec = 360;
  engine::Vec3 relativeDistance;
  bool once = true;
  bool rotate = false;
  float _passedTimeForRotation = 0;
  bool collect = true;
  bool collect2 = false;
  Obj endPos1;
  Obj endPos2;
  FlightCurve newCurve;
  float val = 0;
  float Max_Amplitude = 1;
  float timeToLerp = 0.5f;
  bool OneTime = true;
  engine::Vec3 Ini_Pos, Ini_Scale;
  engine::Quat Ini_Rot;
  float waitToStartTime = 0;
  engine::Vec3 initialScale;
  float passedTime = 0;

  void OnEnable() override;
  void Update() override;
  void LateUpdate() override;

  void Orbit();
  void DestroyIt();
  void WaitToStart();

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void RecordStartPose();
  void FlyToSpot(float dt);
  void FlyIntoAvatar(float dt);

  bool scaleTaken_ = false;
};

}  // namespace fairground
