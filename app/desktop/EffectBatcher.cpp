// Outline values are read straight off the materials AnimateOutline pulses ("_OutlineWidth" and
// "_OutlineColor", "_Color" and "_EmissionColor" of the glow), so what the game sets is what is
// drawn; nothing here keeps time of its own except the particles, which follow their effect's
// clock.
#include "app/desktop/EffectBatcher.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/RenderMath.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace fairground::desktop {

using engine::Vec3;

namespace {

constexpr std::string_view kOutlineWidth = "_OutlineWidth", kOutlineColor = "_OutlineColor",
                           kEmission = "_EmissionColor";
constexpr float kVisibleAlpha = 0.004f;

struct LookEntry {
  std::string_view name;
  ParticleLook look;
};

const LookEntry kLooks[] = {
    // A finished build or a popped reward: a golden ball of sparks that falls away.
    {"build_burst", {64, 5.5f, 3.5f, -7, 0.4f, 0.65f, 0.12f, false, {1, 0.85f, 0.35f, 1}}},
    // Over a pile of cash: green motes rising slowly round it.
    {"cash_glow", {14, 0.35f, 0.9f, 0, 0.7f, 0.45f, 0.05f, true, {0.45f, 1, 0.5f, 0.8f}}},
    // A refill: a ring of drops spreading from the pump and up.
    {"fuel_up", {36, 2.4f, 3.2f, -3, 0.4f, 0.5f, 0.1f, true, {1, 1, 1, 1}}},
    // The axe's swing: a short-lived white wake.
    {"axe_trail", {10, 0.4f, 0.2f, 0, 0.15f, 0.25f, 0.04f, false, {1, 1, 1, 0.7f}}},
    // A new axe: a silver-gold shower.
    {"axe_collect", {40, 3.5f, 3.5f, -8, 0.25f, 0.5f, 0.08f, false, {1, 0.95f, 0.7f, 1}}},
};
const ParticleLook kDefaultLook{};

// A small integer hash (good enough to scatter particles; the same input, the same output).
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return x;
}
float Unit(std::uint32_t& state) {  // [0, 1)
  state = Mix(state + 0x9e3779b9u);
  return static_cast<float>(state >> 8) / 16777216.0f;
}

std::uint32_t NameHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

MeshInstance InstanceAt(const engine::MeshRenderer& r, const WorldPose& pose, engine::Color c) {
  const engine::Bounds local = r.localBounds();
  const bool named = r.meshKind() == engine::MeshKind::Named;
  // A named model is drawn as its box, like SceneBatcher does.
  const Vec3 at = named ? pose.Apply(local.center) : pose.position;
  const Vec3 scale = named ? engine::Scale(pose.scale, local.size()) : pose.scale;
  return MeshInstance{{at.x, at.y, at.z},
                      {pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w},
                      {scale.x, scale.y, scale.z},
                      {c.r, c.g, c.b, c.a}};
}

void Batch(std::vector<std::pair<int, MeshInstance>>& pending, std::vector<MeshInstance>& out,
           std::vector<DrawBatch>& batches) {
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [mesh, inst] : pending) {
    if (batches.empty() || batches.back().mesh != mesh)
      batches.push_back({mesh, true, static_cast<std::uint32_t>(out.size()), 0});
    ++batches.back().count;
    out.push_back(inst);
  }
}

}  // namespace

const ParticleLook& LookOf(std::string_view effectName) {
  for (const LookEntry& e : kLooks)
    if (e.name == effectName) return e.look;
  return kDefaultLook;
}

ParticleInstance ParticleAt(const ParticleLook& look, Vec3 origin, engine::Color start, float life,
                            float seconds, std::uint32_t seed) {
  std::uint32_t s = seed;
  const float yaw = Unit(s) * 6.2831853f;
  const float lift = look.ring ? 0.15f + 0.2f * Unit(s) : Unit(s) * 2 - 1;
  const float flat = std::sqrt(std::max(0.0f, 1 - lift * lift));
  const Vec3 dir{flat * std::cos(yaw), lift, flat * std::sin(yaw)};
  const float speed = look.speed * (0.55f + 0.45f * Unit(s));
  const Vec3 from = origin + dir * (look.spread * Unit(s));
  const float t = life * seconds;
  const Vec3 at =
      from + dir * (speed * t) + Vec3{0, look.upward * t + 0.5f * look.gravity * t * t, 0};
  ParticleInstance p{};
  p.center[0] = at.x, p.center[1] = at.y, p.center[2] = at.z;
  p.size = look.size + (look.endSize - look.size) * life;
  // In quickly, out slowly.
  const float fade = std::min(1.0f, life * 12) * (1 - life);
  p.color[0] = start.r * look.tint.r, p.color[1] = start.g * look.tint.g;
  p.color[2] = start.b * look.tint.b, p.color[3] = start.a * look.tint.a * fade;
  return p;
}

void EffectBatcher::Build(const std::vector<engine::MeshRenderer*>& renderers,
                          const std::vector<engine::ParticleEffect*>& effects,
                          const ViewVolume& view, EffectBatches& out) {
  shells_.clear();
  glows_.clear();
  out.shells.clear();
  out.glows.clear();
  out.shellBatches.clear();
  out.glowBatches.clear();
  out.particles.clear();
  out.outlined = 0;

  for (const engine::MeshRenderer* r : renderers) {
    const auto& slots = r->sharedMaterials();
    if (slots.size() < 2) continue;  // the outline materials come after the renderer's own
    float width = 0;
    engine::Color outline = engine::Color::Clear(), glow = engine::Color::Clear();
    bool any = false;
    for (std::size_t i = 1; i < slots.size(); ++i) {
      const engine::Material* m = slots[i].get();
      if (!m) continue;
      if (m->HasProperty(kOutlineWidth)) {
        any = true;
        const float w = m->GetFloat(kOutlineWidth);
        if (w >= width) {
          width = w;
          outline = m->GetColor(kOutlineColor, {1, 0, 0, 1});
        }
      }
      if (m->HasProperty(kEmission)) {
        any = true;
        const engine::Color c = m->color(), e = m->GetColor(kEmission);
        // The glow is its colour at its alpha, brightened by the emission.
        const float strength = std::max(c.a, e.a);
        if (strength > glow.a)
          glow = {std::min(1.0f, c.r * 0.5f + e.r * 0.5f), std::min(1.0f, c.g * 0.5f + e.g * 0.5f),
                  std::min(1.0f, c.b * 0.5f + e.b * 0.5f), strength};
      }
    }
    if (!any) continue;
    const WorldPose pose = PoseOf(r->transform());
    const engine::Bounds local = r->localBounds();
    const Vec3 absScale{std::fabs(pose.scale.x), std::fabs(pose.scale.y), std::fabs(pose.scale.z)};
    if (!view.Sees(pose.Apply(local.center),
                   engine::Scale(local.extents, absScale).Length() + 0.2f))
      continue;
    ++out.outlined;
    const int mesh = MeshSlot(*r);
    if (width > 0.01f) {
      outline.a = width;
      shells_.emplace_back(mesh, InstanceAt(*r, pose, outline));
    }
    if (glow.a > kVisibleAlpha) glows_.emplace_back(mesh, InstanceAt(*r, pose, glow));
  }
  Batch(shells_, out.shells, out.shellBatches);
  Batch(glows_, out.glows, out.glowBatches);

  for (const engine::ParticleEffect* fx : effects) {
    if (!fx->isPlaying()) continue;
    const Vec3 origin = PoseOf(fx->transform()).position;
    if (!view.Sees(origin, 4)) continue;
    const ParticleLook& look = LookOf(fx->effectName);
    const float duration = fx->duration > 0 ? fx->duration : 1;
    const float phase = fx->time() / duration;
    const std::uint32_t base =
        NameHash(fx->effectName) ^ Mix(static_cast<std::uint32_t>(fx->playCount()));
    for (int i = 0; i < look.count; ++i) {
      float life = phase;
      std::uint32_t seed = base + static_cast<std::uint32_t>(i) * 7919u;
      if (fx->looping) {
        // Each particle on its own cycle; a new cycle throws it a new way.
        const float shifted = phase + static_cast<float>(i) / static_cast<float>(look.count);
        const float cycle = std::floor(shifted);
        life = shifted - cycle;
        seed += static_cast<std::uint32_t>(cycle) * 104729u;
      }
      if (life >= 1) continue;
      ParticleInstance p = ParticleAt(look, origin, fx->startColor, life, duration, seed);
      if (p.color[3] > kVisibleAlpha) out.particles.push_back(p);
    }
  }
}

}  // namespace fairground::desktop
