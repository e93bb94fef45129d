/*
 * Answers what the groups around a widget allow by walking from its object up to the root and
 * folding in every live group on the way. Nothing is cached, so a changed flag counts from the
 * next call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

template <class Fn>
void ForEachLiveGroup(const GameObject& object, Fn&& fn) {
  for (const GameObject* o = &object; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->isActiveAndEnabled()) fn(*g);
}

}  // namespace

float CanvasGroup::CombinedAlpha(const GameObject& object) {
  float a = 1;
  // Nested groups at 0.5 and 0.4 give 0.2; with none the result stays 1.
  ForEachLiveGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachLiveGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachLiveGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

}  // namespace engine
