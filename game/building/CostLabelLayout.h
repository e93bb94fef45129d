// Where the cost labels over the build and decoration sites are drawn: over their site as the
// camera sees it, but slid inside the screen while the site is on it (a label is never cut off at
// the edge, in portrait or landscape), and moved off the avatar and its progress bar. The desktop
// draws the labels at these places; tests ask the same query.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/UiGeometry.h"
#include "engine/ui/WorldCanvasView.h"

namespace engine {
class Camera;
}

namespace fairground {

// The rule, in screen pixels from the bottom-left. `label` is the label's rectangle over its
// anchor (its centre). While the anchor is on the screen the label is slid to lie `margin` inside
// every edge (centred when it is wider than that); once the anchor leaves, the label leaves with
// it from where it stood at the edge, so it never jumps. Then, if it overlaps `avoid`, it moves the
// shortest way up, down, left or right clear of it, among the ways that keep it inside.
engine::Rect KeepLabelClear(engine::Rect label, engine::Vec2 screen, float margin,
                            const std::optional<engine::Rect>& avoid);

// The screen rectangle the playing avatar and its progress bar take, from its feet to the top of
// the bar (whether the bar shows or not, so labels do not hop when it appears). None while no
// avatar plays or it is behind the camera.
std::optional<engine::Rect> AvatarScreenRect(const engine::Camera& camera);

// How far inside the edges labels stay, and how much room they leave the avatar: a share of the
// screen's shorter side.
float LabelMargin(const engine::Camera& camera);

// Every cost label switched on in the scene, placed by KeepLabelClear for `camera`'s screen and
// the avatar. O(canvases).
std::vector<engine::PlacedWorldCanvas> PlaceCostLabels(const engine::Camera& camera);

}  // namespace fairground
