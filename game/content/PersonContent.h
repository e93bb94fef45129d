// People: the one articulated low-poly character the avatars and the visitors share. A look from
// assets/people/looks.json (a build, "adult" or "child", its colours and its top: "hat", "cap",
// "hair", "bun" or "none") dresses an object as a person: hips, torso, head, two-part arms and
// legs, each a joint object with its limb drawn as a "person" model, and a CharacterRig on the
// object that moves the limbs from its animation controller and its speed.
//
// A visitor template (VisitorContent) dresses a scaled child of the visitor in its look:
//
//   GameObject& look = engine.CreateObject(name + " Look", &visitor);  // scaled by "size"
//   BuildPerson(engine, look, templateJson, assets.people, palette);
//
// The rig reads the nearest animator on the object or its parents (the visitor's, with "walk",
// "idle", "sitIdle", "joystick", "roundrocket"); the person stands on the object's origin and
// faces its +z. Limbs cast no blob shadow of their own, the torso does.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground {

class CharacterRig;
class ParkPalette;

// Throws std::runtime_error naming the look when its build or top is unknown or a field is
// missing. Children are named after `root` ("<root> Torso", "<root> Arm Right", ...).
CharacterRig& BuildPerson(engine::Engine& engine, engine::GameObject& root,
                          const nlohmann::json& look, const nlohmann::json& people,
                          ParkPalette& palette);

// The model name the desktop draws every limb of every person with, in one batch.
inline constexpr const char* kPersonMesh = "person";

}  // namespace fairground
