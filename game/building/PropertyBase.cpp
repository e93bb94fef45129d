#include "game/building/PropertyBase.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/building/UpgradationData.h"
#include "game/core/CashFormat.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/Haptics.h"

namespace fairground {

void PropertyBase::OnEnable() { PropertybaseMainFunc(); }

void PropertyBase::PropertybaseMainFunc() {
  // The establishment learns its kind here, before it is ever activated.
  if (completeProperty)
    if (auto* dph = completeProperty->GetComponent<DonePropertyHandler>())
      dph->propertyType = propertyType;

  auto& store = engine().prefs();
  const std::string remainingKey = prefs::RemainingCost(gameObject().name());
  if (store.GetInt(prefs::SiteBuilt(gameObject().name())) == 1) {
    // Left behind when the app ended between recording the build and forgetting the rest.
    if (store.HasKey(remainingKey)) store.DeleteKey(remainingKey);
    gameObject().SetActive(false);
    if (completeProperty) completeProperty->SetActive(true);
    PlayHaptic(engine::HapticType::Success);
  } else {
    enumNumber = static_cast<int>(propertyType);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->upgradationDataObject) {
      buildCost = static_cast<float>(gm->upgradationDataObject->Row(enumNumber).buildCost);
    } else {
      engine::Log::Error("build site '" + gameObject().name() + "' has no upgrade data");
      buildCost = 0;
    }
    // A second call (the last tree on the site was cut) starts the payment over.
    buildCostTemp = buildCost;
    // What the player paid in before a quit or a crash stays paid.
    const float remaining = store.GetFloat(remainingKey, buildCostTemp);
    if (remaining > 0 && remaining < buildCostTemp) buildCost = remaining;
  }

  if (gameObject().activeInHierarchy())
    statusCanvasRoutine = StartCoroutine(DecidingCanvasProperties());
}

engine::GameObject* PropertyBase::PayPoint() const {
  if (payPoint) return payPoint.get();
  const engine::GameObject& site = gameObject();
  return site.childCount() > 0 ? site.child(site.childCount() - 1) : nullptr;
}

engine::Routine PropertyBase::DecidingCanvasProperties() {
  co_await engine::Wait(0.1);
  if (!instantiatedCanvasObj) InstantiatingCanvas();
}

void PropertyBase::InstantiatingCanvas() {
  auto* refs = ReferenceManager::Instance();
  if (!refs || !refs->pBaseCanvas) return;
  // The panel hangs under the anchor (the first child), not as a new last child of the site:
  // a site that names no pay point pays at its last child.
  engine::GameObject* anchor = gameObject().child(0);
  engine::GameObject& panel =
      engine().Instantiate(*refs->pBaseCanvas, anchor ? anchor : &gameObject());
  instantiatedCanvasObj = &panel;
  auto* handler = panel.GetComponent<PBaseCanvasHandler>();
  if (handler) handler->propertyBase = true;
  if (anchor) panel.transform().SetPosition(anchor->transform().position());
  panel.SetActive(true);
  if (handler) costRemainingText = handler->costText;
  if (costRemainingText) costRemainingText->SetText(FormatWhole(buildCost));
  const engine::Vec3 s = panel.transform().localScale();
  scaleX = s.x;
  scaleY = s.y;
  scaleZ = s.z;
}

void PropertyBase::CheckBuildStatus() {
  if (buildCost <= 0) {
    if (auto* refs = ReferenceManager::Instance()) refs->CallBurstParticles(transform());
    engine().prefs().SetInt(prefs::SiteBuilt(gameObject().name()), 1);
    engine().prefs().DeleteKey(prefs::RemainingCost(gameObject().name()));
    if (completeProperty) completeProperty->SetActive(true);
    gameObject().SetActive(false);
    if (instantiatedCanvasObj) instantiatedCanvasObj->SetActive(false);
    return;
  }
  // Written with every payment (one more write while the player stands on the site), so that
  // leaving, quitting or a crash all keep the cash paid in so far.
  if (buildCost < buildCostTemp)
    engine().prefs().SetFloat(prefs::RemainingCost(gameObject().name()), buildCost);
  if (instantiatedCanvasObj && costRemainingText)
    costRemainingText->SetText(FormatWhole(buildCost));
}

}  // namespace fairground
