// The few tween shapes the menus and panels use, on the engine's tweens: a widget scaled to s on
// every axis, and a widget moved to an anchored position (the UI lays widgets out from that, so a
// move of the transform's local position would not show).
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace fairground::ui {

// Scale to (s, s, s) in `seconds` after `delay`; a null object makes no tween.
engine::TweenHandle ScaleTo(engine::GameObject* object, float s, float seconds, float delay = 0,
                            engine::Ease ease = engine::Ease::Linear);
engine::TweenHandle ScaleTo(engine::GameObject* object, engine::Vec3 scale, float seconds,
                            float delay = 0, engine::Ease ease = engine::Ease::Linear);
// Moves the object's RectTransform to `to`, from where it is when the tween starts (after the
// delay). Objects without a RectTransform move their local position instead.
engine::TweenHandle MoveAnchoredTo(engine::GameObject* object, engine::Vec2 to, float seconds,
                                   float delay = 0, engine::Ease ease = engine::Ease::Linear);
// Fades the object's canvas group, else its image, else its text, to alpha `to`.
engine::TweenHandle FadeTo(engine::GameObject* object, float to, float seconds, float delay = 0,
                           engine::Ease ease = engine::Ease::Linear);
// The object's scale set at once on every axis (no tween).
void SetScale(engine::GameObject* object, float s);

}  // namespace fairground::ui
