// Forwards to the TweenSystem of the object's engine, so tests running several engines get
// their tweens stepped by the right one.
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {

// The system is looked up through the object's scene on each call and never cached here.
TweenSystem& SystemOf(const GameObject& object) {
  return object.scene().engine().GetSystem<TweenSystem>();
}

// Null when no engine is current, after logging the error. Both ownerless Value overloads turn
// that into an empty handle instead of dereferencing it.
TweenSystem* CurrentSystem() {
  Engine* engine = Engine::Current();
  if (!engine) Log::Error("Tween::Value without an owner needs a running engine");
  return engine ? &engine->GetSystem<TweenSystem>() : nullptr;
}

}  // namespace

TweenHandle Tween::Move(GameObject& target, Vec3 to, float seconds) {
  return SystemOf(target).Move(target, to, seconds);
}

TweenHandle Tween::MoveLocal(GameObject& target, Vec3 to, float seconds) {
  return SystemOf(target).MoveLocal(target, to, seconds);
}

TweenHandle Tween::Scale(GameObject& target, Vec3 to, float seconds) {
  return SystemOf(target).Scale(target, to, seconds);
}

TweenHandle Tween::RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds) {
  return SystemOf(target).RotateAround(target, axis, degrees, seconds);
}

// Neither callback runs here. The system stores both, calls `get` once when the delay is over and
// `set` on each step after that, so whatever they capture must stay usable until the tween ends.
TweenHandle Tween::Alpha(GameObject& owner, std::function<float()> get,
                         std::function<void(float)> set, float to, float seconds) {
  return SystemOf(owner).Alpha(owner, std::move(get), std::move(set), to, seconds);
}

TweenHandle Tween::Value(float from, float to, float seconds, std::function<void(float)> onUpdate) {
  TweenSystem* sys = CurrentSystem();
  // The null owner makes Add tie the tween to the active scene. Without an engine, the empty
  // handle has an expired life token, so chained calls such as SetEase do nothing.
  return sys ? sys->Value(nullptr, from, to, seconds, std::move(onUpdate)) : TweenHandle();
}

TweenHandle Tween::Value(GameObject& owner, float from, float to, float seconds,
                         std::function<void(float)> onUpdate) {
  // Passing the owner's address marks the tween as owned, so CancelAll and IsTweening can find it,
  // which they cannot for the overloads that pass null.
  return SystemOf(owner).Value(&owner, from, to, seconds, std::move(onUpdate));
}

TweenHandle Tween::Value(Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> onUpdate) {
  TweenSystem* sys = CurrentSystem();
  return sys ? sys->Value(nullptr, from, to, seconds, std::move(onUpdate)) : TweenHandle();
}

TweenHandle Tween::Value(GameObject& owner, Vec3 from, Vec3 to, float seconds,
                         std::function<void(Vec3)> onUpdate) {
  return SystemOf(owner).Value(&owner, from, to, seconds, std::move(onUpdate));
}

// FindSystem may give null, and then there is nothing to cancel. Tweens are marked dead here and
// their entries are removed later.
void Tween::CancelAll(GameObject& owner) {
  if (auto* sys = owner.scene().engine().FindSystem<TweenSystem>()) sys->CancelAll(owner);
}

// Without a system there are no tweens, so the answer is false. A tween still waiting out its
// delay counts as tweening.
bool Tween::IsTweening(const GameObject& owner) {
  auto* sys = owner.scene().engine().FindSystem<TweenSystem>();
  return sys && sys->IsTweening(owner);
}

}  // namespace engine
