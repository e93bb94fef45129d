#include "game/player/VariableJoystick.h"

#include "engine/core/Engine.h"
#include "engine/input/InputAxes.h"
#include "engine/ui/RectTransform.h"

namespace fairground {

void VariableJoystick::Awake() {
  if (engine::RectTransform* stick = Stick()) restPosition_ = stick->anchoredPosition;
}

engine::RectTransform* VariableJoystick::Stick() const {
  engine::GameObject* first = gameObject().child(0);
  return first ? first->GetComponent<engine::RectTransform>() : nullptr;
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

void VariableJoystick::PlaceStick(engine::Vec2 canvasPoint, engine::Vec2 canvasSize) {
  engine::RectTransform* stick = Stick();
  auto* area = gameObject().GetComponent<engine::RectTransform>();
  if (!stick || !area) return;
  // The stick's anchor point inside the touch area, in canvas units.
  engine::Rect r = area->ScreenRect(canvasSize);
  engine::Vec2 anchor{r.x + stick->anchorMin.x * r.width, r.y + stick->anchorMin.y * r.height};
  stick->anchoredPosition = canvasPoint - anchor;
}

void VariableJoystick::OnPointerDown(const engine::PointerEvent& e) {
  pressed_ = true;
  origin_ = e.canvasPosition;
  input_ = {};
  // A panel may have hidden the stick; a new press brings it back under the finger.
  if (engine::GameObject* first = gameObject().child(0)) first->SetActive(true);
  PlaceStick(origin_, e.canvasSize);
}

void VariableJoystick::OnDrag(const engine::PointerEvent& e) {
  if (!pressed_ || handleRange <= 0) return;
  engine::Vec2 d = (e.canvasPosition - origin_) / handleRange;
  float mag = d.Length();
  if (mag > 1) d = d / mag;
  input_ = mag < deadZone ? engine::Vec2{} : d;
  PlaceStick(origin_ + input_ * handleRange, e.canvasSize);
}

void VariableJoystick::OnPointerUp(const engine::PointerEvent&) { Release(); }

void VariableJoystick::OnDisable() { Release(); }

void VariableJoystick::Release() {
  pressed_ = false;
  input_ = {};
  if (engine::RectTransform* stick = Stick()) stick->anchoredPosition = restPosition_;
}

}  // namespace fairground
