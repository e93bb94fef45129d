// Internal to engine/navigation: turns walkable faces and obstacle boxes into a Detour navmesh
// with Recast, and labels the mesh's connected islands. Game code uses NavMeshSystem instead.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/NavMeshSystem.h"

class dtNavMesh;

namespace engine::nav {

// The walkable top face of a NavWalkable box, corners in order round the face.
using WalkableFace = std::array<Vec3, 4>;
// The corners of a NavObstacle box (bit 0 of the index +X, bit 1 +Y, bit 2 +Z).
using ObstacleBox = std::array<Vec3, 8>;

// Polygon flag every walkable polygon carries (the default query filter skips flag 0).
inline constexpr unsigned short kWalkFlag = 1;

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct BakeResult {
  NavMeshPtr mesh;  // null when nothing walkable came out
  int polygons = 0;
  double milliseconds = 0;
};

// Tiles of 32 m are baked on up to 8 worker threads. Cost: linear in the cells under the walkable
// ground's bounds; a 200 x 200 m park (640k cells at 0.25 m) with 200 obstacles ≈ 25 ms on 8
// threads, ≈ 135 ms on one core (bench/NavigationBench.cpp).
BakeResult BakeNavMesh(const std::vector<WalkableFace>& walkables,
                       const std::vector<ObstacleBox>& obstacles, const NavBakeSettings& settings);

// Island number of every polygon, by tile index then polygon index within the tile.
struct IslandMap {
  std::vector<std::vector<std::uint32_t>> perTile;
  int count = 0;
  std::uint32_t Of(unsigned tile, unsigned poly) const {
    return tile < perTile.size() && poly < perTile[tile].size() ? perTile[tile][poly] : UINT32_MAX;
  }
};

// Flood fill over polygon links. Cost: linear in polygons and links.
IslandMap LabelIslands(const dtNavMesh& mesh);

}  // namespace engine::nav
