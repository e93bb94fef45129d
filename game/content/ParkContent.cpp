// The park from assets/park/layout.json: ground, the six level areas with their fences, the
// avenues, the decorations (DecorationContent), and one build site with its establishment per entry of
// "sites", all wired into the game manager's arrays. Economics come from
// assets/economy/upgrades.json.
#include "game/content/ParkContent.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/BuildingFootprint.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/building/UpgradationAreaScript.h"
#include "game/building/UpgradationData.h"
#include "game/cash/CollectionAreaScript.h"
#include "game/cash/JerkEffect.h"
#include "game/content/ContentValues.h"
#include "game/content/DecorationContent.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/content/RideContent.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/trees/TreeTags.h"
#include "game/visitors/EstablishmentCustomerHandler.h"

namespace fairground {

namespace {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

// Turns a missing name into an exception, so callers can use the reference without a null check.
GameObject& Named(NamedObjects& named, const std::string& name) {
  auto it = named.find(name);
  if (it == named.end()) throw std::runtime_error("scene object '" + name + "' was not built");
  return *it->second;
}

// Tries the values from 0 up to the count, so the enum must number its categories from 0 without
// gaps. The match is exact, and an unlisted name stops the build.
EstablishmentCategory CategoryFrom(const std::string& name) {
  for (int i = 0; i < kEstablishmentCategoryCount; ++i)
    if (name == EstablishmentCategoryName(static_cast<EstablishmentCategory>(i)))
      return static_cast<EstablishmentCategory>(i);
  throw std::runtime_error("park layout: unknown establishment category '" + name + "'");
}

// Carries the state of one build: the manager references, the shared palette and the parent
// objects. Make files each object under its name in the caller's map, and that map is also how
// later steps find earlier objects.
class ParkBuilder {
 public:
  // Both managers must already be in the map with their components attached, because the
  // references are bound here and used from the first line of Build.
  ParkBuilder(engine::Engine& engine, NamedObjects& named, const GameAssets& assets)
      : engine_(engine),
        named_(named),
        assets_(assets),
        layout_(assets.layout),
        gm_(*Named(named, names::kGameManager).GetComponent<GameManager>()),
        refs_(*Named(named, names::kReferenceManager).GetComponent<ReferenceManager>()) {}

  // The order matters. The templates come first, park_ must exist before anything is parented to
  // it, and the three roots must be set before the first BuildSite. Entries of "sites" are built
  // in file order, which is also their order in the manager's arrays.
  void Build() {
    gm_.upgradationDataObject = assets_.upgrades;
    BuildParkTemplates(engine_, palette_, refs_, named_);
    Named(named_, names::kCashBox).AddComponent<JerkEffect>().SetEnabled(false);

    park_ = &Make("Park", nullptr);
    BuildGround();
    BuildAreas();
    BuildAvenues();
    BuildDecorationContent(engine_, assets_, named_, palette_, *park_);
    sitesRoot_ = &Make("Build Sites", park_);
    establishmentsRoot_ = &Make("Establishments", park_);
    footpathsRoot_ = &Make("Establishment Footpaths", park_);
    for (const json& entry : layout_.at("sites")) BuildSite(entry);
  }

 private:
  // Names share one flat map, so they must be unique across the whole park and not just under one
  // parent. That is why children carry their owner's name as a prefix, as in "<establishment> Cash
  // Pile". The check comes before the object is created, so a duplicate leaves the first entry
  // untouched.
  GameObject& Make(const std::string& name, GameObject* parent) {
    if (named_.count(name)) throw std::runtime_error("park layout: '" + name + "' is built twice");
    GameObject& o = engine_.CreateObject(name, parent);
    named_[name] = &o;
    return o;
  }

  // A flat or upright box: a visual, optionally solid.
  GameObject& Slab(const std::string& name, GameObject* parent, Vec3 center, Vec3 size,
                   const engine::Color& color, bool solid) {
    // The size is applied as the scale of a unit box, so anything parented to a slab would be
    // stretched with it. Mats, pads and fences are therefore children of unscaled objects.
    GameObject& o = Make(name, parent);
    o.transform().SetLocalPosition(center);
    o.transform().SetLocalScale(size);
    o.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette_(color));
    if (solid) o.AddComponent<engine::BoxCollider>();
    return o;
  }

  void BuildGround() {
    const json& g = layout_.at("ground");
    const float cx = g.at("center").at(0), cz = g.at("center").at(1);
    const float w = g.at("size").at(0), d = g.at("size").at(1);
    // Centred at -0.5 and 1 high, the ground has its top at y = 0. The flat layers stack above it
    // so that no two tops coincide: lawns end at 0.02, avenues and footpaths at 0.05.
    GameObject& ground =
        Slab(g.at("name"), park_, {cx, -0.5f, cz}, {w, 1, d}, {0.42f, 0.62f, 0.3f, 1}, true);
    ground.AddComponent<engine::NavWalkable>();
  }

  // One open stretch of park per level, fenced in; exactly one is on (level 1's at start).
  void BuildAreas() {
    // All areas share the near edge and the width and differ in "far", so they overlap. With near
    // -10 and far 30, an area is 40 deep and centred on z = 10.
    const float width = layout_.at("areaWidth"), nearZ = layout_.at("areaNear");
    const json& areas = layout_.at("areas");
    if (areas.size() != 6) throw std::runtime_error("park layout needs 6 areas");
    for (std::size_t i = 0; i < areas.size(); ++i) {
      const std::string name = areas[i].at("name");
      const float farZ = areas[i].at("far");
      const float depth = farZ - nearZ, midZ = (nearZ + farZ) / 2;
      GameObject& area = Make(name, park_);
      const engine::Color lawn{0.5f, 0.74f, 0.36f, 1}, fence{0.93f, 0.9f, 0.82f, 1};
      Slab(name + " Lawn", &area, {0, 0.01f, midZ}, {width, 0.02f, depth}, lawn, false);
      // Fences are walked round: the navmesh bake cuts each slab (its own unit box, scaled).
      for (GameObject* f :
           {&Slab(name + " Fence Left", &area, {-width / 2, 0.6f, midZ}, {0.3f, 1.2f, depth}, fence,
                  true),
            &Slab(name + " Fence Right", &area, {width / 2, 0.6f, midZ}, {0.3f, 1.2f, depth}, fence,
                  true),
            &Slab(name + " Fence Far", &area, {0, 0.6f, farZ}, {width, 1.2f, 0.3f}, fence, true),
            &Slab(name + " Fence Near", &area, {0, 0.6f, nearZ}, {width, 1.2f, 0.3f}, fence, true)})
        f->AddComponent<engine::NavObstacle>();
      // The index in gm_.areas follows the file order, so the first entry must be the starting
      // area.
      area.SetActive(i == 0);
      gm_.areas.emplace_back(&area);
    }
  }

  // The avenue segments the built establishments open (GameManager.pathObjects).
  void BuildAvenues() {
    // Requires exactly five segments and appends them in file order, so a segment's place in the
    // file is its index in gm_.pathObjects.
    GameObject& root = Make("Avenues", park_);
    const float width = layout_.at("pathWidth");
    const json& paths = layout_.at("paths");
    if (paths.size() != 5) throw std::runtime_error("park layout needs 5 avenues");
    for (const json& p : paths) {
      // "from" must be less than "to", or the slab gets a zero or negative length. From 10 to 30
      // gives a segment 20 long centred on z = 20.
      const float from = p.at("from"), to = p.at("to");
      GameObject& path = Slab(p.at("name"), &root, {0, 0.03f, (from + to) / 2},
                              {width, 0.04f, to - from}, {0.86f, 0.78f, 0.6f, 1}, false);
      path.SetActive(false);
      gm_.pathObjects.emplace_back(&path);
    }
  }

  // Raises the box by half its height so that it stands on the object's origin: a height of 3
  // covers y from 0 to 3. The collider is returned so the caller can narrow what it reports.
  engine::BoxCollider& Trigger(GameObject& o, Vec3 size) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    c.center = {0, size.y / 2, 0};
    return c;
  }

  // The numbers come from the shared "establishment" block, so the area has the same offset at
  // each establishment. The position is local to the parent and turns with its yaw.
  GameObject& BuildCashArea(const std::string& est, GameObject& parent) {
    const json& a = layout_.at("establishment").at("cashArea");
    GameObject& area = Make(est + " Cash Area", &parent);
    area.SetTag(tags::kCollectionArea);
    area.transform().SetLocalPosition(
        {a.at("pos").at(0).get<float>(), 0, a.at("pos").at(1).get<float>()});
    Trigger(area, JsonVec3(a.at("triggerSize")));
    Slab(est + " Cash Area Mat", &area, {0, 0.02f, 0}, {2.2f, 0.03f, 2.2f}, {0.2f, 0.45f, 0.25f, 1},
         false);
    // Twenty slots in stacks of four: the filled ones are always the first.
    GameObject& pile = Make(est + " Cash Pile", &area);
    // Slots are numbered from the bottom layer up, two by two, and the pile's child order follows
    // k. For k = 5, layer is 1 and spot is 1, which gives x = 0.25, y = 0.34 and z = -0.16. Bricks
    // are 0.2 high on a step of 0.22, leaving a gap of 0.02 between layers.
    const int slots = a.at("slots");
    for (int k = 0; k < slots; ++k) {
      const int layer = k / 4, spot = k % 4;
      Slab(est + " Cash Slot " + std::to_string(k + 1), &pile,
           {(spot % 2) * 0.5f - 0.25f, 0.12f + 0.22f * layer, (spot / 2) * 0.32f - 0.16f},
           {0.45f, 0.2f, 0.28f}, {0.35f, 0.78f, 0.35f, 1}, false);
    }
    auto& script = area.AddComponent<CollectionAreaScript>();
    script.cashPileParent = &pile;
    script.cashBoxOffSet = JsonVec3(a.at("cashBoxOffSet"));
    return area;
  }

  // Builds two triggers around the same origin, on separate objects because each needs its own tag
  // and size: one on the pad itself, one on the zone parented to it.
  void BuildUpgradePad(const std::string& est, GameObject& parent) {
    const json& u = layout_.at("establishment").at("upgradePad");
    GameObject& pad = Make(est + " Upgrade Pad", &parent);
    pad.SetTag(tags::kUpgradationArea);
    pad.transform().SetLocalPosition(
        {u.at("pos").at(0).get<float>(), 0, u.at("pos").at(1).get<float>()});
    Trigger(pad, JsonVec3(u.at("triggerSize")));
    Slab(est + " Upgrade Pad Mat", &pad, {0, 0.02f, 0}, {2, 0.03f, 2}, {0.25f, 0.4f, 0.85f, 1},
         false);
    GameObject& zone = Make(est + " Fuel And Upgrade Zone", &pad);
    zone.SetTag(tags::kUpgradateAndEnergyArea);
    Trigger(zone, JsonVec3(u.at("menuTriggerSize")));
  }

  // Reads and checks the main fields before making anything. The establishment is built first and
  // the site second, because the site points at it and its preview copies the finished renderers.
  // Registration with the manager comes last, once both are complete.
  void BuildSite(const json& s) {
    const std::string siteName = s.at("site"), estName = s.at("establishment");
    PropertyType type;
    if (!PropertyTypeFromName(s.at("type"), type))
      throw std::runtime_error("park layout: '" + siteName + "' has an unknown type");
    const EstablishmentCategory category = CategoryFrom(s.at("category"));
    const int level = s.at("level");
    // Levels count from 0 here, matching the six areas, and the check must precede the
    // CreationRides and UpgradeRides lookups below.
    if (level < 0 || level > 5) throw std::runtime_error("park layout: '" + siteName + "' level");
    const Vec3 at{s.at("pos").at(0).get<float>(), 0, s.at("pos").at(1).get<float>()};
    const float yaw = s.at("yaw");

    // The establishment, hidden until its site is paid in full.
    GameObject& est = Make(estName, establishmentsRoot_);
    est.transform().SetLocalPosition(at);
    est.transform().SetLocalEulerAngles({0, yaw, 0});
    auto& dph = est.AddComponent<DonePropertyHandler>();
    auto& ech = est.AddComponent<EstablishmentCustomerHandler>();
    dph.rideNumber = s.at("rideNumber");
    dph.propertyType = type;
    dph.propertyCategory = category;
    est.AddComponent<UpgradationAreaScript>();
    // Its look: the kind's mesh (assets/meshes), one piece; what moves is built by the ride.
    GameObject& look = Make(estName + " Look", &est);
    // Get hands back the fallback box for an unknown name, so a missing mesh shows as a box here
    // and does not stop the park.
    const std::shared_ptr<const engine::Mesh> body =
        assets_.meshes.Get(PropertyTypeName(type), estName + " Look");
    Make(estName + " Look Body", &look)
        .AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette_(engine::Color::White()))
        .SetMesh(body);
    // Built under the avatar, it steps the avatar out beside its look.
    est.AddComponent<BuildingFootprint>().FitToRenderersUnder(look);
    // Must run before BuildPreview, which looks up "<establishment> Ride Pivot" by name to copy
    // the ride's parts.
    BuildRideParts(engine_, palette_, assets_, dph, ech, named_);
    dph.collectionArea = &BuildCashArea(estName, est);
    BuildUpgradePad(estName, est);
    GameObject& sound = Make(estName + " Cash Sound", &est);
    auto& source = sound.AddComponent<engine::AudioSource>(assets_.sounds.Clip("Till"));
    source.SetPlayOnAwake(false);
    dph.cashGenerationAudioSource = &source;
    // Its own footpath from the avenue to its front.
    const float side = at.x < 0 ? -1.0f : 1.0f;
    // Leaves 2 units free at the avenue's centre line and 2 at the establishment, so |x| must be
    // greater than 4 for a positive length. At x = -12, side is -1 and outer is 10, giving a slab
    // 8 long centred on x = -6, from -10 to -2.
    const float inner = 2, outer = std::abs(at.x) - 2;
    GameObject& footpath =
        Slab(estName + " Footpath", footpathsRoot_, {side * (inner + outer) / 2, 0.03f, at.z},
             {outer - inner, 0.04f, 1.6f}, {0.86f, 0.78f, 0.6f, 1}, false);
    // Parented to its own root, the footpath does not take the establishment's yaw or its active
    // state, so it has to be switched off separately.
    footpath.SetActive(false);
    dph.pathsToOn.emplace_back(&footpath);
    est.SetActive(false);

    // The site in front of it.
    const json& cfg = layout_.at("site");
    // Same position and yaw as the establishment, under a root that is likewise left unmoved, so
    // the two coincide.
    GameObject& site = Make(siteName, sitesRoot_);
    site.SetTag(tags::kPropertyBase);
    site.transform().SetLocalPosition(at);
    site.transform().SetLocalEulerAngles({0, yaw, 0});
    // Its tree lock listens for trees alone (the avatar's detector hears the site by itself).
    Trigger(site, JsonVec3(cfg.at("triggerSize"))).reportTags = {std::string(tags::kTree)};
    auto& pb = site.AddComponent<PropertyBase>();
    pb.propertyType = type;
    pb.completeProperty = &est;
    site.AddComponent<TreeExistenceChecker>();
    Make(siteName + " Panel Anchor", &site)
        .transform()
        .SetLocalPosition({0, cfg.at("anchorHeight").get<float>(), 0});
    Slab(siteName + " Pad", &site, {0, 0.02f, 0}, JsonVec3(cfg.at("padSize")),
         {0.95f, 0.85f, 0.3f, 1}, false);
    // The establishment is already inactive by now, so the preview has to ask for inactive
    // renderers too.
    BuildPreview(site, est, JsonColor(cfg.at("preview")));
    pb.payPoint = &Make(siteName + " Pay Point", &site);  // where the player stands to pay
    // Off until the game manager's first frame unlocks the sites of the levels reached.
    site.SetActive(false);

    // The two level lists take the establishment, while the category list takes the site. Swapping
    // them would hand the manager the wrong object of the pair.
    gm_.AllDPH.emplace_back(&dph);
    gm_.CreationRides(level).emplace_back(&est);
    gm_.UpgradeRides(level).emplace_back(&est);
    SitesOf(category).emplace_back(&site);
  }

  // A faint ghost of what the site will become, its look and its ride at rest, where the
  // establishment will stand; it goes with the site once built.
  void BuildPreview(GameObject& site, const GameObject& est, const engine::Color& color) {
    // The counter runs on across both parts, which keeps the ghost names unique for Make.
    int n = 0;
    for (const char* part : {" Look", " Ride Pivot"}) {
      auto it = named_.find(est.name() + part);
      // An establishment without a ride pivot is normal; its preview is then the look alone.
      if (it == named_.end()) continue;
      for (const engine::MeshRenderer* r :
           it->second->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->mesh()) continue;
        GameObject& ghost = Make(site.name() + " Preview " + std::to_string(++n), &site);
        const engine::Transform& from = r->transform();
        // Copies the world pose, since the source sits deeper in another hierarchy. The world
        // scale can be set as a local one because the site and its parents are not scaled; scaling
        // any of them would distort the ghosts.
        ghost.transform().SetPositionAndRotation(from.position(), from.rotation());
        ghost.transform().SetLocalScale(from.lossyScale());
        auto& look = ghost.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette_(color));
        look.SetMesh(r->mesh());
        look.castShadows = false;
      }
    }
  }

  // Returns the manager's own array by reference, so the caller's append lands there. A new
  // category needs a case here, otherwise it reaches the throw at the end.
  GameManager::Objs& SitesOf(EstablishmentCategory c) {
    switch (c) {
      case EstablishmentCategory::JuniorRide:
        return gm_.juniorRidesBases;
      case EstablishmentCategory::FamilyRide:
        return gm_.familyRidesBases;
      case EstablishmentCategory::ThrillerRide:
        return gm_.thrillerRidesBases;
      case EstablishmentCategory::Stand:
        return gm_.standsBases;
      case EstablishmentCategory::Cart:
        return gm_.cartsBases;
      case EstablishmentCategory::Bistro:
        return gm_.bistroBases;
    }
    throw std::logic_error("category");
  }

  engine::Engine& engine_;
  NamedObjects& named_;
  const GameAssets& assets_;
  const json& layout_;
  GameManager& gm_;
  ReferenceManager& refs_;
  ParkPalette palette_;
  // Null until Build sets them. Make accepts a null parent for the root object, so using one of
  // these too early would put objects at the top level without an error.
  GameObject* park_ = nullptr;
  GameObject* sitesRoot_ = nullptr;
  GameObject* establishmentsRoot_ = nullptr;
  GameObject* footpathsRoot_ = nullptr;
};

}  // namespace

// The builder lives for this one call. The map must already hold the game manager, the reference
// manager and the cash box. Faults in the layout come out as exceptions, with the objects made so
// far still in the map. A second call with the same map throws at "Park".
void BuildParkContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  ParkBuilder(engine, named, assets).Build();
}

}  // namespace fairground
