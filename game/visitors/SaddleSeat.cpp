#include "game/visitors/SaddleSeat.h"

#include "engine/core/GameObject.h"
#include "game/people/CharacterRig.h"

namespace fairground {

engine::Vec3 SaddleSeat::RiderOrigin(const engine::GameObject& rider) const {
  const auto* rig = rider.GetComponentInChildren<CharacterRig>();
  if (!rig) return {};
  // The body's hips in the rider's own space, seated: the rig hangs under the rider, scaled.
  const engine::Transform& body = rig->transform();
  float hips = rig->restPositions[static_cast<std::size_t>(CharacterJoint::Hips)].y -
               rig->build.thigh;
  for (const engine::Transform* t = &body; t && t != &rider.transform(); t = t->parent())
    hips = t->localPosition().y + t->localScale().y * hips;
  return {0, -rider.transform().localScale().y * hips, 0};
}

}  // namespace fairground
