// Recast bake of the park's walkable boxes and obstacle boxes into a tiled Detour navmesh.
//
// Walkable boxes contribute their top face only. Obstacles are rasterised whole (so low
// overhangs still block) and, because a box of triangles is hollow to Recast (the ground inside
// it would stay walkable), their footprint is also marked unwalkable before the walkable area is
// eroded by the agent radius.
#include "engine/navigation/NavMeshBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

#include "engine/log/Log.h"

namespace engine::nav {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// 32 m tiles at 0.25 m cells: watershed regions cost more than linearly in the area they cover,
// so many small tiles bake faster than one park-sized one, and they bake in parallel.
constexpr int kTileCells = 128;
constexpr int kMaxBakeThreads = 8;

class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    std::string text = "navmesh bake: " + std::string(msg, static_cast<std::size_t>(len));
    // Recast's warnings are about its own buffers growing; only errors concern the game.
    Log::Write(category == RC_LOG_ERROR ? LogLevel::Error : LogLevel::Debug, text);
  }
};

template <class T, void (*Free)(T*)>
struct RcFree {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, RcFree<rcHeightfield, rcFreeHeightField>>;
using CompactPtr =
    std::unique_ptr<rcCompactHeightfield, RcFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContoursPtr = std::unique_ptr<rcContourSet, RcFree<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, RcFree<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, RcFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

void Append(std::vector<float>& out, Vec3 v) {
  out.push_back(v.x);
  out.push_back(v.y);
  out.push_back(v.z);
}

// Convex hull of the box corners seen from above (Andrew's monotone chain), for marking the
// footprint of a box turned any way.
std::vector<Vec2> Footprint(const ObstacleBox& box) {
  std::vector<Vec2> pts;
  for (const Vec3& c : box) pts.emplace_back(c.x, c.z);
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<Vec2> hull(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
    hull[k++] = pts[i];
  }
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
    hull[k++] = pts[i - 1];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// A walkable face that is level and lined up with the axes (most park ground): its spans are
// added cell by cell, several times cheaper than clipping its two triangles against every cell.
struct LevelRect {
  float x0, x1, z0, z1, y;
  unsigned char area;
};

// Everything the tiles share, read-only while they bake.
struct BakeInput {
  rcConfig base{};  // cell sizes and agent limits in cells; bounds of the whole grid
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<LevelRect> levelRects;
  // Obstacle footprints from above (x, 0, z triples) and their height ranges.
  std::vector<std::vector<float>> footprints;
  std::vector<std::pair<float, float>> heights;
  const NavBakeSettings* settings = nullptr;
};

struct TileOut {
  unsigned char* data = nullptr;  // Detour tile data, dtFree'd unless the mesh took it
  int size = 0;
  int polygons = 0;
};

// The cells a level rectangle covers, as Recast's rasteriser would give them (any overlap).
void FillLevelRect(rcContext* ctx, rcHeightfield& hf, const LevelRect& r, int flagMergeThr) {
  const float ics = 1.0f / hf.cs;
  const int xa = std::max(0, static_cast<int>(std::floor((r.x0 - hf.bmin[0]) * ics)));
  const int xb = std::min(hf.width, static_cast<int>(std::ceil((r.x1 - hf.bmin[0]) * ics)));
  const int za = std::max(0, static_cast<int>(std::floor((r.z0 - hf.bmin[2]) * ics)));
  const int zb = std::min(hf.height, static_cast<int>(std::ceil((r.z1 - hf.bmin[2]) * ics)));
  const float y = (r.y - hf.bmin[1]) / hf.ch;
  if (y < 0 || r.y > hf.bmax[1]) return;
  const int smin = std::clamp(static_cast<int>(std::floor(y)), 0, RC_SPAN_MAX_HEIGHT);
  const int smax = std::clamp(static_cast<int>(std::ceil(y)), smin + 1, RC_SPAN_MAX_HEIGHT);
  for (int z = za; z < zb; ++z)
    for (int x = xa; x < xb; ++x)
      rcAddSpan(ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                r.area, flagMergeThr);
}

// The face as a level rectangle, if it is one.
std::optional<LevelRect> AsLevelRect(const WalkableFace& f, unsigned char area) {
  constexpr float kEps = 1e-4f;
  for (const Vec3& c : f)
    if (std::fabs(c.y - f[0].y) > kEps) return std::nullopt;
  // Corners go round the face: the edges must alternate between along X and along Z.
  const bool firstAlongX = std::fabs(f[0].z - f[1].z) <= kEps;
  for (int i = 0; i < 4; ++i) {
    const Vec3 a = f[i], b = f[(i + 1) % 4];
    const bool alongX = ((i % 2 == 0) == firstAlongX);
    if (std::fabs(alongX ? a.z - b.z : a.x - b.x) > kEps) return std::nullopt;
  }
  LevelRect r{f[0].x, f[0].x, f[0].z, f[0].z, f[0].y, area};
  for (const Vec3& c : f)
    r.x0 = std::min(r.x0, c.x), r.x1 = std::max(r.x1, c.x), r.z0 = std::min(r.z0, c.z),
    r.z1 = std::max(r.z1, c.z);
  return r;
}

// One tile: the grid cells of tile (tx, tz) plus a border wide enough that erosion and regions
// at its edge see the neighbouring ground. Cost: linear in the tile's cells (~19k at defaults).
TileOut BakeTile(const BakeInput& in, int tx, int tz) {
  TileOut out;
  const NavBakeSettings& s = *in.settings;
  rcConfig cfg = in.base;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + 2 * cfg.borderSize;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = in.base.bmin[0] + static_cast<float>(tx) * tileWorld - pad;
  cfg.bmin[2] = in.base.bmin[2] + static_cast<float>(tz) * tileWorld - pad;
  cfg.bmax[0] = in.base.bmin[0] + static_cast<float>(tx + 1) * tileWorld + pad;
  cfg.bmax[2] = in.base.bmin[2] + static_cast<float>(tz + 1) * tileWorld + pad;

  BakeContext ctx;
  HeightfieldPtr hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return out;
  for (const LevelRect& r : in.levelRects) FillLevelRect(&ctx, *hf, r, cfg.walkableClimb);
  // Triangles off this tile cost a bounds check each.
  if (!rcRasterizeTriangles(&ctx, in.verts.data(), static_cast<int>(in.verts.size() / 3),
                            in.tris.data(), in.areas.data(), static_cast<int>(in.areas.size()), *hf,
                            cfg.walkableClimb))
    return out;
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  CompactPtr chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return out;
  hf.reset();
  if (chf->spanCount == 0) return out;

  for (std::size_t i = 0; i < in.footprints.size(); ++i) {
    const auto& f = in.footprints[i];
    rcMarkConvexPolyArea(&ctx, f.data(), static_cast<int>(f.size() / 3), in.heights[i].first,
                         in.heights[i].second, RC_NULL_AREA, *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return out;
  // Layer partitioning: about half the cost of watershed regions (which need a distance field)
  // and fewer polygons on open ground; on park-sized single tiles its regions grow holes that
  // make polygon building crawl, which 32 m tiles avoid.
  if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) return out;

  ContoursPtr cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return out;
  if (cset->nconts == 0) return out;
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return out;
  cset.reset();
  if (pmesh->npolys == 0) return out;
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return out;
  chf.reset();

  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);  // the tile without its border
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    Log::Error("navmesh bake: Detour could not build tile " + std::to_string(tx) + "," +
               std::to_string(tz));
    out = {};
    return out;
  }
  out.polygons = pmesh->npolys;
  return out;
}

int Log2Ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

}  // namespace

BakeResult BakeNavMesh(const std::vector<WalkableFace>& walkables,
                       const std::vector<ObstacleBox>& obstacles, const NavBakeSettings& s) {
  const auto started = std::chrono::steady_clock::now();
  BakeResult result;
  if (walkables.empty()) {
    Log::Warning("navmesh bake: the scene has no NavWalkable ground");
    return result;
  }

  BakeInput in;
  in.settings = &s;
  rcConfig& cfg = in.base;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlopeDegrees;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;  // cells; drops scraps under 4 m² at 0.25 m cells
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  // A sample distance of 0 (no interior samples) crashes this Recast build's detail pass.
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  // The grid covers the walkable ground only; obstacle parts outside it are clipped by Recast.
  float* bmin = cfg.bmin;
  float* bmax = cfg.bmax;
  for (int i = 0; i < 3; ++i) bmin[i] = 1e30f, bmax[i] = -1e30f;
  for (const auto& face : walkables)
    for (const Vec3& c : face) {
      const float p[3] = {c.x, c.y, c.z};
      rcVmin(bmin, p);
      rcVmax(bmax, p);
    }
  bmin[1] -= s.maxClimb + cfg.ch;
  bmax[1] += s.agentHeight + cfg.ch;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  const float minUp = std::cos(s.maxSlopeDegrees * kDeg2Rad);
  for (const auto& face : walkables) {
    const Vec3 n = Cross(face[1] - face[0], face[2] - face[0]).Normalized();
    const unsigned char area = std::fabs(n.y) >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA;
    if (auto rect = AsLevelRect(face, area)) {
      in.levelRects.push_back(*rect);
      continue;
    }
    const int base = static_cast<int>(in.verts.size() / 3);
    for (const Vec3& c : face) Append(in.verts, c);
    in.tris.insert(in.tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    in.areas.insert(in.areas.end(), {area, area});
  }
  static constexpr int kBoxQuads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                          {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
  for (const auto& box : obstacles) {
    const int base = static_cast<int>(in.verts.size() / 3);
    for (const Vec3& c : box) Append(in.verts, c);
    for (const auto& q : kBoxQuads) {
      in.tris.insert(in.tris.end(), {base + q[0], base + q[1], base + q[2], base + q[0],
                                     base + q[2], base + q[3]});
      in.areas.insert(in.areas.end(), {RC_NULL_AREA, RC_NULL_AREA});
    }
    float lo = box[0].y, hi = box[0].y;
    for (const Vec3& c : box) lo = std::min(lo, c.y), hi = std::max(hi, c.y);
    std::vector<float> outline;
    for (Vec2 p : Footprint(box)) Append(outline, {p.x, 0, p.y});
    if (outline.size() < 9) continue;  // flat to a line from above
    in.footprints.push_back(std::move(outline));
    in.heights.emplace_back(lo - cfg.ch, hi + cfg.ch);
  }

  const int tilesX = (cfg.width + kTileCells - 1) / kTileCells;
  const int tilesZ = (cfg.height + kTileCells - 1) / kTileCells;
  const int tileCount = tilesX * tilesZ;
  const int tileBits = Log2Ceil(static_cast<unsigned>(tileCount));
  if (tileBits > 14) {
    Log::Error("navmesh bake: the walkable ground is too large for one navmesh");
    return result;
  }

  // Tiles are independent: bake them on worker threads, add them to the mesh in tile order so
  // the mesh is the same however the work was shared.
  std::vector<TileOut> tiles(static_cast<std::size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    for (int i = next++; i < tileCount; i = next++) tiles[i] = BakeTile(in, i % tilesX, i / tilesX);
  };
  const int threads =
      std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxBakeThreads);
  {
    std::vector<std::jthread> pool;
    for (int t = 1; t < std::min(threads, tileCount); ++t) pool.emplace_back(work);
    work();
  }

  dtNavMeshParams meshParams{};
  rcVcopy(meshParams.orig, cfg.bmin);
  meshParams.tileWidth = meshParams.tileHeight = static_cast<float>(kTileCells) * cfg.cs;
  meshParams.maxTiles = 1 << tileBits;
  meshParams.maxPolys = 1 << (22 - tileBits);
  NavMeshPtr mesh(dtAllocNavMesh());
  const bool meshReady = mesh && dtStatusSucceed(mesh->init(&meshParams));
  int polygons = 0;
  bool ok = meshReady;
  for (TileOut& t : tiles) {
    if (!t.data) continue;
    if (t.polygons > meshParams.maxPolys) {
      Log::Error("navmesh bake: a tile has more polygons than its id bits can hold");
      ok = false;
    }
    if (ok && dtStatusSucceed(mesh->addTile(t.data, t.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      polygons += t.polygons;
    } else {
      dtFree(t.data);
      ok = false;
    }
    t.data = nullptr;
  }
  if (!ok) {
    if (meshReady) Log::Error("navmesh bake: Detour could not load the tiles");
    return result;
  }
  if (polygons == 0) {
    Log::Warning("navmesh bake: nothing walkable left after erosion");
    return result;
  }
  result.mesh = std::move(mesh);
  result.polygons = polygons;
  result.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  return result;
}

IslandMap LabelIslands(const dtNavMesh& mesh) {
  IslandMap map;
  const int tiles = mesh.getMaxTiles();
  map.perTile.resize(static_cast<std::size_t>(tiles));
  for (int t = 0; t < tiles; ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (tile && tile->header)
      map.perTile[t].assign(static_cast<std::size_t>(tile->header->polyCount), UINT32_MAX);
  }
  std::vector<std::pair<unsigned, unsigned>> stack;
  for (int t = 0; t < tiles; ++t) {
    for (std::size_t p = 0; p < map.perTile[t].size(); ++p) {
      if (map.perTile[t][p] != UINT32_MAX) continue;
      const auto island = static_cast<std::uint32_t>(map.count++);
      map.perTile[t][p] = island;
      stack.emplace_back(static_cast<unsigned>(t), static_cast<unsigned>(p));
      while (!stack.empty()) {
        auto [ti, pi] = stack.back();
        stack.pop_back();
        const dtMeshTile* tile = mesh.getTile(static_cast<int>(ti));
        const dtPoly& poly = tile->polys[pi];
        for (unsigned k = poly.firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          unsigned salt = 0, nt = 0, np = 0;
          mesh.decodePolyId(tile->links[k].ref, salt, nt, np);
          if (nt < map.perTile.size() && np < map.perTile[nt].size() &&
              map.perTile[nt][np] == UINT32_MAX) {
            map.perTile[nt][np] = island;
            stack.emplace_back(nt, np);
          }
        }
      }
    }
  }
  return map;
}

}  // namespace engine::nav
