// Where the sun's shadow map lies: an orthographic box along the light, fitted each frame around
// the part of the park the camera sees (the view frustum cut to the slab where things stand),
// sized in fixed steps and moved in whole texels so that shadows keep still while the camera
// glides. CPU only, so it is tested without a GPU.
#pragma once

#include "app/desktop/RenderMath.h"
#include "app/desktop/SceneBatcher.h"

namespace fairground::desktop {

struct ShadowFitSettings {
  int resolution = 1024;      // texels along each side of the map
  float maxDistance = 110;    // depth from the camera beyond which no ground is shadowed
  float receiverHeight = 14;  // the slab above the ground whose surfaces take shadows
  float casterHeight = 40;    // the tallest thing that may throw a shadow into it
  float margin = 4;           // metres around the seen part where the map fades out
  float sizeStep = 4;         // the box's sides grow and shrink in whole steps of this
  // Room the box keeps on each side beyond the margin, so the view can glide this far inside a
  // box that stays put (and a map of what stands still is drawn again only when it moves).
  float slack = 3;
};

struct ShadowFit {
  bool valid = false;
  // World to the map's clip space: x, y across the map, z the depth along the rays, all -1..1.
  Mat4 viewProjection;
  engine::Vec3 right, up, forward;  // the light's axes (forward = the way the rays travel)
  float minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;  // in those axes
  float margin = 0;
  int resolution = 0;

  float TexelX() const { return (maxX - minX) / static_cast<float>(resolution); }
  float TexelY() const { return (maxY - minY) / static_cast<float>(resolution); }
  // The map's own coordinates of a world point: 0..1 across, 0..1 in depth.
  engine::Vec3 MapPoint(engine::Vec3 world) const;
  // 1 well inside the map, fading to 0 over the margin at its sides: how much of a point's
  // shadow the map can give (the rest is left to contact shadows).
  float Coverage(engine::Vec3 world) const;
  // Whether a sphere could throw a shadow into the map (it lies in the box, or sunwards of it).
  bool MayCastInto(engine::Vec3 center, float radius) const;
  // Whether a map drawn for this box may be looked up a frame later in place of one drawn for
  // `next`: same size and depth, moved by less than an eighth of the fading margin, so what `next`
  // sees keeps at least 7/8 of the map's shadow at the screen's edge and all of it elsewhere.
  // False after a cut, a zoom or a change of the view's size.
  bool CanStandInFor(const ShadowFit& next) const;
  // Exactly the same box along the same sun: a map drawn for one is the map for the other.
  bool SameBox(const ShadowFit& other) const;
};

// O(1): the frustum's 8 corners and 12 edges cut by the slab's two planes. With `held` (the
// box of the frame before) that box is kept, exactly, while it is as large as the view needs
// and still holds the seen part with its margin; else the box is placed afresh with `slack`
// around it, so a walk moves it only every few metres.
ShadowFit FitShadowMap(const ViewVolume& view, const LightSetup& light,
                       const ShadowFitSettings& settings = {}, const ShadowFit* held = nullptr);

}  // namespace fairground::desktop
