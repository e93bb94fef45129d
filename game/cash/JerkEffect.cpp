/*
 * Swings the widget between its resting place and kJerkPosition with an endless tween, 0.14 s
 * there and back, which lasts until OnDisable cancels it.
 */
#include "game/cash/JerkEffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace fairground {

void JerkEffect::OnEnable() {
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Read afresh at each enable, so it relies on OnDisable having put the widget back.
  restPosition_ = rect->anchoredPosition;
  engine::Ref<engine::RectTransform> target(rect);
  // The UI lays widgets out from the anchored position, so that is what moves.
  tween_ = engine::Tween::Value(gameObject(), {restPosition_.x, restPosition_.y, 0},
                                {kJerkPosition.x, kJerkPosition.y, 0}, kLegSeconds,
                                [target](engine::Vec3 p) {
                                  if (target) target->anchoredPosition = {p.x, p.y};
                                })
               .SetLoops(-1, engine::LoopType::PingPong);
}

void JerkEffect::OnDisable() {
  // Without a running tween the stored rest position may never have been read, so it is not
  // written back.
  if (!tween_.IsActive()) return;
  tween_.Cancel();
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
    rect->anchoredPosition = restPosition_;
}

}  // namespace fairground
