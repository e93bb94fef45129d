// The templates and shared effects the park's components copy at run time: the build-site cost
// panel, the two cash bricks, the pile glow and the build burst; and the small helpers the park
// content uses to dress objects in low-poly primitives.
#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>

#include "engine/core/Math.h"
#include "game/content/UiFactory.h"

namespace engine {
class Material;
}

namespace fairground {

class ReferenceManager;

// One shared material per colour while the park is built, so the park does not hold a
// material per primitive.
class ParkPalette {
 public:
  std::shared_ptr<engine::Material> operator()(const engine::Color& color);

 private:
  std::map<std::tuple<float, float, float, float>, std::shared_ptr<engine::Material>> paints_;
};

engine::Color ColorFrom(const nlohmann::json& rgb);

class MeshLibrary;

// A primitive child: {"mesh", "pos", "scale", "color", optional "rot"} from the layout data.
// With a library, "mesh" may also name a mesh of assets/meshes (its own colours, so "color",
// a tint over them, and "scale" are optional).
engine::GameObject& AddPrimitive(engine::Engine& engine, ParkPalette& palette,
                                 engine::GameObject& parent, const std::string& name,
                                 const nlohmann::json& part,
                                 const MeshLibrary* meshes = nullptr);

// A cost panel template: a world canvas of `size` units at `scale`, with its backdrop and the
// text its PBaseCanvasHandler shows (the build sites' and the decorations' panels).
engine::GameObject& CostPanelTemplate(engine::Engine& engine, const std::string& name,
                                      engine::Vec2 size, float scale, int fontSize,
                                      const engine::Color& backdropColor);

// Makes the templates and the burst and registers them on `refs`; adds each to `named`.
void BuildParkTemplates(engine::Engine& engine, ParkPalette& palette, ReferenceManager& refs,
                        NamedObjects& named);

}  // namespace fairground
