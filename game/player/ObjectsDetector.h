// The avatar's interaction detector: where the player's presence in a park zone becomes an
// action. At a tree it raises the axe swing, on a build or decoration site it pays cash in, on a
// cash pile it collects, and when the cash runs out it offers a rewarded video.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Singleton.h"

namespace engine {
class Animator;
class AudioSource;
class Collider;
class Image;
class RectTransform;
}  // namespace engine

namespace fairground {

class BasicBehaviour;
class CollectionAreaScript;
class DecorationPropertyHandler;
class JerkEffect;
class MoveBehaviour;
class PropertyBase;

// Both avatars carry a detector; Instance() is the live one, on the avatar that plays now (null
// while no avatar is active).
class ObjectsDetector
    : public engine::Singleton<ObjectsDetector, engine::InstanceRule::FollowActive> {
 public:
  using Obj = engine::Ref<engine::GameObject>;

  Obj backAxePos, handAxePos;
  Obj axe;
  Obj treeDetector;
  Obj axeTrail;
  Obj progressCanvas;
  engine::Ref<engine::Image> progressFill;
  float decidedDeductionAmount = 1;
  bool decideDeductBool = true;
  engine::Ref<BasicBehaviour> basicBehaviour;
  engine::Ref<engine::Animator> animatePannel;
  engine::Ref<JerkEffect> cashJerk;
  engine::Ref<engine::RectTransform> recTransform;
  engine::Vec2 recordedCashBoxPosition;
  bool once = false;
  float maxWaitToDecorateObject = 0.5f;
  float currentWaitToDecorateObject = 0;
  float SoundTime = 0;
  engine::Ref<MoveBehaviour> _moveBehaviour;
  bool dontLerpCameraOnGameStart = true;
  bool showOutOfCashPanel = true;
  engine::Ref<engine::AudioSource> cashCollectionAndDeductionSound;
  bool cashSoundNotPlayed = false;

  static constexpr float kPayPointReach = 2.5f;

  // What the camera rule of a newly built establishment asks: true while the active avatar has
  // not yet stood on a build site, or no avatar is active yet.
  static bool CameraZoomHeldBack();

  MoveBehaviour* moveBehaviour() const;

  void OnEnable() override;
  void Start() override;
  // Hides the progress bar once the site it fills for has gone (a built site switches itself
  // off, which ends the stay without an exit).
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // Called by the swing animation's events and the out-of-cash panel's close control.
  void GrabAxe();
  void PutAxe();
  void CutStartFunc();
  void CutEndedFunc();
  void StopCutting();
  void DeactiveOutOfCashPanel();

  float CalculateActiveCashPileBricks(const CollectionAreaScript& area) const;
  void StartCashJerkAniamtion();
  void StopCashJerkAniamtion();
  engine::Routine StopCashCollectionAndDeductionSound(float waitTime);
  // The tier rule on the site's remaining cost: above 2000 pays 15, above 20 pays 3, else 1.
  void DecidingFuncProperty(const PropertyBase& site);
  void DecidingFuncDecor(const DecorationPropertyHandler& site);
  static float TierStep(float buildCost);

  bool CallOperation(std::string_view name, bool probeOnly) override;

 private:
  void BuildSitePayment(engine::GameObject& zone, PropertyBase& site);
  void DecorationPayment(engine::GameObject& zone, DecorationPropertyHandler& site);
  void OutOfCashHandling();
  void ScaleUpZonePanel(engine::GameObject& zone);
  void ShowProgress(bool show);
  void ShowProgressFor(engine::GameObject& zone);
  void SetProgressFill(float fill);
  void PlayCashSound();
  void StopCashSound();
  bool CashSoundPlaying() const;
  void TakeProgressBar();
  void SetOutlines(PropertyBase& site, bool on);
  engine::Animator* AvatarAnimator() const;
  engine::Vec3 AvatarPosition() const;

  bool jerkRunning_ = false;
  // The pay zone whose payment shows the progress bar.
  engine::Ref<engine::GameObject> progressZone_;
};

}  // namespace fairground
