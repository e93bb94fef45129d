// A fader sits on a view volume of its own beside the scenery's meshes: a passive trigger on the
// view-volume layer round the meshes' box, so the ray from the camera meets the tree, lamp or ride
// where it is drawn, while nothing walking or paying ever pairs with it.
#include "game/content/EffectsContent.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DonePropertyHandler.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/trees/TreeClass.h"
#include "game/ui/AnimateOutline.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/ObjectFade.h"

namespace fairground {

namespace {

using nlohmann::json;

std::shared_ptr<engine::Material> EffectMaterial(const json& m) {
  auto material =
      engine::Material::Create(m.at("name").get<std::string>(), m.at("shader").get<std::string>());
  if (m.contains("color")) material->SetColor(JsonColor(m.at("color")));
  if (m.contains("emission"))
    material->SetColor(AnimateOutline::kEmissionColor, JsonColor(m.at("emission")));
  if (m.contains("outlineColor"))
    material->SetColor(AnimateOutline::kOutlineColor, JsonColor(m.at("outlineColor")));
  if (m.contains("outlineWidth"))
    material->SetFloat(AnimateOutline::kOutlineWidth, m.at("outlineWidth").get<float>());
  return material;
}

bool Under(const engine::GameObject* o, const engine::GameObject* root) {
  for (; o; o = o->parent())
    if (o == root) return true;
  return false;
}

struct FaderKind {
  FadeType type = FadeType::Multiple;
  const json* fields = nullptr;
  std::string where;
};

FaderKind KindOf(const json& fade, const char* key) {
  const json& k = fade.at(key);
  FaderKind kind;
  if (!FadeTypeFromName(k.at("fadeType").get<std::string>(), kind.type))
    throw std::runtime_error(std::string("effects.json fade.") + key + ": unknown fadeType");
  kind.fields = &k.at("fields");
  kind.where = std::string("effects.json fade.").append(key).append(".fields");
  return kind;
}

class FaderBuilder {
 public:
  FaderBuilder(engine::Engine& engine, const json& fade)
      : engine_(engine), shrink_(fade.value("viewVolumeShrink", 1.0f)) {}

  // The drawn meshes under `piece` (flat ones and those under `skip` left out) fade together
  // while the ray meets their box. Returns the fader, or null when nothing under it stands
  // `minHeight` tall.
  ObjectFade* Add(engine::GameObject& piece, const FaderKind& kind, float minHeight = 0,
                  const engine::GameObject* skip = nullptr) {
    std::vector<engine::GameObject*> meshes;
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (engine::MeshRenderer* r : piece.GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (r->meshKind() == engine::MeshKind::Plane || Under(&r->gameObject(), skip)) continue;
      // See-through already (glass, shadows): a restore would make it solid.
      if (const auto m = r->sharedMaterial();
          m && (m->color().a < 1 || m->renderQueue() >= engine::Material::kTransparentQueue))
        continue;
      const engine::Bounds b = r->bounds();
      if (b.max().y < kFlatHeight) continue;  // pads, mats and paths hide nobody
      meshes.push_back(&r->gameObject());
      lo = {std::min(lo.x, b.min().x), std::min(lo.y, b.min().y), std::min(lo.z, b.min().z)};
      hi = {std::max(hi.x, b.max().x), std::max(hi.y, b.max().y), std::max(hi.z, b.max().z)};
    }
    if (meshes.empty() || hi.y - std::max(lo.y, 0.0f) < minHeight) return nullptr;

    auto& volume = engine_.CreateObject(piece.name() + " View Volume", &piece);
    volume.SetLayer(FadeCheck::kViewVolumeLayer);
    volume.transform().SetPosition((lo + hi) * 0.5f);
    volume.transform().SetRotation(engine::Quat::Identity());
    const engine::Vec3 scale = volume.transform().lossyScale();
    const engine::Vec3 size = hi - lo;
    auto& box = volume.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.reportLayers = 0;  // seen by the fade ray alone
    box.size = {size.x * shrink_ / scale.x, size.y / scale.y, size.z * shrink_ / scale.z};
    auto& fader = volume.AddComponent<ObjectFade>();
    fader.fadeType = kind.type;
    FillContentFields(fader, *kind.fields, kind.where);
    for (engine::GameObject* m : meshes) fader.otherObjects.emplace_back(m);
    return &fader;
  }

 private:
  static constexpr float kFlatHeight = 0.3f;
  engine::Engine& engine_;
  float shrink_;
};

}  // namespace

void BuildEffectsContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  const json& doc = assets.effects;
  auto& refs = *NamedObject(named, names::kReferenceManager).GetComponent<ReferenceManager>();
  const json& materials = doc.at("materials");
  refs.glowMaterial = EffectMaterial(materials.at("glow"));
  refs.outlineMaskMaterial = EffectMaterial(materials.at("outlineMask"));
  refs.outlineFillMaterial = EffectMaterial(materials.at("outlineFill"));

  const json& outline = doc.at("outline");
  for (AnimateOutline* a : engine.FindObjectsOfType<AnimateOutline>(true)) {
    FillContentFields(*a, outline.at("fields"), "effects.json outline.fields");
    a->GlowColor = JsonColor(outline.at("GlowColor"));
    a->GlowEmissionColor = JsonColor(outline.at("GlowEmissionColor"));
    a->outLineColor = JsonColor(outline.at("outLineColor"));
  }

  for (engine::GameObject* avatar : {refs.malePlayer.get(), refs.femalePlayer.get()})
    if (avatar)
      FillContentFields(avatar->AddComponent<FadeCheck>(), doc.at("fadeCheck"),
                        "effects.json fadeCheck");

  const json& fade = doc.at("fade");
  FaderBuilder faders(engine, fade);
  const FaderKind trees = KindOf(fade, "trees"), lamps = KindOf(fade, "lamps"),
                  rides = KindOf(fade, "establishments");
  for (TreeClass* tree : engine.FindObjectsOfType<TreeClass>(true))
    faders.Add(tree->gameObject(), trees);
  for (DecorationPropertyHandler* d : engine.FindObjectsOfType<DecorationPropertyHandler>(true))
    if (d->decorType == DecorType::Lamp && d->specificObject) faders.Add(*d->specificObject, lamps);
  const float minHeight = fade.at("establishments").at("minHeight").get<float>();
  for (DonePropertyHandler* dph : engine.FindObjectsOfType<DonePropertyHandler>(true))
    faders.Add(dph->gameObject(), rides, minHeight, dph->collectionArea.get());

  // Triggers that listen to every layer would pair with the view volumes near them: they keep
  // to the layers they really hear.
  for (engine::Collider* c : engine.FindObjectsOfType<engine::Collider>(true))
    if (c->isTrigger && c->gameObject().layer() != FadeCheck::kViewVolumeLayer)
      c->reportLayers = c->reportLayers & ~(1u << FadeCheck::kViewVolumeLayer);
}

}  // namespace fairground
