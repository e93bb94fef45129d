// The ground an establishment's body stands on. When the establishment appears around the avatar
// (its site is paid in full while the player stands on the pay point, in its middle), the avatar
// steps out to the nearest free spot beside the footprint, so it never stands inside a building.
#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace fairground {

class BuildingFootprint : public engine::Component {
 public:
  // A rectangle on the ground in the object's own frame (x and z; its scale is applied on top,
  // as the establishment's pop-in starts from nothing): its centre and half its size.
  engine::Vec2 center;
  engine::Vec2 halfSize;
  // Room kept between the avatar's side and the footprint.
  float clearance = 0.3f;

  // Sets the rectangle to cover every renderer under `root` as it stands now. Content calls it
  // once the establishment's look is built.
  void FitToRenderersUnder(const engine::GameObject& root);

  void OnEnable() override;

  // Whether a ground point lies on the footprint widened by `margin` on every side.
  bool Covers(engine::Vec3 point, float margin = 0) const;
  // The spot nearest `from` beside the footprint where a body of `radius` (and `height`) stands
  // clear of solid colliders and of every other active footprint; nothing when there is none.
  // Cost: up to a few dozen sphere overlaps, once per build.
  std::optional<engine::Vec3> FreeSpotBeside(engine::Vec3 from, float radius, float height,
                                             const engine::GameObject* ignore) const;

 private:
  float Scale() const;
  engine::Vec3 ToWorld(engine::Vec2 local, float y) const;
  engine::Vec2 ToLocal(engine::Vec3 world) const;
  bool Clear(engine::Vec3 spot, float radius, float height, const engine::GameObject* ignore) const;
};

}  // namespace fairground
