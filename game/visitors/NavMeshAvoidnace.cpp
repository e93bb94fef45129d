/*
 * On enable, writes two system-wide navigation settings and an avoidance quality for each non-null
 * listed agent; the system-wide values are set only along with an agent.
 */
#include "game/visitors/NavMeshAvoidnace.h"

#include "engine/core/Engine.h"

namespace fairground {

void NavMeshAvoidnace::OnEnable() {
  for (auto& agent : AgentPrefab)
    if (agent) SetupAgent(*agent);
}

void NavMeshAvoidnace::SetupAgent(engine::NavMeshAgent& agent) {
  auto& nav = engine().GetSystem<engine::NavMeshSystem>();
  nav.SetAvoidancePredictionTime(AvoidancePredictionTime);
  nav.SetPathfindingIterationsPerFrame(PathfindingIterationsPerFrame);
  agent.SetObstacleAvoidanceQuality(AvoidanceType);
}

}  // namespace fairground
