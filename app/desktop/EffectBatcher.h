// The effects drawn over the park each frame, gathered on the CPU (tested without a GPU):
// the pulsing outline and glow of renderers that carry the outline materials (AnimateOutline
// appends them), and the particles of every playing ParticleEffect as camera-facing quads.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/desktop/SceneBatcher.h"
#include "engine/core/Math.h"

namespace engine {
class MeshRenderer;
class ParticleEffect;
}  // namespace engine

namespace fairground::desktop {

// One particle: where its quad's centre is, how wide it is, its colour (8 floats).
struct ParticleInstance {
  float center[3];
  float size;
  float color[4];
};
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float));

// How the front end draws one named effect. Bursts throw their particles out once over the
// effect's duration; looping effects keep each particle on a cycle of its own.
struct ParticleLook {
  int count = 16;
  float speed = 3;                 // m/s outwards at the start
  float upward = 1;                // m/s added upwards
  float gravity = -6;              // m/s² on Y
  float spread = 0.2f;             // m: where particles start round the effect
  float size = 0.22f;              // m, at the start
  float endSize = 0.05f;           // m, at the end of its life
  bool ring = false;               // thrown out flat (a ring on the ground) rather than in a ball
  engine::Color tint{1, 1, 1, 1};  // times the effect's start colour
};
// The look for an effect name ("build_burst", "cash_glow", "fuel_up", "axe_trail",
// "axe_collect"); anything else gets a small white burst.
const ParticleLook& LookOf(std::string_view effectName);

// Where a particle is and what it looks like at `life` (0 … 1 through its cycle); `seed` picks
// its direction. Pure, so a burst looks the same every time it plays.
ParticleInstance ParticleAt(const ParticleLook& look, engine::Vec3 origin, engine::Color start,
                            float life, float seconds, std::uint32_t seed);

// Outline shells and glows are MeshInstances drawn again with the effects shader: a shell's
// colour is the outline colour with its width in alpha, a glow's the glow colour and strength.
struct EffectBatches {
  std::vector<MeshInstance> shells, glows;  // in batch order
  std::vector<DrawBatch> shellBatches, glowBatches;
  std::vector<ParticleInstance> particles;  // one draw
  int outlined = 0;                         // renderers with an outline this frame
};

class EffectBatcher {
 public:
  // Fills `out` afresh. O(renderers × materials) to find the outlined ones, plus the particles
  // of the playing effects in view (a few hundred at most).
  void Build(const std::vector<engine::MeshRenderer*>& renderers,
             const std::vector<engine::ParticleEffect*>& effects, const ViewVolume& view,
             EffectBatches& out);

 private:
  std::vector<std::pair<int, MeshInstance>> shells_, glows_;
};

}  // namespace fairground::desktop
