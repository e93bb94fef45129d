/*
 * Shows and closes a notification with tweens of one second. Enabling puts the banner at
 * fromPosition and calls Appear, which fades and scales the banner while sliding this component's
 * own object to toPosition. Closing starts the opposite fade and scaling but calls Off straight
 * away, and Off runs again when the scaling ends. The ease comes from leanType by name, and
 * delayTime holds back the scaling only, not the fade or the slide.
 */
#include "game/ui/NotificationsAnimation.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiTweens.h"

namespace fairground {

namespace {

// A name the engine does not know falls back to linear, so a misspelt leanType still animates.
engine::Ease EaseNamed(const std::string& name) {
  return engine::EaseFromName(name).value_or(engine::Ease::Linear);
}

}  // namespace

void NotificationsAnimation::OnEnable() {
  if (notification)
    if (auto* rect = notification->GetComponent<engine::RectTransform>())
      rect->anchoredPosition = {fromPosition.x, fromPosition.y};
  Appear();
}

void NotificationsAnimation::Start() { Appear(); }

void NotificationsAnimation::Appear() {
  if (!notification) return;
  notification->SetActive(true);
  if (auto* image = notification->GetComponent<engine::Image>()) {
    // Alpha is reset first, so each showing fades in from nothing whatever an earlier tween left
    // behind.
    image->color.a = 0;
    engine::Tween::Alpha(*image, 1, kSeconds);
  }
  // Scaling starts from the current size: after a finished close that is 0, so the banner grows
  // from nothing.
  ui::ScaleTo(notification.get(), targetScale, kSeconds, delayTime, EaseNamed(leanType));
  ui::MoveAnchoredTo(&gameObject(), {toPosition.x, toPosition.y}, kSeconds);
}

void NotificationsAnimation::CloseAnimationAfterDelay() {
  if (notification) {
    if (auto* image = notification->GetComponent<engine::Image>()) {
      // Starts the fade from fully opaque even if the fade-in had not finished.
      image->color.a = 1;
      engine::Tween::Alpha(*image, 0, kSeconds);
    }
    engine::Ref<NotificationsAnimation> self(this);
    ui::ScaleTo(notification.get(), 0, kSeconds, delayTime, EaseNamed(leanType)).OnComplete([self] {
      if (self) self->Off();
    });
  }
  Off();  // the banner goes at once; the tweens finish on the hidden banner
}

// Writes fixed values, so a second call on a closed banner changes nothing. The text is cleared
// even when no banner is set.
void NotificationsAnimation::Off() {
  if (notificationText) notificationText->SetText("");
  if (notification) notification->SetActive(false);
}

bool NotificationsAnimation::CallOperation(std::string_view name, bool probeOnly) {
  static const engine::NamedOperation<NotificationsAnimation> ops[] = {
      {"CloseAnimationAfterDelay", &NotificationsAnimation::CloseAnimationAfterDelay},
      {"Off", &NotificationsAnimation::Off},
      {"CloseOutOFCashPanel", &NotificationsAnimation::CloseOutOFCashPanel}};
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
