/*
 * Makes the objects that are prepared once and handed to the reference manager, and supplies the
 * painting and primitive helpers used while the park is built. BuildParkTemplates is the entry
 * point: it builds a cost panel, two bricks, a glow and, if needed, a burst, all inactive, then
 * stores each in the reference manager and the name map. Colours go through the caller's palette,
 * so equal colours end up on one material.
 */
#include "game/content/ParkTemplates.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/cash/CashObjMover.h"
#include "game/content/ContentValues.h"
#include "game/content/MeshAssets.h"
#include "game/core/ReferenceManager.h"

namespace fairground {

namespace {

// The same green as the slots of the cash pile, so flying and stacked bricks look alike.
constexpr engine::Color kCashGreen{0.35f, 0.78f, 0.35f, 1};

// Size 1 gives 0.45 x 0.2 x 0.28, exactly a slot of the cash pile; size 0.5 gives 0.225 x 0.1 x
// 0.14. Change the proportions together with the slots.
engine::GameObject& Brick(engine::Engine& engine, ParkPalette& palette, const char* name,
                          float size, float flight, float amplitude) {
  auto& brick = engine.CreateTemplate(name);
  // Copies start inactive, so their maker can aim them before they fly.
  brick.SetActive(false);
  brick.transform().SetLocalScale({0.45f * size, 0.2f * size, 0.28f * size});
  brick.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette(kCashGreen));
  auto& mover = brick.AddComponent<CashObjMover>();
  mover.timeToLerp = flight;
  mover.Max_Amplitude = amplitude;
  return brick;
}

}  // namespace

// The lookup inserts an empty entry for a new colour and the reference fills it in place.
// Components are compared exactly, so colours differing slightly, even just in alpha, get separate
// materials. Recolouring a returned material repaints everything that shares it.
std::shared_ptr<engine::Material> ParkPalette::operator()(const engine::Color& color) {
  auto& paint = paints_[std::make_tuple(color.r, color.g, color.b, color.a)];
  if (!paint) {
    paint = engine::Material::Create("Park Paint");
    paint->SetColor(color);
  }
  return paint;
}

engine::GameObject& AddPrimitive(engine::Engine& engine, ParkPalette& palette,
                                 engine::GameObject& parent, const std::string& name,
                                 const nlohmann::json& part, const MeshLibrary* meshes) {
  const std::string mesh = part.at("mesh").get<std::string>();
  auto kind = engine::MeshKindFromName(mesh);
  // Built-in kind names win over library meshes of the same name. Any other name goes to the
  // library, where an unknown one becomes the fallback box; without a library it throws below.
  if (meshes && (!kind || *kind == engine::MeshKind::Named)) {
    auto& o = engine.CreateObject(name, &parent);
    o.transform().SetLocalPosition(JsonVec3(part.at("pos")));
    if (part.contains("scale")) o.transform().SetLocalScale(JsonVec3(part.at("scale")));
    if (part.contains("rot")) o.transform().SetLocalEulerAngles(JsonVec3(part.at("rot")));
    const engine::Color tint =
        part.contains("color") ? JsonColor(part.at("color")) : engine::Color::White();
    o.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette(tint))
        .SetMesh(meshes->Get(mesh, name));
    return o;
  }
  if (!kind || *kind == engine::MeshKind::Named)
    throw std::runtime_error("park look '" + name + "' has an unknown mesh '" + mesh + "'");
  // On this path "scale" and "color" are required, and at() throws if either is missing.
  auto& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(JsonVec3(part.at("pos")));
  o.transform().SetLocalScale(JsonVec3(part.at("scale")));
  if (part.contains("rot")) o.transform().SetLocalEulerAngles(JsonVec3(part.at("rot")));
  o.AddComponent<engine::MeshRenderer>(*kind, palette(JsonColor(part.at("color"))));
  return o;
}

// The size is in canvas units and the scale turns it into world units: 260 x 110 at 0.01 is a
// panel of 2.6 x 1.1. The handler is given the text once it exists; a copy shows "0" until its
// text is set.
engine::GameObject& CostPanelTemplate(engine::Engine& engine, const std::string& name,
                                      engine::Vec2 size, float scale, int fontSize,
                                      const engine::Color& backdropColor) {
  auto& panel = engine.CreateTemplate(name);
  panel.SetActive(false);
  panel.transform().SetLocalScale({scale, scale, scale});
  panel.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  panel.AddComponent<engine::RectTransform>(size, engine::Vec2{});
  auto& handler = panel.AddComponent<PBaseCanvasHandler>();
  auto& backdrop = engine.CreateObject(name + " Backdrop", &panel);
  backdrop.AddComponent<engine::RectTransform>().Stretch();
  auto& back = backdrop.AddComponent<engine::Image>("cost_panel");
  back.color = backdropColor;
  back.raycastTarget = false;
  auto& textObj = engine.CreateObject(name + " Text", &panel);
  textObj.AddComponent<engine::RectTransform>().Stretch();
  auto& text = textObj.AddComponent<engine::Text>("0", fontSize);
  text.color = engine::Color::White();
  handler.costText = &text;
  return panel;
}

// Names are assigned directly, so an existing entry of the same name is replaced without an error,
// unlike in the park builder.
void BuildParkTemplates(engine::Engine& engine, ParkPalette& palette, ReferenceManager& refs,
                        NamedObjects& named) {
  // The build site's cost panel: a small world canvas with the cash still to pay.
  engine::GameObject& panel = CostPanelTemplate(engine, "Cost Panel", {260, 110}, 0.01f, 64,
                                                {0.1f, 0.1f, 0.12f, 0.75f});
  refs.pBaseCanvas = &panel;
  named["Cost Panel"] = &panel;

  // Deposit bricks fly from the establishment to the pile in 1 s (their maker sets it); the
  // HUD bricks are smaller and quicker.
  refs.cashObj3D = &Brick(engine, palette, "Cash Brick", 1, 1, 1.5f);
  refs.cashObj3DForUI = &Brick(engine, palette, "HUD Cash Brick", 0.5f, 0.45f, 0.6f);
  named["Cash Brick"] = refs.cashObj3D.get();
  named["HUD Cash Brick"] = refs.cashObj3DForUI.get();

  auto& glow = engine.CreateTemplate("Cash Glow");
  glow.SetActive(false);
  auto& glowEffect = glow.AddComponent<engine::ParticleEffect>("cash_glow", 1.0f, true);
  glowEffect.startColor = {0.6f, 1, 0.5f, 0.8f};
  refs.glowParticles = &glow;
  named["Cash Glow"] = &glow;

  // A burst already set on the reference manager is kept, and then no "Build Burst" name is added
  // here. Unlike the others it is a plain scene object and not a template, so it is one shared
  // instance.
  if (!refs.sphereBurst) {
    auto& burst = engine.CreateObject("Build Burst");
    burst.SetActive(false);
    burst.AddComponent<engine::ParticleEffect>("build_burst", 1.2f);
    refs.sphereBurst = &burst;
    named["Build Burst"] = &burst;
  }
}

}  // namespace fairground
