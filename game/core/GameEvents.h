// Moments of play the game tells whoever drives it (the runner prints them, tests read them):
// one listener on the engine, kept across scenes, fed JSON records such as
// {"event": "ride", "establishment": ..., "what": "start", "visitors": 3}.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"

namespace fairground {

class GameEvents final : public engine::EngineSystem {
 public:
  static constexpr engine::SystemPhase kPhase = engine::SystemPhase::Tweens;
  explicit GameEvents(engine::Engine&) {}
  void Step(float) override {}

  std::function<void(const nlohmann::json&)> listener;

  // Nothing is made when nobody listens.
  static void Tell(engine::Engine& engine, const std::function<nlohmann::json()>& make) {
    if (auto* events = engine.FindSystem<GameEvents>(); events && events->listener)
      events->listener(make());
  }
};

}  // namespace fairground
