// The copies are added as the renderer's own materials, so a fade that makes instances of the
// other slots leaves them alone, and taking them out again finds them by identity: whatever
// else the renderer holds (its own second material, say) stays.
#include "game/ui/AnimateOutline.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

namespace {

// A null material gives a null copy, which the adding and removing loops skip. Cloning keeps one
// object's pulse from recolouring the material that ReferenceManager hands to every outline.
std::shared_ptr<engine::Material> CopyOf(const std::shared_ptr<engine::Material>& m) {
  return m ? m->Clone() : nullptr;
}

}  // namespace

std::vector<engine::MeshRenderer*> AnimateOutline::Targets() const {
  std::vector<engine::MeshRenderer*> out;
  if (auto* own = gameObject().GetComponent<engine::MeshRenderer>()) {
    out.push_back(own);
    return out;
  }
  for (engine::GameObject* child : gameObject().children())
    if (auto* r = child->GetComponent<engine::MeshRenderer>()) out.push_back(r);
  return out;
}

void AnimateOutline::OnEnable() {
  if (auto* refs = ReferenceManager::Instance()) {
    glowMaterial = refs->glowMaterial;
    outlineFillMaterial = refs->outlineFillMaterial;
    outlineMaskMaterial = refs->outlineMaskMaterial;
  }
  g = CopyOf(glowMaterial);
  om = CopyOf(outlineMaskMaterial);
  o = CopyOf(outlineFillMaterial);
  const auto targets = Targets();
  // All targets get the same copies, so one write to a copy shows on each of them. The order
  // matters, because slots 1 and 2 are picked by position below.
  for (engine::MeshRenderer* r : targets)
    for (const MaterialPtr& copy : {g, om, o})
      if (copy) r->AddInstanceMaterial(copy);
  applied_ = true;

  // The conditional yields a temporary list whose life this reference extends to the end of the
  // function. Without a target it is empty and takes the error branch.
  const auto& slots =
      targets.empty() ? std::vector<MaterialPtr>{} : targets.front()->sharedMaterials();
  if (slots.size() > 2) {
    glow = slots[1];
    OutLine = slots[2];
  } else {
    glow = OutLine = nullptr;
    engine::Log::Error("AnimateOutline on '" + gameObject().name() +
                       "': no renderer with the outline materials");
  }
  // The routine starts even after that error; it then only moves the counter, since ApplyValue
  // checks both materials for null.
  OutLineMask = om;
  StartCoroutine(StartAnimationOutLine());
}

void AnimateOutline::OnDisable() {
  StopAllCoroutines();
  RemoveCopies();
}

void AnimateOutline::OnDestroy() { RemoveCopies(); }

// The flag limits removal to once per enabling, so OnDestroy after OnDisable does nothing. The
// renderers are looked up again, not remembered from OnEnable.
void AnimateOutline::RemoveCopies() {
  if (!applied_) return;
  applied_ = false;
  for (engine::MeshRenderer* r : Targets())
    for (const MaterialPtr& copy : {g, om, o})
      if (copy) r->RemoveMaterial(*copy);
}

// The loop has no exit of its own and ends through StopAllCoroutines in OnDisable. `time` is read
// on each pass, so a changed value applies from the next wait.
engine::Routine AnimateOutline::StartAnimationOutLine() {
  co_await engine::NextFrame();
  for (;;) {
    ApplyValue();
    co_await engine::Wait(time);
  }
}

// The bounds are tested before the step: 9 still rises to 10, 10 turns down to 9, and 0 turns up
// to 1. A full cycle is 20 steps, about a second at 0.05 s each. Nothing resets `num`, so an
// outline enabled again resumes where it stopped.
void AnimateOutline::ApplyValue() {
  // The cast avoids integer division, which would turn 8 / 10 into 0. With the defaults, 0.8 × 10
  // gives the full width of 8 at the peak.
  innerspeed = static_cast<float>(MaxOutLineWidth) / 10.0f;
  int step;
  if (num > 9) {
    Increse = false;
    step = -1;
  } else if (num <= 0) {
    Increse = true;
    step = 1;
  } else {
    step = Increse ? 1 : -1;
  }
  num += step;
  if (!useOut) return;
  const float n = static_cast<float>(num);
  if (OutLine) {
    OutLine->SetColor(kOutlineColor, outLineColor);
    OutLine->SetFloat(kOutlineWidth, speed * innerspeed * n);
  }
  // At the peak the default colour alpha is 1 × 0.5 × 10 × 0.1 = 0.5, while the emission alpha,
  // which leaves out `persent`, reaches 1.
  if (glow) {
    engine::Color c = GlowColor;
    c.a = speed * persent * n * 0.1f;
    glow->SetColor(kColor, c);
    engine::Color e = GlowEmissionColor;
    e.a = speed * n * 0.1f;
    glow->SetColor(kEmissionColor, e);
  }
}

}  // namespace fairground
