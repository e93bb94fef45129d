// The two avatars and everything they carry: body, locomotion, animation, the interaction
// detectors, the shared axe, the progress bars, and the joystick's behaviour on the HUD. Tuning
// comes from assets/player.json; the animation controller from assets/animation/avatar.json.
#include "game/content/AvatarContent.h"

#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/ContentValues.h"
#include "game/content/FillContentFields.h"
#include "game/content/GameAssets.h"
#include "game/content/ParkTemplates.h"
#include "game/content/PersonContent.h"
#include "game/core/GameTags.h"
#include "game/core/ReferenceManager.h"
#include "game/core/SceneNames.h"
#include "game/core/UIManager.h"
#include "game/people/CharacterRig.h"
#include "game/player/AvatarAnimationEvents.h"
#include "game/player/BasicBehaviour.h"
#include "game/player/CanvasLookPlayer.h"
#include "game/player/MoveBehaviour.h"
#include "game/player/ObjectDetector2.h"
#include "game/player/ObjectsDetector.h"
#include "game/player/VariableJoystick.h"
#include "game/ui/AnimationTweener.h"

namespace fairground {

namespace {

using nlohmann::json;

// Makes a new material on each call, so colouring one part leaves the others alone.
std::shared_ptr<engine::Material> Paint(const std::string& name, engine::Color c) {
  auto m = engine::Material::Create(name);
  m->SetColor(c);
  return m;
}

// Position and scale are local to the parent, so the part moves along with it.
engine::GameObject& Part(engine::Engine& engine, const std::string& name,
                         engine::GameObject& parent, engine::MeshKind mesh, engine::Vec3 position,
                         engine::Vec3 scale, std::shared_ptr<engine::Material> material) {
  auto& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalScale(scale);
  o.AddComponent<engine::MeshRenderer>(mesh, std::move(material));
  return o;
}

// What both avatars are built from, filled in by BuildAvatarContent before the first avatar. The
// raw pointers own nothing, and palette points at a local variable there, so a Shared must not be
// kept past that call.
struct Shared {
  std::shared_ptr<const engine::AnimatorController> controller;
  engine::AudioClipPtr cashClip;
  engine::GameObject* axe = nullptr;
  engine::GameObject* hitDetector = nullptr;
  engine::GameObject* trail = nullptr;
  VariableJoystick* joystick = nullptr;
  engine::GameObject* camera = nullptr;
  const json* people = nullptr;
  ParkPalette* palette = nullptr;
};

// The pieces BuildAvatarContent still needs once an avatar is built: the first three go to the
// ReferenceManager, and backAxe is where the axe is parked.
struct AvatarParts {
  engine::GameObject* root = nullptr;
  engine::GameObject* progressCanvas = nullptr;
  engine::Image* fill = nullptr;
  engine::GameObject* backAxe = nullptr;
};

// Builds one avatar from its entry in the tuning data. The entry's name also picks the look under
// "avatars" in the people data, so the two files must agree or the lookup throws. The prefix keeps
// the child objects of the two avatars apart in named, where a repeated name would replace the
// earlier entry.
AvatarParts BuildAvatar(engine::Engine& engine, const json& tuning, const json& entry,
                        const std::string& prefix, Shared& shared, NamedObjects& named) {
  const std::string name = entry.at("name").get<std::string>();
  const json& body = tuning.at("body");
  const float radius = body.at("radius").get<float>();
  const float height = body.at("height").get<float>();

  auto& a = engine.CreateObject(name);
  a.SetTag(tags::kPlayer);
  // Switched off before any component is added and still off on return, so the build itself puts
  // neither avatar into play.
  a.SetActive(false);
  a.transform().SetPosition(JsonVec3(entry.value("position", json()), {}));
  named[name] = &a;

  auto& rb = a.AddComponent<engine::Rigidbody>();
  rb.mass = body.at("mass").get<float>();
  // The controller turns the body itself (MoveRotation); contacts must not spin it, or sliding
  // along a fence leaves the avatar facing the fence whatever the stick says.
  rb.constraints = engine::RigidbodyConstraints::FreezeRotation;
  auto& capsule = a.AddComponent<engine::CapsuleCollider>();
  capsule.radius = radius;
  capsule.height = height;
  // Raising the centre by half the height puts the capsule's foot at the avatar's origin: a height
  // of 1.8 gives a centre at 0.9. The avatar's position is therefore the point where it stands.
  capsule.center = {0, height / 2, 0};

  auto& anim = a.AddComponent<engine::Animator>(shared.controller);
  anim.applyRootMotion = true;

  auto& basic = a.AddComponent<BasicBehaviour>();
  basic.variableJoyStick = shared.joystick;
  basic.playerCamera = shared.camera;
  FillContentFields(basic, tuning.value("basicBehaviour", json()), "player.json basicBehaviour");
  FillContentFields(a.AddComponent<MoveBehaviour>(), tuning.value("moveBehaviour", json()),
                    "player.json moveBehaviour");
  // Its detector is filled in further down, once that object exists.
  auto& events = a.AddComponent<AvatarAnimationEvents>();

  // The shared person, dressed in this avatar's look; the axe rides on its back and in its
  // right hand, so it follows the swing.
  CharacterRig& rig = BuildPerson(engine, a, shared.people->at("avatars").at(name), *shared.people,
                                  *shared.palette);
  // The axe's hit detector swings with the hand, drawn or not.
  rig.poseEveryFrame = true;
  const json& axeTuning = tuning.at("axe");
  // The two mounts hang from different joints, torso and right forearm, so the axe follows
  // whichever one it is attached to. Both positions are required in the tuning data; a missing one
  // throws.
  auto& back = engine.CreateObject(prefix + " Back Axe Pos", rig.Joint(CharacterJoint::Torso));
  back.transform().SetLocalPosition(JsonVec3(axeTuning.at("backPosition")));
  auto& hand =
      engine.CreateObject(prefix + " Hand Axe Pos", rig.Joint(CharacterJoint::ForearmRight));
  hand.transform().SetLocalPosition(JsonVec3(axeTuning.at("handPosition")));
  // The handle leaves the fist forwards.
  hand.transform().SetLocalEulerAngles({90, 0, 0});

  auto& soundObj = engine.CreateObject(prefix + " Cash Sound", &a);
  auto& cashSound = soundObj.AddComponent<engine::AudioSource>(shared.cashClip);
  // A bright coin jingle that loops while cash moves; the detector stops it.
  cashSound.SetPlayOnAwake(false);
  cashSound.SetLoop(true);

  // The detector has a trigger of its own on its own object, so each zone reports to it once.
  auto& detObj = engine.CreateObject(prefix + " Detector", &a);
  auto& sphere = detObj.AddComponent<engine::SphereCollider>();
  sphere.isTrigger = true;
  sphere.radius = tuning.at("detectorRadius").get<float>();
  sphere.center = {0, tuning.at("detectorHeight").get<float>(), 0};
  auto& det = detObj.AddComponent<ObjectsDetector>();
  det.backAxePos = &back;
  det.handAxePos = &hand;
  // Both avatars' detectors get the same axe, hit detector and trail, so a change made through one
  // shows for the other. The mounts and the cash sound belong to each avatar alone.
  det.axe = shared.axe;
  det.treeDetector = shared.hitDetector;
  det.axeTrail = shared.trail;
  det.cashCollectionAndDeductionSound = &cashSound;
  // Closes the link left open above: the animation events reach the axe and trail through this
  // detector.
  events.detector = &det;
  named[detObj.name()] = &detObj;

  auto& d2 = engine.CreateObject(prefix + " detector2", &a);
  d2.SetTag(tags::kDetector2);
  auto& d2Sphere = d2.AddComponent<engine::SphereCollider>();
  d2Sphere.isTrigger = true;
  // A small sphere centred 0.5 above the avatar's origin, so it covers heights from 0.2 to 0.8.
  // Unlike the main detector's, its size is fixed here and not read from the tuning data.
  d2Sphere.radius = 0.3f;
  d2Sphere.center = {0, 0.5f, 0};
  d2.AddComponent<ObjectDetector2>();
  named[d2.name()] = &d2;

  // The progress bar floats above the head and turns to the camera.
  auto& canvas = engine.CreateObject(prefix + " Progress Bar", &a);
  canvas.AddComponent<engine::Canvas>(engine::RenderMode::WorldSpace);
  // Sized in canvas units: with the scale of 0.01 set below, 120 by 18 becomes 1.2 by 0.18 in the
  // world. Size and scale have to be changed together.
  canvas.AddComponent<engine::RectTransform>(engine::Vec2{120, 18}, engine::Vec2{});
  canvas.AddComponent<CanvasLookPlayer>();
  canvas.transform().SetLocalPosition({0, tuning.at("progressBarHeight").get<float>(), 0});
  canvas.transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  // Hidden at the start. This canvas object is what the ReferenceManager receives, so showing or
  // hiding it takes the backing and the fill along.
  canvas.SetActive(false);
  auto& backing = engine.CreateObject(prefix + " Progress Back", &canvas);
  // Four units larger than the fill each way, which leaves a dark border of two units on every
  // side.
  backing.AddComponent<engine::RectTransform>(engine::Vec2{124, 22}, engine::Vec2{});
  auto& backImage = backing.AddComponent<engine::Image>("progress_back");
  backImage.color = {0, 0, 0, 0.6f};
  // The bar is display only, so neither of its images should catch pointer input.
  backImage.raycastTarget = false;
  auto& fillObj = engine.CreateObject(prefix + " Progress Fill", &canvas);
  fillObj.AddComponent<engine::RectTransform>(engine::Vec2{120, 18}, engine::Vec2{});
  auto& image = fillObj.AddComponent<engine::Image>("progress_fill");
  // Progress shows by filling the image sideways, so the rectangle keeps its full size at any
  // value.
  image.fillMethod = engine::FillMethod::Horizontal;
  image.color = {0.3f, 0.85f, 0.35f, 1};
  image.raycastTarget = false;
  named[canvas.name()] = &canvas;
  named[fillObj.name()] = &fillObj;

  // The values are matched by position, so their order must follow the fields of AvatarParts.
  return {&a, &canvas, &image, &back};
}

}  // namespace

// Needs the camera, joystick area, managers and out-of-cash widgets to be in named already, with
// the manager components attached. The joystick and the axe are made first because BuildAvatar
// stores pointers to them; the ReferenceManager is filled last, when both avatars exist.
void BuildAvatarContent(engine::Engine& engine, const GameAssets& assets, NamedObjects& named) {
  const json& tuning = assets.player;

  Shared shared;
  shared.controller = assets.avatarController;
  shared.cashClip = assets.sounds.Clip("Cash Pick-up");
  shared.camera = &NamedObject(named, names::kMainCamera);
  shared.people = &assets.people;
  // One palette serves both people. It is a local, so it has to be declared ahead of both
  // BuildAvatar calls that use it through shared.
  ParkPalette palette;
  shared.palette = &palette;

  // The HUD's full-screen touch area becomes the joystick.
  auto& joystick = NamedObject(named, names::kJoystick).AddComponent<VariableJoystick>();
  FillContentFields(joystick, tuning.value("joystick", json()), "player.json joystick");
  shared.joystick = &joystick;

  // One axe, carried by whichever avatar plays: its detector puts it on its back at the start.
  auto& axe = engine.CreateObject(names::kAxe);
  // The handle is centred on the axe's origin. Blade, hit detector and trail all sit at {0.1,
  // 0.28, 0}, so moving the axe head means changing all three.
  Part(engine, "Axe Handle", axe, engine::MeshKind::Box, {0, 0, 0}, {0.06f, 0.7f, 0.06f},
       Paint("Axe Handle", {0.55f, 0.35f, 0.18f, 1}));
  Part(engine, "Axe Blade", axe, engine::MeshKind::Box, {0.1f, 0.28f, 0}, {0.22f, 0.16f, 0.03f},
       Paint("Axe Blade", {0.75f, 0.78f, 0.82f, 1}));
  auto& hit = engine.CreateObject(names::kAxeHitDetector, &axe);
  hit.transform().SetLocalPosition({0.1f, 0.28f, 0});
  auto& hitBox = hit.AddComponent<engine::BoxCollider>();
  hitBox.isTrigger = true;
  // Much larger than the blade, 1.6 wide against 0.22, so a swing counts without the drawn blade
  // having to touch its target.
  hitBox.size = {1.6f, 1.2f, 1.6f};
  // Starts off, so an axe that is merely carried does not act as a trigger.
  hit.SetActive(false);
  auto& trail = engine.CreateObject("Axe Trail", &axe);
  trail.transform().SetLocalPosition({0.1f, 0.28f, 0});
  trail.AddComponent<engine::ParticleEffect>("axe_trail", 0.3f, true);
  trail.SetActive(false);
  shared.axe = &axe;
  shared.hitDetector = &hit;
  shared.trail = &trail;
  named[names::kAxe] = &axe;
  named[names::kAxeHitDetector] = &hit;
  named["Axe Trail"] = &trail;

  // The entries go by position: the first is the male and the second the female. Swapping them in
  // the tuning data would put each under the other's prefix and references, and fewer than two
  // entries throws.
  const json& avatars = tuning.at("avatars");
  AvatarParts male = BuildAvatar(engine, tuning, avatars.at(0), "Male", shared, named);
  AvatarParts female = BuildAvatar(engine, tuning, avatars.at(1), "Female", shared, named);
  // Parked on the male's back until an avatar's detector claims it.
  axe.SetParent(male.backAxe, false);
  // The avatar is still inactive here, so the search is told to include inactive objects. It has
  // to follow BuildAvatar, which gives the detector its axe and mounts.
  male.root->GetComponentInChildren<ObjectsDetector>(true)->PutAxe();

  auto& refs = *NamedObject(named, names::kReferenceManager).GetComponent<ReferenceManager>();
  refs.malePlayer = male.root;
  refs.maleprogressCanvas = male.progressCanvas;
  refs.maleFillBar = male.fill;
  refs.femalePlayer = female.root;
  refs.femaleprogressCanvas = female.progressCanvas;
  refs.femaleFillBar = female.fill;
  // One reference is enough for both players, since they share the single axe.
  refs.playerAxeMesh = &axe;

  // The out-of-cash panel.
  auto& ui = *NamedObject(named, names::kUIManager).GetComponent<UIManager>();
  ui.outOfCash = &NamedObject(named, "Out Of Cash Panel");
  ui.outOfCashRewardPrice =
      NamedObject(named, "Out Of Cash Reward Price").GetComponent<engine::Text>();
  ui.outOfCash_RV_Btn = NamedObject(named, "Out Of Cash RV Button").GetComponent<engine::Button>();
  // It pops from a small size every time it comes on.
  auto& pop = ui.outOfCash->AddComponent<AnimationTweener>();
  // The tweener sits on the panel itself and is handed that same panel, along with the video
  // button.
  pop.outOfCash = ui.outOfCash;
  pop.rewardedVideoButton = ui.outOfCash_RV_Btn;
  const float small = AnimationTweener::kStartScale;
  // Set here too, so that the first opening already starts from the small size.
  ui.outOfCash->transform().SetLocalScale({small, small, small});
  // The detector is looked up at the click and not captured, because which avatar will be playing
  // is not known during the build. With no detector, the click does nothing.
  NamedObject(named, "Out Of Cash Close").GetComponent<engine::Button>()->onClick.AddListener([] {
    if (ObjectsDetector* detector = ObjectsDetector::Instance()) detector->DeactiveOutOfCashPanel();
  });
}

}  // namespace fairground
