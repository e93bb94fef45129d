// A weak handle to one running tween: configure it right after creation by chaining
// (SetEase, SetDelay, SetLoops, OnUpdate, OnComplete), cancel it later. It holds only an id, so
// it stays safe to use after the tween ended or the engine went away: calls then do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

class TweenSystem;

enum class LoopType {
  Restart,   // every play runs from the start value to the end value
  PingPong,  // plays alternate direction: there, back, there, ...
};

class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle SetEase(Ease ease);
  // An unknown name logs an error and keeps the tween linear.
  TweenHandle SetEase(std::string_view name);
  // Seconds from creation before the tween starts and captures its start value. Only has an
  // effect before the tween has started.
  TweenHandle SetDelay(float seconds);
  // `count` plays of the duration in all, -1 for ever; with PingPong each leg is one play, so
  // 2 goes there and back. Completion with -1 never comes.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart);
  // Called every frame the tween moves, after its value is applied (also on the last frame).
  // Float tweens (Value, Alpha) pass their current value, the others their eased progress.
  TweenHandle OnUpdate(std::function<void(float)> onUpdate);
  // Called once, after the final update, when every play is done; not on cancel or when the
  // owner is destroyed. It may start and cancel tweens.
  TweenHandle OnComplete(std::function<void()> onComplete);
  // Runs on unscaled frame time (menus that stay alive while the game is paused).
  TweenHandle SetIgnoreTimeScale(bool ignore = true);
  // Stops the tween where it is, without completion.
  void Cancel();

  // Still running (or waiting out its delay).
  bool IsActive() const;
  std::uint64_t id() const { return id_; }

 private:
  friend class TweenSystem;
  TweenHandle(TweenSystem* system, std::weak_ptr<const int> life, std::uint64_t id)
      : system_(system), life_(std::move(life)), id_(id) {}
  TweenSystem* system() const { return life_.expired() ? nullptr : system_; }

  TweenSystem* system_ = nullptr;
  std::weak_ptr<const int> life_;  // the system's life token
  std::uint64_t id_ = 0;
};

}  // namespace engine
