// The tween engine: moves, scales, turns and fades things over time for the game's menus,
// panels, cash bricks and level-up effects. It steps every running tween once per frame after
// LateUpdate, on scaled frame time unless a tween asks for unscaled time.
//
// Rules the game relies on:
// - A tween made during a frame first moves in the next frame's tween pass, so it ends exactly
//   `delay + seconds` of clock time after it was made (like Wait in routines).
// - Start values (position, scale, rotation, alpha) are read when the tween starts, after its
//   delay; the end value is applied exactly on the last frame.
// - Tweens belong to an owner object, held weakly: a destroyed owner drops its tweens silently
//   (no completion); CancelAll stops them. Tweens without an owner belong to the scene that was
//   loaded when they were made. Unloading a scene drops every tween that belongs to it.
// - Callbacks may start and cancel tweens (new ones start moving next frame).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenSystem final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;

  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // World position.
  TweenHandle Move(GameObject& target, Vec3 to, float seconds);
  TweenHandle MoveLocal(GameObject& target, Vec3 to, float seconds);
  // Local scale.
  TweenHandle Scale(GameObject& target, Vec3 to, float seconds);
  // Turns the object by `degrees` about the world `axis` through its own position.
  TweenHandle RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds);
  // Fades from get() (read at start) to `to` through set(); `owner` is what cancels it.
  TweenHandle Alpha(GameObject& owner, std::function<float()> get, std::function<void(float)> set,
                    float to, float seconds);
  // `onUpdate` gets the value every frame the tween moves. A null owner ties the tween to the
  // loaded scene instead.
  TweenHandle Value(GameObject* owner, float from, float to, float seconds,
                    std::function<void(float)> onUpdate);
  TweenHandle Value(GameObject* owner, Vec3 from, Vec3 to, float seconds,
                    std::function<void(Vec3)> onUpdate);

  // Stops every tween owned by `owner`, without completion. Cost: O(running tweens).
  void CancelAll(const GameObject& owner);
  // Cost: O(running tweens).
  bool IsTweening(const GameObject& owner) const;
  std::size_t runningCount() const;

  // Cost: O(running tweens) per frame: an ease evaluation, one value write and the callbacks.
  void Step(float dt) override;
  void OnSceneUnloading(Scene& scene) override;

 private:
  friend class TweenHandle;

  enum class Kind { Move, MoveLocal, Scale, Rotate, Float, Alpha, Vector };

  struct State {
    std::uint64_t id = 0;
    Kind kind = Kind::Float;
    bool owned = false;
    bool started = false;
    bool dead = false;
    bool ignoreTimeScale = false;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    int loops = 1;
    Ref<GameObject> owner;
    const Scene* homeScene = nullptr;  // unowned tweens only
    std::uint64_t bornFrame = 0;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // since creation, delay included
    Vec3 from, to;       // floats use x
    Vec3 axis;
    float degrees = 0;
    Quat startRotation;
    std::function<float()> get;
    std::function<void(float)> setFloat;
    std::function<void(Vec3)> setVec3;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
  };

  TweenHandle Add(State state, GameObject* owner, float seconds);
  State* Find(std::uint64_t id);
  const State* Find(std::uint64_t id) const;
  void Advance(State& s, float dt);
  void CaptureStart(State& s);
  float Apply(State& s, float eased);
  void Compact();

  Engine* engine_;
  std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
  // Both sorted by id. Tweens made during the pass wait in pending_ so that running callbacks
  // never see the main list move under them.
  std::vector<State> tweens_;
  std::vector<State> pending_;
  std::uint64_t nextId_ = 1;
  bool stepping_ = false;
};

}  // namespace engine
