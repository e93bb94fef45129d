// Properties live in small vectors searched linearly: materials carry a handful of each kind, and
// the front end walks them in order when it uploads uniforms.
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {

namespace {

// The pointer leads into the list itself, so it holds only until the next append or erase there.
template <class T>
MaterialProperty<T>* FindProperty(std::vector<MaterialProperty<T>>& list, std::string_view name) {
  for (auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

template <class T>
const MaterialProperty<T>* FindProperty(const std::vector<MaterialProperty<T>>& list,
                                        std::string_view name) {
  for (const auto& p : list)
    if (p.name == name) return &p;
  return nullptr;
}

// Overwrites a known name in place, so it keeps its position, and appends an unknown one; names
// therefore stay unique within a list. Setting "_Color" twice leaves one entry holding the second
// value.
template <class T, class V>
void SetProperty(std::vector<MaterialProperty<T>>& list, std::string_view name, V&& value) {
  if (auto* p = FindProperty(list, name))
    p->value = std::forward<V>(value);
  else
    list.push_back({std::string(name), T(std::forward<V>(value))});
}

}  // namespace

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

void Material::SetFloat(std::string_view name, float value) { SetProperty(floats_, name, value); }

float Material::GetFloat(std::string_view name, float fallback) const {
  const auto* p = FindProperty(floats_, name);
  return p ? p->value : fallback;
}

void Material::SetColor(std::string_view name, Color value) { SetProperty(colors_, name, value); }

Color Material::GetColor(std::string_view name, Color fallback) const {
  const auto* p = FindProperty(colors_, name);
  return p ? p->value : fallback;
}

void Material::SetVector(std::string_view name, Vec3 value) { SetProperty(vectors_, name, value); }

Vec3 Material::GetVector(std::string_view name, Vec3 fallback) const {
  const auto* p = FindProperty(vectors_, name);
  return p ? p->value : fallback;
}

// Floats, colours and vectors are separate name spaces: one name can sit in two lists at once,
// each with its own value. Tags and keywords are not looked at.
bool Material::HasProperty(std::string_view name) const {
  return FindProperty(floats_, name) || FindProperty(colors_, name) || FindProperty(vectors_, name);
}

void Material::EnableKeyword(std::string_view keyword) {
  // Enabling twice stores the keyword once, so a walk over keywords() meets no repeats.
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

void Material::SetOverrideTag(std::string_view tag, std::string_view value) {
  // Stored as an entry, an empty value would be found by GetTag and hide its fallback; erasing the
  // entry brings the fallback back.
  if (value.empty()) {
    std::erase_if(tags_, [tag](const auto& t) { return t.name == tag; });
    return;
  }
  SetProperty(tags_, tag, std::string(value));
}

std::string Material::GetTag(std::string_view tag, std::string_view fallback) const {
  const auto* p = FindProperty(tags_, tag);
  // Both branches build a string of their own, so the result outlives later changes to the tag.
  return p ? p->value : std::string(fallback);
}

}  // namespace engine
