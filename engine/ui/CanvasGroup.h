// A canvas group fades, locks or opens to touches a whole branch of widgets at once: panels that
// fade in, menus that are shown but not yet usable, overlays that let taps pass to what is below.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Component {
 public:
  float alpha = 1;             // multiplies the alpha of every graphic below
  bool interactable = true;    // false: selectables below ignore taps
  bool blocksRaycasts = true;  // false: graphics below catch no touches (taps pass through)

  // The groups on this object and its ancestors, counting only active and enabled groups.
  // O(depth x components per object).
  static float CombinedAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
