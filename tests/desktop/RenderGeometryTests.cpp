// The renderer's CPU side: meshes match the sizes the engine assumes, the GL matrices put points
// where the engine's camera says they are, and batching keeps the park to a few draw calls.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/desktop/ProceduralMeshes.h"
#include "app/desktop/RenderMath.h"
#include "app/desktop/SceneBatcher.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShapes.h"
#include "engine/render/RenderRegistry.h"
#include "game/content/PersonContent.h"

namespace fairground::desktop {
namespace {

using engine::MeshKind;
using engine::Vec3;

// Each kind is built once and put through the same three checks: normals and winding against an
// outward direction, extremes against the engine's bounds, and enclosed volume against a formula.
// The person mesh has no entry in the map and is appended by hand with its own bounds and volume.
TEST(ProceduralMeshes, EachKindFillsTheBoundsTheEngineGivesItAndFacesOutwards) {
  // Volumes follow from a radius of 0.5. The sphere is 4/3 pi 0.125, about 0.524; the cylinder is
  // 2 high, about 1.571; the capsule is a cylinder 1 high plus that sphere, about 1.309; the cone
  // is 1 high, about 0.262. A change of a mesh's size has to be matched here.
  const std::map<MeshKind, float> volume = {
      {MeshKind::Box, 1.0f},
      {MeshKind::Sphere, 4.0f / 3.0f * engine::kPi * 0.125f},
      {MeshKind::Cylinder, engine::kPi * 0.25f * 2},
      {MeshKind::Capsule, engine::kPi * 0.25f + 4.0f / 3.0f * engine::kPi * 0.125f},
      {MeshKind::Cone, engine::kPi * 0.25f / 3},
      {MeshKind::Plane, 0.0f},
  };
  struct Case {
    std::string name;
    CpuMesh mesh;
    engine::Bounds bounds;
    // For the person, each cut edge takes away a right-angled triangle of area cut * cut / 2 over
    // a height of 1, so four of them take 2 * cut * cut from the unit box.
    float volume;
    // Picks the outward direction in the checks below: Plane uses straight up, while the others,
    // Named included, use the direction away from the origin.
    MeshKind kind;
  };
  std::vector<Case> cases;
  for (auto [kind, expectedVolume] : volume)
    cases.push_back({std::string(engine::MeshKindName(kind)), BuildMesh(kind),
                     engine::MeshRenderer(kind).localBounds(), expectedVolume, kind});
  // People's limbs: the unit box less its four cut upright edges.
  cases.push_back({"person", BuildPersonMesh(), engine::Bounds{{}, {0.5f, 0.5f, 0.5f}},
                   1 - 2 * kPersonEdgeCut * kPersonEdgeCut, MeshKind::Named});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CpuMesh& mesh = c.mesh;
    const MeshKind kind = c.kind;
    const float expectedVolume = c.volume;
    // An empty mesh would skip both loops and leave the extremes at their starting values, so it
    // ends the whole test here, with the later cases not run.
    ASSERT_GT(mesh.triangleCount(), 0u);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    const engine::Bounds b = c.bounds;
    // The extremes start inside out, so the first vertex replaces both.
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const MeshVertex& v : mesh.vertices) {
      lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y),
            std::min(lo.z, v.position.z)};
      hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y),
            std::max(hi.z, v.position.z)};
      // Every normal is unit length and leans outwards (up for the plane).
      EXPECT_NEAR(v.normal.Length(), 1, 1e-4f);
      // The position can stand for the outward direction because these shapes are centred on the
      // origin. On a flat sheet through the origin it lies at right angles to the normal and the
      // product would be 0, hence the fixed up vector for the plane.
      EXPECT_GT(engine::Dot(v.normal, kind == MeshKind::Plane ? Vec3::Up() : v.position), 0);
    }
    float signedVolume = 0;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
      // This c hides the Case of the same name, so inside the loop the case is reached through the
      // mesh and kind locals taken above.
      const Vec3 a = mesh.corner(t, 0).position, bb = mesh.corner(t, 1).position,
                 c = mesh.corner(t, 2).position;
      // Winding faces outwards (the GL front face depends on it) and agrees with the normals.
      const Vec3 face = engine::Cross(bb - a, c - a);
      // The cross product is as long as twice the triangle's area, so asking for more than 0 also
      // rejects triangles collapsed to a line or a point.
      EXPECT_GT(engine::Dot(face, kind == MeshKind::Plane ? Vec3::Up() : (a + bb + c) / 3.0f), 0)
          << "triangle " << t;
      EXPECT_GT(engine::Dot(face, mesh.corner(t, 0).normal), 0) << "triangle " << t;
      // The triangle and the origin span a tetrahedron with this signed volume. Over a closed
      // surface wound outwards the sum is the enclosed volume, and a flipped face subtracts its
      // share instead of adding it.
      signedVolume += engine::Dot(a, engine::Cross(bb, c)) / 6.0f;
    }
    for (auto [got, want] : {std::pair{lo, b.min()}, std::pair{hi, b.max()}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4f);
      EXPECT_NEAR(got.y, want.y, 1e-4f);
      EXPECT_NEAR(got.z, want.z, 1e-4f);
    }
    // A closed surface (no missing or flipped faces) encloses close to the ideal volume; the
    // facets of round shapes cut a little off.
    EXPECT_NEAR(signedVolume, expectedVolume, expectedVolume * 0.12f + 1e-5f);
    // The upper limit is tight because flat facets inside a round shape can only lose volume. The
    // sphere may come out between about 0.461 and 0.524. For the plane the relative part of the
    // tolerance is 0, which is why a small fixed amount is added to it.
    EXPECT_LE(signedVolume, expectedVolume + 1e-4f);
  }
}

// GoogleTest builds a new fixture for each test, so engine objects never carry over from one test
// to the next. Within a test they stay, and the loops that add one object per case switch it off
// again at the end.
class EngineScene : public ::testing::Test {
 protected:
  engine::Engine engine_;
  // The parent is given at creation, before SetPosition is called. Tests that need an offset
  // relative to the parent set the local position afterwards, which replaces this one.
  engine::GameObject& Make(const char* name, Vec3 position, engine::GameObject* parent = nullptr) {
    auto& o = engine_.CreateObject(name, parent);
    o.transform().SetPosition(position);
    return o;
  }
  // The object is placed before it is turned, since the direction to lookAt depends on where it
  // stands. The viewport is a default that a test may replace before it builds a matrix.
  engine::Camera& MakeCamera(Vec3 position, Vec3 lookAt) {
    auto& o = Make("Main Camera", position);
    o.SetTag("MainCamera");
    o.transform().LookAt(lookAt);
    auto& c = o.AddComponent<engine::Camera>();
    c.SetViewport(1280, 720);
    return c;
  }
  const std::vector<engine::MeshRenderer*>& Renderers() {
    return engine_.GetSystem<engine::RenderRegistry>().renderers();
  }
};

TEST_F(EngineScene, PosesComposeTheParentChainLikeTheEngineTransform) {
  auto& a = Make("a", {1, 2, 3});
  // Uneven scales under turned children make the order of scaling, turning and moving matter. With
  // even scales or no rotation, a wrong order could pass unnoticed.
  a.transform().SetLocalEulerAngles({10, 40, -20});
  a.transform().SetLocalScale({2, 1, 0.5f});
  auto& b = Make("b", {0, 0, 0}, &a);
  b.transform().SetLocalPosition({1, -1, 2});
  b.transform().SetLocalEulerAngles({-30, 15, 5});
  b.transform().SetLocalScale({0.5f, 3, 1});
  auto& c = Make("c", {0, 0, 0}, &b);
  c.transform().SetLocalPosition({0.2f, 0.4f, -1});
  const WorldPose pose = PoseOf(c.transform());
  const Vec3 p = c.transform().position();
  EXPECT_NEAR(pose.position.x, p.x, 1e-4f);
  EXPECT_NEAR(pose.position.y, p.y, 1e-4f);
  EXPECT_NEAR(pose.position.z, p.z, 1e-4f);
  // The position alone would not show whether rotation and scale were inherited correctly. A point
  // away from c's origin brings both into the result.
  const Vec3 local{0.3f, -0.7f, 1.1f};
  const Vec3 want = c.transform().TransformPoint(local), got = pose.Apply(local);
  EXPECT_NEAR(got.x, want.x, 1e-4f);
  EXPECT_NEAR(got.y, want.y, 1e-4f);
  EXPECT_NEAR(got.z, want.z, 1e-4f);
}

TEST_F(EngineScene, GlMatricesPutPointsOnThePixelsTheEngineCameraReports) {
  struct Case {
    const char* name;
    Vec3 position, lookAt;
    bool ortho;
    int width, height;
  };
  // The downward camera stands 0.01 off the vertical, so its view direction is not exactly
  // parallel to the world's up axis and the camera's sideways axis stays defined.
  const Case cases[] = {
      {"follow camera, landscape", {0, 9, -10}, {0, 0, 2}, false, 1280, 720},
      {"from the side, portrait", {12, 3, 4}, {-2, 1, 0}, false, 540, 960},
      {"straight down, orthographic", {0, 20, 0.01f}, {0, 0, 0}, true, 800, 600},
  };
  const Vec3 points[] = {{0, 0, 0}, {3, 1, 5}, {-4, 2, 8}, {1.5f, 0.2f, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Camera& cam = MakeCamera(c.position, c.lookAt);
    cam.orthographic = c.ortho;
    cam.orthographicSize = 12;
    cam.fieldOfView = 55;
    // The size must be set before the matrix is built, because the width to height ratio goes into
    // the projection.
    cam.SetViewport(c.width, c.height);
    const Mat4 vp = ViewProjection(cam);
    for (Vec3 p : points) {
      const Vec3 screen = cam.WorldToScreenPoint(p);
      float w = 0;
      const Vec3 ndc = vp.TransformPoint(p, &w);
      // A point behind a perspective camera has a w of 0 or less, and dividing by it would give a
      // mirrored or infinite position, so the comparison would mean nothing.
      ASSERT_GT(w, 0);
      // Maps -1..1 to 0..width: an x of 0.5 at a width of 1280 gives 1.5 * 0.5 * 1280 = 960. The y
      // below is mapped without a flip, so screen y is expected to grow upwards.
      EXPECT_NEAR((ndc.x + 1) * 0.5f * static_cast<float>(c.width), screen.x, 0.05f);
      EXPECT_NEAR((ndc.y + 1) * 0.5f * static_cast<float>(c.height), screen.y, 0.05f);
      EXPECT_GT(ndc.z, -1);  // between the near and far planes
      EXPECT_LT(ndc.z, 1);
    }
    // The next case makes another camera with the same tag, so this one is switched off first.
    cam.gameObject().SetActive(false);
  }
}

TEST_F(EngineScene, OpaqueRenderersShareOneBatchPerMeshAndKeepTheirColours) {
  engine::Camera& cam = MakeCamera({0, 10, -12}, {0, 0, 0});
  auto black = engine::Material::Create("Out of fuel");
  black->SetColor(engine::Color::Black());
  auto red = engine::Material::Create("Red");
  red->SetColor({1, 0, 0});
  for (int i = 0; i < 1500; ++i) {
    auto& o =
        Make("thing", {static_cast<float>(i % 10) - 5, 0.5f, static_cast<float>(i / 10 % 10)});
    // 7 and 2 share no factor, so each kind turns up in both colours: i = 0 gives kind 0 in red
    // and i = 7 gives kind 0 in black. Colour therefore cannot be what splits the batches.
    o.AddComponent<engine::MeshRenderer>(static_cast<MeshKind>(i % 7), i % 2 ? black : red);
  }
  SceneBatcher batcher;
  FrameBatches frame;
  batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
  EXPECT_EQ(frame.renderers, 1500);
  EXPECT_EQ(frame.culled, 0);
  EXPECT_EQ(frame.instances.size(), 1500u);
  ASSERT_EQ(frame.batches.size(), static_cast<std::size_t>(kShapeCount));  // Named rides with Box
  // Odd values of i are black, which is 750 of 1500. Counting them shows that colour travels with
  // the instance and that black is not taken for a missing colour.
  int blacks = 0;
  for (const MeshInstance& m : frame.instances)
    if (m.color[0] == 0 && m.color[1] == 0 && m.color[2] == 0 && m.color[3] == 1) ++blacks;
  EXPECT_EQ(blacks, 750);
}

TEST_F(EngineScene, WhatLiesFlatOnTheLawnIsDrawnAfterWhatStandsAndTheHighestLayerFirst) {
  // The depth test then keeps the lawn from being shaded under paths, pads and rides.
  engine::Camera& cam = MakeCamera({0, 30, -25}, {0, 0, 0});
  struct Piece {
    const char* name;
    MeshKind kind;
    Vec3 position, scale;
  };
  // Layers are ordered by their tops, centre plus half the height: the path reaches 0.03 + 0.02 =
  // 0.05, the pad 0.02 + 0.015 = 0.035 and the lawn -0.5 + 0.5 = 0.
  const Piece pieces[] = {
      {"lawn", MeshKind::Box, {0, -0.5f, 0}, {90, 1, 90}},
      {"path", MeshKind::Box, {0, 0.03f, 0}, {4, 0.04f, 30}},
      {"stall", MeshKind::Box, {3, 1, 2}, {2, 2, 2}},
      {"pad", MeshKind::Box, {5, 0.02f, 3}, {2, 0.03f, 2}},
      {"lamp post", MeshKind::Cylinder, {-2, 2, 1}, {0.2f, 2, 0.2f}},
      {"far kiosk", MeshKind::Box, {-3, 1, 20}, {2, 2, 2}},
  };
  for (const Piece& p : pieces) {
    auto& o = Make(p.name, p.position);
    o.transform().SetLocalScale(p.scale);
    o.AddComponent<engine::MeshRenderer>(p.kind);
  }
  SceneBatcher batcher;
  FrameBatches frame;
  batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
  // The flat pieces have different heights, so these values identify them. The three standing
  // pieces all have 2, which is why the stall is also checked by its position below.
  std::vector<float> heights;  // the instances' scaled heights, in draw order
  for (const DrawBatch& b : frame.batches)
    for (std::uint32_t k = 0; k < b.count; ++k) heights.push_back(frame.instances[b.first + k].scale[1]);
  // The stall before the kiosk behind it, the lamp post; then the path, the pad and the lawn.
  EXPECT_EQ(heights, (std::vector<float>{2, 2, 2, 0.04f, 0.03f, 1}));
  // Standing boxes, the lamp post's cylinder and flat boxes. The box mesh appears in two batches
  // because the flat pieces have to wait for the standing ones.
  ASSERT_EQ(frame.batches.size(), 3u);
  EXPECT_EQ(frame.instances[frame.batches[0].first].position[2], 2) << "near first";
}

TEST_F(EngineScene, EveryLimbOfEveryPersonIsOneDrawApartFromOtherNamedModels) {
  engine::Camera& cam = MakeCamera({0, 10, -12}, {0, 0, 0});
  auto cloth = engine::Material::Create("Shirt");
  for (int person = 0; person < 3; ++person) {
    // The root carries no renderer, so only the limbs count: 3 * 11 = 33.
    auto& root = Make("visitor", {static_cast<float>(person) - 1, 0, 0});
    for (int limb = 0; limb < 11; ++limb) {
      auto& joint = Make("limb", {static_cast<float>(person) - 1, 1, 0}, &root);
      joint.AddComponent<engine::MeshRenderer>(std::string(kPersonMesh), cloth)
          .SetLocalBounds({{0, -0.2f, 0}, {0.05f, 0.2f, 0.05f}});
    }
  }
  Make("Ticket Booth", {2, 0, 1}).AddComponent<engine::MeshRenderer>(std::string("booth"));
  SceneBatcher batcher;
  FrameBatches frame;
  batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
  ASSERT_EQ(frame.batches.size(), 2u);
  // Counts are summed per mesh. Looking up a mesh that was not drawn yields 0, so the comparison
  // fails cleanly.
  std::map<int, std::uint32_t> perMesh;
  for (const DrawBatch& b : frame.batches) perMesh[b.mesh] += b.count;
  EXPECT_EQ(perMesh[kPersonSlot], 33u);
  EXPECT_EQ(perMesh[MeshSlot(MeshKind::Box)], 1u);
}

TEST_F(EngineScene, NamedModelsAreDrawnAsTheirBoundsBox) {
  engine::Camera& cam = MakeCamera({0, 10, -12}, {0, 0, 0});
  auto& o = Make("Ticket Booth", {2, 0, 1});
  o.transform().SetLocalScale({2, 2, 2});
  auto& r = o.AddComponent<engine::MeshRenderer>(std::string("booth"));
  // The second vector holds half sizes. The centre at 0.75 doubles to 1.5, and the unit box is
  // stretched by twice the half size times the object's scale: 2 * 0.5 * 2 = 2, 2 * 0.75 * 2 = 3
  // and 2 * 1 * 2 = 4.
  r.SetLocalBounds({{0, 0.75f, 0}, {0.5f, 0.75f, 1}});
  SceneBatcher batcher;
  FrameBatches frame;
  batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
  ASSERT_EQ(frame.instances.size(), 1u);
  const MeshInstance& m = frame.instances[0];
  EXPECT_EQ(frame.batches[0].mesh, MeshSlot(MeshKind::Box));
  EXPECT_FLOAT_EQ(m.position[1], 1.5f);  // the bounds' centre, scaled
  EXPECT_FLOAT_EQ(m.scale[0], 2.0f);
  EXPECT_FLOAT_EQ(m.scale[1], 3.0f);
  EXPECT_FLOAT_EQ(m.scale[2], 4.0f);
}

TEST_F(EngineScene, OwnMeshesGetASlotEachOnceAndAreDrawnAtTheirPoseNotStretched) {
  engine::Camera& cam = MakeCamera({0, 10, -12}, {0, 0, 0});
  // The raised wedge moves the stall's bounds centre away from its origin, so drawing it at that
  // centre would show up in the position check at the end.
  engine::MeshPart roof;
  roof.shape = engine::MeshShape::Wedge;
  roof.position = {0, 2, 0};
  auto stall = std::make_shared<const engine::Mesh>(*engine::BuildPartsMesh("Stall", {{}, roof}));
  auto sign = std::make_shared<const engine::Mesh>(*engine::BuildPartsMesh("Sign", {{}}));
  // Two stalls and a sign: one batch per mesh, the stalls' copies in one.
  for (float x : {-2.0f, 2.0f}) {
    auto& o = Make("Stall", {x, 0, 0});
    o.transform().SetLocalScale({2, 2, 2});
    // Both stalls hold the same shared mesh, which is what lets their copies go into one batch.
    o.AddComponent<engine::MeshRenderer>().SetMesh(stall);
  }
  Make("Sign", {0, 0, 2}).AddComponent<engine::MeshRenderer>().SetMesh(sign);
  SceneBatcher batcher;
  FrameBatches frame;
  // The same batcher and frame are used twice, so the second pass also shows that the counts start
  // afresh and that known meshes do not take further slots.
  for (int pass = 0; pass < 2; ++pass) {  // slots stay where they were given
    batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
    ASSERT_TRUE(frame.ownMeshes);
    ASSERT_EQ(frame.ownMeshes->size(), 2u);
    ASSERT_EQ(frame.batches.size(), 2u);
    std::map<std::string, std::uint32_t> perMesh;
    for (const DrawBatch& b : frame.batches) {
      // Own meshes are numbered from kMeshCount upwards, and subtracting it gives the index into
      // ownMeshes. A smaller number would turn into a huge index in the cast, so the test stops
      // first.
      ASSERT_GE(b.mesh, kMeshCount);
      perMesh[(*frame.ownMeshes)[static_cast<std::size_t>(b.mesh - kMeshCount)]->name] += b.count;
    }
    EXPECT_EQ(perMesh, (std::map<std::string, std::uint32_t>{{"Stall", 2}, {"Sign", 1}}));
  }
  // The stalls stand at z = 0 and the sign at z = 2, so this picks out the stalls.
  for (const MeshInstance& m : frame.instances)
    if (m.position[2] == 0) {
      EXPECT_FLOAT_EQ(m.scale[1], 2.0f) << "its own scale, not its bounds";
      EXPECT_FLOAT_EQ(m.position[1], 0.0f) << "its own origin, not its bounds' centre";
    }
}

TEST_F(EngineScene, SeeThroughRenderersComeLastFarthestFirstPerMeshAndUnseenOnesAreLeftOut) {
  engine::Camera& cam = MakeCamera({0, 2, -10}, {0, 2, 0});
  auto glass = engine::Material::Create("Glass");
  glass->SetColor({0.5f, 0.8f, 1, 0.4f});
  auto queued = engine::Material::Create("Queued");
  // The colour is left alone, so this material counts as see-through by its queue only, whereas
  // the glass does so by its alpha.
  queued->SetRenderQueue(engine::Material::kTransparentQueue);
  auto invisible = engine::Material::Create("Invisible");
  invisible->SetColor(engine::Color::Clear());
  Make("near glass", {0, 2, -2}).AddComponent<engine::MeshRenderer>(MeshKind::Sphere, glass);
  Make("far glass", {0, 2, 20}).AddComponent<engine::MeshRenderer>(MeshKind::Sphere, glass);
  Make("mid queued", {0, 2, 5}).AddComponent<engine::MeshRenderer>(MeshKind::Box, queued);
  Make("solid", {1, 2, 5}).AddComponent<engine::MeshRenderer>(MeshKind::Box);
  Make("behind", {0, 2, -30}).AddComponent<engine::MeshRenderer>(MeshKind::Box);
  Make("far left", {-200, 2, 5}).AddComponent<engine::MeshRenderer>(MeshKind::Box);
  Make("clear", {0, 2, 3}).AddComponent<engine::MeshRenderer>(MeshKind::Box, invisible);
  SceneBatcher batcher;
  FrameBatches frame;
  batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
  // The three are the box behind the camera, the one far to the left and the one whose alpha is 0,
  // which is counted as culled although it stands in view.
  EXPECT_EQ(frame.culled, 3);
  // The solid box, then the glass spheres far to near, then the queued box (its farthest is
  // nearer than the far sphere).
  ASSERT_EQ(frame.batches.size(), 3u);
  EXPECT_FALSE(frame.batches[0].transparent);
  std::vector<float> depths;
  for (std::size_t i = 1; i < frame.batches.size(); ++i) {
    EXPECT_TRUE(frame.batches[i].transparent);
    for (std::uint32_t k = 0; k < frame.batches[i].count; ++k)
      depths.push_back(frame.instances[frame.batches[i].first + k].position[2]);
  }
  // From the camera at z = -10 the distances are 30, 8 and 15. Sorting each piece alone would put
  // the box between the spheres; here each mesh stays in one batch, and the batches are ordered by
  // their farthest piece, 30 before 15.
  EXPECT_EQ(depths, (std::vector<float>{20, -2, 5}));
}

TEST_F(EngineScene, ShadowsFallUnderStandingThingsOnly) {
  engine::Camera& cam = MakeCamera({0, 12, -14}, {0, 0, 0});
  struct Case {
    const char* name;
    MeshKind kind;
    Vec3 position, scale;
    // What is set on the renderer; shadow below is the expected outcome, which can be false even
    // when this is true.
    bool casts;
    bool shadow;
  };
  const Case cases[] = {
      {"a bench on the ground", MeshKind::Box, {0, 0.5f, 0}, {1, 1, 1}, true, true},
      {"a balloon up high", MeshKind::Sphere, {2, 20, 0}, {1, 1, 1}, true, false},
      {"the ground", MeshKind::Box, {0, -0.5f, 0}, {80, 1, 80}, true, false},
      {"a path plane", MeshKind::Plane, {0, 0.01f, 0}, {1, 1, 1}, true, false},
      {"a decal that opts out", MeshKind::Box, {-2, 0.5f, 0}, {1, 1, 1}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& o = Make(c.name, c.position);
    o.transform().SetLocalScale(c.scale);
    o.AddComponent<engine::MeshRenderer>(c.kind).castShadows = c.casts;
    // No shadow map fit is passed to Build in this test, so the contact shadows are judged without
    // one.
    SceneBatcher batcher;
    FrameBatches frame;
    batcher.Build(Renderers(), ViewVolume::Of(cam), {}, frame);
    ASSERT_EQ(frame.shadows.size(), c.shadow ? 1u : 0u);
    if (c.shadow) {
      EXPECT_GT(frame.shadows[0].alpha, 0.1f);
      // The bench's centre is at 0.5 but its shadow has to lie at ground level. Its radius must
      // exceed the bench's half width of 0.5, or the bench would hide it from above.
      EXPECT_NEAR(frame.shadows[0].center[1], 0, 0.05f);
      EXPECT_GT(frame.shadows[0].radius[0], 0.5f);
    }
    // Without this the bench's shadow would be counted again in the cases after it.
    o.SetActive(false);
  }
}

}  // namespace
}  // namespace fairground::desktop
