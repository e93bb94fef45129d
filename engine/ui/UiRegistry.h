// The canvases that are active and enabled in one engine, so that drawing and touch routing never
// walk the scene, and the hook through which text changes reach the headless runner's event log.
#pragma once

#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace engine {

class Canvas;
class Component;
class Text;

// What a component is to the widget layer; a mask, since one class can be several.
enum UiKind : unsigned {
  kUiCanvas = 1,
  kUiRectTransform = 2,
  kUiCanvasGroup = 4,
  kUiGraphic = 8,
  kUiPointerHandler = 16,
};

class UiRegistry final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Tweens;
  explicit UiRegistry(Engine&) {}
  void Step(float) override {}

  // In the order they were enabled.
  const std::vector<Canvas*>& canvases() const { return canvases_; }
  // Bottom first: world canvases, then screen canvases, each by sort order; ties keep the
  // order they were enabled in (later on top). O(n log n).
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  // Called by Canvas from OnEnable and OnDisable. Add O(1), Remove O(n).
  void Add(Canvas& canvas) { canvases_.push_back(&canvas); }
  void Remove(Canvas& canvas);

  // The player's HUD size: screen canvases are laid out and drawn this much larger than their
  // fit to the screen (1 is the fit), and touches follow. A front end's setting (the desktop's
  // --ui-scale and Ctrl +/-); anything but a finite value above 0 is ignored.
  float uiScale() const { return uiScale_; }
  void SetUiScale(float scale);

  using TextListener = std::function<void(const Text&)>;
  // Returns an id for RemoveTextListener. A listener must not add or remove listeners.
  int AddTextListener(TextListener fn);
  void RemoveTextListener(int id);
  void NotifyTextChanged(const Text& text) const;

  // The UiKind mask of a component. Remembered per class, so the layout walk pays a vtable read
  // and a short pointer search instead of several failing dynamic_casts (which compare type names
  // here) per component. O(classes seen), a dozen or so.
  unsigned KindOf(const Component& component);

 private:
  struct TextEntry {
    int id;
    TextListener fn;
  };
  std::vector<Canvas*> canvases_;
  float uiScale_ = 1;
  std::vector<TextEntry> textListeners_;
  int lastTextId_ = 0;
  std::vector<std::pair<const std::type_info*, unsigned>> kinds_;
};

}  // namespace engine
