/*
 * Sets up energy for the Game scene. It makes the black and normal ride materials and the upgrade
 * counters, and wires the fuel and upgrade menu. Then it walks the game manager's AllDPH and gives
 * each property's object an EnergyProvider, tuned by property kind from fuel.json and pointed at
 * the meshes to darken, a hidden warning and a hidden refill effect. Objects are found by name in
 * `named`, so the managers, the HUD widgets and each "<name> Look" must exist before this runs. A
 * missing component or burn section ends the build with an exception.
 */
#include "game/content/EnergyContent.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/RidesUpgradeManager.h"
#include "game/building/UpgradationData.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/core/UIManager.h"
#include "game/energy/EnergyProvider.h"
#include "game/energy/MenuCalls.h"
#include "game/player/CanvasLookPlayer.h"

namespace fairground {

namespace {

using engine::GameObject;

// A widget that exists without the wanted component stops the build and is named in the message,
// so no field that WireMenu fills through here is left null.
template <class T>
T* Get(NamedObjects& named, const std::string& name) {
  T* c = NamedObject(named, name).GetComponent<T>();
  if (!c) throw std::runtime_error("HUD widget '" + name + "' lacks its component");
  return c;
}

// The UI manager keeps pointers to HUD objects found by name, so renaming a widget in the HUD
// description means changing its string here too. Only the two tab buttons get listeners here; the
// refill, upgrade and close buttons are merely stored on `ui`.
void WireMenu(NamedObjects& named, UIManager& ui, GameManager& gm) {
  ui.fuelAndUpgradePanel = &NamedObject(named, "Fuel And Upgrade Panel");
  ui.fuelFiller = Get<engine::Image>(named, "Fuel Filler");
  ui.refillBtn = Get<engine::Button>(named, "Refill Button");
  ui.refill_RV_Btn = Get<engine::Button>(named, "Refill RV Button");
  ui.closeBtn = Get<engine::Button>(named, "Fuel And Upgrade Close");
  ui.refillfuelTextOnButton = Get<engine::Text>(named, "Refill Button Text");
  ui.refillPercentage = Get<engine::Text>(named, "Refill Percentage");
  ui.upgradeBtn = Get<engine::Button>(named, "Upgrade Button");
  ui.upgrade_RV_Btn = Get<engine::Button>(named, "Upgrade RV Button");
  ui.upgradeTextOnButton = Get<engine::Text>(named, "Upgrade Button Text");
  ui.peepsText = Get<engine::Text>(named, "Peeps Text");
  ui.safetyText = Get<engine::Text>(named, "Safety Text");
  ui.reliabilityText = Get<engine::Text>(named, "Reliability Text");
  ui.levelNo = Get<engine::Text>(named, "Level Number");
  ui.fuelText = Get<engine::Text>(named, "Fuel Tab Label");
  ui.fuelText2 = Get<engine::Text>(named, "Fuel Menu Title");
  ui.upgradeToLevel = Get<engine::Text>(named, "Upgrade To Level");
  ui.fuelFillerObject = &NamedObject(named, "Fuel Filler Object");
  ui.utilityObject = &NamedObject(named, "Utility Object");
  ui.paidImg = &NamedObject(named, "Paid Mark");
  ui.unpaidObject = &NamedObject(named, "Unpaid Mark");
  ui.fuelActive = &NamedObject(named, "Fuel Tab Active");
  ui.fuelInactive = &NamedObject(named, "Fuel Tab Inactive");
  ui.fuelMenu = &NamedObject(named, "Fuel Menu");
  ui.upgradeActive = &NamedObject(named, "Upgrade Tab Active");
  ui.upgradeInactive = &NamedObject(named, "Upgrade Tab Inactive");
  ui.upgradeMenu = &NamedObject(named, "Upgrade Menu");
  // A tab's inactive look is the button that switches to it.
  Get<engine::Button>(named, "Fuel Tab Inactive")->AddOperationListener(gm, "FuelMenu");
  Get<engine::Button>(named, "Upgrade Tab Inactive")->AddOperationListener(gm, "UpgradeMenu");
}

// The top of an establishment's look, above its own ground.
float LookTop(const GameObject& look) {
  // Starting from 0 means a look with no meshes, or with every mesh below its origin, counts as
  // having no height. A look standing at y 0.5 whose highest part reaches y 7.5 gives 7.
  float top = 0;
  for (const engine::MeshRenderer* part : look.GetComponentsInChildren<engine::MeshRenderer>(true))
    top = std::max(top, part->bounds().max().y - look.transform().position().y);
  return top;
}

// The warning over an empty establishment: a "!" badge and a label, so the state never rests on
// the black colour alone.
GameObject& BuildWarning(engine::Engine& engine, GameObject& est, float height, bool utility) {
  // The establishment's name prefixes each object made here, which keeps the warnings of different
  // establishments apart in `named`.
  const std::string name = est.name();
  auto& canvas = engine.CreateObject(name + " Fuel Warning", &est);
  canvas.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  // Sizes below are in canvas units. At the 0.015 scale the 320 by 260 canvas measures 4.8 by 3.9
  // in the establishment's own space.
  canvas.AddComponent<engine::RectTransform>(engine::Vec2{320, 260}, engine::Vec2{});
  canvas.AddComponent<CanvasLookPlayer>();
  canvas.transform().SetLocalPosition({0, height, 0});
  // Half as large again as the cost panels: read from the park camera's height.
  canvas.transform().SetLocalScale({0.015f, 0.015f, 0.015f});
  auto& badge = engine.CreateObject(name + " Fuel Warning Icon", &canvas);
  badge.AddComponent<engine::RectTransform>(engine::Vec2{150, 150}, engine::Vec2{0, 60});
  auto& badgeImage = badge.AddComponent<engine::Image>("warning_circle");
  badgeImage.color = {0.95f, 0.2f, 0.15f, 1};
  // The badge, mark and label are only for looking at; as raycast targets they would catch pointer
  // input meant for what lies behind them.
  badgeImage.raycastTarget = false;
  auto& mark = engine.CreateObject(name + " Fuel Warning Mark", &badge);
  mark.AddComponent<engine::RectTransform>().Stretch();
  auto& markText = mark.AddComponent<engine::Text>("!", 110);
  markText.color = engine::Color::White();
  markText.raycastTarget = false;
  auto& label = engine.CreateObject(name + " Fuel Warning Label", &canvas);
  label.AddComponent<engine::RectTransform>(engine::Vec2{320, 70}, engine::Vec2{0, -70});
  auto& labelBack = label.AddComponent<engine::Image>("label");
  labelBack.color = {0.1f, 0.1f, 0.12f, 0.85f};
  labelBack.raycastTarget = false;
  auto& labelTextObj = engine.CreateObject(name + " Fuel Warning Text", &label);
  labelTextObj.AddComponent<engine::RectTransform>().Stretch();
  auto& labelText = labelTextObj.AddComponent<engine::Text>(utility ? "BILL UNPAID" : "OUT OF FUEL", 44);
  labelText.color = engine::Color::White();
  labelText.raycastTarget = false;
  // The warning is built complete but hidden. Whoever shows it does so through the returned
  // canvas, which the caller stores as the tank's exclamationCanvas.
  canvas.SetActive(false);
  return canvas;
}

}  // namespace

void BuildEnergyContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  // The results are dereferenced at once, so these three objects must already be in `named` and
  // carry their manager components.
  auto& gm = *NamedObject(named, names::kGameManager).GetComponent<GameManager>();
  auto& ui = *NamedObject(named, names::kUIManager).GetComponent<UIManager>();
  auto& refs = *NamedObject(named, names::kReferenceManager).GetComponent<ReferenceManager>();

  refs.BlackMatForRides = engine::Material::Create("BlackMatForRides");
  refs.BlackMatForRides->SetColor({0.07f, 0.07f, 0.08f, 1});
  refs.OrigMatForRides = engine::Material::Create("OrigMatForRides");
  refs.OrigMatForRides->SetColor({0.85f, 0.85f, 0.85f, 1});

  // The counters hang under the game manager's own parent, as its sibling.
  GameObject* managers = gm.gameObject().parent();
  auto& counters = engine.CreateObject("Rides Upgrade Manager", managers);
  counters.AddComponent<RidesUpgradeManager>();
  counters.AddComponent<CompulsoryUpgrdeRidesData>();
  named[counters.name()] = &counters;

  WireMenu(named, ui, gm);

  // The section holds one object per property kind, keyed by the name PropertyTypeName returns.
  const nlohmann::json& burns = assets.fuel.at("energyProvider");
  for (auto& dph : gm.AllDPH) {
    GameObject& est = dph->gameObject();
    const char* kind = PropertyTypeName(dph->propertyType);
    // Its fields can be filled at leisure after this call, because the engine wakes a scene's
    // objects only once the builder has finished.
    auto& tank = est.AddComponent<EnergyProvider>();
    // Each kind found in AllDPH needs an entry, utilities included. Checking first gives a message
    // that names the kind instead of the JSON library's general one.
    if (!burns.contains(kind))
      throw std::runtime_error(std::string("economy/fuel.json has no burn for ") + kind);
    // An entry that is present but null passes the check above and leaves the tank at its
    // defaults; an unlisted key or a wrong type throws with this prefix.
    FillContentFields(tank, burns.at(kind), std::string("economy/fuel.json ") + kind);
    GameObject& look = NamedObject(named, est.name() + " Look");
    // The look and what moves on it go dark together.
    for (engine::MeshRenderer* mesh : look.GetComponentsInChildren<engine::MeshRenderer>(true))
      tank.rideMeshes.emplace_back(mesh);
    // The ride pivot is optional, so it is looked up with find and skipped when absent, unlike the
    // look, which the build counts on.
    if (auto it = named.find(est.name() + " Ride Pivot"); it != named.end())
      for (engine::MeshRenderer* mesh : it->second->GetComponentsInChildren<engine::MeshRenderer>(true))
        tank.rideMeshes.emplace_back(mesh);
    // A look 6 high puts the warning at 7.2, clear of the roof. LookTop measures from the look's
    // ground while the canvas sits in the establishment's space, so the two agree as long as both
    // share the same height and the establishment is unscaled.
    tank.exclamationCanvas =
        &BuildWarning(engine, est, LookTop(look) + 1.2f, menu::IsUtility(dph->propertyType));
    named[tank.exclamationCanvas->name()] = tank.exclamationCanvas.get();
    // A refill's burst of fuel over the establishment.
    auto& fx = engine.CreateObject(est.name() + " Fuel Up Effect", &est);
    fx.transform().SetLocalPosition({0, LookTop(look), 0});
    fx.AddComponent<engine::ParticleEffect>("fuel_up", 1.0f).startColor = {0.35f, 0.8f, 1, 0.9f};
    // Left active, the effect would wake with the scene instead of waiting for a refill.
    fx.SetActive(false);
    tank.fuelUpParticles = &fx;
  }
}

}  // namespace fairground
