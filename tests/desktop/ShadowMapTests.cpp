// The sun's shadow map on the CPU side: its box covers every part of the park the camera sees
// (with casters up to the sun's side of it), keeps its size and its texel grid while the camera
// glides (no swimming), the batcher feeds it the right casters and leaves contact shadows to
// where it does not reach; and the shaders are one text for both GL dialects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "app/desktop/SceneBatcher.h"
#include "app/desktop/SceneShaders.h"
#include "app/desktop/ShadowFit.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "game/content/PersonContent.h"

namespace fairground::desktop {
namespace {

using engine::Vec3;

ViewVolume LookingAt(Vec3 position, Vec3 target, float fovDegrees, int width, int height) {
  ViewVolume v;
  v.position = position;
  v.rotation = engine::Quat::LookRotation(target - position);
  v.tanHalfFovY = std::tan(fovDegrees * 0.5f * engine::kDeg2Rad);
  v.aspect = static_cast<float>(width) / static_cast<float>(height);
  v.nearPlane = 0.3f;
  v.farPlane = 1000;
  return v;
}

// Where the ray through a point of the screen (-1..1 both ways) meets the plane y = h, and its
// depth; false when it never does.
bool ScreenRayAt(const ViewVolume& v, float sx, float sy, float h, Vec3& hit, float& depth) {
  const Vec3 d = v.rotation * Vec3{sx * v.tanHalfFovY * v.aspect, sy * v.tanHalfFovY, 1};
  if (std::fabs(d.y) < 1e-6f) return false;
  depth = (h - v.position.y) / d.y;  // d has a depth of 1
  hit = v.position + d * depth;
  return depth > v.nearPlane;
}

TEST(ShadowFit, CoversEverySeenPartOfTheParkAndTheCastersSunwardsOfIt) {
  struct Case {
    const char* name;
    Vec3 position, target;
    float fov;
    int width, height;
    float maxTexel;  // metres, at the default 1024 texels
  };
  const Case cases[] = {
      {"portrait follow camera", {3, 38.5f, -31.5f}, {3, 1, 0}, 35, 540, 960, 0.06f},
      {"landscape follow camera", {-10, 38.5f, 8.5f}, {-10, 1, 40}, 35, 1280, 720, 0.09f},
      {"zoomed out for a new ride", {0, 38.5f, -31.5f}, {0, 1, 0}, 70, 540, 960, 0.14f},
      {"level-up, side on", {30, 30, 5}, {0, 3, 5}, 70, 1280, 720, 0.3f},
      {"low, towards the horizon", {0, 6, -40}, {0, 2, 20}, 50, 1280, 720, 0.2f},
  };
  const LightSetup light;
  const ShadowFitSettings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ViewVolume view = LookingAt(c.position, c.target, c.fov, c.width, c.height);
    const ShadowFit fit = FitShadowMap(view, light, settings);
    ASSERT_TRUE(fit.valid);
    int seen = 0;
    for (float h : {0.0f, 4.0f, 12.0f})  // the lawn, a stand's roof, a ride's top
      for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 8; ++j) {
          Vec3 p;
          float depth = 0;
          if (!ScreenRayAt(view, i / 4.0f - 1, j / 4.0f - 1, h, p, depth) ||
              depth > settings.maxDistance)
            continue;
          ++seen;
          EXPECT_FLOAT_EQ(fit.Coverage(p), 1) << "h " << h << " at " << i << "," << j;
          const Vec3 m = fit.MapPoint(p);
          EXPECT_GT(m.z, 0);
          EXPECT_LT(m.z, 1);
          // A caster 30 m up, sunwards of it, is still inside the map's depth.
          const Vec3 caster = p - light.direction.Normalized() *
                                      ((30 - h) / -light.direction.Normalized().y);
          EXPECT_TRUE(fit.MayCastInto(caster, 0.1f));
          EXPECT_GE(fit.MapPoint(caster).z, 0);
        }
    EXPECT_GT(seen, 60);
    // Texels small enough for a lamp post's shadow in play, and not much coarser for a moment.
    EXPECT_LT(std::max(fit.TexelX(), fit.TexelY()), c.maxTexel);
  }
  // A camera that sees only sky has no map.
  EXPECT_FALSE(FitShadowMap(LookingAt({0, 50, 0}, {0, 80, 10}, 40, 540, 960), light).valid);
}

TEST(ShadowFit, KeepsItsSizeAndTexelGridWhileTheCameraGlides) {
  const LightSetup light;
  const ShadowFitSettings settings;
  const Vec3 probes[] = {{0, 0, 0}, {7.3f, 0, 12.1f}, {-4.9f, 3.2f, 20.6f}};
  ShadowFit first;
  for (int step = 0; step < 240; ++step) {
    // An avatar's walk in uneven steps, the camera above and behind it.
    const Vec3 target{0.0137f * static_cast<float>(step), 1, 0.0291f * static_cast<float>(step)};
    const ShadowFit fit =
        FitShadowMap(LookingAt(target + Vec3{0, 35, -30}, target, 40, 540, 960), light, settings);
    ASSERT_TRUE(fit.valid);
    if (step == 0) {
      first = fit;
      continue;
    }
    EXPECT_FLOAT_EQ(fit.maxX - fit.minX, first.maxX - first.minX);
    EXPECT_FLOAT_EQ(fit.maxY - fit.minY, first.maxY - first.minY);
    EXPECT_FLOAT_EQ(fit.maxZ - fit.minZ, first.maxZ - first.minZ);
    // A world point sits at the same place inside its texel in every frame.
    for (const Vec3& p : probes) {
      const Vec3 a = first.MapPoint(p), b = fit.MapPoint(p);
      const float res = static_cast<float>(fit.resolution);
      for (float shift : {a.x * res - b.x * res, a.y * res - b.y * res})
        EXPECT_NEAR(shift, std::round(shift), 0.02f) << "step " << step;
    }
  }
}

TEST(ShadowFit, AHeldBoxStaysExactlyPutWhileTheViewGlidesInsideItAndStillCoversIt) {
  // Each frame keeps the box of the frame before while it holds the view: a walk of 10 m moves
  // it a few times only, and every seen point stays well inside the map.
  const LightSetup light;
  const ShadowFitSettings settings;
  ShadowFit held;
  int moves = 0;
  for (int step = 0; step < 600; ++step) {
    const Vec3 target{0.01f * static_cast<float>(step), 1, 0.0137f * static_cast<float>(step)};
    const ViewVolume view = LookingAt(target + Vec3{0, 38.5f, -31.5f}, target, 35, 540, 960);
    const ShadowFit fit = FitShadowMap(view, light, settings, &held);
    ASSERT_TRUE(fit.valid);
    if (step > 0 && !fit.SameBox(held)) {
      ++moves;
      EXPECT_FALSE(held.CanStandInFor(fit)) << "a move is a cut: the frame draws its own map";
    }
    held = fit;
    for (float h : {0.0f, 12.0f})
      for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j) {
          Vec3 p;
          float depth = 0;
          if (ScreenRayAt(view, i / 2.0f - 1, j / 2.0f - 1, h, p, depth)) {
            ASSERT_FLOAT_EQ(fit.Coverage(p), 1) << "step " << step << " h " << h;
          }
        }
  }
  EXPECT_GE(moves, 1);
  EXPECT_LE(moves, 6);
  // A zoom or another sun places the box afresh at once.
  const ViewVolume view = LookingAt({0, 38.5f, -31.5f}, {0, 1, 0}, 35, 540, 960);
  const ShadowFit start = FitShadowMap(view, light, settings);
  ViewVolume zoomed = view;
  zoomed.tanHalfFovY *= 1.6f;
  EXPECT_FALSE(FitShadowMap(zoomed, light, settings, &start).SameBox(start));
  LightSetup evening = light;
  evening.direction = {0.35f, -1.0f, 0.45f};
  EXPECT_FALSE(FitShadowMap(view, evening, settings, &start).SameBox(start));
  EXPECT_TRUE(FitShadowMap(view, light, settings, &start).SameBox(start));
}

TEST(ShadowFit, LastFramesMapStandsInOnlyWhileItStillCoversTheView) {
  // The renderer looks up the map the frame before drew; after a jump, a zoom or a resize it
  // must draw its own and wait for it.
  const LightSetup light;
  const Vec3 at{3, 1, 0}, eye = at + Vec3{0, 37.5f, -31.5f};
  const ShadowFit last = FitShadowMap(LookingAt(eye, at, 35, 540, 960), light);
  struct Case {
    const char* name;
    Vec3 shift;  // of the camera and what it looks at
    float fov;
    int width, height;
    bool standsIn;
  };
  const Case cases[] = {
      {"the same view", {}, 35, 540, 960, true},
      {"a frame's walk (17 cm)", {0.1f, 0, 0.14f}, 35, 540, 960, true},
      {"a jump across the park", {6, 0, 9}, 35, 540, 960, false},
      {"the zoom for a new ride", {}, 60, 540, 960, false},
      {"the window turned to landscape", {}, 35, 960, 540, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShadowFit next =
        FitShadowMap(LookingAt(eye + c.shift, at + c.shift, c.fov, c.width, c.height), light);
    ASSERT_TRUE(next.valid);
    EXPECT_EQ(last.CanStandInFor(next), c.standsIn);
  }
  EXPECT_FALSE(ShadowFit{}.CanStandInFor(last)) << "a map never drawn stands in for nothing";
}

class ShadowCasters : public ::testing::Test {
 protected:
  engine::Engine engine_;
  engine::MeshRenderer& Make(const char* name, engine::MeshKind kind, Vec3 position, Vec3 scale) {
    auto& o = engine_.CreateObject(name);
    o.transform().SetPosition(position);
    o.transform().SetLocalScale(scale);
    return o.AddComponent<engine::MeshRenderer>(kind);
  }
};

TEST_F(ShadowCasters, TheMapGetsWhatStandsOffTheGroundAndContactShadowsOnlyTheFarOnes) {
  const ViewVolume views[] = {LookingAt({0, 36, -30}, {0, 1, 0}, 40, 540, 960),
                              LookingAt({0, 6, -40}, {0, 2, 20}, 50, 1280, 720)};
  const LightSetup light;
  const ShadowFit fits[] = {FitShadowMap(views[0], light), FitShadowMap(views[1], light)};
  ASSERT_TRUE(fits[0].valid && fits[1].valid);
  auto faded = engine::Material::Create("Faded");
  faded->SetColor({0.5f, 0.8f, 1, 0.35f});
  struct Case {
    const char* name;
    engine::MeshKind kind;
    Vec3 position, scale;
    bool castShadows = true;
    bool see = true;         // the camera sees it
    int mapped = 0;          // instances cast into the map from a seen batch
    int mappedUnseen = 0;    // from a shadow-only batch (out of sight, or see-through)
    std::size_t contact = 0; // contact shadows
    bool seeThrough = false;
    int camera = 0;  // 1: low, looking down the park towards the horizon
  };
  const Case cases[] = {
      {"a bench near the avatar", engine::MeshKind::Box, {1, 0.5f, 2}, {2, 1, 1}, true, true, 1},
      {"a lamp at the screen's side", engine::MeshKind::Cylinder, {4, 2, 6}, {0.2f, 2, 0.2f},
       true, true, 1},
      {"the lawn", engine::MeshKind::Box, {0, -0.5f, 0}, {200, 1, 200}, true, true},
      {"a path", engine::MeshKind::Box, {0, 0.04f, 4}, {2, 0.08f, 20}, true, true},
      {"a path plane", engine::MeshKind::Plane, {0, 0.01f, 0}, {1, 1, 1}, true, true},
      {"a decal that opts out", engine::MeshKind::Box, {-2, 0.5f, 0}, {1, 1, 1}, false, true},
      {"a lamp faded while it hides the avatar", engine::MeshKind::Cylinder, {2, 2, 3},
       {0.3f, 2, 0.3f}, true, true, 0, 1, 0, true},
      {"a site's see-through preview", engine::MeshKind::Box, {2, 1, 3}, {2, 2, 2}, false, true, 0,
       0, 0, true},
      {"a tower just off the screen's side, sunwards", engine::MeshKind::Box, {20, 8, 0},
       {2, 16, 2}, true, false, 0, 1},
      {"a tower far off to the side", engine::MeshKind::Box, {150, 10, 0}, {3, 20, 3}, true,
       false},
      {"a tree far down the park, past the map", engine::MeshKind::Sphere, {0, 2, 200},
       {2, 2, 2}, true, true, 1, 0, 1, false, 1},
      {"a tree near the low camera", engine::MeshKind::Sphere, {0, 2, 0}, {2, 2, 2}, true, true,
       1, 0, 0, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& r = Make(c.name, c.kind, c.position, c.scale);
    r.castShadows = c.castShadows;
    if (c.seeThrough) r.SetSharedMaterial(faded);
    SceneBatcher batcher;
    FrameBatches frame;
    batcher.Build(engine_.GetSystem<engine::RenderRegistry>().renderers(), views[c.camera], light,
                  frame, &fits[c.camera]);
    ASSERT_EQ(frame.culled, c.see ? 0 : 1);
    int mapped = 0, mappedUnseen = 0;
    for (const DrawBatch& b : frame.batches) (b.shadowOnly ? mappedUnseen : mapped) += b.casters;
    EXPECT_EQ(mapped, c.mapped);
    EXPECT_EQ(mappedUnseen, c.mappedUnseen);
    EXPECT_EQ(frame.shadows.size(), c.contact);
    r.gameObject().SetActive(false);
  }
}

TEST_F(ShadowCasters, WhatStandsStillGoesIntoTheKeptMapAndAnyChangeToItIsNoticed) {
  const ViewVolume view = LookingAt({0, 36, -30}, {0, 1, 0}, 40, 540, 960);
  const LightSetup light;
  const ShadowFit fit = FitShadowMap(view, light);
  auto& tree = Make("tree", engine::MeshKind::Sphere, {-3, 2, 2}, {2, 2, 2});
  auto& arm = Make("ride arm", engine::MeshKind::Box, {3, 2, 2}, {1, 4, 1});
  auto& limb = engine_.CreateObject("limb");
  limb.transform().SetPosition({0, 1, 0});
  limb.AddComponent<engine::MeshRenderer>(std::string(kPersonMesh));
  // Out of sight, throwing its shadow in from the sun's side.
  auto& tower = Make("tower", engine::MeshKind::Box, {20, 8, 0}, {2, 16, 2});
  SceneBatcher batcher;
  FrameBatches frame;
  const auto& renderers = engine_.GetSystem<engine::RenderRegistry>().renderers();
  auto still = [&] {
    batcher.Build(renderers, view, light, frame, &fit);
    int n = 0;
    for (const DrawBatch& b : frame.batches) {
      EXPECT_LE(b.stillCasters, b.casters);
      n += static_cast<int>(b.stillCasters);
    }
    return n;
  };
  auto run = [&](std::uint64_t frames) {
    for (std::uint64_t i = 1; i < frames; ++i) still();
    return still();
  };
  // Still long enough, they join together once the set has been the same a while; the person
  // never does.
  EXPECT_EQ(run(SceneBatcher::kJoinFrames - 1), 0);
  const std::uint64_t empty = frame.stillGeneration;
  EXPECT_EQ(still(), 3);
  const std::uint64_t joined = frame.stillGeneration;
  EXPECT_NE(joined, empty);
  EXPECT_EQ(run(50), 3);
  EXPECT_EQ(frame.stillGeneration, joined) << "nothing changed: the kept map stands";

  struct Step {
    const char* name;
    std::function<void()> change;
    int still;  // the frame it happens
  };
  const Step steps[] = {
      {"the ride's arm swings", [&] { arm.transform().SetPosition({3, 2.1f, 2}); }, 2},
      {"a tree is cut down", [&] { tree.gameObject().SetActive(false); }, 1},
      {"the tower turns see-through to nothing",
       [&] {
         auto gone = engine::Material::Create("Gone");
         gone->SetColor({1, 1, 1, 0});
         tower.SetSharedMaterial(gone);
       },
       0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const std::uint64_t before = frame.stillGeneration;
    s.change();
    EXPECT_EQ(still(), s.still);
    EXPECT_NE(frame.stillGeneration, before);
  }
  // The arm, still again, joins when the map's box moves (it is drawn again anyway).
  run(SceneBatcher::kStillFrames);
  EXPECT_EQ(still(), 0);
  const ShadowFit moved = FitShadowMap(LookingAt({6, 36, -30}, {6, 1, 0}, 40, 540, 960), light);
  batcher.Build(renderers, view, light, frame, &moved);
  int joinedOnMove = 0;
  for (const DrawBatch& b : frame.batches) joinedOnMove += static_cast<int>(b.stillCasters);
  EXPECT_EQ(joinedOnMove, 1);
}

TEST(SceneShaders, OneTextForBothDialectsWithTheRightPrelude) {
  struct Case {
    const char* version;
    GlDialect dialect;
    const char* prelude;
  };
  const Case cases[] = {
      {"OpenGL ES 3.0 Mesa 22.3.6", GlDialect::Es30, "#version 300 es\nprecision highp float;\n"},
      {"OpenGL ES 3.2 NVIDIA 535.0", GlDialect::Es30, "#version 300 es\n"},
      {"4.5 (Core Profile) Mesa 22.3.6", GlDialect::Core33, "#version 330 core\n"},
      {"", GlDialect::Core33, "#version 330 core\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(DialectOfVersion(c.version), c.dialect);
    for (const ProgramSource& program :
         {MeshProgram(c.dialect), DepthProgram(c.dialect), ContactShadowProgram(c.dialect)})
      for (const std::string& source : {program.vertex, program.fragment}) {
        EXPECT_EQ(source.rfind(c.prelude, 0), 0u);
        EXPECT_EQ(source.find("#version", 1), std::string::npos) << "a second version line";
      }
  }
  EXPECT_STREQ(ImGuiGlslVersion(GlDialect::Es30), "#version 300 es");
}

}  // namespace
}  // namespace fairground::desktop
