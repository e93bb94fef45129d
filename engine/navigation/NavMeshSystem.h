// The navigation system: bakes one navmesh with Recast from the scene's NavWalkable and
// NavObstacle markup the first time the scene is navigated, plans agents' paths within a per-frame
// budget, and steps the DetourCrowd that walks the enabled NavMeshAgents, writing their positions
// and headings back into their objects once per frame (after routines, before animation).
//
// Only enabled agents are in the crowd: visitors that stand, queue or ride are disabled and cost
// nothing. Detour stays behind this header; game code sees Vec3 and components.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavPath.h"

namespace engine {

class Engine;
class NavMeshAgent;

// Bake parameters. Defaults: 0.25 m cells are fine enough for gaps between stands and divide the
// 0.5 m agent radius exactly, so the walkable ground keeps 0.5 m (two cells) off every edge and
// obstacle; a 200 x 200 m park is 640k cells in 49 tiles of 32 m. Height 2 m, steps up to 0.4 m,
// slopes to 45°.
struct NavBakeSettings {
  float cellSize = 0.25f;
  float cellHeight = 0.2f;
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float maxClimb = 0.4f;
  float maxSlopeDegrees = 45.0f;
};

class NavMeshSystem final : public EngineSystem {
 public:
  static constexpr SystemPhase kPhase = SystemPhase::Navigation;
  static constexpr float kDefaultAvoidancePredictionTime = 2.5f;
  static constexpr int kDefaultPathfindingIterationsPerFrame = 500;

  explicit NavMeshSystem(Engine& engine);
  ~NavMeshSystem() override;
  NavMeshSystem(const NavMeshSystem&) = delete;
  NavMeshSystem& operator=(const NavMeshSystem&) = delete;

  // Plans pending paths within the iteration budget, steps the crowd and moves the agents'
  // objects. Cost: the crowd update, O(walkers x (neighbours + wall segments) x avoidance
  // samples) within 8 agent radii of each walker, a lone walker skipping the sampling; a path
  // shortcut ray per walker four times a second; plus the planner budget on frames with paths to
  // plan. bench/NavigationBench.cpp's BM_CrowdStep measures it.
  void Step(float dt) override;
  void OnSceneLoaded(Scene& scene) override;
  void OnSceneUnloading(Scene& scene) override;

  // Bakes again now from the current markup and puts every enabled agent back on the new mesh
  // where it stands, replanning its walk. False when no mesh came out (no walkable ground).
  // Cost: see BakeNavMesh; ≈ 25 ms for a 200 x 200 m park on 8 threads, ≈ 135 ms on one core.
  bool Rebake();
  // Bakes if the scene has not been baked yet. False when there is no mesh.
  bool EnsureBaked();
  bool isBaked() const;

  // Nearest point of the mesh within `maxDistance` of `position`, if any.
  // Cost: one BV-tree query over the polygons in the search box.
  std::optional<Vec3> SamplePosition(Vec3 position, float maxDistance);
  // Whether a walk between the mesh points nearest to `from` and `to` exists (same connected
  // island of the mesh). Cost: two nearest-point lookups; no path search.
  bool IsReachable(Vec3 from, Vec3 to);
  // The way from the mesh point nearest `from` to the one nearest `to`, as straight legs round
  // the baked obstacles: Complete when it gets there, Partial when `to` lies on a part of the
  // mesh `from` cannot reach (the path then ends at the nearest point it can), Invalid when either
  // end is off the mesh (as for agents: `from` within 3 m, `to` within 10 m) or nothing is
  // baked. Cost: two nearest-point lookups, one A* search and the string-pull: ≈ 30 µs corner to
  // corner across bench/NavigationBench.cpp's 200 m park (15 corners).
  NavPath FindPath(Vec3 from, Vec3 to);

  // How far ahead (seconds) agents look for collisions with each other; longer is calmer but
  // makes them swerve earlier. Applies to every avoidance quality.
  void SetAvoidancePredictionTime(float seconds);
  float avoidancePredictionTime() const;
  // Path search polygons expanded per frame over all agents; a path that does not fit finishes
  // on a later frame (the agent reads pathPending and walks its old path until then). One
  // iteration ≈ 0.05 µs; a path across a 200 m park takes 200-300 (≈ 11 µs with its hand-over).
  void SetPathfindingIterationsPerFrame(int iterations);
  int pathfindingIterationsPerFrame() const;
  // Takes effect at the next bake.
  void SetBakeSettings(const NavBakeSettings& settings);
  const NavBakeSettings& bakeSettings() const;

  // Agents walking in the crowd now (enabled and placed on the mesh).
  int crowdAgentCount() const;
  int polygonCount() const;
  // Connected parts of the mesh; agents cannot walk from one to another.
  int islandCount() const;
  double lastBakeMilliseconds() const;

 private:
  friend class NavMeshAgent;
  struct Impl;

  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  bool RequestDestination(NavMeshAgent& agent, Vec3 target);
  void ResetAgentPath(NavMeshAgent& agent);
  bool WarpAgent(NavMeshAgent& agent, Vec3 position);
  void UpdateAgentParameters(NavMeshAgent& agent);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
