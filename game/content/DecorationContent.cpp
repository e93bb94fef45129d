#include "game/content/DecorationContent.h"

#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "game/building/BuildingFootprint.h"
#include "game/building/DecorationPropertyHandler.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/EnableMeshAfterTime.h"
#include "game/building/GateBuildDone.h"
#include "game/building/HideSelf.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"

namespace fairground {

namespace {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

class DecorationBuilder {
 public:
  DecorationBuilder(engine::Engine& engine, const GameAssets& assets, NamedObjects& named,
                    ParkPalette& palette)
      : engine_(engine),
        assets_(assets),
        named_(named),
        palette_(palette),
        layout_(assets.layout),
        gm_(*Lookup(names::kGameManager).GetComponent<GameManager>()),
        refs_(*Lookup(names::kReferenceManager).GetComponent<ReferenceManager>()) {}

  void Build(GameObject& park) {
    gm_.decorUpgrade = assets_.decorations;
    BuildPanelTemplate();
    GameObject& root = Make("Decorations", &park);

    const json& groups = layout_.at("decor");
    if (groups.size() != 3) throw std::runtime_error("park layout needs 3 decoration groups");
    for (const json& g : groups) {
      GameObject& group = Make(g.at("name"), &root);
      for (const json& s : g.at("sites")) BuildSite(s, group);
      // Off until the level unlocking reaches its stage (level 1's comes on at the start).
      group.SetActive(false);
      gm_.decorObjects.emplace_back(&group);
    }
    BuildGate(root);
  }

 private:
  GameObject& Lookup(const char* name) {
    auto it = named_.find(name);
    if (it == named_.end()) throw std::runtime_error(std::string("'") + name + "' was not built");
    return *it->second;
  }

  GameObject& Make(const std::string& name, GameObject* parent) {
    if (named_.count(name)) throw std::runtime_error("park layout: '" + name + "' is built twice");
    GameObject& o = engine_.CreateObject(name, parent);
    named_[name] = &o;
    return o;
  }

  static DecorType TypeOf(const json& s) {
    DecorType type;
    if (!DecorTypeFromName(s.at("type"), type))
      throw std::runtime_error("park layout: decoration '" + s.at("name").get<std::string>() +
                               "' has an unknown type");
    return type;
  }

  // The decoration cost panel: like a build site's, with room for the kinds' own scales.
  void BuildPanelTemplate() {
    GameObject& panel = CostPanelTemplate(engine_, "Decoration Cost Panel", {1400, 600}, 0.001f,
                                          520, {0.16f, 0.3f, 0.22f, 0.8f});
    refs_.dBaseCanvas = &panel;
    named_["Decoration Cost Panel"] = &panel;
  }

  // A pay zone: the avatar's detector hears it; it wants no reports itself.
  static engine::BoxCollider& PayTrigger(GameObject& site, Vec3 size) {
    site.SetTag(tags::kDecorationObj);
    auto& box = site.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    box.center = {0, size.y / 2, 0};
    box.reportLayers = 0;
    return box;
  }

  // The kind's look under `look`; returns the posts (objects marked "post") for the gate.
  std::vector<GameObject*> Dress(GameObject& look, const std::string& name, DecorType type) {
    std::vector<GameObject*> posts;
    int part = 0;
    for (const json& p : layout_.at("decorLooks").at(DecorTypeName(type))) {
      GameObject& o = AddPrimitive(engine_, palette_, look, name + " Part " + std::to_string(++part),
                                   p, &assets_.meshes);
      named_[o.name()] = &o;
      // A lamp's light comes on a moment after the lamp stands.
      if (p.value("light", false)) o.AddComponent<EnableMeshAfterTime>();
      if (p.value("post", false)) posts.push_back(&o);
    }
    return posts;
  }

  // The decoration object, hidden until its site is paid in full, with the build sound.
  GameObject& Decoration(const std::string& name, DecorType type, GameObject& parent, Vec3 at,
                         float yaw, DecorationPropertyHandler& handler) {
    GameObject& deco = Make(name, &parent);
    deco.transform().SetLocalPosition(at);
    deco.transform().SetLocalEulerAngles({0, yaw, 0});
    std::vector<GameObject*> posts = Dress(deco, name, type);
    // Built round the avatar, it steps the avatar out beside it; the gate only at its posts,
    // so the way under its arch stays open.
    if (type == DecorType::Gate) {
      for (GameObject* post : posts) post->AddComponent<BuildingFootprint>().FitToRenderersUnder(*post);
    } else {
      deco.AddComponent<BuildingFootprint>().FitToRenderersUnder(deco);
    }
    handler.decortionSound = assets_.sounds.Clip("Decoration Built");
    auto& source = deco.AddComponent<engine::AudioSource>(handler.decortionSound);
    source.SetPlayOnAwake(false);
    handler.decorationCreation = &source;
    handler.specificObject = &deco;
    deco.SetActive(false);
    return deco;
  }

  // A site: its pay trigger, a flat pad to stand on, and the decoration beside it in the same
  // group.
  DecorationPropertyHandler& Site(const std::string& name, DecorType type, GameObject& parent,
                                  Vec3 at, float yaw, Vec3 triggerSize, Vec3 padSize) {
    GameObject& site = Make(name + " Site", &parent);
    site.transform().SetLocalPosition(at);
    site.transform().SetLocalEulerAngles({0, yaw, 0});
    PayTrigger(site, triggerSize);
    auto& handler = site.AddComponent<DecorationPropertyHandler>();
    handler.decorType = type;
    GameObject& pad = Make(name + " Site Pad", &site);
    pad.transform().SetLocalPosition({0, padSize.y / 2, 0});
    pad.transform().SetLocalScale(padSize);
    pad.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                           palette_(JsonColor(layout_.at("decorSite").at("padColor"))));
    Decoration(name, type, parent, at, yaw, handler);
    return handler;
  }

  void BuildSite(const json& s, GameObject& group) {
    const DecorType type = TypeOf(s);
    const std::string kind = DecorTypeName(type);
    const json& cfg = layout_.at("decorSite");
    const Vec3 at{s.at("pos").at(0).get<float>(), 0, s.at("pos").at(1).get<float>()};
    Site(s.at("name"), type, group, at, s.value("yaw", 0.0f), JsonVec3(cfg.at("triggerSize").at(kind)),
         JsonVec3(cfg.at("padSize").at(kind)));
  }

  // The park gate at the entrance: shown from the start and paid for as it stands (its site
  // has no pad or panel), switched on by the level unlocking's first stage; and the wall sites
  // beside it with their walks, which the gate opens from level 4 on.
  void BuildGate(GameObject& root) {
    const json& g = layout_.at("gate");
    const std::string name = g.at("name");
    const Vec3 at{g.at("pos").at(0).get<float>(), 0, g.at("pos").at(1).get<float>()};
    GameObject& site = Make(name + " Site", &root);
    site.transform().SetLocalPosition(at);
    auto& box = PayTrigger(site, JsonVec3(g.at("triggerSize")));
    auto& handler = site.AddComponent<DecorationPropertyHandler>();
    handler.decorType = DecorType::Gate;
    GameObject& gate = Decoration(name, DecorType::Gate, root, at, 0, handler);
    // A sparkle over the arch while the park opens.
    GameObject& sparkle = Make(name + " Sparkle", &gate);
    sparkle.transform().SetLocalPosition({0, 4.6f, 0});
    sparkle.AddComponent<engine::ParticleEffect>("build_burst", 1.2f);
    FillContentFields(sparkle.AddComponent<HideSelf>(), g.value("sparkle", json()), "park/layout.json gate.sparkle");
    // Both wait for the level unlocking to enable them.
    handler.SetEnabled(false);
    box.SetEnabled(false);
    site.SetActive(false);
    refs_.mainGate = &site;

    const json& w = layout_.at("walls");
    GameObject& walls = Make(w.at("name"), &root);
    auto& opener = gate.AddComponent<GateBuildDone>();
    const json& cfg = layout_.at("decorSite");
    for (const json& s : w.at("sites")) {
      const Vec3 p{s.at("pos").at(0).get<float>(), 0, s.at("pos").at(1).get<float>()};
      auto& wall = Site(s.at("name"), DecorType::Wall, walls, p, 0,
                        JsonVec3(cfg.at("triggerSize").at("Wall")), JsonVec3(cfg.at("padSize").at("Wall")));
      wall.gameObject().SetActive(false);
      opener.wallsbases.emplace_back(&wall.gameObject());
    }
    for (const json& walk : w.at("walks")) {
      const float from = walk.at("from"), to = walk.at("to"), z = walk.at("z");
      GameObject& path = Make(walk.at("name"), &walls);
      path.transform().SetLocalPosition({(from + to) / 2, 0.03f, z});
      path.transform().SetLocalScale({to - from, 0.04f, 1.6f});
      path.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box, palette_({0.86f, 0.78f, 0.6f, 1}));
      path.SetActive(false);
      opener.wallsbases.emplace_back(&path);
    }
  }

  engine::Engine& engine_;
  const GameAssets& assets_;
  NamedObjects& named_;
  ParkPalette& palette_;
  const json& layout_;
  GameManager& gm_;
  ReferenceManager& refs_;
};

}  // namespace

void BuildDecorationContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named,
                            ParkPalette& palette, engine::GameObject& park) {
  DecorationBuilder(engine, assets, named, palette).Build(park);
}

}  // namespace fairground
