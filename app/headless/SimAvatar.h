// What the runner does with the avatar: put it at a named object, steer it there with the
// joystick, and find the objects scripts name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground::sim {

engine::GameObject* FindNamed(engine::Engine& engine, const std::string& name);
// Where the avatar stands for an object: a build site's pay point, a step in
// front of a tree's trunk, else the object's own position.
engine::Vec3 StandPoint(const engine::GameObject& target);
// Where a player could stand to pay into a build site, best first: its pay point, then points
// round it, nearest first, that lie on the site (inside its trigger) and within the game's pay
// reach. Empty for an object that is no build site.
std::vector<engine::Vec3> SitePayStands(const engine::GameObject& site);
// Puts the avatar there, standing still. False when there is no avatar.
bool PlaceAvatar(engine::Vec3 where);
// Joystick axes that walk the avatar from where it is towards `where`, through the controller's
// own camera-relative mapping; nothing once within `arrive` metres.
std::optional<engine::Vec2> SteerTowards(engine::Vec3 where, float arrive);
// Metres on the ground from the avatar to `where`; 0 without an avatar.
float AvatarDistance(engine::Vec3 where);

}  // namespace fairground::sim
