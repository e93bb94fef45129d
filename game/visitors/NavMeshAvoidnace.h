// Sets the navigation's avoidance settings for the visitors once, when the park opens: how far
// ahead walkers look for each other, the path search budget per frame, and the quality of each
// listed agent's avoidance (their copies take it from them).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Singleton.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSystem.h"
#include "game/core/ContentFields.h"

namespace fairground {

class NavMeshAvoidnace : public engine::Singleton<NavMeshAvoidnace> {
 public:
  engine::ObstacleAvoidanceQuality AvoidanceType = engine::ObstacleAvoidanceQuality::Low;
  std::vector<engine::Ref<engine::NavMeshAgent>> AgentPrefab;
  float AvoidancePredictionTime = engine::NavMeshSystem::kDefaultAvoidancePredictionTime;
  int PathfindingIterationsPerFrame = engine::NavMeshSystem::kDefaultPathfindingIterationsPerFrame;

  // What content sets from park/visitors.json "avoidance" (the quality is named there apart).
  static ContentFieldList<NavMeshAvoidnace> ContentFields() {
    using N = NavMeshAvoidnace;
    static constexpr ContentField<N> kFields[] = {
        {"AvoidancePredictionTime", &N::AvoidancePredictionTime},
        {"PathfindingIterationsPerFrame", &N::PathfindingIterationsPerFrame}};
    return kFields;
  }

  void OnEnable() override;
  void SetupAgent(engine::NavMeshAgent& agent);
};

}  // namespace fairground
