// The effects the desktop draws over the park, on the CPU: outlines follow the materials the
// game's outline pulse writes, and particles follow their effect's clock, the same each play.
#include <gtest/gtest.h>

#include <cmath>

#include "app/desktop/EffectBatcher.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderRegistry.h"

namespace fairground::desktop {
namespace {

using engine::Material;
using engine::Vec3;

// A scene with one camera and a batcher that is run by hand. Tests step the engine and then call
// Build, which draws nothing but refills out_ from the registry. The same out_ serves every Build
// in a test, so results left over from an earlier one would show up in the counts.
class EffectScene : public ::testing::Test {
 protected:
  // The camera looks from above and behind at the origin, so objects created there are in view,
  // while one far along negative z lies behind it.
  EffectScene() {
    auto& cam = engine_.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 10, -12});
    cam.transform().LookAt({0, 0, 0});
    camera_ = &cam.AddComponent<engine::Camera>();
    camera_->SetViewport(1280, 720);
  }
  void Build() {
    auto& registry = engine_.GetSystem<engine::RenderRegistry>();
    batcher_.Build(registry.renderers(), registry.particleEffects(), ViewVolume::Of(*camera_),
                   out_);
  }
  // Builds a renderer as the outline pulse leaves it: its own material first, then the glow, mask
  // and fill copies. The emission alpha is twice the plain alpha, so a test can tell which of the
  // two colours reached the batch. The width under test is on the mask, while the fill's stays 0.
  engine::MeshRenderer& Outlined(float width, float glowAlpha) {
    auto& o = engine_.CreateObject("Log");
    auto& r =
        o.AddComponent<engine::MeshRenderer>(engine::MeshKind::Cylinder, Material::Create("Bark"));
    auto glow = Material::Create("Glow", "Effects/Glow");
    glow->SetColor({1, 0.2f, 0.1f, glowAlpha});
    glow->SetColor("_EmissionColor", {1, 0.4f, 0.2f, glowAlpha * 2});
    auto mask = Material::Create("Mask", "Effects/Outline Mask");
    mask->SetColor("_OutlineColor", {1, 0, 0, 1});
    mask->SetFloat("_OutlineWidth", width);
    auto fill = Material::Create("Fill", "Effects/Outline Fill");
    fill->SetFloat("_OutlineWidth", 0);
    r.SetSharedMaterials({r.sharedMaterial(), glow, mask, fill});
    return r;
  }

  engine::Engine engine_;
  engine::Camera* camera_ = nullptr;
  EffectBatcher batcher_;
  EffectBatches out_;
};

// The shell depends on the width and the glow on its alpha, each by itself, so a width of 8 with
// no glow gives one shell and no glow instance.
TEST_F(EffectScene, OutlineShellAndGlowFollowThePulsedMaterialsAndPlainRenderersGetNone) {
  struct Case {
    const char* story;
    float width, glowAlpha;
    std::size_t shells, glows;
  };
  const Case cases[] = {{"mid-pulse", 4, 0.25f, 1, 1},
                        {"the pulse at zero draws nothing", 0, 0, 0, 0},
                        {"outline only", 8, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    engine::MeshRenderer& r = Outlined(c.width, c.glowAlpha);
    engine_.CreateObject("Plain").AddComponent<engine::MeshRenderer>(engine::MeshKind::Box,
                                                                     Material::Create("Paint"));
    Build();
    // Counts the renderer that carries the outline materials, even in the case where width and
    // alpha are zero and nothing is drawn. The plain box beside it is not counted; these boxes are
    // never destroyed and pile up over the cases, yet the count stays 1.
    EXPECT_EQ(out_.outlined, 1);
    ASSERT_EQ(out_.shells.size(), c.shells);
    ASSERT_EQ(out_.glows.size(), c.glows);
    if (c.shells) {
      EXPECT_FLOAT_EQ(out_.shells[0].color[0], 1);
      EXPECT_FLOAT_EQ(out_.shells[0].color[3], c.width) << "the width rides in alpha";
      ASSERT_EQ(out_.shellBatches.size(), 1u);
      EXPECT_EQ(out_.shellBatches[0].mesh, MeshSlot(engine::MeshKind::Cylinder));
    }
    if (c.glows) {
      // At a glow alpha of 0.25 this expects 0.5, the alpha of the emission colour.
      EXPECT_FLOAT_EQ(out_.glows[0].color[3], c.glowAlpha * 2);
    }
    // Switched off, the copies are gone and so is the outline.
    r.SetSharedMaterials({r.sharedMaterial()});
    Build();
    EXPECT_EQ(out_.outlined, 0);
    EXPECT_TRUE(out_.shells.empty() && out_.glows.empty());
    engine_.Destroy(r.gameObject());
    engine_.Step(0.02);
  }
}

TEST_F(EffectScene, ABurstFliesOutOnItsClockStartsAfreshOnPlayAndStopsWithItsEffect) {
  auto& fxObject = engine_.CreateObject("Burst");
  fxObject.transform().SetPosition({0, 1, 0});
  auto& fx = fxObject.AddComponent<engine::ParticleEffect>("build_burst", 1.2f);
  ASSERT_TRUE(fx.isPlaying());
  // The distance of the farthest particle from the emitter. The emitter stands at height 1, hence
  // the 1 taken off y.
  auto spread = [&] {
    float far = 0;
    for (const ParticleInstance& p : out_.particles)
      far = std::max(far, std::hypot(p.center[0], p.center[1] - 1, p.center[2]));
    return far;
  };
  // Early enough in the 1.2 second burst that its full count of particles is alive.
  engine_.Step(0.1);
  Build();
  const std::size_t early = out_.particles.size();
  EXPECT_EQ(early, static_cast<std::size_t>(LookOf("build_burst").count));
  const float near = spread();
  const std::vector<ParticleInstance> firstPlay = out_.particles;
  // Built again without a step in between: the clock has not moved, so the particles must not move
  // either. A batcher that drew new random numbers on each build would fail here.
  Build();
  ASSERT_EQ(out_.particles.size(), firstPlay.size());
  for (std::size_t i = 0; i < firstPlay.size(); ++i)
    EXPECT_EQ(out_.particles[i].center[0], firstPlay[i].center[0]) << "drawn twice, the same";
  engine_.Step(0.3);
  Build();
  EXPECT_GT(spread(), near) << "flying outwards";

  // Played again from the start: as many particles at the same moment, thrown a new way.
  fx.Play();
  // The same 0.1 seconds after the start as in the first play, so the counts can be compared and a
  // different position can only come from the new throw.
  engine_.Step(0.1);
  Build();
  EXPECT_EQ(out_.particles.size(), firstPlay.size());
  EXPECT_NE(out_.particles[0].center[0], firstPlay[0].center[0]);

  fx.Stop();
  Build();
  EXPECT_TRUE(out_.particles.empty());
}

// The particle count must stay above zero at each stop and within the look's count for cash_glow
// alone, which leaves no room for a full cash_glow plus particles from the effect behind the
// camera.
TEST_F(EffectScene, LoopingGlowKeepsParticlesAliveAndEffectsOutOfViewAreSkipped) {
  auto& glow =
      engine_.CreateObject("Glow").AddComponent<engine::ParticleEffect>("cash_glow", 1.0f, true);
  auto& behind = engine_.CreateObject("Behind the camera");
  behind.transform().SetPosition({0, 10, -40});
  behind.AddComponent<engine::ParticleEffect>("fuel_up", 1.0f);
  // Five steps of 0.37 add up to 1.85 seconds, more than the 1.0 the glow was given, so the stops
  // fall on both sides of its wrap.
  for (int i = 0; i < 5; ++i) {
    engine_.Step(0.37);
    Build();
    EXPECT_GT(out_.particles.size(), 0u) << "at " << glow.time();
    EXPECT_LE(out_.particles.size(), static_cast<std::size_t>(LookOf("cash_glow").count));
  }
  // Unknown names still draw, as a small white burst.
  EXPECT_EQ(LookOf("no such effect").count, LookOf("").count);
}

}  // namespace
}  // namespace fairground::desktop
