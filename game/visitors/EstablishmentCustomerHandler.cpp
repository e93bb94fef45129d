#include "game/visitors/EstablishmentCustomerHandler.h"

#include "game/building/DonePropertyHandler.h"

namespace fairground {

void EstablishmentCustomerHandler::OnEnable() { StartCoroutine(WorkCycle()); }

engine::Routine EstablishmentCustomerHandler::WorkCycle() {
  for (;;) {
    co_await engine::Wait(rideTime);
    // An empty tank holds the ride; the cycle polls again a second later.
    while (outOfFuel) co_await engine::Wait(1);
    Release();
    co_await engine::Wait(1);  // the next readiness check comes a second after a release
  }
}

void EstablishmentCustomerHandler::Release() {
  auto* dph = gameObject().GetComponent<DonePropertyHandler>();
  if (!dph) return;
  dph->stopGeneCash = false;
  StartCoroutine(dph->ProducingCashCoroutine(false, true, 1));
}

}  // namespace fairground
