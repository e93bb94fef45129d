// Reaches an avatar's hands and feet for given targets and turns its head to a look target, in
// the animation controller's inverse-kinematics pass. The goals it sets are read by whatever
// poses the avatar's limbs (the front end draws them).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Animator;
}

namespace fairground {

class IKControlTPS : public engine::Component {
 public:
  // One limb's goal as the IK pass left it.
  struct Goal {
    float positionWeight = 0, rotationWeight = 0;
    engine::Vec3 position;
    engine::Quat rotation;
  };

  engine::Ref<engine::Animator> animator;
  bool ikActive = false;
  bool In_Update = false;
  engine::Ref<engine::GameObject> rightHandObj, LeftHandObj, rightFootObj, LeftFootObj;
  engine::Ref<engine::GameObject> lookObj;
  bool Is_DistanceBasedWeight = false;
  engine::Ref<engine::GameObject> CubeSpine;

  Goal rightHand, leftHand, rightFoot, leftFoot;
  float lookAtWeight = 0;
  engine::Vec3 lookAtPosition;

  void set_lookAt_target(engine::Ref<engine::GameObject> target) { lookObj = std::move(target); }

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;

 private:
  static void Reach(Goal& goal, const engine::GameObject& target, float positionWeight,
                    float rotationWeight);
};

}  // namespace fairground
