// What the runner does with the avatar: put it at a named object, steer it there with the
// joystick, and find the objects scripts name.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground::sim {

engine::GameObject* FindNamed(engine::Engine& engine, const std::string& name);
engine::GameObject* ActiveAvatar(engine::Engine& engine);
// Where the avatar stands for an object: a build site's pay point (its last child), a step in
// front of a tree's trunk, else the object's own position.
engine::Vec3 StandPoint(const engine::GameObject& target);
// Puts the avatar there, standing still. False when there is no avatar.
bool PlaceAvatar(engine::Engine& engine, engine::Vec3 where);
// Joystick axes that walk the avatar from where it is towards `where`, relative to the camera
// as the avatar's controller reads them; nothing once within `arrive` metres.
std::optional<engine::Vec2> SteerTowards(engine::Engine& engine, engine::Vec3 where, float arrive);

}  // namespace fairground::sim
