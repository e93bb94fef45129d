/*
 * Holds non-owning pointers to the enabled canvases, the text listeners and a per-class cache of
 * component kinds. Drawing works on a sorted copy, so the enable order in canvases_ survives and
 * can settle ties.
 */
#include "engine/ui/UiRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiRegistry::SetUiScale(float scale) {
  if (std::isfinite(scale) && scale > 0) uiScale_ = scale;
}

std::vector<Canvas*> UiRegistry::CanvasesInDrawOrder() const {
  std::vector<Canvas*> out = canvases_;
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    const bool aScreen = a->renderMode == RenderMode::ScreenSpace;
    const bool bScreen = b->renderMode == RenderMode::ScreenSpace;
    // Reached with one world and one screen canvas: true when b is the screen one, which puts the
    // world canvas first whatever the sort orders are.
    if (aScreen != bScreen) return bScreen;
    return a->sortOrder < b->sortOrder;
  });
  return out;
}

void UiRegistry::Remove(Canvas& canvas) {
  auto it = std::find(canvases_.begin(), canvases_.end(), &canvas);
  if (it != canvases_.end()) canvases_.erase(it);
}

int UiRegistry::AddTextListener(TextListener fn) {
  textListeners_.push_back({++lastTextId_, std::move(fn)});
  return lastTextId_;
}

void UiRegistry::RemoveTextListener(int id) {
  std::erase_if(textListeners_, [id](const TextEntry& e) { return e.id == id; });
}

void UiRegistry::NotifyTextChanged(const Text& text) const {
  for (const auto& e : textListeners_) e.fn(text);
}

unsigned UiRegistry::KindOf(const Component& component) {
  // Compares type_info addresses, not names. If one class had two type_info objects, it would
  // merely get a second entry with the same mask.
  const std::type_info* type = &typeid(component);
  for (const auto& [t, kind] : kinds_)
    if (t == type) return kind;
  unsigned kind = 0;
  if (dynamic_cast<const Canvas*>(&component)) kind |= kUiCanvas;
  if (dynamic_cast<const RectTransform*>(&component)) kind |= kUiRectTransform;
  if (dynamic_cast<const CanvasGroup*>(&component)) kind |= kUiCanvasGroup;
  if (dynamic_cast<const Graphic*>(&component)) kind |= kUiGraphic;
  if (dynamic_cast<const PointerHandler*>(&component)) kind |= kUiPointerHandler;
  // A mask of 0 is stored too, so components that are nothing to the widget layer also skip the
  // casts next time.
  kinds_.emplace_back(type, kind);
  return kind;
}

}  // namespace engine
