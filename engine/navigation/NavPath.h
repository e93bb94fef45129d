// What a walk on the navmesh can come to, for agents and for path queries alike.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavPathStatus {
  Complete,  // the path reaches the destination (or there is no path to report on)
  Partial,   // the destination cannot be reached; the agent walks to the nearest point it can
  Invalid,   // no path at all: destination or agent too far from the mesh
};

// A path as straight legs: the start on the mesh, each corner where the way turns round an
// obstacle or an edge, and the end (the mesh point nearest the destination, or for a partial
// path the point nearest it that can be reached). Empty when Invalid.
struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<Vec3> corners;

  bool empty() const { return corners.empty(); }
  Vec3 end() const { return corners.back(); }
  // Along the legs, from the start to the end.
  float Length() const;
};

}  // namespace engine
