// Builds screen canvases and their widgets from a UI description in assets/ui: rect, image,
// text, button, slider and toggle per widget, parents by name. Widget names are scene names, so
// they must be unique; a duplicate or an unknown parent stops the build with the offending name.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace fairground {

using NamedObjects = std::map<std::string, engine::GameObject*>;

// Adds every canvas of `description` (its "canvases" array) to the scene being built.
void BuildCanvases(engine::Engine& engine, const nlohmann::json& description, NamedObjects& out);

}  // namespace fairground
