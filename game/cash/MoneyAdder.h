// Makes a button repeat its click while it is held down: one click every frame (cash cheat and
// quantity buttons).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class Button;
}

namespace fairground {

class MoneyAdder : public engine::Component, public engine::PointerHandler {
 public:
  bool ClickBool = false;  // held down
  engine::Ref<engine::Button> Button;

  void Awake() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEvent&) override { ClickBool = true; }
  void OnPointerUp(const engine::PointerEvent&) override { ClickBool = false; }
};

}  // namespace fairground
