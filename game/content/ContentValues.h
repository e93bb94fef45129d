// Small helpers the content builders share: vectors and colours read from asset JSON, and the
// lookup of an object an earlier builder step made.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"
#include "game/content/UiFactory.h"

namespace fairground {

// [x, y, z]; a missing or short array throws the parser's error.
inline engine::Vec3 JsonVec3(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
// [x, y, z], or `fallback` when the value is not a 3-element array.
inline engine::Vec3 JsonVec3(const nlohmann::json& j, engine::Vec3 fallback) {
  return j.is_array() && j.size() == 3 ? JsonVec3(j) : fallback;
}
// [x, y], or `fallback` when the value is not a 2-element array.
inline engine::Vec2 JsonVec2(const nlohmann::json& j, engine::Vec2 fallback) {
  if (!j.is_array() || j.size() != 2) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}
// [r, g, b] or [r, g, b, a]; a missing or short array throws the parser's error.
inline engine::Color JsonColor(const nlohmann::json& j) {
  return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>(),
          j.size() > 3 ? j.at(3).get<float>() : 1.0f};
}
// [r, g, b(, a)], or `fallback` when the value is not such an array.
inline engine::Color JsonColor(const nlohmann::json& j, engine::Color fallback) {
  return j.is_array() && j.size() >= 3 ? JsonColor(j) : fallback;
}

// An object an earlier builder step made; a missing one is a content fault and stops the build.
inline engine::GameObject& NamedObject(NamedObjects& named, const std::string& name) {
  auto it = named.find(name);
  if (it == named.end()) throw std::runtime_error("scene object '" + name + "' was not built");
  return *it->second;
}

}  // namespace fairground
