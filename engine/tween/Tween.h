// The game's way to start tweens: `Tween::Move(brick, target, 0.4f).SetEase(Ease::OutBack)`.
// Each call goes to the TweenSystem of the engine its object lives in (made on first use); the
// calls without an object use Engine::Current(). See TweenSystem.h for the timing rules.
#pragma once

#include <concepts>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

template <class W>
concept HasColorField = requires(W& w) {
  { w.color } -> std::same_as<Color&>;
};
template <class W>
concept HasAlphaField = requires(W& w) {
  { w.alpha } -> std::same_as<float&>;
};
template <class W>
concept HasColorAccessors = requires(W& w, Color c) {
  { w.color() } -> std::convertible_to<Color>;
  w.SetColor(c);
};
template <class W>
concept FadeableWidget = std::derived_from<W, Object> && requires(W& w) {
  { w.gameObject() } -> std::convertible_to<GameObject&>;
} &&(HasColorField<W> || HasAlphaField<W> || HasColorAccessors<W>);

class Tween {
 public:
  Tween() = delete;

  static TweenHandle Move(GameObject& target, Vec3 to, float seconds);
  static TweenHandle MoveLocal(GameObject& target, Vec3 to, float seconds);
  static TweenHandle Scale(GameObject& target, Vec3 to, float seconds);
  // Turns by `degrees` about the world `axis` through the object's own position.
  static TweenHandle RotateAround(GameObject& target, Vec3 axis, float degrees, float seconds);

  // Fades whatever get/set reach (a widget's colour alpha); `owner` cancels it.
  static TweenHandle Alpha(GameObject& owner, std::function<float()> get,
                           std::function<void(float)> set, float to, float seconds);
  // Fades a component that carries an alpha: a `Color color` field (UI graphics), a `float
  // alpha` field (canvas groups) or `color()`/`SetColor(Color)`. The tween stops touching it
  // if the component is destroyed before its object.
  template <class Widget>
  requires FadeableWidget<Widget>
  static TweenHandle Alpha(Widget& widget, float to, float seconds) {
    Ref<Widget> ref(&widget);
    return Alpha(
        widget.gameObject(), [ref] { return ref ? WidgetAlpha(*ref) : 0.0f; },
        [ref](float a) {
          if (Widget* w = ref.get()) SetWidgetAlpha(*w, a);
        },
        to, seconds);
  }

  // Value tweens: `onUpdate` gets the value every frame the tween moves. Without an owner the
  // tween belongs to the loaded scene.
  static TweenHandle Value(float from, float to, float seconds,
                           std::function<void(float)> onUpdate);
  static TweenHandle Value(GameObject& owner, float from, float to, float seconds,
                           std::function<void(float)> onUpdate);
  static TweenHandle Value(Vec3 from, Vec3 to, float seconds, std::function<void(Vec3)> onUpdate);
  static TweenHandle Value(GameObject& owner, Vec3 from, Vec3 to, float seconds,
                           std::function<void(Vec3)> onUpdate);

  // Cost of both: O(running tweens).
  static void CancelAll(GameObject& owner);
  static bool IsTweening(const GameObject& owner);

 private:
  template <class W>
  static float WidgetAlpha(W& w) {
    if constexpr (HasAlphaField<W>) {
      return w.alpha;
    } else if constexpr (HasColorField<W>) {
      return w.color.a;
    } else {
      return Color(w.color()).a;
    }
  }
  template <class W>
  static void SetWidgetAlpha(W& w, float a) {
    if constexpr (HasAlphaField<W>) {
      w.alpha = a;
    } else if constexpr (HasColorField<W>) {
      w.color.a = a;
    } else {
      Color c = w.color();
      c.a = a;
      w.SetColor(c);
    }
  }
};

}  // namespace engine
