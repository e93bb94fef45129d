/*
 * Combines a graphic's own flag and state with the verdict of the groups above.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Graphic::CatchesTouches() const {
  return raycastTarget && isActiveAndEnabled() && CanvasGroup::AllowsRaycasts(gameObject());
}

}  // namespace engine
