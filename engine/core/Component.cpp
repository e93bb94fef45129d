/*
 * Passes a component's requests on to its object or to the engine, reached through object and
 * scene, so a call that gets that far needs a component already attached: gameObject_ starts out
 * null.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

Engine& Component::engine() const { return gameObject_->scene().engine(); }

void Component::SetEnabled(bool enabled) {
  // Setting the same value again ends here, so OnEnable and OnDisable answer real changes.
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  engine().OnEnabledChanged(*this);
}

RoutineId Component::StartCoroutine(Routine routine) {
  return engine().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { engine().routines().Stop(id); }

void Component::StopAllCoroutines() {
  if (routineCount_ > 0) engine().routines().StopAll(*this);
}

void Component::ScheduleCall(std::function<void()> call, float seconds) {
  engine().routines().Schedule(*this, std::move(call), seconds);
}

void Component::CancelInvoke() {
  if (pendingCalls_ > 0) engine().routines().CancelCalls(*this);
}

}  // namespace engine
