// A text label: cash, prices, counters, panel titles. The front end lays it out with its font at
// `fontSize` reference pixels inside the rectangle, aligned by `alignment`, in the Graphic colour.
#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text final : public Graphic {
 public:
  Text() { color = Color::Black(); }
  explicit Text(std::string text, int size = 40) : fontSize(size), text_(std::move(text)) {
    color = Color::Black();
  }

  int fontSize = 40;
  TextAnchor alignment = TextAnchor::MiddleCenter;

  const std::string& text() const { return text_; }
  // Tells the UI registry's text listeners (the headless runner's event log) when the string
  // really changes on a scene object; setting the same string is free. O(length).
  void SetText(std::string text);

 private:
  std::string text_;
};

}  // namespace engine
