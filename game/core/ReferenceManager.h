// Registry of scene references (objects, sounds, materials, templates), filled by the scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class AudioSource;
class Material;
class Image;
class ParticleEffect;
}  // namespace engine

namespace fairground {

class ReferenceManager : public engine::Singleton<ReferenceManager> {
 public:
  using Obj = engine::Ref<engine::GameObject>;
  using Sound = engine::Ref<engine::AudioSource>;
  using MaterialPtr = std::shared_ptr<engine::Material>;

  Obj UICanvas;
  Obj JoyStick;  // its first child is the joystick's base, with the knob on it
  Obj loadingBar;
  Obj cashSpawnParent, cashSpawnForTree;
  Obj cashObj3D, cashObj3DForUI, glowParticles;
  Obj playerCam;
  Obj player;
  Obj pBaseCanvas, dBaseCanvas;
  Obj sphereBurst;
  Obj Sounds;
  Obj AdObject;
  Obj mainGate;
  MaterialPtr glowMaterial, outlineFillMaterial, outlineMaskMaterial;
  MaterialPtr BlackMatForRides, OrigMatForRides;
  Sound upgradeSound, tapSound, refillSound, rideCreationSound, cuttingSound, cashCollectSound,
      levelUpSound;
  Obj malePlayer, maleprogressCanvas;
  engine::Ref<engine::Image> maleFillBar;
  Obj femalePlayer, femaleprogressCanvas;
  engine::Ref<engine::Image> femaleFillBar;
  std::vector<Obj> axesMesh;
  Obj playerAxeMesh;
  std::vector<std::string> axeSprites;
  engine::Ref<engine::Image> axeImage;
  Obj axeCollectParticles;
  std::vector<Obj> huntedHouseQuePlaces, FeddyBistroQuePlaces, OriganoQuePlaces;
  Obj CashAnimObject, cashSpawnPos, cashEndPos;
  Obj RewardedVideoObjects;
  std::vector<Obj> levelWiseRewardObjects;

  // The loading overlay is found by its tag.
  void Awake() override;
  // Restarts the burst effect at `where`.
  void CallBurstParticles(const engine::Transform& where);
};

}  // namespace fairground
