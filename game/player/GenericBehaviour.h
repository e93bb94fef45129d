// The base of the avatar's movement behaviours: each registers with the avatar's behaviour
// manager under its own code and gets the physics and late steps while it is the current one.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace fairground {

class BasicBehaviour;

class GenericBehaviour : public engine::Component {
 public:
  int speedFloat = 0;
  engine::Ref<BasicBehaviour> behaviourManager;
  int behaviourCode = 0;
  bool canSprint = true;

  // The code a behaviour class registers under: a hash of its name, the same in every run.
  static int CodeFor(std::string_view behaviourName);

  void Awake() override;

  // Hooks the manager drives; they do nothing unless a behaviour supplies them.
  virtual void LocalFixedUpdate() {}
  virtual void LocalLateUpdate() {}
  virtual void OnOverride() {}

  int GetBehaviourCode() const { return behaviourCode; }
  bool AllowSprint() const { return canSprint; }
};

}  // namespace fairground
