// The navigation system: owns the baked mesh, two Detour queries (one for lookups, one for the
// sliced path planner) and the crowd; agents are plain components the system drives.
//
// Paths are planned here rather than by dtCrowd::requestMoveTarget so that the per-frame search
// budget is ours to set and a partial result is known and reported to the agent. A finished path
// is handed to the agent's crowd corridor; the crowd keeps it valid, shortcuts it and, for a path
// longer than its corridor, extends it when the agent nears the end.
#include "engine/navigation/NavMeshSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBake.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"

namespace engine {

namespace {

// Search boxes (half sizes, metres) for snapping points to the mesh. A small box first: most
// points are on or right by the mesh, and a big box costs a look at every polygon in it.
constexpr float kNearReach = 0.5f;
constexpr float kPlacementReach = 3.0f;     // an agent's object to the mesh
constexpr float kDestinationReach = 10.0f;  // a destination to the mesh
constexpr float kVerticalReach = 4.0f;

// Within this much of its stopping distance the agent counts as arrived: the crowd's own
// slow-down near the end of a path only approaches the end point.
constexpr float kArrivalTolerance = 0.05f;
// Below this speed (m/s) an agent keeps its heading instead of turning to its drift.
constexpr float kTurnMinSpeed = 0.1f;

constexpr int kInitialCrowdCapacity = 64;
// How far (in agent radii) an agent looks for neighbours and walls to steer round: 2.8 m for a
// visitor, about what one walks in its look-ahead time. Each update pays for the neighbours and
// wall segments within it, per agent.
constexpr float kCollisionRangeRadii = 8.0f;
constexpr float kPathShortcutRangeRadii = 30.0f;
// How often a walking agent checks whether it can see past its next corner and cuts its path
// there (a ray along the mesh). Detour's own check runs every update; a few times a second keeps
// paths as straight at a fraction of the cost.
constexpr float kPathShortcutInterval = 0.25f;
// Largest agent radius the crowd's neighbour grid is sized for; bigger agents still work.
constexpr float kMaxAgentRadius = 1.0f;
// dtCrowd gives each corridor room for 256 polygons; a path handed over must be shorter.
constexpr int kCorridorPolys = 255;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxStraightCorners = 256;
constexpr int kQueryNodes = 2048;
constexpr int kPlannerNodes = 8192;

struct QueryDeleter {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};
struct CrowdDeleter {
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }
void FromVec(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
float Dist(const float* a, const float* b) { return std::sqrt(dtVdistSqr(a, b)); }

}  // namespace

float NavPath::Length() const {
  float total = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) total += Distance(corners[i - 1], corners[i]);
  return total;
}

struct NavMeshSystem::Impl {
  // Detour state of an agent in the crowd, by crowd index.
  struct Slot {
    NavMeshAgent* agent = nullptr;
    dtPolyRef targetRef = 0;
    float targetPos[3] = {};
    float shortcutIn = 0;  // seconds to its next path shortcut check
  };

  explicit Impl(Engine& e) : engine(e) {}

  Engine& engine;
  NavBakeSettings settings;
  float predictionTime = kDefaultAvoidancePredictionTime;
  int iterationsPerFrame = kDefaultPathfindingIterationsPerFrame;
  bool dirty = true;       // the scene's markup has not been baked yet
  bool unloading = false;  // between a scene's teardown and the next scene's load

  nav::NavMeshPtr mesh;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;    // lookups
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> planner;  // the sliced search in progress
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
  int capacity = kInitialCrowdCapacity;
  nav::IslandMap islands;
  int polygons = 0;
  double bakeMs = 0;
  dtQueryFilter filter;

  std::vector<NavMeshAgent*> agents;  // enabled agents, in the crowd or waiting for a mesh
  std::vector<Slot> slots;
  std::deque<int> requests;  // crowd indices waiting for a path, oldest first
  bool searching = false;    // the front request has a sliced search open on `planner`
  std::vector<dtPolyRef> path = std::vector<dtPolyRef>(kMaxPathPolys);

  // ------------------------------------------------------------ mesh

  bool EnsureBaked() {
    if (dirty && !unloading) Bake();
    return mesh != nullptr;
  }

  void Bake() {
    DropMesh();
    dirty = false;
    std::vector<nav::WalkableFace> faces;
    std::vector<nav::ObstacleBox> boxes;
    for (NavWalkable* w : engine.FindObjectsOfType<NavWalkable>())
      if (w->enabled()) faces.push_back(w->WorldTopFace());
    for (NavObstacle* o : engine.FindObjectsOfType<NavObstacle>())
      if (o->enabled()) boxes.push_back(o->WorldCorners());
    nav::BakeResult baked = nav::BakeNavMesh(faces, boxes, settings);
    bakeMs = baked.milliseconds;
    if (!baked.mesh) return;
    mesh = std::move(baked.mesh);
    polygons = baked.polygons;
    islands = nav::LabelIslands(*mesh);
    query.reset(dtAllocNavMeshQuery());
    planner.reset(dtAllocNavMeshQuery());
    if (!query || !planner || dtStatusFailed(query->init(mesh.get(), kQueryNodes)) ||
        dtStatusFailed(planner->init(mesh.get(), kPlannerNodes))) {
      Log::Error("navmesh: could not set up path queries");
      DropMesh();
      return;
    }
    RebuildCrowd();
  }

  // Takes every agent out of the crowd and frees the mesh; agents stay registered and keep their
  // walk, to be placed again on the next mesh.
  void DropMesh() {
    DetachAll();
    crowd.reset();
    planner.reset();
    query.reset();
    mesh.reset();
    islands = {};
    polygons = 0;
  }

  void DetachAll() {
    for (NavMeshAgent* a : agents) {
      a->crowdIndex_ = -1;
      a->pathPending_ = false;
      a->velocity_ = {};
    }
    slots.clear();
    requests.clear();
    searching = false;
  }

  void RebuildCrowd() {
    DetachAll();
    crowd.reset(dtAllocCrowd());
    capacity = std::max(capacity, static_cast<int>(agents.size()));
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, mesh.get())) {
      Log::Error("navmesh: could not set up the crowd");
      crowd.reset();
      return;
    }
    slots.assign(static_cast<std::size_t>(capacity), Slot{});
    ApplyAvoidanceParams();
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents)) Place(*a);
  }

  void ApplyAvoidanceParams() {
    // Low, Medium, Good, High: adaptive sampling divisions, rings and refinement depth.
    static constexpr unsigned char kAdaptive[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
      dtObstacleAvoidanceParams p = *crowd->getObstacleAvoidanceParams(i);
      p.velBias = 0.5f;
      p.horizTime = predictionTime;
      p.adaptiveDivs = kAdaptive[i][0];
      p.adaptiveRings = kAdaptive[i][1];
      p.adaptiveDepth = kAdaptive[i][2];
      crowd->setObstacleAvoidanceParams(i, &p);
    }
  }

  // ------------------------------------------------------------ lookups

  bool Island(dtPolyRef ref, std::uint32_t& out) const {
    unsigned salt = 0, tile = 0, poly = 0;
    mesh->decodePolyId(ref, salt, tile, poly);
    out = islands.Of(tile, poly);
    return out != UINT32_MAX;
  }

  bool SameIsland(dtPolyRef a, dtPolyRef b) const {
    std::uint32_t ia = 0, ib = 0;
    return Island(a, ia) && Island(b, ib) && ia == ib;
  }

  // Nearest mesh point within `reach` horizontally. Cost: a BV-tree query per box tried.
  bool FindNearest(Vec3 p, float reach, float vertical, dtPolyRef& ref, float* nearest) const {
    if (!query) return false;
    float pos[3];
    FromVec(p, pos);
    for (float r : {std::min(kNearReach, reach), reach}) {
      const float ext[3] = {r, std::max(r, vertical), r};
      ref = 0;
      if (dtStatusSucceed(query->findNearestPoly(pos, ext, &filter, &ref, nearest)) && ref)
        return true;
      if (r >= reach) break;
    }
    return false;
  }

  // ------------------------------------------------------------ agents

  dtCrowdAgentParams ParamsFor(const NavMeshAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = a.radius_;
    p.height = a.height_;
    p.maxAcceleration = a.acceleration_;
    p.maxSpeed = a.speed_;
    p.collisionQueryRange = a.radius_ * kCollisionRangeRadii;
    p.pathOptimizationRange = a.radius_ * kPathShortcutRangeRadii;
    // No DT_CROWD_OPTIMIZE_VIS: ShortcutPaths does it, less often.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO;
    if (a.quality_ != ObstacleAvoidanceQuality::None) {
      p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
      p.separationWeight = 2.0f;
      p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a.quality_) - 1);
    }
    return p;
  }

  // Puts a registered agent into the crowd where its object stands and resumes its walk.
  void Place(NavMeshAgent& a) {
    if (!crowd || a.crowdIndex_ >= 0) return;
    dtPolyRef ref = 0;
    float pos[3];
    if (!FindNearest(a.transform().position(), kPlacementReach, kVerticalReach, ref, pos)) {
      Log::Warning("NavMeshAgent on '" + a.gameObject().name() + "' is not near the navmesh");
      return;
    }
    const dtCrowdAgentParams params = ParamsFor(a);
    const int idx = crowd->addAgent(pos, &params);
    if (idx < 0) {
      // Full: a crowd cannot grow, so make a bigger one and put everyone back (a in with them).
      capacity *= 2;
      RebuildCrowd();
      return;
    }
    // Spread the agents' shortcut checks over the interval.
    slots[idx] = Slot{&a, 0, {}, kPathShortcutInterval * static_cast<float>(idx % 8) / 8};
    a.crowdIndex_ = idx;
    a.velocity_ = {};
    a.transform().SetPosition(ToVec(pos));
    if (a.hasDestination_) Request(a, a.target_);
  }

  void Add(NavMeshAgent& a) {
    agents.push_back(&a);
    if (dirty) {
      EnsureBaked();  // places every registered agent, this one included
      return;
    }
    Place(a);
  }

  void Remove(NavMeshAgent& a) {
    std::erase(agents, &a);
    const int idx = a.crowdIndex_;
    if (idx >= 0 && crowd) {
      DropRequest(idx);
      crowd->removeAgent(idx);
      slots[idx] = Slot{};
    }
    a.crowdIndex_ = -1;
    a.pathPending_ = false;
    a.velocity_ = {};
  }

  void DropRequest(int idx) {
    auto it = std::find(requests.begin(), requests.end(), idx);
    if (it == requests.end()) return;
    if (it == requests.begin()) searching = false;
    requests.erase(it);
  }

  // Drops the crowd's target; the agent brakes at its acceleration (a few centimetres after an
  // arrival, which LimitSpeeds has already slowed).
  void Stop(int idx) { crowd->resetMoveTarget(idx); }

  void ClearWalk(NavMeshAgent& a, NavPathStatus status) {
    a.hasDestination_ = false;
    a.pathPending_ = false;
    a.arrived_ = false;
    a.remaining_ = 0;
    a.status_ = status;
    if (a.crowdIndex_ >= 0) {
      DropRequest(a.crowdIndex_);
      Stop(a.crowdIndex_);
    }
  }

  bool Request(NavMeshAgent& a, Vec3 target) {
    if (!EnsureBaked() || a.crowdIndex_ < 0) {
      ClearWalk(a, NavPathStatus::Invalid);
      return false;
    }
    const int idx = a.crowdIndex_;
    Slot& slot = slots[idx];
    if (!FindNearest(target, kDestinationReach, kVerticalReach, slot.targetRef, slot.targetPos)) {
      ClearWalk(a, NavPathStatus::Invalid);
      return false;
    }
    a.target_ = target;
    a.destination_ = ToVec(slot.targetPos);
    a.hasDestination_ = true;
    a.arrived_ = false;
    a.pathPending_ = true;
    a.remaining_ = Distance(ToVec(crowd->getAgent(idx)->npos), a.destination_);
    const bool reachable =
        SameIsland(crowd->getAgent(idx)->corridor.getFirstPoly(), slot.targetRef);
    a.status_ = reachable ? NavPathStatus::Complete : NavPathStatus::Partial;
    // Start over if already waiting: the target changed under an open search.
    DropRequest(idx);
    requests.push_back(idx);
    return reachable;
  }

  // ------------------------------------------------------------ the frame

  // Runs queued path searches, oldest first, until the iteration budget is spent.
  // Cost: at most `iterationsPerFrame` polygon expansions, plus a finalise per finished path.
  void PlanPaths() {
    int budget = iterationsPerFrame;
    while (budget > 0 && !requests.empty()) {
      const int idx = requests.front();
      Slot& slot = slots[idx];
      const dtCrowdAgent* ag = crowd->getAgent(idx);
      if (!searching) {
        if (dtStatusFailed(planner->initSlicedFindPath(ag->corridor.getFirstPoly(), slot.targetRef,
                                                       ag->npos, slot.targetPos, &filter))) {
          requests.pop_front();
          ClearWalk(*slot.agent, NavPathStatus::Invalid);
          continue;
        }
        searching = true;
      }
      int done = 0;
      const dtStatus st = planner->updateSlicedFindPath(budget, &done);
      budget -= std::max(done, 1);
      if (dtStatusInProgress(st)) break;
      searching = false;
      requests.pop_front();
      int n = 0;
      if (dtStatusFailed(st) ||
          dtStatusFailed(planner->finalizeSlicedFindPath(path.data(), &n, kMaxPathPolys)) ||
          n == 0) {
        ClearWalk(*slot.agent, NavPathStatus::Invalid);
        continue;
      }
      Install(idx, n);
    }
  }

  // Hands a finished path to the agent's crowd corridor.
  void Install(int idx, int n) {
    Slot& slot = slots[idx];
    NavMeshAgent& a = *slot.agent;
    dtCrowdAgent* ag = crowd->getEditableAgent(idx);
    // The agent may have walked on (an older path) while this one was searched: start the new
    // path at the polygon it stands on, or search again from there.
    const dtPolyRef here = ag->corridor.getFirstPoly();
    const dtPolyRef* begin = std::find(path.data(), path.data() + n, here);
    if (begin == path.data() + n) {
      requests.push_back(idx);
      return;
    }
    const int count = static_cast<int>(path.data() + n - begin);
    const dtPolyRef last = begin[count - 1];
    const bool reached = last == slot.targetRef;
    if (!reached) {
      // Partial: walk to the point of the last polygon nearest the target, and stop there.
      float nearest[3];
      planner->closestPointOnPoly(last, slot.targetPos, nearest, nullptr);
      dtVcopy(slot.targetPos, nearest);
      slot.targetRef = last;
    }
    const int kept = std::min(count, kCorridorPolys);
    float end[3];
    dtVcopy(end, slot.targetPos);
    if (kept < count) planner->closestPointOnPoly(begin[kept - 1], slot.targetPos, end, nullptr);
    ag->corridor.setCorridor(end, begin, kept);
    ag->boundary.reset();
    ag->partial = !reached;
    ag->targetRef = slot.targetRef;
    dtVcopy(ag->targetPos, slot.targetPos);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    a.pathPending_ = false;
    a.destination_ = ToVec(slot.targetPos);
    a.status_ = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  }

  // Cuts a walking agent's corridor short where it can see past its next corner (the corners
  // are those of the last update), each agent once per kPathShortcutInterval.
  // Cost: one ray along the mesh (up to kPathShortcutRangeRadii) per agent due.
  void ShortcutPaths(float dt) {
    for (NavMeshAgent* a : agents) {
      const int idx = a->crowdIndex_;
      if (idx < 0) continue;
      Slot& slot = slots[idx];
      slot.shortcutIn -= dt;
      if (slot.shortcutIn > 0) continue;
      slot.shortcutIn += kPathShortcutInterval;
      if (slot.shortcutIn <= 0) slot.shortcutIn = kPathShortcutInterval;
      dtCrowdAgent* ag = crowd->getEditableAgent(idx);
      if (ag->state != DT_CROWDAGENT_STATE_WALKING || ag->targetState != DT_CROWDAGENT_TARGET_VALID ||
          ag->ncorners == 0)
        continue;
      const float* target = &ag->cornerVerts[std::min(1, ag->ncorners - 1) * 3];
      ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, query.get(),
                                          &filter);
    }
  }

  // Brakes walking agents so they stop at their stopping distance, and holds stopped ones; an
  // agent that had no other agent in range at the last update skips the avoidance sampling (its
  // velocity is the one its path asks for), which is most of a lone walker's cost. The corridor
  // still keeps it on the mesh and round the corners; the first neighbour to come in range turns
  // the sampling back on from the next update. Cost: O(agents in the crowd), a square root each.
  void LimitSpeeds() {
    for (NavMeshAgent* a : agents) {
      if (a->crowdIndex_ < 0) continue;
      dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
      if (a->quality_ != ObstacleAvoidanceQuality::None) {
        if (ag->nneis > 0)
          ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        else
          ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
      }
      float limit = a->speed_;
      if (a->stopped_) {
        limit = 0;
      } else if (a->hasDestination_ && !a->arrived_) {
        const float left = std::max(0.0f, a->remaining_ - a->stoppingDistance_);
        limit = std::min(limit, std::sqrt(2.0f * a->acceleration_ * left));
      }
      ag->params.maxSpeed = limit;
    }
  }

  // Distance along the agent's next corners, then straight on to its destination.
  static float Remaining(const dtCrowdAgent& ag, const float* destination) {
    float d = 0;
    const float* from = ag.npos;
    for (int i = 0; i < ag.ncorners; ++i) {
      d += Dist(from, &ag.cornerVerts[i * 3]);
      from = &ag.cornerVerts[i * 3];
    }
    return d + Dist(from, destination);
  }

  // Moves and turns the agents' objects and checks arrivals. Cost: O(agents in the crowd).
  void WriteBack(float dt) {
    for (NavMeshAgent* a : agents) {
      const int idx = a->crowdIndex_;
      if (idx < 0) continue;
      const dtCrowdAgent& ag = *crowd->getAgent(idx);
      a->velocity_ = ToVec(ag.vel);
      Transform& t = a->transform();
      t.SetPosition(ToVec(ag.npos));
      const Vec3 flat{ag.vel[0], 0, ag.vel[2]};
      if (flat.SqrLength() > kTurnMinSpeed * kTurnMinSpeed)
        t.SetRotation(
            Quat::RotateTowards(t.rotation(), Quat::LookRotation(flat), a->angularSpeed_ * dt));

      if (!a->hasDestination_ || a->pathPending_ || a->arrived_) continue;
      if (ag.targetState == DT_CROWDAGENT_TARGET_FAILED) {
        ClearWalk(*a, NavPathStatus::Invalid);
        continue;
      }
      a->remaining_ = Remaining(ag, slots[idx].targetPos);
      if (ag.targetState == DT_CROWDAGENT_TARGET_VALID &&
          a->remaining_ <= a->stoppingDistance_ + kArrivalTolerance) {
        a->arrived_ = true;
        Stop(idx);
      }
    }
  }
};

// ---------------------------------------------------------------- the system

NavMeshSystem::NavMeshSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}

NavMeshSystem::~NavMeshSystem() {
  // Agents outliving the system (not in a normal teardown) must not call back into it.
  for (NavMeshAgent* a : impl_->agents) {
    a->system_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

void NavMeshSystem::Step(float dt) {
  Impl& m = *impl_;
  if (m.dirty && !m.agents.empty()) m.EnsureBaked();
  if (!m.crowd || dt <= 0) return;
  m.PlanPaths();
  m.ShortcutPaths(dt);
  m.LimitSpeeds();
  m.crowd->update(dt, nullptr);
  m.WriteBack(dt);
}

void NavMeshSystem::OnSceneLoaded(Scene&) {
  impl_->unloading = false;
  impl_->dirty = true;
}

void NavMeshSystem::OnSceneUnloading(Scene&) {
  impl_->unloading = true;
  impl_->DropMesh();
  impl_->dirty = true;
}

bool NavMeshSystem::Rebake() {
  impl_->dirty = true;
  impl_->unloading = false;
  return impl_->EnsureBaked();
}

bool NavMeshSystem::EnsureBaked() { return impl_->EnsureBaked(); }
bool NavMeshSystem::isBaked() const { return impl_->mesh != nullptr; }

std::optional<Vec3> NavMeshSystem::SamplePosition(Vec3 position, float maxDistance) {
  if (!impl_->EnsureBaked() || maxDistance < 0) return std::nullopt;
  dtPolyRef ref = 0;
  float p[3];
  if (!impl_->FindNearest(position, maxDistance, maxDistance, ref, p)) return std::nullopt;
  const Vec3 found = ToVec(p);
  if (Distance(found, position) > maxDistance) return std::nullopt;
  return found;
}

bool NavMeshSystem::IsReachable(Vec3 from, Vec3 to) {
  if (!impl_->EnsureBaked()) return false;
  dtPolyRef a = 0, b = 0;
  float pa[3], pb[3];
  return impl_->FindNearest(from, kDestinationReach, kVerticalReach, a, pa) &&
         impl_->FindNearest(to, kDestinationReach, kVerticalReach, b, pb) &&
         impl_->SameIsland(a, b);
}

NavPath NavMeshSystem::FindPath(Vec3 from, Vec3 to) {
  Impl& m = *impl_;
  NavPath out;
  if (!m.EnsureBaked()) return out;
  dtPolyRef startRef = 0, endRef = 0;
  float start[3], end[3];
  if (!m.FindNearest(from, kPlacementReach, kVerticalReach, startRef, start) ||
      !m.FindNearest(to, kDestinationReach, kVerticalReach, endRef, end))
    return out;
  int n = 0;
  if (dtStatusFailed(m.query->findPath(startRef, endRef, start, end, &m.filter, m.path.data(), &n,
                                       kMaxPathPolys)) ||
      n == 0)
    return out;
  // The search stops at the polygon nearest the end it could reach: walk to that polygon's point
  // nearest the end.
  const bool reached = m.path[n - 1] == endRef;
  if (!reached) {
    float nearest[3];
    m.query->closestPointOnPoly(m.path[n - 1], end, nearest, nullptr);
    dtVcopy(end, nearest);
  }
  std::vector<float> corners(kMaxStraightCorners * 3);
  int count = 0;
  if (dtStatusFailed(m.query->findStraightPath(start, end, m.path.data(), n, corners.data(),
                                               nullptr, nullptr, &count, kMaxStraightCorners)) ||
      count == 0)
    return out;
  out.corners.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) out.corners.push_back(ToVec(&corners[i * 3]));
  out.status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  return out;
}

void NavMeshSystem::SetAvoidancePredictionTime(float seconds) {
  impl_->predictionTime = std::max(0.1f, seconds);
  if (impl_->crowd) impl_->ApplyAvoidanceParams();
}
float NavMeshSystem::avoidancePredictionTime() const { return impl_->predictionTime; }

void NavMeshSystem::SetPathfindingIterationsPerFrame(int iterations) {
  impl_->iterationsPerFrame = std::max(1, iterations);
}
int NavMeshSystem::pathfindingIterationsPerFrame() const { return impl_->iterationsPerFrame; }

void NavMeshSystem::SetBakeSettings(const NavBakeSettings& settings) { impl_->settings = settings; }
const NavBakeSettings& NavMeshSystem::bakeSettings() const { return impl_->settings; }

int NavMeshSystem::crowdAgentCount() const {
  return static_cast<int>(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                                        [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}
int NavMeshSystem::polygonCount() const { return impl_->polygons; }
int NavMeshSystem::islandCount() const { return impl_->islands.count; }
double NavMeshSystem::lastBakeMilliseconds() const { return impl_->bakeMs; }

void NavMeshSystem::AddAgent(NavMeshAgent& agent) { impl_->Add(agent); }
void NavMeshSystem::RemoveAgent(NavMeshAgent& agent) { impl_->Remove(agent); }
bool NavMeshSystem::RequestDestination(NavMeshAgent& agent, Vec3 target) {
  return impl_->Request(agent, target);
}
void NavMeshSystem::ResetAgentPath(NavMeshAgent& agent) {
  impl_->ClearWalk(agent, NavPathStatus::Complete);
}

bool NavMeshSystem::WarpAgent(NavMeshAgent& agent, Vec3 position) {
  Impl& m = *impl_;
  if (!m.EnsureBaked()) return false;
  dtPolyRef ref = 0;
  float p[3];
  if (!m.FindNearest(position, kPlacementReach, kVerticalReach, ref, p)) return false;
  m.ClearWalk(agent, NavPathStatus::Complete);
  if (agent.crowdIndex_ >= 0) {
    m.crowd->removeAgent(agent.crowdIndex_);
    m.slots[agent.crowdIndex_] = Impl::Slot{};
    agent.crowdIndex_ = -1;
  }
  agent.transform().SetPosition(ToVec(p));
  m.Place(agent);
  return agent.crowdIndex_ >= 0;
}

void NavMeshSystem::UpdateAgentParameters(NavMeshAgent& agent) {
  if (!impl_->crowd || agent.crowdIndex_ < 0) return;
  const dtCrowdAgentParams p = impl_->ParamsFor(agent);
  impl_->crowd->updateAgentParameters(agent.crowdIndex_, &p);
}

}  // namespace engine
