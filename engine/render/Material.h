// A material: how a mesh looks (colour, shader, shader properties, keywords, render queue and
// tags). Materials are shared assets held by std::shared_ptr; a renderer that wants a look of
// its own edits a copy (MeshRenderer::material()), so the shared one stays as content made it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

template <class T>
struct MaterialProperty {
  std::string name;
  T value;
};

class Material {
 public:
  // Render queues the front end sorts by: opaque first, then cut-out, then blended.
  static constexpr int kGeometryQueue = 2000;
  static constexpr int kAlphaTestQueue = 2450;
  static constexpr int kTransparentQueue = 3000;
  static constexpr std::string_view kColorProperty = "_Color";
  static constexpr std::string_view kDefaultShader = "Standard";

  explicit Material(std::string name, std::string shader = std::string(kDefaultShader));
  static std::shared_ptr<Material> Create(std::string name,
                                          std::string shader = std::string(kDefaultShader)) {
    return std::make_shared<Material>(std::move(name), std::move(shader));
  }
  // A copy with every property, keyword and tag, for one object to change on its own.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  // The main colour is the "_Color" property, so both ways of setting it agree.
  Color color() const { return GetColor(kColorProperty); }
  void SetColor(Color c) { SetColor(kColorProperty, c); }

  // Properties by name; a missing one reads as `fallback`. Lookups are linear in the number of
  // properties of that kind (a handful per material).
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0) const;
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name, Color fallback = Color::White()) const;
  void SetVector(std::string_view name, Vec3 value);
  Vec3 GetVector(std::string_view name, Vec3 fallback = {}) const;
  bool HasProperty(std::string_view name) const;
  const std::vector<MaterialProperty<float>>& floats() const { return floats_; }
  const std::vector<MaterialProperty<Color>>& colors() const { return colors_; }
  const std::vector<MaterialProperty<Vec3>>& vectors() const { return vectors_; }

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  const std::vector<std::string>& keywords() const { return keywords_; }

  int renderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

  // Shader tags such as "RenderType" ("Opaque", "Transparent", "TransparentCutout"). An empty
  // value removes the tag.
  void SetOverrideTag(std::string_view tag, std::string_view value);
  std::string GetTag(std::string_view tag, std::string_view fallback = {}) const;
  std::string renderType() const { return GetTag("RenderType", "Opaque"); }

 private:
  std::string name_;
  std::string shader_;
  std::vector<MaterialProperty<float>> floats_;
  std::vector<MaterialProperty<Color>> colors_;
  std::vector<MaterialProperty<Vec3>> vectors_;
  std::vector<std::string> keywords_;
  std::vector<MaterialProperty<std::string>> tags_;
  int renderQueue_ = kGeometryQueue;
};

}  // namespace engine
