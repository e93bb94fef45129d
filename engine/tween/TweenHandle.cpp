// Handle calls look their tween up by id (binary search), so a stale handle is a no-op.
#include "engine/tween/TweenHandle.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

// The curve is read afresh on each step, so changing it halfway takes effect at once and can make
// the value jump.
TweenHandle TweenHandle::SetEase(Ease ease) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) s->ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetEase(std::string_view name) {
  std::optional<Ease> ease = EaseFromName(name);
  if (!ease) Log::Error("Tween: unknown ease '" + std::string(name) + "', using linear");
  return SetEase(ease.value_or(Ease::Linear));
}

// The delay is compared with time since creation, not since this call: setting 2 s when 1.5 s have
// passed leaves 0.5 s to wait. Negative, NaN and infinite values become 0.
TweenHandle TweenHandle::SetDelay(float seconds) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_); s && !s->started)
      s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) {
      // Any negative count becomes -1, for ever. A 0 is stored as it is, and Advance plays it
      // once.
      s->loops = count < 0 ? -1 : count;
      s->loopType = type;
    }
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void(float)> onUpdate) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) s->onUpdate = std::move(onUpdate);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> onComplete) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) s->onComplete = std::move(onComplete);
  return *this;
}

TweenHandle TweenHandle::SetIgnoreTimeScale(bool ignore) {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) s->ignoreTimeScale = ignore;
  return *this;
}

// Marks the entry instead of erasing it, because Step may be holding a reference to it when a
// callback cancels. Find skips dead entries, so the handle goes inert at once.
void TweenHandle::Cancel() {
  if (TweenSystem* sys = system())
    if (auto* s = sys->Find(id_)) s->dead = true;
}

bool TweenHandle::IsActive() const {
  TweenSystem* sys = system();
  return sys && sys->Find(id_) != nullptr;
}

}  // namespace engine
