#include "app/desktop/ShadowFit.h"

#include <algorithm>
#include <cmath>

namespace fairground::desktop {

using engine::Vec3;

namespace {

// Rays steeper than this count as this steep: a sun at the horizon would stretch the box
// without end.
constexpr float kMinLightSteepness = 0.2f;

// Grows a side to a whole number of steps with room for a texel's snap on top, so that the
// side, and with it the texel size, only changes when the seen area really grows or shrinks.
float QuantizedSide(float need, float step, int resolution) {
  float side = std::ceil(need / step) * step;
  if (side - need < 2 * side / static_cast<float>(resolution)) side += step;
  return side;
}

}  // namespace

Vec3 ShadowFit::MapPoint(Vec3 world) const {
  const Vec3 clip = viewProjection.TransformPoint(world);
  return {(clip.x + 1) * 0.5f, (clip.y + 1) * 0.5f, (clip.z + 1) * 0.5f};
}

float ShadowFit::Coverage(Vec3 world) const {
  if (!valid) return 0;
  const float x = Dot(world, right), y = Dot(world, up);
  const float inside = std::min(std::min(x - minX, maxX - x), std::min(y - minY, maxY - y));
  return margin > 0 ? engine::Clamp01(inside / margin) : (inside >= 0 ? 1.0f : 0.0f);
}

bool ShadowFit::MayCastInto(Vec3 center, float radius) const {
  if (!valid) return false;
  const float x = Dot(center, right), y = Dot(center, up), z = Dot(center, forward);
  return x + radius >= minX && x - radius <= maxX && y + radius >= minY && y - radius <= maxY &&
         z + radius >= minZ && z - radius <= maxZ;
}

bool ShadowFit::CanStandInFor(const ShadowFit& next) const {
  if (!valid || !next.valid || resolution != next.resolution || margin != next.margin) return false;
  // The sides only ever change in whole steps, so equal sizes compare exactly.
  const bool sameBox = maxX - minX == next.maxX - next.minX && maxY - minY == next.maxY - next.minY &&
                       maxZ - minZ == next.maxZ - next.minZ;
  const bool sameSun = Dot(forward, next.forward) > 0.99999f && Dot(right, next.right) > 0.99999f;
  const float reach = margin * 0.125f;
  return sameBox && sameSun && std::fabs(minX - next.minX) < reach &&
         std::fabs(minY - next.minY) < reach && std::fabs(minZ - next.minZ) < reach;
}

bool ShadowFit::SameBox(const ShadowFit& o) const {
  return valid && o.valid && resolution == o.resolution && margin == o.margin && minX == o.minX &&
         maxX == o.maxX && minY == o.minY && maxY == o.maxY && minZ == o.minZ && maxZ == o.maxZ &&
         forward.x == o.forward.x && forward.y == o.forward.y && forward.z == o.forward.z;
}

ShadowFit FitShadowMap(const ViewVolume& view, const LightSetup& light,
                       const ShadowFitSettings& settings, const ShadowFit* held) {
  ShadowFit fit;
  const float nearPlane = std::max(view.nearPlane, 1e-3f);
  const float farPlane = std::max(nearPlane + 1e-2f, std::min(view.farPlane, settings.maxDistance));
  // The frustum's corners, bit 0 right, bit 1 top, bit 2 far.
  Vec3 corners[8];
  for (int i = 0; i < 8; ++i) {
    const float sx = i & 1 ? 1.0f : -1.0f, sy = i & 2 ? 1.0f : -1.0f;
    const float depth = i & 4 ? farPlane : nearPlane;
    const float halfY = view.orthographic ? view.orthographicSize : depth * view.tanHalfFovY;
    corners[i] =
        view.position + view.rotation * Vec3{sx * halfY * view.aspect, sy * halfY, depth};
  }
  // Cut to the slab the park stands in: corners inside it and the edges' crossings of its
  // planes (the planes are parallel, so one cut never makes an edge the other must cut).
  const float bottom = light.groundHeight, top = light.groundHeight + settings.receiverHeight;
  Vec3 points[8 + 12 * 2];
  int count = 0;
  for (const Vec3& c : corners)
    if (c.y >= bottom && c.y <= top) points[count++] = c;
  for (int a = 0; a < 8; ++a)
    for (int bit = 1; bit < 8; bit <<= 1) {
      if (a & bit) continue;
      const Vec3 p = corners[a], q = corners[a | bit];
      for (float plane : {bottom, top})
        if ((p.y - plane) * (q.y - plane) < 0) points[count++] = Lerp(p, q, (plane - p.y) / (q.y - p.y));
    }
  if (count == 0) return fit;  // the camera sees none of the park

  fit.forward = light.direction.Normalized();
  const Vec3 reference = std::fabs(fit.forward.z) < 0.9f ? Vec3::Forward() : Vec3::Right();
  fit.right = Cross(reference, fit.forward).Normalized();
  fit.up = Cross(fit.forward, fit.right).Normalized();
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (int i = 0; i < count; ++i) {
    const float v[3] = {Dot(points[i], fit.right), Dot(points[i], fit.up),
                        Dot(points[i], fit.forward)};
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
  }

  fit.resolution = std::max(16, settings.resolution);
  fit.margin = settings.margin;
  const float slack = std::max(0.0f, settings.slack);
  auto sideFor = [&](int axis) {
    return QuantizedSide(hi[axis] - lo[axis] + 2 * (settings.margin + slack), settings.sizeStep,
                         fit.resolution);
  };
  const float steep = std::max(kMinLightSteepness, std::fabs(fit.forward.y));
  if (held && held->valid && held->resolution == fit.resolution && held->margin == fit.margin &&
      Dot(held->forward, fit.forward) > 0.99999f && held->maxX - held->minX == sideFor(0) &&
      held->maxY - held->minY == sideFor(1) && held->minX <= lo[0] - settings.margin &&
      held->maxX >= hi[0] + settings.margin && held->minY <= lo[1] - settings.margin &&
      held->maxY >= hi[1] + settings.margin && held->minZ <= lo[2] - settings.casterHeight / steep &&
      held->maxZ >= hi[2] + 1)
    return *held;
  auto place = [&](int axis, float& outMin, float& outMax) {
    const float side = sideFor(axis);
    const float texel = side / static_cast<float>(fit.resolution);
    // Whole texels: a world point keeps its place among the texels wherever the camera is.
    outMin = std::floor(((lo[axis] + hi[axis]) * 0.5f - side * 0.5f) / texel) * texel;
    outMax = outMin + side;
  };
  place(0, fit.minX, fit.maxX);
  place(1, fit.minY, fit.maxY);
  // Depth: sunwards far enough for the tallest caster over the lowest seen point; whole metres,
  // so the depth scale (and with it the bias) keeps still too.
  fit.minZ = std::floor(lo[2] - settings.casterHeight / steep - slack);
  fit.maxZ = fit.minZ + std::ceil(hi[2] - lo[2] + settings.casterHeight / steep + 2 + 2 * slack);

  const float sx = 2 / (fit.maxX - fit.minX), sy = 2 / (fit.maxY - fit.minY),
              sz = 2 / (fit.maxZ - fit.minZ);
  Mat4& m = fit.viewProjection;
  const Vec3 rows[3] = {fit.right * sx, fit.up * sy, fit.forward * sz};
  const float offsets[3] = {-(fit.maxX + fit.minX) / (fit.maxX - fit.minX),
                            -(fit.maxY + fit.minY) / (fit.maxY - fit.minY),
                            -(fit.maxZ + fit.minZ) / (fit.maxZ - fit.minZ)};
  for (int r = 0; r < 3; ++r) {
    m.at(r, 0) = rows[r].x;
    m.at(r, 1) = rows[r].y;
    m.at(r, 2) = rows[r].z;
    m.at(r, 3) = offsets[r];
  }
  fit.valid = true;
  return fit;
}

}  // namespace fairground::desktop
