#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr std::array<std::string_view, 7> kShapeNames = {"box",   "sphere", "dome", "cylinder",
                                                         "cone",  "torus",  "wedge"};
// Round surfaces of more facets than this are smooth; fewer read as flat sides (a hexagonal
// kiosk, a square pyramid).
constexpr int kMaxFacetedSides = 6;

std::uint16_t Index(std::size_t i) { return static_cast<std::uint16_t>(i); }

// Adds a triangle with its face normal, turned to point away from `inside` and wound to match.
// Its three corners are its own (faceted).
void AddTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside = {}) {
  Vec3 n = Cross(b - a, c - a);
  if (n.SqrLength() < 1e-14f) return;  // collapsed at a pole or an apex
  n = n.Normalized();
  const Vec3 centroid = (a + b + c) / 3.0f;
  if (Dot(n, centroid - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (Vec3 p : {a, b, c}) mesh.vertices.push_back({p, n});
  for (int k = 0; k < 3; ++k) mesh.indices.push_back(static_cast<std::uint16_t>(first + k));
}

// A flat face over its own corners, shared by its triangles: `count` corners in order round
// the face (convex), wound to face away from `inside`. A face that is not flat (or has a
// collapsed corner, as a cone's side at its apex) falls back to triangles of their own.
void AddFace(Mesh& mesh, const Vec3* corners, int count, Vec3 inside) {
  Vec3 n{};
  for (int i = 1; i + 1 < count; ++i)
    n = n + Cross(corners[i] - corners[0], corners[i + 1] - corners[0]);
  bool flat = n.SqrLength() > 1e-14f;
  if (flat) {
    n = n.Normalized();
    for (int i = 1; i < count && flat; ++i) {
      const Vec3 edge = corners[i] - corners[i - 1];
      flat = edge.SqrLength() > 1e-14f && std::fabs(Dot(edge, n)) < 1e-5f * (1 + edge.Length());
    }
  }
  if (!flat) {
    for (int i = 1; i + 1 < count; ++i) AddTriangle(mesh, corners[0], corners[i], corners[i + 1], inside);
    return;
  }
  Vec3 centroid{};
  for (int i = 0; i < count; ++i) centroid = centroid + corners[i];
  centroid = centroid / static_cast<float>(count);
  const bool flip = Dot(n, centroid - inside) < 0;
  if (flip) n = -n;
  const auto first = mesh.vertices.size();
  for (int i = 0; i < count; ++i) mesh.vertices.push_back({corners[i], n});
  for (int i = 1; i + 1 < count; ++i) {
    const auto b = Index(first + static_cast<std::size_t>(i)),
               c = Index(first + static_cast<std::size_t>(i + 1));
    mesh.indices.insert(mesh.indices.end(), {Index(first), flip ? c : b, flip ? b : c});
  }
}

void AddQuad(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = {}) {
  const Vec3 corners[4] = {a, b, c, d};
  AddFace(mesh, corners, 4, inside);
}

// A triangle over shared, smooth vertices, wound to face away from `inside`.
void AddSharedTriangle(Mesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                       Vec3 inside) {
  const Vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
             pc = mesh.vertices[c].position;
  const Vec3 n = Cross(pb - pa, pc - pa);
  if (n.SqrLength() < 1e-14f) return;
  if (Dot(n, (pa + pb + pc) / 3.0f - inside) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

float Angle(int i, int sides) {
  return static_cast<float>(i) / static_cast<float>(sides) * 2 * kPi;
}

Vec3 OnCircle(int i, int sides, float radius, float y) {
  const float t = Angle(i, sides);
  return {std::cos(t) * radius, y, std::sin(t) * radius};
}

// A flat round cap in the plane y = `y`: one face over its rim's corners.
void AddDisc(Mesh& mesh, int sides, float radius, float y, Vec3 inside) {
  std::vector<Vec3> rim(static_cast<std::size_t>(sides));
  for (int i = 0; i < sides; ++i) rim[static_cast<std::size_t>(i)] = OnCircle(i, sides, radius, y);
  AddFace(mesh, rim.data(), sides, inside);
}

Mesh Box() {
  Mesh m;
  const float h = 0.5f;
  const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                     {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  AddQuad(m, p[0], p[1], p[2], p[3]);  // back
  AddQuad(m, p[5], p[4], p[7], p[6]);  // front
  AddQuad(m, p[4], p[0], p[3], p[7]);  // left
  AddQuad(m, p[1], p[5], p[6], p[2]);  // right
  AddQuad(m, p[3], p[2], p[6], p[7]);  // top
  AddQuad(m, p[4], p[5], p[1], p[0]);  // bottom
  return m;
}

// A ring-and-segment sphere with smooth normals. With `halfStraight` it is a capsule split at the
// equator with a straight middle (its equator rings doubled, one for each half); with `upperOnly`
// a dome closed by a flat disc at the equator.
Mesh RoundBody(float radius, float halfStraight, int sides, bool upperOnly = false) {
  Mesh m;
  // An even number of rings, so there is always an equator to split or close the dome at.
  const int rings = std::max(2, (sides / 2 + 1) / 2 * 2);
  const int columns = sides + 1;  // the seam column is repeated
  auto index = [columns](int row, int seg) { return Index(static_cast<std::size_t>(row * columns + seg)); };
  // Rows: the upper half's rings 0..eq lifted up, then the lower half's eq..end lifted down.
  const int eq = rings / 2;
  std::vector<std::pair<int, float>> rows;
  for (int ring = 0; ring <= eq; ++ring) rows.push_back({ring, halfStraight});
  if (!upperOnly)
    for (int ring = eq; ring <= rings; ++ring) rows.push_back({ring, -halfStraight});
  for (const auto& [ring, lift] : rows) {
    const float phi = static_cast<float>(ring) / static_cast<float>(rings) * kPi;
    for (int seg = 0; seg < columns; ++seg) {
      const Vec3 n = OnCircle(seg, sides, std::sin(phi), std::cos(phi));
      m.vertices.push_back({n * radius + Vec3{0, lift, 0}, n});
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    // Between the two equator rows of a sphere the band is flat: skip it.
    const bool band = rows[r].first == rows[r + 1].first;
    if (band && halfStraight <= 0) continue;
    const Vec3 inside{0, band ? 0 : rows[r].second, 0};
    for (int seg = 0; seg < sides; ++seg) {
      AddSharedTriangle(m, index(row, seg), index(row, seg + 1), index(row + 1, seg + 1), inside);
      AddSharedTriangle(m, index(row, seg), index(row + 1, seg + 1), index(row + 1, seg), inside);
    }
  }
  if (upperOnly) AddDisc(m, sides, radius, 0, {0, 1, 0});
  return m;
}

// Upright, from y = -halfHeight to +halfHeight, bottom radius `radius`, top radius
// `radius * top`: a cylinder, a frustum or (top 0) a cone.
Mesh Round(float radius, float halfHeight, float top, int sides) {
  Mesh m;
  const float rb = radius, rt = radius * top;
  if (sides > kMaxFacetedSides) {
    // Smooth sides over shared vertices; the normal leans by the taper.
    const float lean = (rb - rt) / (2 * halfHeight);
    for (int i = 0; i <= sides; ++i) {
      const Vec3 around = OnCircle(i, sides, 1, 0);
      const Vec3 n = (around + Vec3{0, lean, 0}).Normalized();
      m.vertices.push_back({around * rt + Vec3{0, halfHeight, 0}, n});
      m.vertices.push_back({around * rb + Vec3{0, -halfHeight, 0}, n});
    }
    for (int i = 0; i < sides; ++i) {
      const auto t0 = Index(2 * static_cast<std::size_t>(i)), b0 = Index(2 * static_cast<std::size_t>(i) + 1);
      const auto t1 = Index(2 * static_cast<std::size_t>(i) + 2),
                 b1 = Index(2 * static_cast<std::size_t>(i) + 3);
      AddSharedTriangle(m, t0, t1, b1, {});
      AddSharedTriangle(m, t0, b1, b0, {});
    }
  } else {
    for (int i = 0; i < sides; ++i)
      AddQuad(m, OnCircle(i, sides, rt, halfHeight), OnCircle(i + 1, sides, rt, halfHeight),
              OnCircle(i + 1, sides, rb, -halfHeight), OnCircle(i, sides, rb, -halfHeight));
  }
  if (rt > 0) AddDisc(m, sides, rt, halfHeight, {});
  AddDisc(m, sides, rb, -halfHeight, {});
  return m;
}

// A ring about Y in the unit box: the tube's section is an ellipse `tube` wide (radially) and the
// full height tall, its outer edge at radius 0.5.
Mesh Torus(int sides, float tube) {
  constexpr int kTubeSides = 6;
  Mesh m;
  const float halfWidth = tube / 2, centre = 0.5f - halfWidth;
  const int columns = kTubeSides + 1;
  for (int i = 0; i <= sides; ++i) {
    const Vec3 out = OnCircle(i, sides, 1, 0);
    for (int j = 0; j <= kTubeSides; ++j) {
      const float phi = Angle(j, kTubeSides);
      const float c = std::cos(phi), s = std::sin(phi);
      const Vec3 p = out * (centre + halfWidth * c) + Vec3{0, 0.5f * s, 0};
      const Vec3 n = (out * (c / halfWidth) + Vec3{0, s / 0.5f, 0}).Normalized();
      m.vertices.push_back({p, n});
    }
  }
  for (int i = 0; i < sides; ++i) {
    const Vec3 inside = OnCircle(i, sides, centre, 0) * 0.5f + OnCircle(i + 1, sides, centre, 0) * 0.5f;
    for (int j = 0; j < kTubeSides; ++j) {
      const auto a = Index(static_cast<std::size_t>(i * columns + j));
      const auto b = Index(static_cast<std::size_t>(i * columns + j + 1));
      const auto c = Index(static_cast<std::size_t>((i + 1) * columns + j + 1));
      const auto d = Index(static_cast<std::size_t>((i + 1) * columns + j));
      AddSharedTriangle(m, a, b, c, inside);
      AddSharedTriangle(m, a, c, d, inside);
    }
  }
  return m;
}

Mesh Wedge(float ridge) {
  Mesh m;
  const float h = 0.5f;
  const Vec3 inside{0, -h / 3, ridge / 3};
  const Vec3 bl{-h, -h, -h}, br{h, -h, -h}, fl{-h, -h, h}, fr{h, -h, h};
  const Vec3 rl{-h, h, ridge}, rr{h, h, ridge};
  AddQuad(m, fl, fr, br, bl, inside);  // bottom
  AddQuad(m, fl, rl, rr, fr, inside);  // front slope
  AddQuad(m, bl, br, rr, rl, inside);  // back slope
  AddTriangle(m, fl, bl, rl, inside);  // gables
  AddTriangle(m, fr, rr, br, inside);
  return m;
}

Mesh Plane() {
  Mesh m;
  // Flat, so "away from the centre" means up: measure from just below.
  AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, -1, 0});
  return m;
}

Mesh Finished(Mesh m) {
  m.RecomputeBounds();
  return m;
}

}  // namespace

std::string_view MeshShapeName(MeshShape shape) {
  return kShapeNames[static_cast<std::size_t>(shape)];
}

std::optional<MeshShape> MeshShapeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kShapeNames.size(); ++i)
    if (kShapeNames[i] == name) return static_cast<MeshShape>(i);
  return std::nullopt;
}

int SidesForRadius(float radius) {
  constexpr float kTolerance = 0.025f;  // metres between a facet's middle and the circle
  // Multiples of four only: a vertex on each axis, so the shape still fills its box.
  constexpr int kFewSides = 8;
  if (radius * (1 - std::cos(kPi / static_cast<float>(kFewSides))) <= kTolerance) return kFewSides;
  return ShapeParams::kDefaultSides;
}

Mesh UnitShape(MeshShape shape, const ShapeParams& params) {
  const int sides = params.sides == ShapeParams::kSidesFromSize
                        ? ShapeParams::kDefaultSides
                        : std::clamp(params.sides, ShapeParams::kMinSides, ShapeParams::kMaxSides);
  switch (shape) {
    case MeshShape::Box:
      return Finished(Box());
    case MeshShape::Sphere:
      return Finished(RoundBody(0.5f, 0, sides));
    case MeshShape::Dome: {
      // A hemisphere of radius 0.5 stood on y = -0.5 and stretched to the full height.
      Mesh dome;
      AppendMesh(dome, RoundBody(0.5f, 0, sides, true), {0, -0.5f, 0}, Quat::Identity(),
                 {1, 2, 1});
      return Finished(std::move(dome));
    }
    case MeshShape::Cylinder:
      return Finished(Round(0.5f, 0.5f, std::clamp(params.top, 0.0f, 4.0f), sides));
    case MeshShape::Cone:
      return Finished(Round(0.5f, 0.5f, 0, sides));
    case MeshShape::Torus:
      return Finished(Torus(sides, std::clamp(params.tube, 0.02f, 0.5f)));
    case MeshShape::Wedge:
      return Finished(Wedge(std::clamp(params.ridge, -0.5f, 0.5f)));
  }
  return Finished(Box());
}

std::optional<Mesh> BuildPartsMesh(std::string name, const std::vector<MeshPart>& parts) {
  Mesh mesh;
  mesh.name = std::move(name);
  for (const MeshPart& part : parts) {
    ShapeParams params = part.params;
    if (params.sides == ShapeParams::kSidesFromSize)
      params.sides = SidesForRadius(0.5f * std::max(std::fabs(part.size.x), std::fabs(part.size.z)));
    const Mesh shape = UnitShape(part.shape, params);
    if (!AppendMesh(mesh, shape, part.position, Quat::Euler(part.rotation), part.size, part.color))
      return std::nullopt;
  }
  mesh.RecomputeBounds();
  return mesh;
}

Mesh KindMesh(MeshKind kind) {
  // Trees are most of what uses these: their trunks and stumps, half a metre across, are as
  // round with 8 sides as the screen shows (SidesForRadius); their crowns keep 12.
  constexpr int kSides = ShapeParams::kDefaultSides, kCylinderSides = 8;
  switch (kind) {
    case MeshKind::Sphere:
      return Finished(RoundBody(0.5f, 0, kSides));
    case MeshKind::Cylinder:
      return Finished(Round(0.5f, 1, 1, kCylinderSides));
    case MeshKind::Capsule:
      return Finished(RoundBody(0.5f, 0.5f, kSides));
    case MeshKind::Cone:
      return Finished(Round(0.5f, 0.5f, 0, kSides));
    case MeshKind::Plane:
      return Finished(Plane());
    case MeshKind::Box:
    case MeshKind::Named:
      break;
  }
  return Finished(Box());
}

Mesh PersonMesh(float edgeCut) {
  Mesh m;
  const float h = 0.5f, cut = edgeCut;
  const Vec3 ring[8] = {{-h + cut, 0, -h}, {h - cut, 0, -h}, {h, 0, -h + cut}, {h, 0, h - cut},
                        {h - cut, 0, h},   {-h + cut, 0, h}, {-h, 0, h - cut}, {-h, 0, -h + cut}};
  const Vec3 up{0, h, 0};
  Vec3 top[8], bottom[8];
  for (int i = 0; i < 8; ++i) {
    const Vec3 a = ring[i], b = ring[(i + 1) % 8];
    AddQuad(m, a - up, b - up, b + up, a + up);
    top[i] = a + up;
    bottom[i] = a - up;
  }
  AddFace(m, top, 8, {});
  AddFace(m, bottom, 8, {});
  return Finished(std::move(m));
}

Mesh ShadowDisc(int segments) {
  Mesh m;
  for (int i = 0; i < segments; ++i)
    AddTriangle(m, {0, 0, 0}, OnCircle(i, segments, 0.5f, 0), OnCircle(i + 1, segments, 0.5f, 0),
                {0, -1, 0});
  return Finished(std::move(m));
}

}  // namespace engine
