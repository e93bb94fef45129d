// A component is a piece of behaviour on a scene object. The engine calls it at fixed moments
// (Awake, OnEnable, Start, the frame ticks, trigger reports, OnDisable, OnDestroy) and it may run
// timed routines and delayed calls that live and die with it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Engine;
struct Collision;

using RoutineId = std::uint64_t;

inline constexpr unsigned kTickUpdate = 1, kTickFixed = 2, kTickLate = 4;

class Component : public Object {
 public:
  Component() = default;
  // Copies keep the enabled flag and the fields of the derived class; engine state starts afresh.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // True between OnEnable and OnDisable: enabled on an object that is active in the scene.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Lifecycle, in the engine's frame order.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  // The app went to the background (true) or came back (false). A phone may end an app in the
  // background without OnApplicationQuit, so what a component writes at quit it writes here too.
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Physics reports; `other` is the collider on the other object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // Inverse-kinematics pass of an animation controller on this object.
  virtual void OnAnimatorIK(int /*layer*/) {}

  // Operations callable by name (animation events, buttons bound in content). Returns false when
  // this component has no operation of that name; with `probeOnly` nothing is called.
  virtual bool CallOperation(std::string_view /*name*/, bool /*probeOnly*/ = false) {
    return false;
  }

  // Timed routines run on this component: they stop when its object is deactivated or destroyed,
  // or by StopCoroutine/StopAllCoroutines; disabling the component alone does not stop them.
  // The routine runs at once up to its first suspension. Returns 0 when the object is inactive.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Calls `op` on this component once, `seconds` of scaled time from now.
  template <class T>
  void Invoke(void (T::*op)(), float seconds) {
    T* self = static_cast<T*>(this);
    ScheduleCall([self, op] { (self->*op)(); }, seconds);
  }
  void CancelInvoke();
  bool IsInvoking() const { return pendingCalls_ > 0; }

  Engine& engine() const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class RoutineScheduler;

  void ScheduleCall(std::function<void()> call, float seconds);

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  GameObject* gameObject_ = nullptr;
  Cloner cloner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool activeAndEnabled_ = false;
  bool destroyQueued_ = false;
  bool dead_ = false;
  std::uint64_t attachOrder_ = 0;  // Start runs in this order
  unsigned ticks_ = 0;  // which of Update, FixedUpdate, LateUpdate are overridden
  int routineCount_ = 0;
  int pendingCalls_ = 0;
};

// Helper for CallOperation: a table of name → member operation.
template <class T>
struct NamedOperation {
  std::string_view name;
  void (T::*op)();
};

template <class T, std::size_t N>
bool DispatchOperation(T* self, std::string_view name, const NamedOperation<T> (&ops)[N],
                       bool probeOnly) {
  for (const auto& entry : ops) {
    if (entry.name == name) {
      if (!probeOnly) (self->*entry.op)();
      return true;
    }
  }
  return false;
}

}  // namespace engine
