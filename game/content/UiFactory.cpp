/*
 * Turns a JSON description into screen canvases with their widgets, registering each object by
 * name in one shared map. BuildCanvases makes a canvas, enters it in the map and passes its
 * widgets in array order to BuildWidget, which finds parents in that map and then adds its own
 * object. A parent therefore has to be listed before its children, and names already in the map
 * when the build starts count as taken. A thrown error ends the build without undoing what was
 * already made.
 */
#include "game/content/UiFactory.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/ContentValues.h"

namespace fairground {

namespace {

void BuildWidget(engine::Engine& engine, const nlohmann::json& w, engine::GameObject& canvas,
                 NamedObjects& out) {
  const std::string name = w.at("name").get<std::string>();
  if (out.count(name)) throw std::runtime_error("UI widget name '" + name + "' is used twice");
  engine::GameObject* parent = &canvas;
  if (w.contains("parent")) {
    // The search covers the whole map, so a parent may also sit on an earlier canvas.
    auto it = out.find(w["parent"].get<std::string>());
    if (it == out.end())
      throw std::runtime_error("UI widget '" + name + "' names an unknown parent");
    parent = it->second;
  }
  engine::GameObject& go = engine.CreateObject(name, parent);
  auto& rect = go.AddComponent<engine::RectTransform>();
  // With stretch on, the anchor, pivot, pos and size keys are not read.
  if (w.value("stretch", false)) {
    rect.Stretch();
  } else {
    // One anchor serves both corners unless overridden: anchor [0, 1] with anchorMax [1, 1] spans
    // the top edge.
    engine::Vec2 anchor = JsonVec2(w.value("anchor", nlohmann::json()), {0.5f, 0.5f});
    rect.anchorMin = JsonVec2(w.value("anchorMin", nlohmann::json()), anchor);
    rect.anchorMax = JsonVec2(w.value("anchorMax", nlohmann::json()), anchor);
    rect.pivot = JsonVec2(w.value("pivot", nlohmann::json()), {0.5f, 0.5f});
    rect.anchoredPosition = JsonVec2(w.value("pos", nlohmann::json()), {});
    rect.sizeDelta = JsonVec2(w.value("size", nlohmann::json()), {100, 100});
  }
  if (w.contains("image")) {
    const auto& i = w["image"];
    auto& image = go.AddComponent<engine::Image>(i.value("sprite", std::string()));
    image.color = JsonColor(i.value("color", nlohmann::json()), engine::Color::White());
    image.raycastTarget = i.value("raycast", true);
    image.keepProportions = i.value("keepProportions", false);
    const std::string fill = i.value("fill", std::string());
    if (fill == "horizontal") image.fillMethod = engine::FillMethod::Horizontal;
    else if (fill == "vertical") image.fillMethod = engine::FillMethod::Vertical;
    else if (!fill.empty()) throw std::runtime_error("UI widget '" + name + "' has an unknown fill");
  }
  if (w.contains("text")) {
    const auto& t = w["text"];
    // The int default makes the size read as an int, so 32.5 becomes 32.
    auto& text =
        go.AddComponent<engine::Text>(t.value("value", std::string()), t.value("size", 40));
    text.color = JsonColor(t.value("color", nlohmann::json()), engine::Color::Black());
    // A label takes no pointer hits, so it can't block a button it lies on.
    text.raycastTarget = false;
  }
  if (w.value("button", false)) go.AddComponent<engine::Button>();
  if (w.contains("slider")) {
    const auto& sl = w["slider"];
    go.AddComponent<engine::Slider>(sl.value("min", 0.0f), sl.value("max", 1.0f),
                                    sl.value("value", 0.0f));
  }
  if (w.contains("toggle")) go.AddComponent<engine::Toggle>(w["toggle"].value("on", false));
  if (w.contains("tag")) go.SetTag(w["tag"].get<std::string>());
  go.SetActive(w.value("active", true));
  // Entered last, so a widget naming itself as parent fails as unknown; inactive widgets are
  // entered too.
  out[name] = &go;
}

}  // namespace

void BuildCanvases(engine::Engine& engine, const nlohmann::json& description, NamedObjects& out) {
  for (const auto& c : description.at("canvases")) {
    const std::string name = c.at("name").get<std::string>();
    if (out.count(name)) throw std::runtime_error("UI canvas name '" + name + "' is used twice");
    engine::GameObject& canvas = engine.CreateObject(name);
    canvas.AddComponent<engine::Canvas>(engine::RenderMode::ScreenSpace, c.value("sortOrder", 0));
    if (c.contains("tag")) canvas.SetTag(c["tag"].get<std::string>());
    // Entered before its widgets, so they can name the canvas as parent but can't reuse its name.
    out[name] = &canvas;
    for (const auto& w : c.at("widgets")) BuildWidget(engine, w, canvas, out);
    canvas.SetActive(c.value("active", true));
  }
}

}  // namespace fairground
