#include "game/content/VisitorContent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/BuildingFootprint.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/UpgradationData.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/content/PersonContent.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/visitors/AIStoper.h"
#include "game/visitors/CrowdManager.h"
#include "game/visitors/CrowdUpdater.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/FerrisWheel_SeatsPos.h"
#include "game/visitors/SaddleSeat.h"
#include "game/visitors/NPCBehaviourNew.h"
#include "game/visitors/NPC_Detector.h"
#include "game/visitors/NavMeshAvoidnace.h"
#include "game/visitors/QueueStatus.h"

namespace fairground {

namespace {

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

engine::ObstacleAvoidanceQuality QualityFrom(const std::string& name) {
  using Q = engine::ObstacleAvoidanceQuality;
  static const std::pair<const char*, Q> kNames[] = {
      {"None", Q::None}, {"Low", Q::Low}, {"Medium", Q::Medium}, {"Good", Q::Good}, {"High", Q::High}};
  for (const auto& [n, q] : kNames)
    if (name == n) return q;
  throw std::runtime_error("park/visitors.json: unknown avoidance quality '" + name + "'");
}

class VisitorBuilder {
 public:
  VisitorBuilder(engine::Engine& engine, const GameAssets& assets, NamedObjects& named)
      : engine_(engine),
        assets_(assets),
        data_(assets.visitors),
        named_(named),
        refs_(*NamedObject(named, names::kReferenceManager).GetComponent<ReferenceManager>()) {}

  void Build() {
    GameObject& root = Make("Crowd Manager", nullptr);
    crowd_ = &root.AddComponent<CrowdManager>();
    auto& avoidance = root.AddComponent<NavMeshAvoidnace>();
    avoidance.AvoidanceType = QualityFrom(data_.at("avoidanceQuality"));
    FillContentFields(avoidance, data_.value("avoidance", json()), "park/visitors.json avoidance");

    for (const json& t : data_.at("adults")) crowd_->adultInstances.emplace_back(&Template(t, avoidance));
    for (const json& t : data_.at("children")) crowd_->kidInstances.emplace_back(&Template(t, avoidance));
    if (crowd_->adultInstances.empty() || crowd_->kidInstances.empty())
      throw std::runtime_error("park/visitors.json: the crowd needs adults and children");

    const json& c = data_.at("crowd");
    crowd_->firstCharT = &Point(c.at("adultSpawn"));
    crowd_->secondCharT = &Point(c.at("childSpawn"));
    const json& exit = c.at("exit");
    GameObject& gate = Point(exit);
    gate.AddComponent<CrowdUpdater>();
    Trigger(gate, JsonVec3(exit.at("size")), 0.05f);

    for (const json& s : assets_.layout.at("sites")) Establishment(s);
  }

 private:
  GameObject& Make(const std::string& name, GameObject* parent) {
    if (named_.count(name)) throw std::runtime_error("park/visitors.json: '" + name + "' twice");
    GameObject& o = engine_.CreateObject(name, parent);
    named_[name] = &o;
    return o;
  }

  GameObject& Point(const json& p) {
    GameObject& o = Make(p.at("name"), nullptr);
    o.transform().SetLocalPosition(JsonVec3(p.at("pos")));
    return o;
  }

  // A trigger box standing `lift` above the ground, so it never pairs with the ground itself.
  engine::BoxCollider& Trigger(GameObject& o, Vec3 size, float lift) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.isTrigger = true;
    c.size = size;
    c.center = {0, lift + size.y / 2, 0};
    c.reportTags = {std::string(tags::kNpc)};
    return c;
  }

  // A visitor template: a person in its look (build, colours and top), scaled by its size, its
  // animation controller, its agent, a passive trigger the places and the exit can see, the
  // "NPC" tag.
  GameObject& Template(const json& t, NavMeshAvoidnace& avoidance) {
    const std::string name = t.at("name");
    if (named_.count(name)) throw std::runtime_error("park/visitors.json: '" + name + "' twice");
    GameObject& v = engine_.CreateTemplate(name);
    named_[name] = &v;
    v.SetActive(false);  // copies start inactive: the crowd manager places them first
    v.SetTag(tags::kNpc);
    const float k = t.at("size");
    GameObject& look = engine_.CreateObject(name + " Look", &v);
    look.transform().SetLocalScale({k, k, k});
    BuildPerson(engine_, look, t, assets_.people, palette_);

    v.AddComponent<engine::Animator>(assets_.visitorController);
    const json& a = data_.at("agent");
    auto& agent = v.AddComponent<engine::NavMeshAgent>();
    agent.SetSpeed(t.at("speed"));
    agent.SetRadius(a.at("radius"));
    agent.SetHeight(a.at("height"));
    agent.SetStoppingDistance(a.at("stoppingDistance"));
    agent.SetAcceleration(a.at("acceleration"));
    avoidance.AgentPrefab.emplace_back(&agent);
    // A sphere round the hips: trigger pairs with a sphere in them are closed-form tests.
    auto& body = v.AddComponent<engine::SphereCollider>();
    body.isTrigger = true;
    body.radius = 0.35f;
    body.center = {0, 0.6f * k, 0};
    body.reportLayers = 0;  // it wants no reports; the places and the exit want it
    v.AddComponent<NPCBehaviourNew>();
    return v;
  }

  void Establishment(const json& site) {
    const std::string estName = site.at("establishment");
    PropertyType type;
    if (!PropertyTypeFromName(site.at("type"), type))
      throw std::runtime_error("park layout: '" + estName + "' has an unknown type");
    GameObject& est = NamedObject(named_, estName);
    auto* ech = est.GetComponent<EstablishmentCustomerHandler>();
    if (!ech) throw std::runtime_error("'" + estName + "' has no work cycle");
    const std::string kindName = PropertyTypeName(type);
    const json& kinds = data_.at("kinds");
    if (!kinds.contains(kindName))
      throw std::runtime_error("park/visitors.json: no entry for " + kindName);
    const json& kind = kinds.at(kindName);
    FillContentFields(*ech, kind.value("handler", json()),
                      "park/visitors.json kinds." + kindName + ".handler");

    const json& qp = data_.at("queuePlace");
    const Vec3 placeSize = JsonVec3(qp.at("trigger"));
    const float lift = qp.at("lift"), spacing = qp.at("spacing");
    const float start = kind.at("queueStart");
    const int places = kind.at("queuePlaces");
    for (int i = 0; i < places; ++i) {
      GameObject& p = Make(estName + " Queue Place " + std::to_string(i + 1), &est);
      p.transform().SetLocalPosition({0, 0, start + spacing * static_cast<float>(i)});
      // The visitor stands facing the establishment.
      p.transform().SetLocalEulerAngles({0, 180, 0});
      Trigger(p, placeSize, lift);
      p.AddComponent<QueueStatus>();
      ech->queuePlaces.emplace_back(&p);
    }

    if (kind.contains("seats")) {
      GameObject& seats = Make(estName + " Seats", &est);
      int n = 0;
      for (const json& s : kind.at("seats")) {
        GameObject& seat = Make(estName + " Seat " + std::to_string(++n), &seats);
        // A seat is its rider's feet ([x, y, z]), or a saddle: {"hips": [x, y, z], "yaw": the
        // way its rider faces, in degrees}.
        if (s.is_object()) {
          seat.transform().SetLocalPosition(JsonVec3(s.at("hips")));
          seat.transform().SetLocalEulerAngles({0, s.value("yaw", 0.0f), 0});
          seat.AddComponent<SaddleSeat>();
        } else {
          seat.transform().SetLocalPosition(JsonVec3(s));
        }
        // A seat rides with the ride: in the nearest gondola of a wheel, else on its moving part.
        if (GameObject* holder = SeatHolder(estName, seat.transform().position()))
          seat.SetParent(holder, true);
        ech->rideSeats.emplace_back(&seat);
      }
      if (static_cast<int>(ech->rideSeats.size()) < places)
        throw std::runtime_error("park/visitors.json: " + kindName + " has fewer seats than places");
    }

    if (kind.contains("extraObjects")) {
      int n = 0;
      for (const json& at : kind.at("extraObjects")) {
        GameObject& screen = Make(estName + " Screen " + std::to_string(++n), &est);
        screen.transform().SetLocalPosition(JsonVec3(at));
        screen.transform().SetLocalScale({0.5f, 0.35f, 0.04f});
        screen.AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                                  palette_({0.4f, 1, 0.9f, 1}));
        screen.SetActive(false);  // lit only while the arcade runs
        ech->rideAnimObjects.emplace_back(&screen);
      }
    }

    if (!kind.contains("innerPlaces")) WalkRound(est, start);

    if (kind.contains("innerPlaces")) {
      if (places != NPC_Detector::kPlaces)
        throw std::runtime_error("park/visitors.json: a walk-in establishment has 3 places");
      // The detector covers the queue, so every visitor of the queue passes it first.
      GameObject& detector = Make(estName + " Detector", &est);
      detector.transform().SetLocalPosition({0, 0, start + spacing});
      detector.AddComponent<NPC_Detector>();
      Trigger(detector, JsonVec3(data_.at("detector").at("trigger")), lift);
      std::vector<ReferenceManager::Obj>& inner = InnerPlacesOf(type);
      const Vec3 innerSize = JsonVec3(data_.at("innerPlace").at("trigger"));
      int n = 0;
      for (const json& at : kind.at("innerPlaces")) {
        GameObject& place = Make(estName + " Inner Place " + std::to_string(++n), &est);
        place.transform().SetLocalPosition(JsonVec3(at));
        Trigger(place, innerSize, lift);
        place.AddComponent<AIStoper>();
        inner.emplace_back(&place);
      }
    }
  }

  // The crowd walks round a built establishment's body instead of through it: its footprint is
  // cut out of the navmesh (baked again once the establishment has popped in), stopping short of
  // the queue on its front so the first place stays on the mesh. Walk-in establishments are
  // entered, so they keep their ground.
  void WalkRound(GameObject& est, float queueStart) {
    const auto* footprint = est.GetComponent<BuildingFootprint>();
    if (!footprint) return;
    const float radius = data_.at("agent").at("radius");
    constexpr float kQueueGap = 0.4f;  // a navmesh cell and more, so the first place stays on
    constexpr float kObstacleHeight = 2.5f;  // taller than a walker
    const float back = footprint->center.y - footprint->halfSize.y;
    const float front =
        std::min(footprint->center.y + footprint->halfSize.y, queueStart - radius - kQueueGap);
    if (front <= back) return;
    est.AddComponent<engine::NavObstacle>(
        engine::Vec3{footprint->halfSize.x * 2, kObstacleHeight, front - back},
        engine::Vec3{footprint->center.x, kObstacleHeight / 2, (front + back) / 2});
  }

  GameObject* SeatHolder(const std::string& estName, Vec3 seatAt) {
    auto it = named_.find(estName + " Ride");
    if (it == named_.end()) return nullptr;
    GameObject* best = it->second;
    float bestDistance = 1e9f;
    for (GameObject* child : best->children()) {
      if (!child->GetComponent<FerrisWheel_SeatsPos>()) continue;
      const float d = engine::Distance(child->transform().position(), seatAt);
      if (d < bestDistance) bestDistance = d, best = child;
    }
    return best;
  }

  std::vector<ReferenceManager::Obj>& InnerPlacesOf(PropertyType type) {
    switch (type) {
      case PropertyType::HauntedHouse:
        return refs_.huntedHouseQuePlaces;
      case PropertyType::OriganoDeli:
        return refs_.OriganoQuePlaces;
      case PropertyType::FeddysBistro:
        return refs_.FeddyBistroQuePlaces;
      default:
        throw std::runtime_error("park/visitors.json: only walk-in establishments have inner places");
    }
  }

  engine::Engine& engine_;
  const GameAssets& assets_;
  const json& data_;
  NamedObjects& named_;
  ReferenceManager& refs_;
  ParkPalette palette_;
  CrowdManager* crowd_ = nullptr;
};

}  // namespace

void BuildVisitorContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  VisitorBuilder(engine, assets, named).Build();
}

}  // namespace fairground
