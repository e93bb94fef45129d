// The outline that pulses on trees standing on a build site, and the scenery that fades while
// it hides the avatar from the camera. Small hand-built scenes pin the rules; the Game scene
// shows the park's content carries them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/building/DonePropertyHandler.h"
#include "game/building/PropertyBase.h"
#include "game/core/ReferenceManager.h"
#include "game/trees/TreeClass.h"
#include "game/trees/TreeExistenceChecker.h"
#include "game/ui/AnimateOutline.h"
#include "game/ui/FadeCheck.h"
#include "game/ui/MaterialObjectFade.h"
#include "game/ui/ObjectFade.h"
#include "tests/game/PlayerTestScene.h"

namespace fairground {
namespace {

using engine::Material;
using engine::MeshRenderer;
using MaterialList = std::vector<std::shared_ptr<Material>>;

constexpr float kFixed = 0.02f;  // one physics step per frame: the ray sees every move

struct EffectsScene {
  engine::Engine engine;
  ReferenceManager* refs = nullptr;

  EffectsScene() {
    refs = &engine.CreateObject("Reference Manager").AddComponent<ReferenceManager>();
    refs->glowMaterial = Material::Create("Glow", "Effects/Glow");
    refs->outlineMaskMaterial = Material::Create("Mask", "Effects/Outline Mask");
    refs->outlineFillMaterial = Material::Create("Fill", "Effects/Outline Fill");
  }
  // The steps run back to back with no real waiting, so n frames are exactly n times 0.02 s of
  // game time; 10 frames are 0.2 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFixed);
  }
  // Each call makes new materials for the one object, so an alpha written to one object's paint
  // cannot show up when a test reads another's. The number of materials matters to the callers:
  // the outline tests count on from it, and the roof of the fading tests needs two.
  MeshRenderer& Mesh(engine::GameObject& o, int materials) {
    auto& r = o.AddComponent<MeshRenderer>(engine::MeshKind::Box);
    MaterialList list;
    for (int i = 0; i < materials; ++i)
      list.push_back(Material::Create(o.name() + " Paint " + std::to_string(i)));
    r.SetSharedMaterials(list);
    return r;
  }
};

// --- the outline ---

struct PulseCase {
  // Calls of ApplyValue made on a fresh component; the fields after this one are what must be
  // found afterwards.
  int steps;
  int num;
  // These follow from num: the width is 0.8 times num, the glow alpha num / 20 and the emission
  // alpha num / 10. For num 9 that gives 7.2, 0.45 and 0.9.
  float width, glowAlpha, emissionAlpha;
};

TEST(AnimateOutline, PulseCountsUpToTenAndBackDrivingWidthAndGlow) {
  // The rows sit at the turning points: 10 steps reach the top, the 11th is already on the way
  // down at 9, the 20th is back at 0 and the 21st climbs again. One full pulse is therefore 20
  // steps.
  const PulseCase cases[] = {{1, 1, 0.8f, 0.05f, 0.1f}, {5, 5, 4, 0.25f, 0.5f},
                             {10, 10, 8, 0.5f, 1},      {11, 9, 7.2f, 0.45f, 0.9f},
                             {20, 0, 0, 0, 0},          {21, 1, 0.8f, 0.05f, 0.1f}};
  for (const PulseCase& c : cases) {
    // The component stands alone here, with no object or engine behind it, so the steps are
    // counted by hand and no frame timing can add one.
    AnimateOutline pulse;
    pulse.OutLine = Material::Create("Outline");
    pulse.glow = Material::Create("Glow");
    for (int i = 0; i < c.steps; ++i) pulse.ApplyValue();
    SCOPED_TRACE("after " + std::to_string(c.steps) + " steps");
    EXPECT_EQ(pulse.num, c.num);
    EXPECT_NEAR(pulse.OutLine->GetFloat(AnimateOutline::kOutlineWidth), c.width, 1e-4f);
    EXPECT_EQ(pulse.OutLine->GetColor(AnimateOutline::kOutlineColor), pulse.outLineColor);
    EXPECT_NEAR(pulse.glow->GetColor(AnimateOutline::kColor).a, c.glowAlpha, 1e-4f);
    EXPECT_NEAR(pulse.glow->GetColor(AnimateOutline::kEmissionColor).a, c.emissionAlpha, 1e-4f);
  }
  // Without useOut the counter runs on and the materials are left alone.
  AnimateOutline quiet;
  quiet.useOut = false;
  quiet.OutLine = Material::Create("Outline");
  quiet.ApplyValue();
  EXPECT_EQ(quiet.num, 1);
  // Asks whether the property exists at all, because a width that reads 0 could also be one that
  // had been written.
  EXPECT_FALSE(quiet.OutLine->HasProperty(AnimateOutline::kOutlineWidth));
}

// A renderer with one material and one with two of its own: the copies come and go, and what
// the renderer had stays (the second material is not thrown away on disabling).
TEST(AnimateOutline, SwitchingOnAddsThreeFreshCopiesAndSwitchingOffLeavesTheRendererAsItWas) {
  for (int own : {1, 2}) {
    SCOPED_TRACE(std::to_string(own) + " own materials");
    EffectsScene s;
    auto& part = s.engine.CreateObject("Log 1");
    MeshRenderer& r = s.Mesh(part, own);
    // Taken before the outline is added, since adding it changes the list at once: the first round
    // below finds the copies without a frame having run.
    const MaterialList before = r.sharedMaterials();
    auto& outline = part.AddComponent<AnimateOutline>();
    MaterialList firstCopies;
    // Round one sees the outline switched on by AddComponent, round two the one switched on again
    // at the foot of the loop. The search for old copies only has something to look for in round
    // two.
    for (int round = 0; round < 2; ++round) {
      const MaterialList on = r.sharedMaterials();
      ASSERT_EQ(on.size(), before.size() + 3);
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(on[i], before[i]);
      // Glow, mask, fill, in that order, as copies of the shared effect materials.
      const std::size_t n = before.size();
      EXPECT_EQ(on[n]->shader(), "Effects/Glow");
      EXPECT_EQ(on[n + 1]->shader(), "Effects/Outline Mask");
      EXPECT_EQ(on[n + 2]->shader(), "Effects/Outline Fill");
      EXPECT_NE(on[n], s.refs->glowMaterial);
      // These two slots are fixed and do not move with n. With one own material, slot 1 is the
      // glow copy and slot 2 the mask copy; with two, slot 1 is the renderer's own second material
      // and slot 2 the glow copy.
      EXPECT_EQ(outline.glow, on[1]);
      EXPECT_EQ(outline.OutLine, on[2]);
      for (const auto& copy : firstCopies)
        EXPECT_EQ(std::count(on.begin(), on.end(), copy), 0) << "a copy from the last time";

      // The pulse steps on the frame after enabling and then every 0.05 s, not every frame.
      const int start = outline.num;
      s.Frames(1);
      // Measured against the count read just before, not against a fixed 1, so the check does not
      // depend on whether the counter restarts when the component is switched on again.
      EXPECT_EQ(outline.num, start + 1);
      const int afterFirst = outline.num;
      s.Frames(1);
      EXPECT_EQ(outline.num, afterFirst);
      // With these, five frames or 0.1 s have passed since the first step, so at least one wait of
      // 0.05 s has run out. How many steps that made is left open.
      s.Frames(4);
      EXPECT_NE(outline.num, afterFirst);

      outline.SetEnabled(false);
      // Comparing lists of shared pointers compares identity: the very same material objects must
      // be back in the same order, not ones that merely look alike.
      EXPECT_EQ(r.sharedMaterials(), before);
      const int stopped = outline.num;
      s.Frames(10);
      EXPECT_EQ(outline.num, stopped) << "the pulse stops with the component";
      // Skips the n own materials and keeps the three copies. Holding them as shared pointers also
      // keeps them alive, so a new copy cannot land on a freed address and be mistaken for an old
      // one.
      firstCopies.assign(on.begin() + static_cast<std::ptrdiff_t>(n), on.end());
      outline.SetEnabled(true);
    }
  }
}

TEST(AnimateOutline, APartDrawnByChildMeshesOutlinesEachOfThem) {
  EffectsScene s;
  auto& part = s.engine.CreateObject("Log 1");
  // The part has no renderer itself, and the children come before the component because the
  // outline takes effect the moment it is added.
  MeshRenderer& trunk = s.Mesh(s.engine.CreateObject("Trunk", &part), 1);
  MeshRenderer& crown = s.Mesh(s.engine.CreateObject("Crown", &part), 1);
  auto& outline = part.AddComponent<AnimateOutline>();
  // One own material plus glow, mask and fill makes four.
  EXPECT_EQ(trunk.sharedMaterials().size(), 4u);
  EXPECT_EQ(crown.sharedMaterials().size(), 4u);
  EXPECT_EQ(crown.sharedMaterials()[1], outline.glow) << "one pulse drives both";
  outline.SetEnabled(false);
  EXPECT_EQ(trunk.sharedMaterials().size(), 1u);
  EXPECT_EQ(crown.sharedMaterials().size(), 1u);
}

// --- fading ---

TEST(MaterialObjectFade, FadeAndOpaqueSetBlendDepthKeywordsAndQueue) {
  Material m("Bark");
  // Switched on first so that MakeFade has an alpha-test keyword to clear; otherwise the check
  // below would pass without it doing anything.
  m.EnableKeyword(MaterialObjectFade::kAlphaTest);
  MaterialObjectFade::MakeFade(m);
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kSrcBlend), 5);
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kDstBlend), 10);
  // The fallback of -1 keeps a property that was never set from passing as the expected 0.
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kZWrite, -1), 0);
  EXPECT_FALSE(m.IsKeywordEnabled(MaterialObjectFade::kAlphaTest));
  EXPECT_TRUE(m.IsKeywordEnabled(MaterialObjectFade::kAlphaBlend));
  EXPECT_FALSE(m.IsKeywordEnabled(MaterialObjectFade::kAlphaPremultiply));
  EXPECT_EQ(m.renderQueue(), Material::kTransparentQueue);
  // Works on the material just faded, so the checks below show that each fade setting is undone.
  // The alpha-test keyword from the start does not come back: the keyword list must end up empty.
  MaterialObjectFade::MakeOpaque(m);
  EXPECT_EQ(m.GetTag("RenderType"), "");
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kSrcBlend), 1);
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kDstBlend), 0);
  EXPECT_EQ(m.GetFloat(MaterialObjectFade::kZWrite), 1);
  EXPECT_TRUE(m.keywords().empty());
  EXPECT_EQ(m.renderQueue(), -1);
}

// The camera at the origin looking along +Z at the avatar 20 m away; a wall with its fader
// stands in between or to the side.
struct FadeScene : EffectsScene {
  // The three pointers refer to things the engine owns, so they are good only as long as the scene
  // is.
  engine::GameObject* avatar = nullptr;
  engine::CapsuleCollider* body = nullptr;
  FadeCheck* check = nullptr;

  FadeScene() {
    auto& cam = engine.CreateObject("Main Camera");
    cam.SetTag(std::string(engine::Camera::kMainCameraTag));
    cam.AddComponent<engine::Camera>();
    avatar = &engine.CreateObject("Avatar");
    avatar->transform().SetPosition({0, 0, 20});
    body = &avatar->AddComponent<engine::CapsuleCollider>();
    body->center = {0, 0.9f, 0};
    check = &avatar->AddComponent<FadeCheck>();
    // The alpha expected of faders that set no fade value of their own.
    check->fadeTo = 0.25f;
    refs->player = avatar;
  }
  // A 2 m box with a renderer; solid, or a view volume the ray alone sees.
  engine::GameObject& Wall(const std::string& name, engine::GameObject* parent = nullptr,
                           bool volume = false) {
    // A new box sits at its default position, which is where the camera stands too, so callers
    // must place it before they run frames.
    auto& w = engine.CreateObject(name, parent);
    Mesh(w, 1);
    auto& box = w.AddComponent<engine::BoxCollider>();
    box.size = {2, 2, 2};
    if (volume) {
      box.isTrigger = true;
      box.reportLayers = 0;
      w.SetLayer(FadeCheck::kViewVolumeLayer);
    }
    return w;
  }
  static void InTheWay(engine::GameObject& o, bool inTheWay) {
    // The box reaches 1 m up and down from its centre. Halfway to the avatar, a line from the
    // camera to the middle of the body is 0.45 m high and one to its feet 0 m, so either meets the
    // box. At x = 30 the box is far clear of both.
    o.transform().SetPosition(inTheWay ? engine::Vec3{0, 0, 10} : engine::Vec3{30, 0, 10});
  }
  static float Alpha(engine::GameObject& o) {
    // Looks the material up afresh on each call and reads the renderer's first one only; an object
    // with more needs its others checked separately.
    return o.GetComponent<MeshRenderer>()->sharedMaterial()->color().a;
  }
};

TEST(ObjectFade, FadesWhileBetweenCameraAndAvatarAndComesBack) {
  for (bool volume : {false, true}) {
    SCOPED_TRACE(volume ? "view volume" : "solid");
    FadeScene s;
    auto& wall = s.Wall("Wall", nullptr, volume);
    auto& fader = wall.AddComponent<ObjectFade>();
    FadeScene::InTheWay(wall, true);
    // Two frames leave room for the ray to find the wall in one and the fader to act on it in the
    // next, whichever of the two components runs first.
    s.Frames(2);
    EXPECT_EQ(s.check->objectHit.get(), &wall);
    EXPECT_TRUE(fader.faded);
    EXPECT_FLOAT_EQ(FadeScene::Alpha(wall), 0.25f);
    // Held across the move below, so the later checks show that this same material object is
    // turned solid again.
    const auto m = wall.GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(m->renderQueue(), Material::kTransparentQueue);
    EXPECT_EQ(m->GetFloat(MaterialObjectFade::kZWrite, -1), 0);

    FadeScene::InTheWay(wall, false);
    s.Frames(2);
    // With the way clear the ray ends on the avatar's own body. That is a hit on something other
    // than the wall, and it is what lets the fader restore itself.
    EXPECT_EQ(s.check->objectHit.get(), s.avatar);
    EXPECT_FALSE(fader.faded);
    EXPECT_FLOAT_EQ(FadeScene::Alpha(wall), 1);
    EXPECT_EQ(m->renderQueue(), -1);
    EXPECT_EQ(m->GetFloat(MaterialObjectFade::kZWrite), 1);
  }
}

// A fade ends when the ray hits something else, not when it hits nothing: objectHit keeps its last
// value, and faders go by that value. Clearing it on a miss would change what is seen here.
TEST(ObjectFade, RayThatMeetsNothingKeepsTheLastHiddenObjectFaded) {
  FadeScene s;
  auto& wall = s.Wall("Wall");
  auto& fader = wall.AddComponent<ObjectFade>();
  FadeScene::InTheWay(wall, true);
  s.Frames(2);
  ASSERT_TRUE(fader.faded);
  // The avatar's body is gone from the ray and so is the wall: nothing is hit.
  s.body->SetEnabled(false);
  FadeScene::InTheWay(wall, false);
  s.Frames(3);
  EXPECT_EQ(s.check->objectHit.get(), &wall);
  EXPECT_TRUE(fader.faded);
  EXPECT_FLOAT_EQ(FadeScene::Alpha(wall), 0.25f);
}

TEST(ObjectFade, MultipleSetsAlphaEveryFrameWhileHitAndHandsBackToOtherFaders) {
  FadeScene s;
  auto& wall = s.Wall("Wall");
  auto& fader = wall.AddComponent<ObjectFade>();
  fader.fadeType = FadeType::Multiple;
  // Makes the fader use its own fadeTo in place of the one on FadeCheck. The two differ, 0.4
  // against 0.25, so the alpha read below tells which was used.
  fader.customFade = true;
  fader.fadeTo = 0.4f;
  auto& roof = s.engine.CreateObject("Roof");
  // Two materials, because each material of a listed object has to fade, not just the first.
  s.Mesh(roof, 2);
  auto& lamp = s.engine.CreateObject("Lamp");
  // The lamp has no collider, so the ray cannot hit it; any fade it shows comes through the wall's
  // list.
  s.Mesh(lamp, 1);
  auto& lampFader = lamp.AddComponent<ObjectFade>();  // fades on its own, when it is hit
  fader.otherObjects = {&roof, &lamp};
  FadeScene::InTheWay(wall, true);
  s.Frames(2);
  for (engine::GameObject* o : {&wall, &roof, &lamp})
    EXPECT_FLOAT_EQ(FadeScene::Alpha(*o), 0.4f) << o->name();
  EXPECT_FLOAT_EQ(roof.GetComponent<MeshRenderer>()->sharedMaterials()[1]->color().a, 0.4f);
  // Something else sets the roof solid again: the next frame fades it once more.
  roof.GetComponent<MeshRenderer>()->sharedMaterial()->SetColor({1, 1, 1, 1});
  // A single frame is enough because the alpha is written again on each frame of the hit, not just
  // when the hit begins.
  s.Frames(1);
  EXPECT_FLOAT_EQ(FadeScene::Alpha(roof), 0.4f);

  FadeScene::InTheWay(wall, false);
  s.Frames(2);
  EXPECT_FALSE(fader.faded);
  EXPECT_FLOAT_EQ(FadeScene::Alpha(wall), 1);
  EXPECT_FLOAT_EQ(FadeScene::Alpha(roof), 1);
  // The lamp was told it is faded and restored itself at its own check.
  EXPECT_FALSE(lampFader.faded);
  EXPECT_FLOAT_EQ(FadeScene::Alpha(lamp), 1);
}

struct HierarchyCase {
  const char* story;
  FadeType type;
  const char* hit;  // which object of the hierarchy stands in the way
  // Names of the objects that must drop to 0.25; the others must stay at 1, so an empty list means
  // nothing fades.
  std::vector<std::string> faded;
};

// Root (renderer) > Trunk (renderer) > {Branch (fader), Twig}; Stone outside the hierarchy.
TEST(ObjectFade, ParentAndWholeFadeByTheHitsTopmostAncestor) {
  // The fader sits on Branch. A hit on Twig counts for Parent and Whole because both objects lead
  // up to Root: Parent then fades Branch and Trunk but neither Twig nor Root, while Whole fades
  // the four of them. Stone is its own topmost ancestor, so a hit on it matches nothing.
  const HierarchyCase cases[] = {
      {"single: only the fader itself", FadeType::Single, "Branch", {"Branch"}},
      {"single: a sibling is not it", FadeType::Single, "Twig", {}},
      {"parent: itself and its parent", FadeType::Parent, "Twig", {"Branch", "Trunk"}},
      {"whole: up the chain with the children",
       FadeType::Whole,
       "Twig",
       {"Root", "Trunk", "Branch", "Twig"}},
      {"whole: another tree", FadeType::Whole, "Stone", {}},
  };
  for (const HierarchyCase& c : cases) {
    SCOPED_TRACE(c.story);
    FadeScene s;
    auto& root = s.Wall("Root");
    auto& trunk = s.Wall("Trunk", &root);
    auto& branch = s.Wall("Branch", &trunk);
    auto& twig = s.Wall("Twig", &trunk);
    auto& stone = s.Wall("Stone");
    // The one fader in the scene, so whatever fades on the other objects is its doing.
    auto& fader = branch.AddComponent<ObjectFade>();
    fader.fadeType = c.type;
    float x = 40;  // each well off the ray, parents first
    // Positions are set in world space, and moving a parent carries its children along. Placing a
    // child before its parent would shift it again.
    for (engine::GameObject* o : {&root, &trunk, &branch, &twig, &stone})
      o->transform().SetPosition({x += 5, 0, 10});
    engine::GameObject* hit = s.engine.FindIncludingInactive(c.hit);
    // The rows name only Branch, Twig and Stone, which have no children, so nothing else is
    // carried into the ray with them.
    FadeScene::InTheWay(*hit, true);
    s.Frames(2);
    for (engine::GameObject* o : {&root, &trunk, &branch, &twig, &stone}) {
      const bool expected = std::find(c.faded.begin(), c.faded.end(), o->name()) != c.faded.end();
      EXPECT_FLOAT_EQ(FadeScene::Alpha(*o), expected ? 0.25f : 1) << o->name();
    }
    FadeScene::InTheWay(*hit, false);
    s.Frames(2);
    for (engine::GameObject* o : {&root, &trunk, &branch, &twig, &stone})
      EXPECT_FLOAT_EQ(FadeScene::Alpha(*o), 1) << o->name() << " after the way cleared";
  }
}

// --- the park's content ---

class ParkEffectsTest : public testing::PlayerScene {
 protected:
  // Reads the first part of the tree only, through the first renderer found on or below it, so the
  // tree must still have a part.
  static float CrownAlpha(const TreeClass& tree) {
    return tree.treeParts.front()
        ->GetComponentInChildren<MeshRenderer>()
        ->sharedMaterial()
        ->color()
        .a;
  }
};

TEST_F(ParkEffectsTest, TreesOnASitePulseWhileTheAvatarStandsOnItAndStopWhenItLeaves) {
  BootPlaying();
  PropertyBase* site = nullptr;
  for (auto* lock : engine().FindObjectsOfType<TreeExistenceChecker>())
    if (!lock->treesPresent.empty()) site = lock->gameObject().GetComponent<PropertyBase>();
  ASSERT_NE(site, nullptr) << "an open site with trees on it";
  // A reference to the live list, which the lambda below walks afresh on each call, so the site
  // has to outlive both.
  const auto& trees = site->gameObject().GetComponent<TreeExistenceChecker>()->treesPresent;
  auto parts = [&] {
    std::vector<engine::GameObject*> out;
    for (const auto& t : trees)
      for (const auto& p : t->treeParts) out.push_back(p.get());
    return out;
  };
  for (engine::GameObject* p : parts())
    EXPECT_FALSE(p->GetComponent<AnimateOutline>()->enabled()) << "no outline before";

  // On the site, in the corner farthest from its trees: out of the axe's reach, so the avatar
  // stands still instead of swinging.
  const engine::Vec3 centre = site->transform().position();
  engine::Vec3 spot = centre;
  float best = 0;
  // Each corner is judged by its nearest tree, and the corner where that distance is largest wins.
  // A corner with trees 1 m and 3 m away counts as 1 and loses to one whose nearest tree is 2 m
  // away.
  for (float dx : {-1.9f, 1.9f})
    for (float dz : {-1.9f, 1.9f}) {
      const engine::Vec3 p = centre + engine::Vec3{dx, 0, dz};
      float nearest = 1e9f;
      for (const auto& t : trees)
        nearest = std::min(nearest, (t->transform().position() - p).Length());
      if (nearest > best) best = nearest, spot = p;
    }
  PlaceAvatar(spot);
  Step(15);
  for (engine::GameObject* p : parts()) {
    auto* outline = p->GetComponent<AnimateOutline>();
    EXPECT_TRUE(outline->enabled());
    // The counter is back at 0 on every twentieth step, so this check depends on the length of the
    // wait above.
    EXPECT_GT(outline->num, 0);
    for (MeshRenderer* r : outline->Targets()) EXPECT_EQ(r->sharedMaterials().size(), 4u);
    EXPECT_GT(outline->OutLine->GetFloat(AnimateOutline::kOutlineWidth), 0);
  }
  // The dump names each pulsing part under its tree.
  const nlohmann::json on = host_->DumpState("on").at("effects").at("outlined");
  // Stops the test on a mismatch, since the next line reads the first entry.
  ASSERT_EQ(on.size(), parts().size());
  // Finding the text at position 0 means the name begins with it.
  EXPECT_EQ(on[0].at("name").get<std::string>().rfind("Tree ", 0), 0u);

  PlaceAvatar(centre + engine::Vec3{25, 0, 0});
  Step(15);
  for (engine::GameObject* p : parts()) {
    auto* outline = p->GetComponent<AnimateOutline>();
    EXPECT_FALSE(outline->enabled());
    for (MeshRenderer* r : outline->Targets()) EXPECT_EQ(r->sharedMaterials().size(), 1u);
  }
  EXPECT_TRUE(host_->DumpState("off").at("effects").at("outlined").empty());
}

TEST_F(ParkEffectsTest, ATreeBetweenTheFollowCameraAndTheAvatarFadesAndComesBack) {
  BootPlaying();
  auto& tree = *Object("Tree 1")->GetComponent<TreeClass>();
  // The fader sits on a separate view volume, not on the tree, so the crown can only fade through
  // the volume's list of other objects.
  auto* fader = Object("Tree 1 View Volume")->GetComponent<ObjectFade>();
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(fader->fadeType, FadeType::Multiple);
  EXPECT_FLOAT_EQ(CrownAlpha(tree), 1);

  // The camera looks from the south: just north of the tree, the avatar is behind it.
  PlaceAvatar(tree.transform().position() + engine::Vec3{0, 0, 1.3f});
  Step(100);
  EXPECT_TRUE(fader->faded);
  // Compared with the value the avatar carries, so retuning the fade in the content does not break
  // the test.
  EXPECT_FLOAT_EQ(CrownAlpha(tree), avatar().GetComponent<FadeCheck>()->fadeTo);
  const nlohmann::json effects = host_->DumpState("behind").at("effects");
  // The whole list is compared, so no other scenery may be faded at this spot.
  EXPECT_EQ(effects.at("faded"), nlohmann::json::array({"Tree 1 View Volume"}));
  EXPECT_EQ(effects.at("viewHit"), "Tree 1 View Volume");

  PlaceAvatar(tree.transform().position() + engine::Vec3{12, 0, 0});
  Step(100);
  EXPECT_FALSE(fader->faded);
  EXPECT_FLOAT_EQ(CrownAlpha(tree), 1);
}

TEST_F(ParkEffectsTest, ContentGivesTheOutlineMaterialsTheAvatarsTheirCheckAndTheSceneryFaders) {
  Boot();
  Frame();
  auto* refs = ReferenceManager::Instance();
  ASSERT_TRUE(refs->glowMaterial && refs->outlineMaskMaterial && refs->outlineFillMaterial);
  for (const char* a : {"Male Player", "Female Player"})
    EXPECT_NE(Object(a)->GetComponent<FadeCheck>(), nullptr) << a;
  int trees = 0, lamps = 0, rides = 0;
  // The trees are counted below with the same flag, so both searches cover the same kind of
  // objects.
  for (ObjectFade* f : engine().FindObjectsOfType<ObjectFade>(true)) {
    const std::string& name = f->gameObject().name();
    EXPECT_EQ(f->gameObject().layer(), FadeCheck::kViewVolumeLayer) << name;
    EXPECT_FALSE(f->otherObjects.empty()) << name;
    // The comparison adds 1 when the name begins with "Tree " and 0 otherwise; the two counters
    // below work the same way.
    trees += name.rfind("Tree ", 0) == 0;
    lamps += name.find("Lamp") != std::string::npos;
    // The parent is used without a check, so scenery with a fader has to hang below another
    // object.
    rides += f->gameObject().parent()->GetComponent<DonePropertyHandler>() != nullptr;
  }
  // As many faders with a tree name as there are trees. Lamps and rides need only be present, so
  // content can add more of them freely.
  EXPECT_EQ(trees, static_cast<int>(engine().FindObjectsOfType<TreeClass>(true).size()));
  EXPECT_GT(lamps, 0);
  EXPECT_GT(rides, 0);
}

}  // namespace
}  // namespace fairground
