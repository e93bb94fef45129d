/*
 * Builds the objects the rest of the Game scene leans on, in two halves. One makes the services
 * that outlive a scene load, each behind its own check that none exists yet. The other makes the
 * scene's own core and records objects by name in the shared `named` map, which later builders
 * search. Inside it the order matters: the camera comes first, then the canvases, then the
 * managers, whose pointers are looked up among the canvas objects or taken from objects just made.
 * Settings come from the game JSON, and a name that cannot be found stops the build with an
 * exception.
 */
#include "game/content/CoreContent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsRespnseHandle.h"
#include "game/ads/QuillorAdManage.h"
#include "game/ads/SimulatedAdPanel.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/core/ConstantsManager.h"
#include "game/core/EconomyManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/core/TaskList.h"
#include "game/core/UIManager.h"
#include "game/persistence/DataManager.h"
#include "game/player/CameraFollowScript.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/NotificationSchedule.h"
#include "game/services/ReviewManagerHandle.h"
#include "game/services/SocialSdkInitializer.h"
#include "game/ui/LevelUpPanelHandler.h"

namespace fairground {

namespace {

// Fetches a component from an object that is already in `named`. A missing object throws in
// NamedObject, whereas the component pointer is handed on just as GetComponent returns it.
template <class T>
T* Get(NamedObjects& named, const std::string& name) {
  return NamedObject(named, name).GetComponent<T>();
}

}  // namespace

// Each service has its own existence check, so one that is already there does not keep another
// from being made. Keep the ad manager's block ahead of the response handler's.
void BuildKeptServices(engine::Engine& engine, const GameAssets& assets) {
  // Made switched off and filled in first, so that their Awake (which keeps them alive across
  // scene loads) sees the finished component.
  if (!engine.FindObjectOfType<QuillorAdManage>(true)) {
    auto& adsObj = engine.CreateObject("Ad Manager");
    adsObj.SetActive(false);
    // A missing "ads" key passes a null JSON value to the filler instead of throwing here.
    FillContentFields(adsObj.AddComponent<QuillorAdManage>(),
                      assets.game.value("ads", nlohmann::json()), "game.json ads");
    adsObj.SetActive(true);
  }
  // Beside the manager it listens to, made after it so that it finds the manager awake.
  if (!engine.FindObjectOfType<AdsRespnseHandle>(true)) {
    auto& handlerObj = engine.CreateObject("Ads Response Handler");
    handlerObj.SetActive(false);
    FillContentFields(handlerObj.AddComponent<AdsRespnseHandle>(),
                      assets.game.value("adsResponse", nlohmann::json()), "game.json adsResponse");
    handlerObj.SetActive(true);
  }
  if (!engine.FindObjectOfType<AnalyticsReporter>(true))
    engine.CreateObject("Analytics").AddComponent<AnalyticsReporter>();
  // The social start-up runs once per app run, not on every visit to the park.
  if (!engine.FindObjectOfType<SocialSdkInitializer>(true)) {
    auto& social = engine.CreateObject("Social Start-up");
    // Marked as kept right here, before the component is added, rather than leaving it to the
    // component.
    engine.DontDestroyOnLoad(social);
    social.AddComponent<SocialSdkInitializer>();
  }
}

// Must run before the decoration and effects builders, which look up the managers recorded here
// and throw when they are absent.
void BuildCoreContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  const nlohmann::json& config = assets.game;

  auto& services = engine.CreateObject("Platform Services");
  engine.CreateObject("Notification Schedule", &services).AddComponent<NotificationSchedule>();
  engine.CreateObject("Review Manager", &services).AddComponent<ReviewManagerHandle>();

  // Camera.
  auto& camObj = engine.CreateObject(names::kMainCamera);
  camObj.SetTag(tags::kMainCamera);
  auto& camera = camObj.AddComponent<engine::Camera>();
  // The empty object as fallback matters: calling value() on a null JSON value would throw. With
  // no "camera" entry the second lookup runs on {} and returns the camera's present field of view;
  // {"camera": {"fieldOfView": 50}} gives 50.
  camera.fieldOfView = config.value("camera", nlohmann::json::object())
                           .value("fieldOfView", camera.fieldOfView);  // the engine's default else
  auto& follow = camObj.AddComponent<CameraFollowScript>();
  FillContentFields(follow, config.value("cameraFollow", nlohmann::json()),
                    "game.json cameraFollow");
  // It starts where following will put it, behind the park's entrance.
  camObj.transform().SetPosition({0, follow.height, -follow.distance});
  named[names::kMainCamera] = &camObj;

  // HUD, loading overlay and the ad panel.
  BuildCanvases(engine, assets.hud, named);
  auto& adHost = engine.CreateObject("Ad Presenter");
  auto& adPanel = adHost.AddComponent<SimulatedAdPanel>();
  adPanel.panel = &NamedObject(named, "Ad Panel");
  adPanel.title = Get<engine::Text>(named, "Ad Title");
  adPanel.closeButton = Get<engine::Button>(named, "Close Ad");

  // Sounds: their root comes on at the end of the start-up window.
  auto& sounds = engine.CreateObject(names::kSounds);
  sounds.SetActive(false);
  named[names::kSounds] = &sounds;
  // Each plays its clip on the game's cue; with play-on-awake they would all go off together
  // when the root comes on.
  auto sound = [&](const char* name, const char* clip) {
    auto& o = engine.CreateObject(name, &sounds);
    // Assigning through [] silently replaces an earlier entry, so a sound's name must differ from
    // every other name in the map.
    named[name] = &o;
    auto& source = o.AddComponent<engine::AudioSource>(assets.sounds.Clip(clip));
    source.SetPlayOnAwake(false);
    // `source` is a reference to the component on the new object, so its address stays valid after
    // the lambda returns.
    return &source;
  };

  // Managers and registries.
  auto& managers = engine.CreateObject("Managers");
  auto& gm = engine.CreateObject(names::kGameManager, &managers).AddComponent<GameManager>();
  FillContentFields(gm, config.value("gameManager", nlohmann::json()), "game.json gameManager");
  gm.notificationSound = sound("Notification Sound", "Notification");
  engine.CreateObject("Economy Manager", &managers).AddComponent<EconomyManager>();
  engine.CreateObject("Constants Manager", &managers).AddComponent<ConstantsManager>();
  engine.CreateObject("Data Manager", &managers).AddComponent<DataManager>().path =
      config.value("treesPath", std::string());

  // The names looked up below must match those of the HUD objects exactly; renaming one on one
  // side only makes the lookup throw.
  auto& ui = engine.CreateObject(names::kUIManager, &managers).AddComponent<UIManager>();
  ui.gameCanvas = &NamedObject(named, names::kUICanvas);
  ui.cashBox = &NamedObject(named, names::kCashBox);
  ui.cashText = Get<engine::Text>(named, "Cash Text");
  ui.levelUpTopText = Get<engine::Text>(named, "Level Text");
  ui.satisfactionText = Get<engine::Text>(named, "Satisfaction Text");
  ui.totalCustomersText = Get<engine::Text>(named, "Visitors Text");
  ui.timeText = Get<engine::Text>(named, "Ad Notice Text");
  ui.bg = Get<engine::Image>(named, "Input Blocker");
  ui.LevelUpPanel = &NamedObject(named, "Level Up Panel");
  ui.LevelUpPanel->AddComponent<LevelUpPanelHandler>().levelUpText =
      Get<engine::Text>(named, "Level Up Panel Text");
  // Slots are named from 1 but stored from 0, so "Task Slot 1" lands at index 0. The order of
  // insertion ties an index to its slot.
  for (int k = 1; k <= TaskList::kSlots; ++k)
    ui.showNotifications.emplace_back(&NamedObject(named, "Task Slot " + std::to_string(k)));

  auto& refs =
      engine.CreateObject(names::kReferenceManager, &managers).AddComponent<ReferenceManager>();
  refs.UICanvas = &NamedObject(named, names::kUICanvas);
  // Holds the camera's object, not its Camera component.
  refs.playerCam = &camObj;
  refs.Sounds = &sounds;
  refs.AdObject = &NamedObject(named, "Ad Notice");
  refs.upgradeSound = sound("Upgrade Sound", "Upgrade");
  refs.tapSound = sound("Tap Sound", "Tap");
  refs.refillSound = sound("Refill Sound", "Refill");
  refs.rideCreationSound = sound("Ride Creation Sound", "Ride Creation");
  refs.cuttingSound = sound("Cutting Sound", "Cutting");
  refs.cashCollectSound = sound("Cash Collect Sound", "Cash Collect");
  refs.levelUpSound = sound("Level Up Sound", "Level Up");

  refs.JoyStick = &NamedObject(named, names::kJoystick);

  // An empty root, switched off and recorded by name so that later steps can find it.
  auto& rewards = engine.CreateObject("Rewarded Video Objects");
  rewards.SetActive(false);
  refs.RewardedVideoObjects = &rewards;
  named["Rewarded Video Objects"] = &rewards;
  // The manager objects are recorded under the shared name constants. DecorationBuilder's
  // constructor fetches the game and reference managers this way, and the effects builder fetches
  // the reference manager.
  named[names::kGameManager] = &gm.gameObject();
  named[names::kUIManager] = &ui.gameObject();
  named[names::kReferenceManager] = &refs.gameObject();
}

}  // namespace fairground
