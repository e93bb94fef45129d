/*
 * Runs an establishment's fuel tank: it drains once a second, stops the ride when empty and is
 * refilled for cash from a shared menu. The stored preference is the real level; the tick, the
 * menu and the refill each read it afresh, and currentFuel is only a copy. Running empty blackens
 * the meshes and costs satisfaction, and the refill undoes both. isFuelResseting holds the burn
 * while a refill runs, and upgradeMenuOpen marks the provider whose Update writes to the menu's
 * widgets. Start has to come first, since it sets the storage key and finds the widgets.
 */
#include "game/energy/EnergyProvider.h"

#include <algorithm>
#include <exception>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/building/DonePropertyHandler.h"
#include "game/core/CashFormat.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/TaskList.h"
#include "game/core/ReferenceManager.h"
#include "game/core/UIManager.h"
#include "game/energy/MenuCalls.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/Haptics.h"
#include "game/ui/ObjectFade.h"
#include "game/visitors/EstablishmentCustomerHandler.h"
#include "game/visitors/RideProgress.h"

namespace fairground {

namespace {

constexpr std::string_view kBlackMatName = "BlackMat";

void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
  if (o) o->SetActive(active);
}

// Looks for the name as a part of the material's name, so a copy with a prefix or suffix still
// counts as black.
bool IsBlack(const engine::MeshRenderer& mesh) {
  auto mat = mesh.sharedMaterial();
  return mat && mat->name().find(kBlackMatName) != std::string::npos;
}

void AddSatisfaction(int amount) {
  if (GameManager* gm = GameManager::Instance()) {
    gm->satisfactionLevel += amount;
    gm->UpdateSatisfactionText();
  }
}

}  // namespace

float EnergyProvider::StoredFuel() const { return engine().prefs().GetFloat(fuelKey_); }

void EnergyProvider::StoreFuel(float value) { engine().prefs().SetFloat(fuelKey_, value); }

// The name out-of-fuel tasks are filed under. The tick adds with it and the refill removes with
// it, so both have to use the same one; it is empty without a customer handler.
std::string EnergyProvider::RideName() const { return _ECH ? _ECH->rideName : std::string(); }

bool EnergyProvider::IsUtility() const {
  return _donePropertyHandler && menu::IsUtility(_donePropertyHandler->propertyType);
}

bool EnergyProvider::ShowsBlack() const {
  // all_of is true for an empty list, so without this check an establishment with no meshes would
  // count as black.
  if (rideMeshes.empty()) return false;
  return std::all_of(rideMeshes.begin(), rideMeshes.end(),
                     [](const auto& m) { return m && IsBlack(*m); });
}

void EnergyProvider::Start() {
  isFuelResseting = false;
  _ECH = gameObject().GetComponent<EstablishmentCustomerHandler>();
  _donePropertyHandler = gameObject().GetComponent<DonePropertyHandler>();
  _rideProgress = gameObject().GetComponentInChildren<RideProgress>(true);

  fuelCapacity = _donePropertyHandler ? _donePropertyHandler->fuelCapacity : 0;
  // The key is built from the object's name, so renaming the object would lose its stored level
  // and start it with a full tank.
  fuelKey_ = prefs::CurrentFuel(gameObject().name());
  auto& prefs = engine().prefs();
  if (prefs.HasKey(fuelKey_)) {
    currentFuel = prefs.GetFloat(fuelKey_);
  } else {
    currentFuel = fuelCapacity;
    StoreFuel(currentFuel);
  }

  if (UIManager* ui = UIManager::Instance()) {
    upgradeEnergyPanel = ui->fuelAndUpgradePanel;
    fillBar = ui->fuelFiller;
    refillBtn = ui->refillBtn;
    refill_RV_Btn = ui->refill_RV_Btn;
    closeBtn = ui->closeBtn;
    refillfuelTextOnButton = ui->refillfuelTextOnButton;
  }

  Invoke(&EnergyProvider::enableCounterCollider, 4);
  StartCoroutine(UpdatingFuelPerSecond());
}

void EnergyProvider::enableCounterCollider() {
  if (counterInteractorCollider) counterInteractorCollider->SetEnabled(true);
}

// The first tick comes before the first wait. The loop has no end of its own.
engine::Routine EnergyProvider::UpdatingFuelPerSecond() {
  for (;;) {
    FuelTick();
    co_await engine::Wait(1);
  }
}

void EnergyProvider::FuelTick() {
  // An exception leaving the tick would end the endless coroutine and with it all further burning,
  // so it is logged here and the next tick still comes.
  try {
    const float F = StoredFuel();
    currentFuel = F;
    EstablishmentCustomerHandler* ech = _ECH.get();
    DonePropertyHandler* dph = _donePropertyHandler.get();
    if (F > 0) {
      if (ech) ech->outOfFuel = false;
      // While a refill is raising the stored level, the burn is held back so that the two do not
      // work against each other.
      if (!isFuelResseting) {
        CalculateFuelFactor(dph ? dph->currentPropertyLevel : 0);
        currentValueToDeductPerSecond = currentConsumptionPerMinute / 60;
        // The result may fall below 0: with 0.3 left and a burn of 0.5, -0.2 is stored. The next
        // tick then takes the empty branch, which stores 0.
        StoreFuel(F - currentValueToDeductPerSecond);
        // A burn of 30 a minute is 0.5 a second, so 100 units left give 200 seconds. Without a
        // burn the time is set to 0 rather than dividing by it.
        fuelEndTimeInSeconds = currentValueToDeductPerSecond > 0
                                   ? StoredFuel() / currentValueToDeductPerSecond
                                   : 0;
      }
      if (ech && ech->ridePlaySound && !ech->ridePlaySound->isPlaying())
        menu::Play(ech->ridePlaySound);
      // outOfFuel works as a latch: it is set below and cleared by the first tick that finds fuel
      // again, so the consequences come once for each emptying.
      SetActive(exclamationCanvas, false);
    } else if (ech && !ech->outOfFuel) {
      // The tank has just run empty: the one-off consequences.
      StoreFuel(0);
      fuelEndTimeInSeconds = 0;
      if (ech->rideStartSound) ech->rideStartSound->Stop();
      if (ech->ridePlaySound) ech->ridePlaySound->Stop();
      ech->outOfFuel = true;
      // Consumed further down in this same tick, where the task is added and the satisfaction is
      // taken.
      isFuelEmpty = true;
      SetActive(exclamationCanvas, true);
      auto* refs = ReferenceManager::Instance();
      // If the first mesh is already black, the swap is skipped; otherwise black would be
      // remembered as the meshes' own material.
      if (!rideMeshes.empty() && rideMeshes[0] && !IsBlack(*rideMeshes[0]) && refs &&
          refs->BlackMatForRides) {
        ownMaterials_.clear();
        for (auto& mesh : rideMeshes) {
          // Each material is remembered before it is replaced. A missing mesh still gets an entry,
          // because GiveBackMaterials pairs the two lists by index.
          ownMaterials_.push_back(mesh ? mesh->sharedMaterial() : nullptr);
          if (mesh) mesh->SetSharedMaterial(refs->BlackMatForRides);
        }
        MatchFades();
      }
    }

    // This block runs on every tick while the tank is empty, not just the first, so the ride is
    // kept stopped and in its rest pose.
    if (ech && ech->outOfFuel) {
      if (isFuelEmpty) {
        isFuelEmpty = false;
        if (GameManager* gm = GameManager::Instance())
          gm->AddOutOFFuelNotificationInList(RideName());
        isActiveRideSatisfationDeductedFirst = true;
        AddSatisfaction(-kEmptyPenalty);
      }
      if (_rideProgress) {
        _rideProgress->SetEnabled(false);
        ResetRotationAndPositionOFRides();
      }
      // The takings still lying with the establishment keep turning into bricks.
      if (dph && dph->cashProduced > 0) StartCoroutine(dph->ProducingCashCoroutine(false, true, 0));
    } else if (_rideProgress) {
      _rideProgress->SetEnabled(true);
    }
  } catch (const std::exception& e) {
    engine::Log::Error("fuel tick of '" + gameObject().name() + "': " + e.what());
  }
}

// A level outside 0 to 10 matches neither range and leaves the last rate in force.
void EnergyProvider::CalculateFuelFactor(int rideLevelNumber) {
  // Level 10 burns like levels 5 to 9: a tank at the top level still drains, and the full-tank
  // bonus never divides by a burn of 0.
  if (rideLevelNumber >= 0 && rideLevelNumber <= 4)
    currentConsumptionPerMinute = stage1Factor;
  else if (rideLevelNumber >= 5 && rideLevelNumber <= 10)
    currentConsumptionPerMinute = stage2Factor;
}

// Puts the moving part of a ride back to rest, which would otherwise stay wherever the tank ran
// dry. Only these three types are handled; the others keep their pose.
void EnergyProvider::ResetRotationAndPositionOFRides() {
  DonePropertyHandler* dph = _donePropertyHandler.get();
  if (!dph) return;
  switch (dph->propertyType) {
    case PropertyType::PirateShip:
      if (dph->rideAnimator) dph->rideAnimator->transform().SetLocalEulerAngles({0, 0, 0});
      break;
    case PropertyType::DropTower:
      if (dph->rideAnimator) dph->rideAnimator->transform().SetLocalPosition({0, 0, 0});
      break;
    case PropertyType::TopSpin:
      if (dph->animateParts.size() > 1 && dph->animateParts[1])
        dph->animateParts[1]->transform().SetLocalEulerAngles({0, 0, 0});
      break;
    default:
      break;
  }
}

// ---- the fuel side of the menu

float EnergyProvider::RefreshFuelTab() {
  // With 30 units in a tank of 120 the fill is 0.25 and the label shows 25%. A capacity of 0 gives
  // an empty bar instead of a division by 0.
  const float F = StoredFuel();
  const float fill = fuelCapacity > 0 ? F / fuelCapacity : 0;
  if (fillBar) fillBar->SetFillAmount(fill);
  totalFuelCostOnPurchase = RefillPrice();
  if (UIManager* ui = UIManager::Instance(); ui && ui->refillPercentage)
    ui->refillPercentage->SetText(FormatWhole(fill * 100) + "%");
  if (refillfuelTextOnButton)
    refillfuelTextOnButton->SetText(
        totalFuelCostOnPurchase > 0 ? FormatTwoDecimals(totalFuelCostOnPurchase) : "0");
  return fill;
}

void EnergyProvider::OpenMenu() {
  GameManager* gm = GameManager::Instance();
  // All establishments share one panel. Clearing the flag on the active ones first keeps another
  // provider's Update from overwriting the bar and price shown for this one.
  if (gm)
    for (auto& d : gm->AllDPH)
      if (d && d->gameObject().activeInHierarchy())
        if (auto* other = d->gameObject().GetComponent<EnergyProvider>()) other->upgradeMenuOpen = false;
  // The burn can leave a value slightly below 0 until the next tick, which would show as a
  // negative fill and raise the price.
  if (StoredFuel() < 0) StoreFuel(0);
  upgradeMenuOpen = true;
  const float fill = RefreshFuelTab();

  const float B = menu::StoredBalance(), R = totalFuelCostOnPurchase;
  // The video is offered only if the cash is short, an ad is ready and the price is less than 100
  // above the reward. With a reward of 500 and a balance of 200, a price of 550 offers the video,
  // and a price of 600 leaves the purchase button.
  if (B < R && R < menu::RewardCash() + 100 && menu::RewardedAdLoaded()) {
    if (refill_RV_Btn) {
      refill_RV_Btn->onClick.RemoveAllListeners();
      refill_RV_Btn->AddOperationListener(*this, "ShowRewardedVideo");
      refill_RV_Btn->gameObject().SetActive(true);
      refill_RV_Btn->interactable = true;
    }
    if (refillBtn) refillBtn->gameObject().SetActive(false);
  } else {
    // Short of cash without a video, the player may still buy what the cash allows.
    if (refillBtn) {
      // The buttons are shared too, so listeners left by the establishment opened before must go,
      // or one press would act on both.
      refillBtn->onClick.RemoveAllListeners();
      refillBtn->AddOperationListener(*this, "PurchaseFuel");
      refillBtn->gameObject().SetActive(true);
      refillBtn->interactable = true;
    }
    if (refill_RV_Btn) refill_RV_Btn->gameObject().SetActive(false);
  }
  if (closeBtn) {
    closeBtn->onClick.RemoveAllListeners();
    closeBtn->AddOperationListener(*this, "ClosePanel");
  }

  if (gm) {
    // A tank below the threshold opens on the fuel tab, otherwise on the upgrade tab.
    if (fill * 100 < kFuelTabBelowPercent)
      gm->FuelMenu();
    else
      gm->UpgradeMenu();
  }

  if (UIManager* ui = UIManager::Instance(); ui && ui->upgradeToLevel) {
    const int level = _donePropertyHandler ? _donePropertyHandler->currentPropertyLevel : 0;
    if (level >= 10) {
      ui->upgradeToLevel->fontSize = 35;
      ui->upgradeToLevel->SetText("Upgraded to maximum level");
    } else {
      ui->upgradeToLevel->SetText("Upgrade to Lv." + std::to_string(level + 1));
    }
  }
  SetActive(upgradeEnergyPanel, true);
  if (!panelOpenAtUpgradeBtnClick) menu::InterstitialIfDue();
}

// Refreshing every frame while the menu is open lets the bar, percentage and price follow both the
// burn and a running refill.
void EnergyProvider::Update() {
  if (!upgradeMenuOpen) return;
  const float fill = RefreshFuelTab();
  if (fill <= 0 && IsUtility())
    if (UIManager* ui = UIManager::Instance()) SetActive(ui->unpaidObject, true);
}

void EnergyProvider::PurchaseFuel() {
  EconomyManager* economy = EconomyManager::Instance();
  if (economy && economy->currentMoney > 0) {
    if (auto* refs = ReferenceManager::Instance()) menu::Play(refs->tapSound);
    // Blocks a second press, which would start another refill beside this one and charge twice.
    // OpenMenu makes the button usable again.
    if (refillBtn) refillBtn->interactable = false;
    // Set before the coroutine starts, so no tick burns fuel between the press and the first step.
    isFuelResseting = true;
    StartCoroutine(FillFuelSlowly());
  } else {
    menu::OpenOutOfCashPanel();
  }
}

void EnergyProvider::RemoveNotificationFromTaskListAfterRefillingFuel(const std::string& rideName) {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!gm->tasks().RemoveTask(TaskList::kOutOfFuel, rideName)) return;
  gm->StartCoroutine(gm->ShowNotifications(1));
  // Has to be noted at the start of the refill: the first tick that finds fuel clears outOfFuel,
  // and the refill needs to know at its end whether satisfaction is owed.
  isOutOfFuel = _ECH && _ECH->outOfFuel;
}

// Fills the tank in growing steps until it is full or the cash is gone, then undoes the effects of
// running empty. A full tank has a price of 0, so the loop is not entered and nothing is charged.
engine::Routine EnergyProvider::FillFuelSlowly() {
  try {
    RemoveNotificationFromTaskListAfterRefillingFuel(RideName());
    if (GameManager* gm = GameManager::Instance()) gm->tasks().RemoveOutOfFuelEntry(RideName());
  } catch (const std::exception& e) {
    engine::Log::Error("refill of '" + gameObject().name() + "': " + e.what());
  }
  float step = 0;
  SetActive(fuelUpParticles, false);  // restarts an effect still showing from the last refill
  SetActive(fuelUpParticles, true);
  if (auto* refs = ReferenceManager::Instance()) menu::Play(refs->refillSound);

  // The price of the space left, as it was before the step just made: the loop ends, with cash
  // left, exactly when a step has filled the tank. The filling step is charged in full.
  float price = (fuelCapacity - StoredFuel()) * kCashPerFuelUnit;
  auto balance = [] {
    EconomyManager* economy = EconomyManager::Instance();
    return economy ? economy->currentMoney : 0.0f;
  };
  while (balance() > 0 && step < price) {
    PlayHaptic(engine::HapticType::MediumImpact);
    co_await engine::Wait(0.01);
    // Read again after the wait, since the stored level is what each step adds to.
    const float F = StoredFuel();
    price = (fuelCapacity - F) * kCashPerFuelUnit;
    // The step accumulates, so filling speeds up: with frames of 0.02 s the first three steps add
    // 0.02, 0.04 and 0.06 units, 0.12 in all. Each is charged at the same price per unit.
    step += engine().clock().deltaTime() * kCashPerFuelUnit;
    menu::Charge(step);
    // The cap keeps the last step from overfilling the tank.
    StoreFuel(std::min(F + step / kCashPerFuelUnit, fuelCapacity));
  }

  // Returns the amount FuelTick took when the tank ran empty. Clearing the flag keeps a later
  // top-up of a tank that never emptied from paying it again.
  if (isOutOfFuel) {
    isOutOfFuel = false;
    AddSatisfaction(kEmptyPenalty);
  }
  if (EconomyManager* economy = EconomyManager::Instance()) economy->CalculateCashValueToShow();
  checkProperty();
  // The next tick burns fuel again from here on.
  isFuelResseting = false;
  GiveBackMaterials();
  const int rideNumber = _donePropertyHandler ? _donePropertyHandler->rideNumber : 0;
  menu::Report(std::to_string(rideNumber) + "_FuelUp");
  if (rideNumber == 5 || rideNumber == 13 || rideNumber == 14)
    if (GameManager* gm = GameManager::Instance())
      gm->StartCoroutine(gm->SetDestinationOfNPCAtFuelUp(rideNumber));
}

void EnergyProvider::GiveBackMaterials() {
  // The park's establishments are coloured part by part, so each mesh gets back its own
  // material; OrigMatForRides stands in for one whose own material is not known.
  auto* refs = ReferenceManager::Instance();
  for (std::size_t i = 0; i < rideMeshes.size(); ++i) {
    auto& mesh = rideMeshes[i];
    if (!mesh) continue;
    // After a top-up of a tank that had not run dry there is nothing remembered, so this is null
    // and a mesh that is not black keeps its material.
    std::shared_ptr<engine::Material> own = i < ownMaterials_.size() ? ownMaterials_[i] : nullptr;
    if (own)
      mesh->SetSharedMaterial(own);
    else if (IsBlack(*mesh) && refs && refs->OrigMatForRides)
      mesh->SetSharedMaterial(refs->OrigMatForRides);
  }
  ownMaterials_.clear();
  MatchFades();
}

// Follows both material swaps, to black and back, so that each fader covering a mesh can bring the
// newly set material in line with its own state.
void EnergyProvider::MatchFades() {
  const auto faders = gameObject().GetComponentsInChildren<ObjectFade>(true);
  if (faders.empty()) return;
  for (auto& mesh : rideMeshes)
    if (mesh)
      for (const ObjectFade* fader : faders)
        if (fader->Covers(mesh->gameObject())) fader->MatchState(*mesh);
}

// The video goes through the cash offer and adds no fuel here; the tank still has to be filled by
// a purchase.
void EnergyProvider::ShowRewardedVideo() {
  SetActive(upgradeEnergyPanel, false);
  menu::ResetPanelVariables(0);
  menu::ShowAdForCashBox();
}

void EnergyProvider::ClosePanel() {
  auto* refs = ReferenceManager::Instance();
  if (refs) menu::Play(refs->tapSound);
  // Stops Update from writing to the shared widgets once the panel is closed.
  upgradeMenuOpen = false;
  menu::ResetPanelVariables(0);
  SetActive(upgradeEnergyPanel, false);
  menu::ResetPanelVariables(0);
  GameManager* gm = GameManager::Instance();
  if (gm) gm->EnablePlayerAtPanelOpenOrClose();
  if (UIManager* ui = UIManager::Instance()) SetActive(ui->paidImg, false);
  menu::InterstitialIfDue();
}

// For utilities only: swaps the unpaid display, which Update shows on an empty tank, for the paid
// one.
void EnergyProvider::checkProperty() {
  if (!IsUtility()) return;
  if (UIManager* ui = UIManager::Instance()) {
    SetActive(ui->paidImg, true);
    SetActive(ui->unpaidObject, false);
  }
}

bool EnergyProvider::CallOperation(std::string_view name, bool probeOnly) {
  // The menu buttons are wired by these strings, so a name changed here has to change in
  // OpenMenu's listeners as well.
  static const engine::NamedOperation<EnergyProvider> ops[] = {
      {"OpenMenu", &EnergyProvider::OpenMenu},
      {"PurchaseFuel", &EnergyProvider::PurchaseFuel},
      {"ShowRewardedVideo", &EnergyProvider::ShowRewardedVideo},
      {"ClosePanel", &EnergyProvider::ClosePanel},
      {"checkProperty", &EnergyProvider::checkProperty},
      {"enableCounterCollider", &EnergyProvider::enableCounterCollider},
      {"ResetRotationAndPositionOFRides", &EnergyProvider::ResetRotationAndPositionOFRides},
  };
  return engine::DispatchOperation(this, name, ops, probeOnly);
}

}  // namespace fairground
