#include "app/desktop/ProceduralMeshes.h"

#include <cmath>

namespace fairground::desktop {

using engine::Vec3;

namespace {

// Few facets on purpose: the look is low-poly, and llvmpipe pays for every vertex.
constexpr int kRoundSides = 12;
constexpr int kSphereRings = 6;

// Adds a triangle with its face normal, turned to point away from `inside` (every mesh here is
// convex around its centre) and wound to match. Its three corners are its own (faceted).
void AddTriangle(CpuMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 inside = {}) {
  Vec3 n = engine::Cross(b - a, c - a);
  if (n.SqrLength() < 1e-14f) return;  // collapsed at a pole
  n = n.Normalized();
  const Vec3 centroid = (a + b + c) / 3.0f;
  if (engine::Dot(n, centroid - inside) < 0) {
    std::swap(b, c);
    n = -n;
  }
  const auto first = static_cast<std::uint16_t>(mesh.vertices.size());
  for (Vec3 p : {a, b, c}) mesh.vertices.push_back({p, n});
  for (int k = 0; k < 3; ++k) mesh.indices.push_back(static_cast<std::uint16_t>(first + k));
}

void AddQuad(CpuMesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside = {}) {
  AddTriangle(mesh, a, b, c, inside);
  AddTriangle(mesh, a, c, d, inside);
}

// A triangle over shared, smooth vertices, wound to face away from `inside`.
void AddSharedTriangle(CpuMesh& mesh, std::uint16_t a, std::uint16_t b, std::uint16_t c,
                       Vec3 inside) {
  const Vec3 pa = mesh.vertices[a].position, pb = mesh.vertices[b].position,
             pc = mesh.vertices[c].position;
  const Vec3 n = engine::Cross(pb - pa, pc - pa);
  if (n.SqrLength() < 1e-14f) return;
  if (engine::Dot(n, (pa + pb + pc) / 3.0f - inside) < 0) std::swap(b, c);
  mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

Vec3 OnCircle(int i, int sides, float radius, float y) {
  const float t = static_cast<float>(i) / static_cast<float>(sides) * 2 * engine::kPi;
  return {std::cos(t) * radius, y, std::sin(t) * radius};
}

CpuMesh Box() {
  CpuMesh m;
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

// A ring-and-segment sphere with smooth normals; the capsule is one split at the equator with a
// straight middle (its rings at the equator are doubled, one for each half).
CpuMesh RoundBody(float radius, float halfStraight) {
  CpuMesh m;
  const int columns = kRoundSides + 1;  // the seam column is repeated
  auto index = [columns](int row, int seg) {
    return static_cast<std::uint16_t>(row * columns + seg);
  };
  // Rows: the upper half's rings 0..eq lifted up, then the lower half's eq..end lifted down.
  const int eq = kSphereRings / 2;
  std::vector<std::pair<int, float>> rows;
  for (int ring = 0; ring <= eq; ++ring) rows.push_back({ring, halfStraight});
  for (int ring = eq; ring <= kSphereRings; ++ring) rows.push_back({ring, -halfStraight});
  for (const auto& [ring, lift] : rows) {
    const float phi = static_cast<float>(ring) / kSphereRings * engine::kPi;
    for (int seg = 0; seg < columns; ++seg) {
      const Vec3 n = OnCircle(seg, kRoundSides, std::sin(phi), std::cos(phi));
      m.vertices.push_back({n * radius + Vec3{0, lift, 0}, n});
    }
  }
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const int row = static_cast<int>(r);
    // Between the two equator rows of a sphere the band is flat: skip it.
    const bool band = rows[r].first == rows[r + 1].first;
    if (band && halfStraight <= 0) continue;
    const Vec3 inside{0, band ? 0 : rows[r].second, 0};
    for (int seg = 0; seg < kRoundSides; ++seg) {
      AddSharedTriangle(m, index(row, seg), index(row, seg + 1), index(row + 1, seg + 1), inside);
      AddSharedTriangle(m, index(row, seg), index(row + 1, seg + 1), index(row + 1, seg), inside);
    }
  }
  return m;
}

CpuMesh Cylinder() {
  CpuMesh m;
  // Smooth sides over shared vertices, faceted caps of their own.
  for (int i = 0; i <= kRoundSides; ++i) {
    const Vec3 n = OnCircle(i, kRoundSides, 1, 0);
    m.vertices.push_back({n * 0.5f + Vec3{0, 1, 0}, n});
    m.vertices.push_back({n * 0.5f + Vec3{0, -1, 0}, n});
  }
  for (int i = 0; i < kRoundSides; ++i) {
    const auto t0 = static_cast<std::uint16_t>(2 * i), b0 = static_cast<std::uint16_t>(2 * i + 1);
    const auto t1 = static_cast<std::uint16_t>(2 * i + 2),
               b1 = static_cast<std::uint16_t>(2 * i + 3);
    AddSharedTriangle(m, t0, t1, b1, {});
    AddSharedTriangle(m, t0, b1, b0, {});
  }
  for (int i = 0; i < kRoundSides; ++i) {
    const Vec3 t0 = OnCircle(i, kRoundSides, 0.5f, 1), t1 = OnCircle(i + 1, kRoundSides, 0.5f, 1);
    const Vec3 b0 = OnCircle(i, kRoundSides, 0.5f, -1), b1 = OnCircle(i + 1, kRoundSides, 0.5f, -1);
    AddTriangle(m, {0, 1, 0}, t0, t1);
    AddTriangle(m, {0, -1, 0}, b1, b0);
  }
  return m;
}

CpuMesh Cone() {
  CpuMesh m;
  for (int i = 0; i < kRoundSides; ++i) {
    const Vec3 b0 = OnCircle(i, kRoundSides, 0.5f, -0.5f);
    const Vec3 b1 = OnCircle(i + 1, kRoundSides, 0.5f, -0.5f);
    AddTriangle(m, {0, 0.5f, 0}, b0, b1);
    AddTriangle(m, {0, -0.5f, 0}, b1, b0);
  }
  return m;
}

CpuMesh Plane() {
  CpuMesh m;
  // Flat, so "away from the centre" means up: measure from just below.
  AddQuad(m, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, -1, 0});
  return m;
}

}  // namespace

CpuMesh BuildPersonMesh() {
  CpuMesh m;
  // An octagonal prism: a box with its four upright edges cut, so limbs read as rounded without
  // the vertices of a cylinder.
  constexpr float h = 0.5f, cut = kPersonEdgeCut;
  const Vec3 ring[8] = {{-h + cut, 0, -h}, {h - cut, 0, -h}, {h, 0, -h + cut}, {h, 0, h - cut},
                        {h - cut, 0, h},   {-h + cut, 0, h}, {-h, 0, h - cut}, {-h, 0, -h + cut}};
  const Vec3 up{0, h, 0};
  for (int i = 0; i < 8; ++i) {
    const Vec3 a = ring[i], b = ring[(i + 1) % 8];
    AddQuad(m, a - up, b - up, b + up, a + up);
    AddTriangle(m, up, a + up, b + up);
    AddTriangle(m, -up, b - up, a - up);
  }
  return m;
}

CpuMesh BuildMesh(engine::MeshKind kind) {
  switch (kind) {
    case engine::MeshKind::Sphere:
      return RoundBody(0.5f, 0);
    case engine::MeshKind::Cylinder:
      return Cylinder();
    case engine::MeshKind::Capsule:
      return RoundBody(0.5f, 0.5f);
    case engine::MeshKind::Cone:
      return Cone();
    case engine::MeshKind::Plane:
      return Plane();
    case engine::MeshKind::Box:
    case engine::MeshKind::Named:
      break;
  }
  return Box();
}

CpuMesh BuildShadowDisc(int segments) {
  CpuMesh m;
  for (int i = 0; i < segments; ++i)
    AddTriangle(m, {0, 0, 0}, OnCircle(i, segments, 0.5f, 0), OnCircle(i + 1, segments, 0.5f, 0),
                {0, -1, 0});
  return m;
}

}  // namespace fairground::desktop
