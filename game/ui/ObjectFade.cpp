/*
 * Fades scenery while the avatar's FadeCheck reports it, or its hierarchy, as hit. Each frame
 * Update turns the reported objects into one hit flag and passes it to the method for the fader's
 * type, which picks the renderers. FadeRenderer and RestoreRenderer do the material work, and
 * `faded` remembers the state so that most types act only when the flag changes. Covers and
 * MatchState let other code ask which renderers belong here and bring a swapped material into
 * line.
 */
#include "game/ui/ObjectFade.h"

#include <algorithm>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ReferenceManager.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/MaterialObjectFade.h"

namespace fairground {

namespace {

// Passes null through, so callers can hand over a missing parent or an unset reference without a
// test.
engine::MeshRenderer* RendererOf(const engine::GameObject* o) {
  return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

// On an unknown name `out` is left untouched, so the caller's default survives.
bool FadeTypeFromName(std::string_view name, FadeType& out) {
  static const std::pair<std::string_view, FadeType> kNames[] = {{"Single", FadeType::Single},
                                                                 {"Whole", FadeType::Whole},
                                                                 {"Parent", FadeType::Parent},
                                                                 {"Multiple", FadeType::Multiple}};
  for (const auto& [n, t] : kNames)
    if (n == name) {
      out = t;
      return true;
    }
  return false;
}

FadeCheck* ObjectFade::FindFadeCheck() {
  if (!fadeCheck)
    if (auto* refs = ReferenceManager::Instance(); refs && refs->player)
      fadeCheck = refs->player->GetComponent<FadeCheck>();
  return fadeCheck.get();
}

void ObjectFade::Start() {
  FindFadeCheck();
  objectRenderer = gameObject().GetComponent<engine::MeshRenderer>();
  // Taken once here; Update compares the hit hierarchy with this stored ancestor, so moving the
  // object under another root later would not be noticed.
  highestParent = &TopmostAncestor(gameObject());
}

void ObjectFade::FadeRenderer(engine::MeshRenderer* renderer) const {
  if (!renderer) return;
  // The fader's own fadeTo wins when customFade is set and also stands in while no FadeCheck is
  // known. The alpha is set, not multiplied, so fading again each frame does not darken or thin
  // the material further.
  const float alpha = customFade ? fadeTo : (fadeCheck ? fadeCheck->fadeTo : fadeTo);
  for (const auto& m : renderer->materials()) {
    MaterialObjectFade::MakeFade(*m);
    engine::Color c = m->color();
    c.a = alpha;
    m->SetColor(c);
  }
}

void ObjectFade::RestoreRenderer(engine::MeshRenderer* renderer) const {
  if (!renderer) return;
  for (const auto& m : renderer->materials()) {
    MaterialObjectFade::MakeOpaque(*m);
    engine::Color c = m->color();
    // Alpha goes to 1, not to a remembered value, so a material that was see-through before the
    // fade would come back solid.
    c.a = 1;
    m->SetColor(c);
  }
}

bool ObjectFade::Covers(const engine::GameObject& object) const {
  if (&object == &gameObject()) return true;
  switch (fadeType) {
    case FadeType::Single:
      return false;
    case FadeType::Parent:
      return &object == gameObject().parent();
    case FadeType::Multiple:
      return std::any_of(otherObjects.begin(), otherObjects.end(),
                         [&](const auto& o) { return o.get() == &object; });
    // Uses the same walk as UpdateWhole, so the answer matches what is really faded. The walk
    // cannot stop early, hence `found` keeps its value once true.
    case FadeType::Whole: {
      bool found = false;
      WalkWhole([&](engine::MeshRenderer* r) {
        found = found || (r && &r->gameObject() == &object);
      });
      return found;
    }
  }
  return false;
}

void ObjectFade::MatchState(engine::MeshRenderer& renderer) const {
  if (faded) {
    FadeRenderer(&renderer);
    return;
  }
  // Only what a fade left see-through is made solid: the scenery faders cover solid meshes alone.
  const auto& all = renderer.sharedMaterials();
  // One see-through material is enough to restore the whole renderer, for example an alpha of 0.3
  // left by a fade. A renderer that is already solid is not touched.
  if (std::any_of(all.begin(), all.end(), [](const auto& m) {
        return m && (m->color().a < 1 || m->renderQueue() >= engine::Material::kTransparentQueue);
      }))
    RestoreRenderer(&renderer);
}

void ObjectFade::Update() {
  FadeCheck* check = FindFadeCheck();
  if (!check) return;
  const engine::GameObject* hitObject = check->objectHit.get();
  const engine::GameObject* hitParent = check->parentObjectHit.get();
  const bool hitThis = hitObject == &gameObject();
  // The null test keeps a ray that hit nothing from matching a highestParent that is unset.
  const bool hitTree = hitParent && hitParent == highestParent.get();
  switch (fadeType) {
    case FadeType::Single:
      UpdateSingle(hitThis);
      break;
    case FadeType::Whole:
      UpdateWhole(hitTree);
      break;
    case FadeType::Parent:
      UpdateParent(hitTree);
      break;
    case FadeType::Multiple:
      // checkParentObject widens the trigger from this very object to anything under the same
      // topmost ancestor.
      UpdateMultiple(checkParentObject ? hitTree : hitThis);
      break;
  }
}

void ObjectFade::UpdateSingle(bool hit) {
  if (hit && !faded) {
    FadeRenderer(objectRenderer.get());
    faded = true;
  } else if (!hit && faded) {
    RestoreRenderer(objectRenderer.get());
    faded = false;
  }
}

void ObjectFade::UpdateParent(bool hit) {
  if (hit == faded) return;
  engine::MeshRenderer* parentRenderer = RendererOf(gameObject().parent());
  if (hit) {
    FadeRenderer(objectRenderer.get());
    FadeRenderer(parentRenderer);
  } else {
    RestoreRenderer(objectRenderer.get());
    RestoreRenderer(parentRenderer);
  }
  faded = hit;
}

// For an object under P, under G with a renderer, under a root without one, this visits P, P's
// children (this object among them), G, then G's children, and stops. P is visited twice, which is
// harmless as the callbacks set fixed values. The callback gets null for objects without a
// renderer and must accept it. An object without a parent visits nothing, not even itself.
template <class Apply>
void ObjectFade::WalkWhole(Apply apply) const {
  for (engine::GameObject* node = gameObject().parent(); node;) {
    apply(RendererOf(node));
    for (engine::GameObject* child : node->children()) apply(RendererOf(child));
    engine::GameObject* next = node->parent();
    node = RendererOf(next) ? next : nullptr;
  }
}

void ObjectFade::UpdateWhole(bool hit) {
  if (hit == faded) return;
  if (hit)
    WalkWhole([this](engine::MeshRenderer* r) { FadeRenderer(r); });
  else
    WalkWhole([this](engine::MeshRenderer* r) { RestoreRenderer(r); });
  faded = hit;
}

void ObjectFade::UpdateMultiple(bool hit) {
  // Repeated on each hit frame, not just the first, so an object that its own fader has restored
  // meanwhile is faded again.
  if (hit) {
    FadeRenderer(objectRenderer.get());
    for (const auto& other : otherObjects) FadeRenderer(RendererOf(other.get()));
    faded = true;
    return;
  }
  if (!faded) return;
  RestoreRenderer(objectRenderer.get());
  // Setting the flag hands the object over to its own fader: if the ray now hits that one, it
  // stays see-through without a flash of solid; otherwise its next Update restores it.
  for (const auto& other : otherObjects) {
    if (!other) continue;
    // One that fades on its own restores itself at its next check.
    if (auto* own = other->GetComponent<ObjectFade>())
      own->faded = true;
    else
      RestoreRenderer(RendererOf(other.get()));
  }
  faded = false;
}

}  // namespace fairground
