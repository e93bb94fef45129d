#include "game/building/DecorationPropertyHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Text.h"
#include "game/building/DecorationUpgradationData.h"
#include "game/building/PBaseCanvasHandler.h"
#include "game/core/CashFormat.h"
#include "game/core/GameManager.h"
#include "game/core/ReferenceManager.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/AnalyticsReporter.h"

namespace fairground {

namespace {

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

const char* DecorationPropertyHandler::CreatedEvent(DecorType type) {
  switch (type) {
    case DecorType::Lamp:
      return "Decor_Lamp_Created";
    case DecorType::Pot:
      return "Decor_Pot_Created";
    case DecorType::Bench:
      return "Decor_Bench_Created";
    case DecorType::Gate:
      return "Decor_Gate_Created";
    case DecorType::Wall:
      return "Decor_Wall_Created";
  }
  return nullptr;
}

bool DecorationPropertyHandler::Built() const {
  return engine().prefs().GetInt(prefs::SiteBuilt(gameObject().name())) == 1;
}

void DecorationPropertyHandler::OnEnable() {
  auto& store = engine().prefs();
  const std::string remainingKey = prefs::RemainingCost(gameObject().name());
  if (Built()) {
    // Left behind when the app ended between recording the build and forgetting the rest.
    if (store.HasKey(remainingKey)) store.DeleteKey(remainingKey);
    gameObject().SetActive(false);
    Show(specificObject, true);
    // Reported at every start of a built decoration, not in the frame it is built.
    if (AnalyticsReporter* reporter = AnalyticsReporter::Instance())
      if (const char* event = CreatedEvent(decorType)) reporter->ReportEvent(event);
  } else {
    Show(specificObject, false);
    enumNumber = static_cast<int>(decorType);
    GameManager* gm = GameManager::Instance();
    if (gm && gm->decorUpgrade) {
      buildCost = static_cast<float>(gm->decorUpgrade->Row(enumNumber).buildCost);
    } else {
      std::string what = "decoration site '";
      what.append(gameObject().name()).append("' has no cost table");
      engine::Log::Error(what);
      buildCost = 0;
    }
  }
  // Both ways, as the cost panel's denominator: the full cost (nothing for a built site).
  buildCostTemp = buildCost;
  if (!Built()) {
    // What the player paid in before a quit or a crash stays paid, as on a build site.
    const float remaining = store.GetFloat(remainingKey, buildCostTemp);
    if (remaining > 0 && remaining < buildCostTemp) buildCost = remaining;
  }
  if (gameObject().activeInHierarchy())
    statusCanvasRoutine = StartCoroutine(DecidingCanvasProperties());
}

engine::Routine DecorationPropertyHandler::DecidingCanvasProperties() {
  co_await engine::Wait(kPanelDelay);
  // Switched off and on again: the panel it has shows the cost afresh.
  if (instantiatedCanvasObj && costRemainingText) {
    costRemainingText->SetText(FormatWhole(buildCost));
    co_return;
  }
  InstantiatingCanvas();
}

void DecorationPropertyHandler::InstantiatingCanvas() {
  // The gate has no cost panel: it stands there from the start, and is paid for as it stands.
  if (decorType == DecorType::Gate) {
    Show(specificObject, true);
    return;
  }
  auto* refs = ReferenceManager::Instance();
  if (!refs || !refs->dBaseCanvas) return;
  engine::GameObject& panel = engine().Instantiate(*refs->dBaseCanvas, &gameObject());
  instantiatedCanvasObj = &panel;
  engine::Transform& t = panel.transform();
  switch (decorType) {
    case DecorType::Bench: {
      const engine::Vec3 s = t.localScale();
      t.SetLocalScale({s.x * 0.5f, s.y * 1.2f, s.z});
      t.SetLocalPosition({0, 1, 0});
      break;
    }
    case DecorType::Wall:
      t.SetLocalScale({0.0009524017f, 0.0004552118f, 0});
      t.SetLocalPosition({0, 1.5f, 0});
      break;
    default:  // lamps and pots keep the template's scale
      t.SetLocalPosition({0, 1, 0});
      break;
  }
  panel.SetActive(true);
  if (auto* handler = panel.GetComponent<PBaseCanvasHandler>()) costRemainingText = handler->costText;
  if (costRemainingText) costRemainingText->SetText(FormatWhole(buildCost));
}

void DecorationPropertyHandler::CheckBuildStatus() {
  const std::string name = gameObject().name();
  if (buildCost > 0) {
    if (!instantiatedCanvasObj)
      InstantiatingCanvas();
    else if (costRemainingText)
      costRemainingText->SetText(FormatWhole(buildCost));
    // Written with every payment, so leaving, quitting or a crash keep what was paid in.
    if (buildCost < buildCostTemp) engine().prefs().SetFloat(prefs::RemainingCost(name), buildCost);
    return;
  }
  if (auto* refs = ReferenceManager::Instance()) refs->CallBurstParticles(transform());
  engine().prefs().SetInt(prefs::SiteBuilt(name), 1);
  if (engine().prefs().HasKey(prefs::RemainingCost(name)))
    engine().prefs().DeleteKey(prefs::RemainingCost(name));
  Show(specificObject, true);
  StartCoroutine(CloseAfterDelay());
  if (decorationCreation && decortionSound) decorationCreation->PlayOneShot(decortionSound);
  Show(instantiatedCanvasObj, false);
}

engine::Routine DecorationPropertyHandler::CloseAfterDelay() {
  co_await engine::Wait(kCloseDelay);
  gameObject().SetActive(false);
}

}  // namespace fairground
