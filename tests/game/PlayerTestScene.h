// The Game scene with a ground slab under the avatars and the chosen avatar switched on, for the
// player's scenario tests. Physics-step helpers run one fixed step per call.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/input/InputAxes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Preferences.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/MoveBehaviour.h"
#include "game/player/ObjectsDetector.h"
#include "tests/game/GameFixture.h"

namespace fairground::testing {

class PlayerScene : public GameFixture {
 protected:
  static constexpr double kStep = 0.02;

  // Boots at park level `level` with avatar `selectCh` (1 male) and waits until it plays.
  void BootPlaying(int level = 0, int selectCh = 0) {
    if (engine_) {  // a table of cases boots afresh each time
      Drop();
      std::filesystem::remove_all(dir_);
      std::filesystem::create_directories(dir_);
    }
    Boot([level](engine::Engine& e) { e.prefs().SetInt("levelNumber", level); });
    // Nothing is built here, so the first level assessment records level 0; the level asked
    // for is stored again before the avatar starts (2.5 s in).
    RunPastUnlock();
    prefs().SetInt("levelNumber", level);
    auto& ground = engine().CreateObject("Test Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {400, 1, 400};
    GameManager::Instance()->selectCh = selectCh;
    ASSERT_TRUE(RunUntil(400, [] { return ReferenceManager::Instance()->player.get(); }));
    RunFor(0.5);  // settle on the ground
  }

  // One frame holding exactly one physics step.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      engine().Step(kStep);
      wallClock_.Advance(kStep);
    }
  }
  void Joystick(engine::Vec2 axes) { engine().GetSystem<engine::InputAxes>().SetAxes(axes); }

  engine::GameObject& avatar() { return *ReferenceManager::Instance()->player; }
  BasicBehaviour& basic() { return *avatar().GetComponent<BasicBehaviour>(); }
  MoveBehaviour& move() { return *avatar().GetComponent<MoveBehaviour>(); }
  engine::Animator& anim() { return *avatar().GetComponent<engine::Animator>(); }
  ObjectsDetector& detector() { return *avatar().GetComponentInChildren<ObjectsDetector>(); }
  EconomyManager& economy() { return *EconomyManager::Instance(); }
  UIManager& ui() { return *UIManager::Instance(); }
  float yaw() { return avatar().transform().eulerAngles().y; }
  engine::Vec3 flatVelocity() {
    engine::Vec3 v = avatar().GetComponent<engine::Rigidbody>()->velocity();
    return {v.x, 0, v.z};
  }
  void PlaceAvatar(engine::Vec3 at) {
    avatar().transform().SetPosition(at);
    auto* body = avatar().GetComponent<engine::Rigidbody>();
    body->SetVelocity({});
  }
};

}  // namespace fairground::testing
