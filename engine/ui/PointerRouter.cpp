/*
 * Turns raw pointer events into calls on widgets. A press raycasts once and remembers the handler
 * object and canvas it found; moves then go to that object without a new raycast, and the release
 * raycasts again only to decide on a click. Presses sit in one list keyed by pointer id, so
 * several fingers can be down at once. Handlers may call back into the router while they are told,
 * so the list is brought up to date before they run and no reference into it is used afterwards.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRegistry.h"

namespace engine {

namespace {

// The nearest object, from `object` up, with an active and enabled PointerHandler component.
GameObject* FindHandler(UiRegistry& kinds, GameObject* object) {
  // A disabled handler is passed over, so the press climbs to the next enabled one above it. A
  // selectable that is enabled but not interactable still counts, and so keeps the press from its
  // ancestors.
  for (GameObject* o = object; o; o = o->parent())
    for (const auto& c : o->components())
      if ((kinds.KindOf(*c) & kUiPointerHandler) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// Handlers may switch each other off or destroy objects while they are told, so the list is
// taken first and every entry checked again just before its call.
template <class Call>
void Dispatch(UiRegistry& kinds, GameObject* target, Call&& call) {
  if (!target) return;
  std::vector<Ref<Component>> handlers;
  // Disabled handlers are listed too, because the state that counts is the one just before the
  // call: a handler switched on by an earlier one in this round still hears the event.
  for (const auto& c : target->components())
    if (kinds.KindOf(*c) & kUiPointerHandler) handlers.emplace_back(c.get());
  for (const auto& h : handlers)
    if (h && h->isActiveAndEnabled())
      if (auto* ph = dynamic_cast<PointerHandler*>(h.get())) call(*ph);
}

}  // namespace

UiRegistry& PointerRouter::kinds() const { return engine_->GetSystem<UiRegistry>(); }

Camera* PointerRouter::ActiveCamera() const {
  if (Camera* c = camera.get()) return c;
  auto* registry = engine_->FindSystem<RenderRegistry>();
  if (!registry) return nullptr;
  for (Camera* c : registry->cameras())
    if (c->gameObject().CompareTag(Camera::kMainCameraTag)) return c;
  return nullptr;
}

bool PointerRouter::ToCanvas(const Canvas& canvas, Vec2 screenPos, Vec2 screenSize,
                             Vec2& canvasPoint, float& distance) const {
  // Stays 0 for screen canvases; Raycast relies on that to rank their hits ahead of world ones.
  distance = 0;
  if (canvas.renderMode == RenderMode::ScreenSpace) {
    canvasPoint = canvas.ScreenToCanvas(screenPos, screenSize);
    return true;
  }
  const Camera* cam = ActiveCamera();
  if (!cam || screenSize.x <= 0 || screenSize.y <= 0) return false;
  // The camera's viewport may be kept at another size than the pointer's screen.
  const Vec2 pixel{screenPos.x * static_cast<float>(cam->pixelWidth()) / screenSize.x,
                   screenPos.y * static_cast<float>(cam->pixelHeight()) / screenSize.y};
  // For a screen 960 pixels wide and a camera viewport of 1920, a pointer at x = 100 becomes pixel
  // 200 before the ray is built.
  return canvas.RayToCanvas(cam->ScreenPointToRay(pixel), canvasPoint, distance);
}

Graphic* PointerRouter::TopmostOn(const Canvas& canvas, Vec2 canvasPoint, Vec2 canvasSize) {
  scratch_.clear();
  canvas.CollectGraphics(canvasSize, scratch_);
  // The list runs from bottom to top, so the first match from the end is the topmost. Alpha is not
  // looked at, which lets invisible blockers work.
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it)
    if (it->catchesTouches && it->placement.Contains(canvasPoint)) return it->graphic;
  return nullptr;
}

PointerRouter::Hit PointerRouter::Raycast(Vec2 screenPos, Vec2 screenSize) {
  auto* registry = engine_->FindSystem<UiRegistry>();
  if (!registry) return {};
  const std::vector<Canvas*> order = registry->CanvasesInDrawOrder();
  Hit best;
  float bestDistance = 0;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas& canvas = **it;
    const bool world = canvas.renderMode == RenderMode::WorldSpace;
    // Top first: a screen hit ends the search; a world hit can only be beaten by a nearer world
    // canvas of the same sort order.
    if (best.graphic && (!world || canvas.sortOrder < best.canvas->sortOrder)) break;
    Vec2 point;
    float distance;
    if (!ToCanvas(canvas, screenPos, screenSize, point, distance)) continue;
    // After a screen hit bestDistance is 0, so no world canvas gets past this test, whatever its
    // sort order. Between world canvases at equal distance the one tried first, which is drawn
    // later, keeps the hit.
    if (best.graphic && distance >= bestDistance) continue;
    const Vec2 size = canvas.CanvasSize(screenSize);
    if (Graphic* g = TopmostOn(canvas, point, size)) {
      best = {g, &canvas, point, size};
      bestDistance = distance;
    }
  }
  return best;
}

const PointerRouter::Press* PointerRouter::FindPress(int pointerId) const {
  for (const Press& p : presses_)
    if (p.id == pointerId) return &p;
  return nullptr;
}

GameObject* PointerRouter::pressedObject(int pointerId) const {
  const Press* p = FindPress(pointerId);
  return p ? p->handler.get() : nullptr;
}

PointerEvent PointerRouter::MakeEvent(const Press& press, Vec2 screenPos, Vec2 screenSize) const {
  PointerEvent e;
  e.pointerId = press.id;
  e.position = screenPos;
  e.pressPosition = press.pressPosition;
  // Measured from the last recorded position, so callers must build the event before they update
  // it: from (100, 200) to (110, 195) gives (10, -5). On the way down both are equal and the delta
  // is zero.
  e.delta = screenPos - press.lastPosition;
  e.screenSize = screenSize;
  // When the canvas has gone since the press, the event still goes out, with a null canvas and
  // onCanvas false.
  if (Canvas* canvas = press.canvas.get()) {
    float distance;
    e.canvas = canvas;
    e.canvasSize = canvas->CanvasSize(screenSize);
    e.onCanvas = ToCanvas(*canvas, screenPos, screenSize, e.canvasPosition, distance);
  }
  return e;
}

void PointerRouter::PointerDown(Vec2 screenPos, Vec2 screenSize, int pointerId) {
  screenSize_ = screenSize;
  // The old press ends before the raycast, so whatever its OnPointerUp shows or hides is already
  // in effect when the new target is chosen.
  for (std::size_t i = 0; i < presses_.size(); ++i)
    if (presses_[i].id == pointerId) {
      EndPress(i, screenPos, screenSize, false);
      break;
    }
  const Hit hit = Raycast(screenPos, screenSize);
  Press press;
  press.id = pointerId;
  press.handler = hit.graphic ? FindHandler(kinds(), &hit.graphic->gameObject()) : nullptr;
  press.canvas = hit.canvas;
  press.pressPosition = press.lastPosition = screenPos;
  // Recorded even without a handler: IsPressed then reports true while pressedObject gives null.
  // It is listed before OnPointerDown so that a handler that cancels finds this press too.
  presses_.push_back(press);
  const PointerEvent e = MakeEvent(press, screenPos, screenSize);
  Dispatch(kinds(), press.handler.get(), [&](PointerHandler& h) { h.OnPointerDown(e); });
}

void PointerRouter::PointerMove(Vec2 screenPos, Vec2 screenSize, int pointerId) {
  screenSize_ = screenSize;
  for (Press& p : presses_) {
    if (p.id != pointerId) continue;
    const PointerEvent e = MakeEvent(p, screenPos, screenSize);
    // Must follow MakeEvent, which needs the old position, and precede Dispatch, after which p may
    // no longer refer to a live entry.
    p.lastPosition = screenPos;
    // Copied out: a handler may press, release or cancel while it is told.
    const Ref<GameObject> handler = p.handler;
    Dispatch(kinds(), handler.get(), [&](PointerHandler& h) { h.OnDrag(e); });
    return;
  }
}

void PointerRouter::PointerUp(Vec2 screenPos, Vec2 screenSize, int pointerId) {
  screenSize_ = screenSize;
  for (std::size_t i = 0; i < presses_.size(); ++i)
    if (presses_[i].id == pointerId) return EndPress(i, screenPos, screenSize, true);
}

void PointerRouter::CancelAll() {
  // The list is read afresh on each turn, since a handler may change it. Ending each press at its
  // own last position gives the final event a zero delta.
  while (!presses_.empty()) {
    const Vec2 at = presses_.back().lastPosition;
    EndPress(presses_.size() - 1, at, screenSize_, false);
  }
}

void PointerRouter::EndPress(std::size_t index, Vec2 screenPos, Vec2 screenSize, bool mayClick) {
  // Copied and removed before any handler runs, so a nested CancelAll cannot end the same press
  // twice, and the copy stays valid if the list changes.
  const Press press = presses_[index];
  presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
  // What is under the pointer is judged before OnPointerUp can change the widgets.
  GameObject* under = nullptr;
  if (mayClick && press.handler) {
    const Hit hit = Raycast(screenPos, screenSize);
    under = hit.graphic ? FindHandler(kinds(), &hit.graphic->gameObject()) : nullptr;
  }
  const PointerEvent e = MakeEvent(press, screenPos, screenSize);
  Dispatch(kinds(), press.handler.get(), [&](PointerHandler& h) { h.OnPointerUp(e); });
  // Handler objects are compared, not graphics: going down on a button's icon and up on its label
  // is still a click when both lead to the same handler.
  if (under && under == press.handler.get())
    Dispatch(kinds(), press.handler.get(), [&](PointerHandler& h) { h.OnPointerClick(e); });
}

bool PointerRouter::ClickButton(GameObject& buttonObject) {
  if (auto* button = buttonObject.GetComponent<Button>()) return button->Click();
  if (auto* toggle = buttonObject.GetComponent<Toggle>()) return toggle->Click();
  Log::Warning("ClickButton: '" + buttonObject.name() + "' has no Button or Toggle");
  return false;
}

}  // namespace engine
