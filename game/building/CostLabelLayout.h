// Where the cost labels over the build and decoration sites are drawn: over their site as the
// camera sees it, but slid inside the screen while the site is on it (a label is never cut off at
// the edge, in portrait or landscape), moved off the avatar and its progress bar, and off each
// other (the farther label makes room). The desktop
// draws the labels at these places; tests ask the same query.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/ui/UiGeometry.h"
#include "engine/ui/WorldCanvasView.h"

namespace engine {
class Camera;
}

namespace fairground {

// The rule, in screen pixels from the bottom-left. `label` is the label's rectangle over its
// anchor (its centre); `area` is the part of `screen` labels may use (the screen less the HUD's
// top bar). While the anchor is within a label's size of the screen the label is slid to lie
// `margin` inside the area (centred when it is wider), so it never shows cut off or under the
// HUD while its site is in sight; further out it is not shown (none). Then, if it overlaps a
// rectangle of `avoid`, it moves the shortest way up, down, left or right clear of every one
// (within two steps), among the ways that keep it inside; when none is clear of all, it keeps clear
// of the first (the avatar).
std::optional<engine::Rect> KeepLabelClear(engine::Rect label, engine::Rect screen,
                                           engine::Rect area, float margin,
                                           std::span<const engine::Rect> avoid);

// Labels that would cover one another: `label` (already kept clear by KeepLabelClear) against
// the nearer labels already `placed`. Clear of them by `gap`, it stays; else it climbs above
// every placed label and `avoid` rectangle in its way, or, with no room above inside the area,
// goes below them the same way; with no room either way it yields (none). Climbing rather than
// the shortest way out: its place then follows the camera smoothly instead of hopping from one
// side of a label to the other.
std::optional<engine::Rect> MakeRoomAmongLabels(engine::Rect label, engine::Rect area, float margin,
                                                float gap, std::span<const engine::Rect> placed,
                                                std::span<const engine::Rect> avoid);

// The HUD's boxes below its top bar that labels keep off: the task rows that show. Screen pixels.
std::vector<engine::Rect> HudObstacles(const engine::Camera& camera);

// The pixels at the top of the screen the HUD's top bar (level, cash, satisfaction and visitor
// boxes) covers; 0 while the HUD is off.
float HudTopInset(const engine::Camera& camera);

// The screen rectangle the playing avatar and its progress bar take, from its feet to the top of
// the bar (whether the bar shows or not, so labels do not hop when it appears). None while no
// avatar plays or it is behind the camera.
std::optional<engine::Rect> AvatarScreenRect(const engine::Camera& camera);

// How far inside the edges labels stay, and how much room they leave the avatar: a share of the
// screen's shorter side.
float LabelMargin(const engine::Camera& camera);

// Every cost label switched on in the scene, placed by KeepLabelClear for `camera`'s screen below
// the HUD's top bar, clear of the avatar and the task rows, then nearest first by
// MakeRoomAmongLabels, so no two shown labels cover each other; the ones not shown are listed as
// not shown. O(labels² · obstacles), a few dozen labels.
std::vector<engine::PlacedWorldCanvas> PlaceCostLabels(const engine::Camera& camera);

}  // namespace fairground
