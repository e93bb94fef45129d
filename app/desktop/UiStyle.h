// The game's one chunky look, shared by every card the UI painter draws (HUD boxes, panels,
// buttons, tabs, labels over the park, and any menu built from the same widgets): rounded
// corners, a thick darker outline, a darker lip under the card, a soft drop shadow and a light
// band across the top; light texts get a dark outline so they read on any colour.
#pragma once

#include <imgui.h>

#include "engine/core/Math.h"

namespace fairground::desktop {

struct UiStyle {
  // Canvas units, so a panel and a small button carry the same outline at any screen size.
  float outline = 7;
  float lip = 9;        // the darker body showing under the card
  float shadow = 14;    // how far below the card its shadow falls
  float rounding = 0.28f;  // corner radius as a share of the card's shorter side
  float maxRounding = 44;  // canvas units: large panels keep a phone-like corner
  float outlineShade = 0.5f, lipShade = 0.62f;
  float shadowAlpha = 0.28f;
  float highlight = 0.22f;  // how far the top band moves towards white
  // Texts: light texts are outlined by this share of their size in a dark ink.
  float textOutline = 0.055f;
  float textOutlineDown = 1.6f;  // the outline reaches this much further down (a shadow)
  engine::Color textInk{0.12f, 0.08f, 0.06f, 0.85f};
};

const UiStyle& ChunkyStyle();

ImU32 ToImColor(engine::Color c, float alpha);
engine::Color Darker(engine::Color c, float f);
engine::Color TowardsWhite(engine::Color c, float f);
// Whether a text colour is light enough to want the dark outline.
bool IsLightInk(engine::Color c);

// Segments for a circle of this radius (ImGui units) whose edge strays from the true circle
// by at most a third of a pixel, from 8 up to `most`. Every segment costs the software
// rasteriser its triangles (three with the anti-aliased fringe) whatever the circle's size: a
// fixed 40 made a 15-pixel dot as dear as the joystick.
int CircleSegments(float radius, int most);

// A card in the chunky look filling a..b (ImGui coordinates, y down); `unit` is ImGui units per
// canvas unit, which sizes the outline, lip and shadow. Nearly transparent cards (touch
// catchers, dim backdrops) get only their fill: they are not meant to stand out.
void PaintChunkyCard(ImDrawList& list, ImVec2 a, ImVec2 b, engine::Color color, float alpha,
                     float unit);

// A disc in the same look (round buttons, the joystick knob).
void PaintChunkyDisc(ImDrawList& list, ImVec2 centre, float radius, engine::Color color,
                     float alpha, float unit);

// One line of text at `at` in the chunky look: light ink gets the dark outline; dark ink, which
// sits on light cards, is drawn as it is.
void PaintChunkyText(ImDrawList& list, ImFont* font, float size, ImVec2 at, engine::Color color,
                     float alpha, const char* begin, const char* end);

}  // namespace fairground::desktop
