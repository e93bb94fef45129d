/*
 * Builds engine tweens for single widgets, sets their delay and ease, and returns the handle so
 * that callers can chain a completion. A null object yields an empty handle, which lets menus pass
 * unset references without a check. Scaling and fading use the engine's own tweens, while the
 * anchored move writes the position itself from a value tween's callback.
 */
#include "game/ui/UiTweens.h"

#include <memory>
#include <optional>

#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace fairground::ui {

engine::TweenHandle ScaleTo(engine::GameObject* object, float s, float seconds, float delay,
                            engine::Ease ease) {
  return ScaleTo(object, engine::Vec3{s, s, s}, seconds, delay, ease);
}

engine::TweenHandle ScaleTo(engine::GameObject* object, engine::Vec3 scale, float seconds,
                            float delay, engine::Ease ease) {
  // No tween stands behind this handle, so a caller whose next step depends on completion has to
  // handle the null object itself, as TweenGame::YesButton does.
  if (!object) return {};
  return engine::Tween::Scale(*object, scale, seconds).SetDelay(delay).SetEase(ease);
}

engine::TweenHandle MoveAnchoredTo(engine::GameObject* object, engine::Vec2 to, float seconds,
                                   float delay, engine::Ease ease) {
  if (!object) return {};
  // Without a RectTransform there is no anchored position to write; the local move keeps the
  // object's present z.
  if (!object->GetComponent<engine::RectTransform>())
    return engine::Tween::MoveLocal(*object, {to.x, to.y, object->transform().localPosition().z},
                                    seconds)
        .SetDelay(delay)
        .SetEase(ease);
  // The callback runs over many frames, in which the object may be destroyed, so it holds a
  // testable reference.
  engine::Ref<engine::GameObject> target(object);
  // The start is read on the first frame the tween moves, after its delay.
  auto from = std::make_shared<std::optional<engine::Vec2>>();
  // The tween only runs t from 0 to 1 and the callback does the blending: from y = 0 to y = -615,
  // t = 0.5 gives -307.5.
  return engine::Tween::Value(
             *object, 0.0f, 1.0f, seconds,
             [target, from, to](float t) {
               if (!target) return;
               auto* rect = target->GetComponent<engine::RectTransform>();
               if (!rect) return;
               // Filled once, at the first step; the shared pointer keeps that start for the later
               // steps, which would otherwise blend from an already moved position.
               if (!*from) *from = rect->anchoredPosition;
               const engine::Vec2 a = **from;
               rect->anchoredPosition = {a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t};
             })
      .SetDelay(delay)
      .SetEase(ease);
}

engine::TweenHandle FadeTo(engine::GameObject* object, float to, float seconds, float delay,
                           engine::Ease ease) {
  if (!object) return {};
  engine::TweenHandle h;
  // The first component found wins, so an object with both a canvas group and an image fades
  // through the group alone.
  if (auto* group = object->GetComponent<engine::CanvasGroup>())
    h = engine::Tween::Alpha(*group, to, seconds);
  else if (auto* image = object->GetComponent<engine::Image>())
    h = engine::Tween::Alpha(*image, to, seconds);
  else if (auto* text = object->GetComponent<engine::Text>())
    h = engine::Tween::Alpha(*text, to, seconds);
  return h.SetDelay(delay).SetEase(ease);
}

void SetScale(engine::GameObject* object, float s) {
  if (object) object->transform().SetLocalScale({s, s, s});
}

}  // namespace fairground::ui
