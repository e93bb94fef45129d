// The HUD's icons, drawn as vector shapes in the chunky look: the cash note, the level star, the
// satisfaction smiley, the visitors, the treasure chest and money bag of the reward offers, the
// fuel can of the fuel menu, the joystick's base and knob, and the reward axes. Each is
// picked by its sprite name and fitted into the image's box; the image's colour is its main paint.
#pragma once

#include <imgui.h>

#include <string>

#include "engine/core/Math.h"

namespace fairground::desktop {

// Whether `sprite` names one of the drawn icons.
bool IsIcon(const std::string& sprite);

// Draws the icon named `sprite` inside a..b (ImGui coordinates); `unit` is ImGui units per canvas
// unit, `font` draws the icons that carry a glyph (may be null). False for a name that is no icon.
bool PaintIcon(const std::string& sprite, ImVec2 a, ImVec2 b, engine::Color paint, float alpha,
               float unit, ImFont* font, ImDrawList& list);

}  // namespace fairground::desktop
