// Timing is read off the clock when asked instead of ticked, so idle and playing effects cost
// nothing per frame.
#include "engine/render/ParticleEffect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

ParticleEffect::ParticleEffect(std::string name, float seconds, bool loop)
    : effectName(std::move(name)), duration(seconds), looping(loop) {}

ParticleEffect::ParticleEffect(const ParticleEffect& other)
    : Component(other),
      effectName(other.effectName),
      duration(other.duration),
      looping(other.looping),
      playOnEnable(other.playOnEnable),
      startColor(other.startColor) {}

// Scaled time: effects freeze with the game when the time scale is 0.
double ParticleEffect::Now() const { return engine().clock().time(); }

void ParticleEffect::Play() {
  if (!isActiveAndEnabled()) return;
  playing_ = true;
  startedAt_ = Now();
  ++playCount_;
}

void ParticleEffect::Stop() { playing_ = false; }

bool ParticleEffect::isPlaying() const {
  if (!playing_) return false;
  return looping || Now() - startedAt_ < static_cast<double>(duration);
}

float ParticleEffect::time() const {
  if (!isPlaying()) return 0;
  const double elapsed = Now() - startedAt_;
  if (looping && duration > 0) return static_cast<float>(std::fmod(elapsed, double(duration)));
  return static_cast<float>(elapsed);
}

void ParticleEffect::OnEnable() {
  engine().GetSystem<RenderRegistry>().Add(*this);
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
  playing_ = false;
  if (auto* registry = engine().FindSystem<RenderRegistry>()) registry->Remove(*this);
}

}  // namespace engine
