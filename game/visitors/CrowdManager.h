// Brings visitors into the park: every 8 to 10 s it picks a registered establishment at random
// and, if it is open and has a free queue place, sends it an adult or an adult with a child,
// taken back from the pool of visitors who have left or copied from a template. Visitors who
// walk out through the exit trigger (CrowdUpdater) go back into the pool.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace fairground {

class EstablishmentCustomerHandler;

class CrowdManager : public engine::Singleton<CrowdManager> {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  static constexpr float kMinSendWait = 8, kMaxSendWait = 10;

  std::vector<Obj> adultInstances, kidInstances;
  std::vector<engine::Ref<EstablishmentCustomerHandler>> establishmentsCustHandlers;
  Obj firstCharT, secondCharT;
  std::vector<Obj> playersInPool;
  int adultCharacterCount = 0, kidCharacterCount = 0;
  int sendQueueNo = 0;
  int rand = 0;
  int totalCharactersCount = 0;
  Obj obj;

  void Start() override;
  engine::Routine StartSendingCustomers();
  // One pass of the send loop, after its wait.
  void SendOnce();
  void SelectingQueue(engine::GameObject& visitor, const engine::GameObject& spawnPoint);
  // The visitor has left the park: out of the scene, ready to be sent again.
  void ReturnToPool(engine::GameObject& visitor);

  // Every visitor object there is (in the pool or out in the park).
  std::vector<engine::GameObject*> AllVisitors() const;
  // Visitors out in the park now (walking, queueing, riding or on their way out); walks the
  // scene's visitors, so it is for dumps and overlays, not for every frame of game code.
  int VisitorsInPark() const;

 private:
  // The next visitor of a rotation: from the pool when one of that template is there.
  engine::GameObject* NextVisitor(const std::vector<Obj>& templates, int& counter);
};

}  // namespace fairground
