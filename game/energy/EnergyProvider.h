// An establishment's fuel tank (for food places and the haunted house the same tank is the
// utility bill). Once a second it burns the stored fuel at the rate of the establishment's level;
// an empty tank stops the establishment, turns its meshes black and shows the warning. It also
// runs the fuel side of the shared fuel and upgrade menu and the gradual refill. The value in the
// preferences store is the truth; currentFuel only mirrors it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ContentFields.h"

namespace engine {
class BoxCollider;
class Button;
class Image;
class Material;
class MeshRenderer;
class Text;
}  // namespace engine

namespace fairground {

class DonePropertyHandler;
class EstablishmentCustomerHandler;
class RideProgress;

class EnergyProvider : public engine::Component {
 public:
  // One unit of fuel costs this much cash; a refill shows the fuel tab below this fill.
  static constexpr float kCashPerFuelUnit = 100;
  static constexpr float kFuelTabBelowPercent = 40;
  static constexpr int kEmptyPenalty = 5;

  float currentFuel = 0;
  float fuelCapacity = 0;
  float currentConsumptionPerMinute = 0;
  float currentFuelCostPerMinute = 0;  // not used
  float totalFuelCostOnPurchase = 0;
  float currentValueToDeductPerSecond = 0;
  float fuelEndTimeInSeconds = 0;
  bool upgradeMenuOpen = false;
  bool panelOpenAtUpgradeBtnClick = false;  // nothing clears it
  float rv_margin = 0;                      // not used
  float stage1Factor = 0;  // burn per minute at levels 0 to 4
  float stage2Factor = 0;  // burn per minute at levels 5 to 10
  float stage3Factor = 0, stage4Factor = 0, stage5Factor = 0;  // not used
  engine::Ref<engine::GameObject> upgradeEnergyPanel, refill_RV;  // refill_RV: not used
  engine::Ref<engine::Image> fillBar;
  engine::Ref<engine::Button> refillBtn, refill_RV_Btn, closeBtn;
  engine::Ref<engine::Text> refillfuelTextOnButton;
  engine::Ref<EstablishmentCustomerHandler> _ECH;
  engine::Ref<DonePropertyHandler> _donePropertyHandler;
  engine::Ref<RideProgress> _rideProgress;
  engine::Ref<engine::GameObject> exclamationCanvas;  // the warning icon and its label
  engine::Ref<engine::BoxCollider> counterInteractorCollider;
  std::vector<engine::Ref<engine::MeshRenderer>> rideMeshes;
  engine::Ref<engine::GameObject> fuelUpParticles;
  bool isFuelResseting = false;
  bool isFuelEmpty = false;
  bool isActiveRideSatisfationAdded = false;          // not used
  bool isActiveRideSatisfationDeductedFirst = false;  // not read
  std::string first25, first26;                       // not used
  engine::Vec3 oldPosition{};                         // not used
  bool isNewUprdeRideNotificationAdded = false, isNewFuelNotificationAdded = false;  // not used
  int startinPositionIndex = -1;                                                     // not used
  bool isOutOfFuel = false;
  bool isUserIsFillingFuel = false;  // not used
  std::string removalString;         // not used
  int idOfEmptyPlaceInShowList = -1, indexOfEmptyPlaceInShowList = -1, uiIndex = -1,
      firstEmptyIndex = -1;  // not used
  bool isItFirstEmpty = false;  // not used

  // What content sets from assets/economy/fuel.json, per kind of establishment.
  static ContentFieldList<EnergyProvider> ContentFields() {
    using E = EnergyProvider;
    static constexpr ContentField<E> kFields[] = {
        {"stage1Factor", &E::stage1Factor},
        {"stage2Factor", &E::stage2Factor},
        {"stage3Factor", &E::stage3Factor},
        {"stage4Factor", &E::stage4Factor},
        {"stage5Factor", &E::stage5Factor},
        {"currentConsumptionPerMinute", &E::currentConsumptionPerMinute},
        {"rv_margin", &E::rv_margin}};
    return kFields;
  }

  void Start() override;
  void Update() override;

  engine::Routine UpdatingFuelPerSecond();
  // One step of the fuel tick (the routine runs it once a second).
  void FuelTick();
  void CalculateFuelFactor(int rideLevelNumber);
  void ResetRotationAndPositionOFRides();
  void enableCounterCollider();

  // The fuel side of the menu.
  void OpenMenu();
  void PurchaseFuel();
  engine::Routine FillFuelSlowly();
  void ShowRewardedVideo();
  void ClosePanel();
  void checkProperty();
  void RemoveNotificationFromTaskListAfterRefillingFuel(const std::string& rideName);

  // The stored fuel (name + "currentFuel").
  float StoredFuel() const;
  // What a full refill costs now: the space left in the tank at the price of a unit.
  float RefillPrice() const { return (fuelCapacity - StoredFuel()) * kCashPerFuelUnit; }
  // The establishment's meshes show the black material.
  bool ShowsBlack() const;
  // The refill loop is running.
  bool refilling() const { return isFuelResseting; }
  // HauntedHouse and the food places: the tank is shown as a bill.
  bool IsUtility() const;

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void StoreFuel(float value);
  std::string RideName() const;
  // Fill bar, price, percentage and the refill button text from the stored fuel.
  float RefreshFuelTab();
  void GiveBackMaterials();
  // Materials swapped while a fader of the establishment holds it see-through (the avatar behind
  // it) take that fader's state, so a refill never gives back a faded copy once the view is clear.
  void MatchFades();

  std::string fuelKey_;
  // Each mesh's own material before it turned black, restored by a refill.
  std::vector<std::shared_ptr<engine::Material>> ownMaterials_;
};

}  // namespace fairground
