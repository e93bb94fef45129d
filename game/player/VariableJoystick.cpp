#include "game/player/VariableJoystick.h"

#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace fairground {

void VariableJoystick::Awake() {
  if (engine::RectTransform* base = Base()) restPosition_ = base->anchoredPosition;
}

void VariableJoystick::OnEnable() {
  if (!pressed_) ShowAtRest(true);
}

void VariableJoystick::ShowAtRest(bool atRest) {
  engine::GameObject* first = gameObject().child(0);
  if (!first) return;
  const float scale = atRest ? restScale : 1;
  first->transform().SetLocalScale({scale, scale, 1});
  // The group fades the base and the knob on it together.
  auto* group = first->GetComponent<engine::CanvasGroup>();
  if (!group) group = &first->AddComponent<engine::CanvasGroup>();
  group->alpha = atRest ? restAlpha : 1;
}

engine::RectTransform* VariableJoystick::Base() const {
  engine::GameObject* first = gameObject().child(0);
  return first ? first->GetComponent<engine::RectTransform>() : nullptr;
}

engine::RectTransform* VariableJoystick::Knob() const {
  engine::GameObject* first = gameObject().child(0);
  engine::GameObject* knob = first ? first->child(0) : nullptr;
  return knob ? knob->GetComponent<engine::RectTransform>() : nullptr;
}

engine::Vec2 VariableJoystick::knobOffset() const {
  const engine::RectTransform* knob = Knob();
  return knob ? knob->anchoredPosition : engine::Vec2{};
}

engine::Vec2 VariableJoystick::OtherAxes() const {
  // A switched-off joystick steers nothing, whatever the keys say.
  if (!isActiveAndEnabled()) return {};
  return engine().GetSystem<engine::InputAxes>().axes();
}

float VariableJoystick::Horizontal() const {
  return engine::Clamp(input_.x + OtherAxes().x, -1, 1);
}

float VariableJoystick::Vertical() const { return engine::Clamp(input_.y + OtherAxes().y, -1, 1); }

void VariableJoystick::PlaceBase(engine::Vec2 canvasPoint, engine::Vec2 canvasSize) {
  engine::RectTransform* base = Base();
  auto* area = gameObject().GetComponent<engine::RectTransform>();
  if (!base || !area) return;
  // The base's anchor point inside the touch area, in canvas units.
  engine::Rect r = area->ScreenRect(canvasSize);
  engine::Vec2 anchor{r.x + base->anchorMin.x * r.width, r.y + base->anchorMin.y * r.height};
  base->anchoredPosition = canvasPoint - anchor;
}

void VariableJoystick::PlaceKnob(engine::Vec2 offset) {
  if (engine::RectTransform* knob = Knob()) knob->anchoredPosition = offset;
}

void VariableJoystick::OnPointerDown(const engine::PointerEvent& e) {
  pressed_ = true;
  origin_ = e.canvasPosition;
  input_ = {};
  // A panel may have hidden the joystick; a new press brings it back under the finger, the base
  // where the finger came down and the knob on it.
  if (engine::GameObject* first = gameObject().child(0)) first->SetActive(true);
  PlaceBase(origin_, e.canvasSize);
  PlaceKnob({});
  ShowAtRest(false);
}

void VariableJoystick::OnDrag(const engine::PointerEvent& e) {
  if (!pressed_ || handleRange <= 0) return;
  engine::Vec2 d = (e.canvasPosition - origin_) / handleRange;
  float mag = d.Length();
  if (mag > 1) d = d / mag;
  input_ = mag < deadZone ? engine::Vec2{} : d;
  // The knob follows the finger as far as the handle range, then slides round the rim.
  PlaceKnob(input_ * handleRange);
}

void VariableJoystick::OnPointerUp(const engine::PointerEvent&) { Release(); }

void VariableJoystick::OnDisable() { Release(); }

void VariableJoystick::Release() {
  pressed_ = false;
  input_ = {};
  if (engine::RectTransform* base = Base()) base->anchoredPosition = restPosition_;
  PlaceKnob({});
  ShowAtRest(true);
}

}  // namespace fairground
